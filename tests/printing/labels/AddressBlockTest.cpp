/*
 * Takes one fully filled address, changes it a little for each case and compares the lines that
 * FormatAddressBlock returns. The table test shows which lines drop out and how city, state and
 * zip are joined; the second test covers the line limit. Cases do not affect one another, because
 * each starts from a new address.
 */
#include "printing/labels/AddressBlock.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

Address Person()
{
    Address address = EmptyAddress();
    address.salutation = "Ms.";
    address.first = "Ann";
    address.last = "Lee";
    address.title = "Buyer";
    address.organization = "Acme Tools";
    address.line1 = "1 Main St";
    address.line2 = "Suite 5";
    address.city = "Springfield";
    address.state = "IL";
    address.zip = "62701";
    address.country = "USA";
    return address;
}

TEST(FormatAddressBlock, LeavesOutWhatIsEmptyAndJoinsTheCityLine)
{
    const struct {
        const char* name;
        void (*change)(Address&);
        // False drops the title along with the organization, but the organization still appears
        // when there is no name to print.
        bool organizations;
        std::vector<std::string> expected;
    } cases[] = {
        {"all seven",
         [](Address&) {},
         true,
         {"Ms. Ann Lee", "Buyer", "Acme Tools", "1 Main St", "Suite 5", "Springfield, IL  62701", "USA"}},
        {"without organizations",
         [](Address&) {},
         false,
         {"Ms. Ann Lee", "1 Main St", "Suite 5", "Springfield, IL  62701", "USA"}},
        {"no name: the organization stands in",
         [](Address& a) {
             // A missing name is given as the marker, not as an empty string. The salutation left
             // in place is not printed alone: the block opens with "Acme Tools".
             a.first = std::string(EmptyNameMarker);
             a.last = std::string(EmptyNameMarker);
             a.line2.clear();
         },
         false,
         {"Acme Tools", "1 Main St", "Springfield, IL  62701", "USA"}},
        {"last name alone, no Mr/Ms",
         [](Address& a) {
             a.salutation.clear();
             a.first = std::string(EmptyNameMarker);
             a.title.clear();
             a.organization.clear();
         },
         true,
         {"Lee", "1 Main St", "Suite 5", "Springfield, IL  62701", "USA"}},
        {"state without a city",
         [](Address& a) { a.city.clear(); },
         false,
         {"Ms. Ann Lee", "1 Main St", "Suite 5", "IL  62701", "USA"}},
        {"city without a state",
         [](Address& a) { a.state.clear(); },
         false,
         {"Ms. Ann Lee", "1 Main St", "Suite 5", "Springfield  62701", "USA"}},
        {"zip alone",
         [](Address& a) {
             // With city and state both gone, the zip stands without the comma or the two spaces
             // that would precede it.
             a.city.clear();
             a.state.clear();
             a.country.clear();
         },
         false,
         {"Ms. Ann Lee", "1 Main St", "Suite 5", "62701"}},
    };
    for (const auto& [name, change, organizations, expected] : cases) {
        Address address = Person();
        change(address);
        EXPECT_EQ(FormatAddressBlock(address, kAddressBlockLines, organizations), expected) << name;
    }
}

TEST(FormatAddressBlock, StopsAtTheMostLines)
{
    // The limit cuts from the end: of the seven lines the first three stay, and street and city
    // are lost.
    EXPECT_EQ(FormatAddressBlock(Person(), 3, true),
              (std::vector<std::string>{"Ms. Ann Lee", "Buyer", "Acme Tools"}));
    EXPECT_TRUE(FormatAddressBlock(Person(), 0, true).empty());
}

}  // namespace
}  // namespace qv
