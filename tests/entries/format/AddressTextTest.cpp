/*
 * Checks how an address and its phone numbers are turned into text, with tables of input and
 * expected strings and no database. Named supplies addresses that have nothing but names, and the
 * tests fill in the fields they need. Between them the tables fix which name stands in for a
 * missing one, which lines an address block leaves out, and where the label of a phone comes from.
 */
#include "entries/format/AddressText.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// EmptyNameMarker, not an empty string, is what the tests pass for a missing last or first name.
Address Named(std::string_view last, std::string_view first, const char* organization)
{
    Address address;
    address.last = last;
    address.first = first;
    address.organization = organization;
    return address;
}

TEST(AddressText, TheOrganizationStandsInForMissingNames)
{
    const struct {
        Address address;
        const char *name, *summary;
    } cases[] = {
        {Named("Okoro", "Ada", "Mill Co"), "Okoro, Ada", "Okoro, Ada - Mill Co - 555 - Home"},
        {Named(EmptyNameMarker, "Ada", ""), "Ada", "Ada - 555 - Home"},
        {Named(EmptyNameMarker, EmptyNameMarker, "Mill Co"), "Mill Co", "Mill Co - 555 - Home"},
        {EmptyAddress(), "None", ""},
    };
    // Taken by value, since the table is const and the phone numbers are written into the copy.
    for (auto [address, name, summary] : cases) {
        address.phones[1].number = "444";
        // The summary is expected to show this number: slot 0 is empty, slot 1 is the fax and is
        // passed over, and slot 2, labelled Home, comes before slot 3.
        address.phones[2].number = "555";
        address.phones[3].number = "666";
        EXPECT_EQ(FormatAddressName(address, Unnamed::None), name);
        EXPECT_EQ(FormatAddressSummary(address), summary);
    }

    // A fax number alone adds no phone to the summary, and the missing organization leaves no
    // stray dash.
    Address faxOnly = Named("Okoro", EmptyNameMarker, "");
    faxOnly.phones[1].number = "444";
    EXPECT_EQ(FormatAddressSummary(faxOnly), "Okoro");
}

TEST(AddressText, ABlockDoesNotRepeatItsHeading)
{
    Address full = Named("Okoro", "Ada", "Mill Co");
    full.title = "Buyer";
    full.line1 = "1 Weir Rd";
    full.line2 = "Unit 2";
    full.city = "Avon";
    full.state = "OH";
    full.zip = "44011";
    full.country = "USA";
    Address firm = Named(EmptyNameMarker, EmptyNameMarker, "Mill Co");
    firm.state = "OH";
    Address person = Named("Okoro", "Ada", "");
    person.city = "Avon";

    using enum AddressHeading;
    using enum AddressDetail;
    // The heading names what already stands above the block, so Person leaves out "Okoro, Ada" and
    // Organization leaves out "Mill Co". Empty parts take their separators with them: a state
    // alone gives "OH" without a comma.
    const struct {
        const Address& address;
        AddressHeading heading;
        AddressDetail detail;
        const char* block;
        int lines;
    } cases[] = {
        {full, Person, Full, "Buyer\nMill Co\n1 Weir Rd\nUnit 2\nAvon, OH  44011\nUSA", 6},
        {full, Organization, Full, "Okoro, Ada\nBuyer\n1 Weir Rd\nUnit 2\nAvon, OH  44011\nUSA", 6},
        {full, Person, NamesOnly, "Mill Co\n", 2},
        {full, Organization, NamesOnly, "Okoro, Ada", 1},
        {firm, Person, Full, "OH", 1},
        {firm, Organization, Full, "OH", 1},
        {person, Organization, Full, "Avon", 1},
    };
    for (const auto& [address, heading, detail, block, lines] : cases) {
        EXPECT_EQ(FormatAddressNameLines(address, heading, detail), block);
        // Counts the expected text, not the formatted one, so the two functions are tested apart.
        // Lines are newlines plus one, which makes "Mill Co\n" two lines.
        EXPECT_EQ(CountAddressLines(block), lines);
    }
}

TEST(AddressText, APhoneHasItsOwnLabelOrItsSlots)
{
    // A colon splits the text into number and label, and both are trimmed. Without a colon the
    // slot supplies the label, "Work" for slot 0 and nothing for slot 4. Without a number the
    // combined form is empty, though the label alone is still given.
    const struct {
        std::size_t slot;
        const char *text, *number, *label, *both;
    } cases[] = {
        {0, " 555 12 ", "555 12", "Work", "555 12 - Work"},
        {1, "555 :  Desk", "555", "Desk", "555 - Desk"},
        {4, "555", "555", "", "555"},
        {5, "555:Boat", "555", "Boat", "555 - Boat"},
        {3, " :Boat", "", "Boat", ""},
    };
    for (const auto& [slot, text, number, label, both] : cases) {
        Address address;
        address.phones[slot].number = text;
        EXPECT_EQ(FormatPhoneNumber(address, slot, PhonePart::Number), number);
        EXPECT_EQ(FormatPhoneNumber(address, slot, PhonePart::Label), label);
        EXPECT_EQ(FormatPhoneNumber(address, slot, PhonePart::NumberAndLabel), both);
    }
}

TEST(AddressText, PadLabelMakesOneAlignedPhoneLine)
{
    // With a width, the part before the colon is trimmed and set flush right: "Mobile" in 10
    // columns gets four blanks in front. The slot's label is used just where the text has no
    // colon. The length limit cuts the finished line, so "555 1234 - Work" at 10 characters ends
    // in the dash.
    const struct {
        const char* text;
        std::size_t width;
        std::size_t slot;
        std::size_t maxLength;
        const char* expected;
    } cases[] = {
        {"Mobile: 555 1234", 10, 0, 40, "    Mobile - 555 1234"},
        {"Mobile  :  555", 8, 2, 40, "  Mobile - 555"},
        {"555 1234", 0, 1, 40, "555 1234 - FAX"},
        {"555 1234", 0, 4, 40, "555 1234"},
        {"555 1234", 0, 5, 40, "555 1234"},
        {"555", 6, 3, 40, "   555 - Car"},
        {"555:Boat", 0, 4, 40, "555 - Boat"},
        {"555 : Boat", 0, 4, 40, "555  -  Boat"},         // without a width nothing is trimmed
        {"12345678901", 4, 0, 40, "12345678901 - Work"},  // a label wider than the width is kept whole
        {"555 1234", 0, 0, 10, "555 1234 -"},
        {"Home office in the old part of town: 555 1234", 0, 0, 80,
         "Home office in the old part of town -  5"},  // never more than 40
        {"555", 0, 9, 40, "555"},                      // a slot beyond the six has no label
    };
    for (const auto& [text, width, slot, maxLength, expected] : cases)
        EXPECT_EQ(PadLabel(text, width, slot, maxLength), expected) << text << " " << width << " " << slot;
}

}  // namespace
}  // namespace qv
