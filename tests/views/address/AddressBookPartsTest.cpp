/*
 * Checks the parts of the Address Book that work without a window: the order flags with their
 * titles and columns, the stored list settings, the text built for a row, a summary or the
 * clipboard, and the comparison behind Find. Most are functions from plain values to plain values,
 * so tables of cases feed them addresses built by Person() and Filled(). The settings tests write
 * to a profile in the sandbox and read it back, and the clipboard test needs an open database
 * because its entries are constructed on one.
 */
#include "entries/Entry.h"
#include "entries/format/AddressText.h"
#include "entries/kinds/EntryKind.h"
#include "storage/settings/Profile.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/address/AddressBookSettings.h"
#include "views/address/AddressRow.h"
#include "views/address/SortKeyFind.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Starts from EmptyAddress() and replaces only the names that are given, so an empty last or first
// keeps what EmptyAddress() put there. The organization is assigned even when empty.
Address Person(std::string last, std::string first, std::string organization = {})
{
    Address address = EmptyAddress();
    if (!last.empty())
        address.last = std::move(last);
    if (!first.empty())
        address.first = std::move(first);
    address.organization = std::move(organization);
    return address;
}

// An address with the name, organization, title and address lines filled. Phone slots 0, 1 and 3
// are used and slot 2 is left empty, so that a list of numbers has a gap to skip.
Address Filled()
{
    Address address = Person("Berg", "Ada", "Harbour Tools");
    address.title = "Buyer";
    address.line1 = "4 Quay Street";
    address.city = "Portby";
    address.state = "ME";
    address.zip = "04101";
    address.phones[0].number = "555-0100";
    address.phones[1].number = "555-0101";
    address.phones[3].number = "555-0103";
    return address;
}

TEST(AddressOrders, ZipCodeTurnsTheAddressesOnAndTheOtherOrdersLeaveThem)
{
    using enum AddressOrder;
    // WithOrder() swaps the order bits and keeps the others. By name to zip gives the zip order
    // plus kAddresses; zip to follow-up then drops only the zip order, so kAddresses is still set.
    std::uint32_t flags = people_flag::kByName;
    flags = WithOrder(flags, Zip);
    EXPECT_EQ(flags, people_flag::kByZip | view_flag::kAddresses);
    flags = WithOrder(flags, FollowUp);
    EXPECT_EQ(flags, people_flag::kByFollowUp | view_flag::kAddresses);
    // A view whose user hid the addresses gets them back from the zip order only.
    EXPECT_EQ(WithOrder(people_flag::kByZip | view_flag::kShowTimeOnList, Organization),
              people_flag::kByOrganization | view_flag::kShowTimeOnList);
}

TEST(AddressOrders, EachOrderHasItsIndexTitleAndFindItem)
{
    const struct {
        std::uint32_t flags;
        IndexKind index;
        const char* title;
        StringId findItem;
    } cases[] = {
        {people_flag::kNewView, IndexKind::Person, "Address Book - by Name", StringId::FindNameItem},
        {people_flag::kByOrganization, IndexKind::Organization, "Address Book - by Organization",
         StringId::FindOrganizationItem},
        {people_flag::kByZip | view_flag::kAddresses, IndexKind::Zip, "Address Book - by Zip Code",
         StringId::FindZipCodeItem},
        {people_flag::kByFollowUp, IndexKind::DayAndPerson, "Address Book - by Follow Up Date",
         StringId::FindDateItem},
    };
    for (const auto& [flags, index, title, findItem] : cases) {
        const auto order = OrderOf(flags);
        // OrderOf() returns an optional, so the round has to stop here before it is dereferenced.
        ASSERT_TRUE(order) << flags;
        EXPECT_EQ(order->index, index) << flags;
        EXPECT_EQ(order->findItem, findItem) << flags;
        EXPECT_EQ(AddressBookTitle(flags), QString::fromLatin1(title));
    }
    // Flags without an order bit give no order, and the title falls back to the bare name of the
    // view.
    EXPECT_FALSE(OrderOf(view_flag::kAddresses));
    EXPECT_EQ(AddressBookTitle(0), QStringLiteral("Address Book"));
}

TEST(AddressBookColumns, FollowUpOnlyWhileSortedByItThenTimeAndCategory)
{
    using enum ColumnAlign;
    const int cw = 7;
    // With a character width of 7 the name column is 40 characters wide (280), the phone column 20
    // (140) and each further column 12 (84). The name ends at 2 + 280 = 282, and the phone starts
    // 16 pixels later at 298.
    const std::vector<ListColumn> always{{field::kName, Left, 2, 280}, {field::kPhone, Left, 298, 140}};
    const struct {
        std::uint32_t flags;
        bool category;
        std::vector<ListColumn> further;
    } cases[] = {
        {people_flag::kNewView, false, {}},
        {people_flag::kByFollowUp, false, {{field::kDate, Flexible, 0, 84}}},
        {people_flag::kByZip | view_flag::kShowTimeOnList,
         true,
         {{field::kModified, Flexible, 0, 84},
          {field::kOnList, Flexible, 0, 84},
          {field::kCategory, Right, 86, 84}}},
    };
    for (const auto& [flags, category, further] : cases) {
        // The comparison covers order as well as content: the two fixed columns come first, then
        // whatever the flags and the category setting add.
        std::vector<ListColumn> expected = always;
        expected.insert(expected.end(), further.begin(), further.end());
        EXPECT_EQ(AddressBookColumns(flags, {.charWidth = cw, .border = 1, .showCategory = category}),
                  expected)
            << flags;
    }
}

class AddressBookSettingsFile : public TSandbox {
protected:
    TProfile profile_{Path("ANN.INI")};
};

TEST_F(AddressBookSettingsFile, ReadsEachOrderBackAndIgnoresWhatIsOutOfRange)
{
    const struct {
        int sort;
        std::uint32_t order;
    } cases[] = {
        {0, people_flag::kByName},     {1, people_flag::kByOrganization}, {2, people_flag::kByZip},
        {3, people_flag::kByFollowUp}, {7, people_flag::kByOrganization},  // leaves the order that was there
    };
    for (const auto& [sort, order] : cases) {
        profile_.SetSection("View4");
        // LinesPerEntry 11 is out of range in every round, so the 4 already in the settings has to
        // survive. A bad value is skipped without making the read fail, as Sort 7 shows too.
        ASSERT_TRUE(profile_.WriteInt("Sort", sort) && profile_.WriteInt("LinesPerEntry", 11));
        // Whether addresses are shown is the view's own business: reading leaves it alone.
        ListSettings read{people_flag::kByOrganization, 4};
        ASSERT_TRUE(ReadListSettings(profile_, "View4", kAddressBookChoices, read));
        EXPECT_EQ(read, (ListSettings{order, 4})) << sort;
    }
    // A section that does not exist is reported as false, and the caller's settings stay as they
    // were.
    ListSettings untouched{people_flag::kNewView};
    EXPECT_FALSE(ReadListSettings(profile_, "View9", kAddressBookChoices, untouched));
    EXPECT_EQ(untouched, ListSettings{people_flag::kNewView});
}

TEST_F(AddressBookSettingsFile, KeepsTheOrderTimeAndLinesButNotTheAddresses)
{
    profile_.SetSection("View2");
    ASSERT_TRUE(WriteListSettings(profile_, kAddressBookChoices,
                                  {people_flag::kByFollowUp | view_flag::kShowTimeOnList, 6}));
    // The starting values differ from the stored ones in order, time and lines, so those three can
    // only come from the file. kAddresses is set here but was not set when writing, and it must
    // still be set after reading.
    ListSettings read{people_flag::kByName | view_flag::kAddresses, 3};
    ASSERT_TRUE(ReadListSettings(profile_, "View2", kAddressBookChoices, read));
    EXPECT_EQ(read, (ListSettings{
                        people_flag::kByFollowUp | view_flag::kShowTimeOnList | view_flag::kAddresses, 6}));

    profile_.SetSection("View3");
    // Flags that hold no order still write successfully, but leave out the Sort key; a later read
    // then keeps the order it started with.
    ASSERT_TRUE(WriteListSettings(profile_, kAddressBookChoices, {view_flag::kAddresses, 2}));
    std::uint16_t sort = 0;
    ASSERT_TRUE(profile_.OpenSection("View3"));
    EXPECT_FALSE(profile_.ReadInt("Sort", sort));
}

TEST(AddressBlock, AddressLinesOnlyWhenAskedForAndThreeLinesFit)
{
    const Address address = Filled();
    // linesThatFit chooses the form of the body and does not cut it: at 3 the full body still has
    // four lines. The title belongs to the address lines, so without them only the organization
    // remains, however many lines fit.
    const struct {
        bool showAddresses;
        int lines;
        const char* body;
    } cases[] = {
        {true, 2, "Harbour Tools\n"},
        {true, 3, "Buyer\nHarbour Tools\n4 Quay Street\nPortby, ME  04101"},
        {false, 10, "Harbour Tools\n"},
    };
    for (const auto& [showAddresses, lines, body] : cases) {
        const AddressBlock block = MakeAddressBlock(
            address, {.organizationFirst = false, .showAddresses = showAddresses, .linesThatFit = lines});
        EXPECT_EQ(block.heading, "Berg, Ada");
        EXPECT_EQ(block.body, body) << lines;
    }
}

TEST(AddressBlock, PhonesFillTheBlocksLinesFaxIncluded)
{
    const Address address = Filled();
    // Heading and one line: two numbers, in the order of their slots.
    AddressBlock block =
        MakeAddressBlock(address, {.organizationFirst = false, .showAddresses = false, .linesThatFit = 5});
    // Five lines would fit, but the numbers may only take as many lines as the heading and body
    // do: 1 + 1 = 2, which leaves out slot 3. With the addresses shown the body has four lines, so
    // all three numbers have room.
    EXPECT_EQ(block.BodyLines(), 1);
    EXPECT_EQ(block.phones, "555-0100 - Work\n555-0101 - FAX\n");
    block = MakeAddressBlock(address, {.organizationFirst = false, .showAddresses = true, .linesThatFit = 5});
    EXPECT_EQ(block.phones, "555-0100 - Work\n555-0101 - FAX\n555-0103 - Car\n");
    // Without any number the list is empty, with no blank lines for the unused slots.
    EXPECT_EQ(ListPhones(Address{}, 6), "");
}

TEST(AddressBlock, OrganizationFirstHeadsWithTheOrganizationWhenThereIsOne)
{
    // The name moves into the body when the organization takes the heading. Without an
    // organization the name stays the heading, so a block is not left without one.
    const AddressBlockForm form{.organizationFirst = true, .showAddresses = false, .linesThatFit = 4};
    AddressBlock block = MakeAddressBlock(Filled(), form);
    EXPECT_EQ(block.heading, "Harbour Tools");
    EXPECT_EQ(block.body, "Berg, Ada");
    block = MakeAddressBlock(Person("Berg", "Ada"), form);
    EXPECT_EQ(block.heading, "Berg, Ada");
}

TEST(AddressBlock, LongTextsAreCutToTheirLengths)
{
    // Every text is made long enough to test its limit. The heading is 40 + 2 + 40 = 82
    // characters, the two in the middle being the comma and space. The phone text must reach its
    // limit exactly, while the body may stop short of its own.
    Address address = Person(std::string(40, 'L'), std::string(40, 'F'), std::string(40, 'O'));
    address.line1 = address.line2 = address.title = std::string(40, 'a');
    address.city = address.state = address.country = std::string(25, 'c');
    for (Phone& phone : address.phones)
        phone.number = std::string(20, '5') + ":" + std::string(20, 'x');
    const AddressBlock block =
        MakeAddressBlock(address, {.organizationFirst = false, .showAddresses = true, .linesThatFit = 10});
    EXPECT_EQ(block.heading.size(), 82U);
    EXPECT_LE(block.body.size(), kAddressBodyLength);
    EXPECT_EQ(block.phones.size(), kAddressPhonesLength);
}

TEST(AddressSummary, SkipsTheFaxAndNeedsANameOrOrganization)
{
    // Slot 1 holds the fax, so this address has a number but none that a summary may show.
    Address onlyFax = Person("Berg", "Ada");
    onlyFax.phones[1].number = "555-0101";
    Address organization = Person("", "", "Harbour Tools");
    organization.phones[4].number = "555-0104";
    // Only the first usable number appears: Filled() also has one in slot 3, which is left out.
    // With neither name nor organization the summary is empty.
    const struct {
        Address address;
        const char* summary;
    } cases[] = {
        {Filled(), "Berg, Ada - Harbour Tools - 555-0100 - Work"},
        {onlyFax, "Berg, Ada"},
        {organization, "Harbour Tools - 555-0104"},
        {Person("", "", ""), ""},
    };
    for (const auto& [address, summary] : cases)
        EXPECT_EQ(FormatAddressSummary(address), summary);
}

using AddressClipboard = TOpenDatabaseTest;

// The same text is the body of external mail, so its separators stay as they always were.
TEST_F(AddressClipboard, StartsWithTheSalutationAndNameOrElseTheOrganization)
{
    // Here the first name precedes the last, unlike the "Berg, Ada" of the row blocks.
    Address withSalutation = Person("Berg", "Ada");
    withSalutation.salutation = "Ms";
    withSalutation.line1 = "4 Quay Street";
    Address organization = Person("", "", "Harbour Tools");
    organization.city = "Portby";
    const struct {
        Address address;
        const char* text;
    } cases[] = {
        {withSalutation, "Ms Ada Berg\r\n4 Quay Street\r\n"},
        {organization, "Harbour Tools\r\nPortby"},
    };
    for (const auto& [address, text] : cases) {
        TEntry entry(gDatabase);
        entry.InitNew(EntryType::Address);
        // The address is put in after InitNew(), so that nothing set up for a new entry can
        // replace it.
        entry.buffers.address = address;
        EXPECT_EQ(entry.Kind().ClipboardText(entry), text);
    }
}

TEST(SortKeyFind, TheIndexFindsTheFirstFiveCharactersAndTheWalkTheRest)
{
    // The start key is the first five characters in upper case, with the rest of the key zero. An
    // empty text gives a key that begins with zero and so lies before any name.
    IndexKey expected{};
    std::ranges::copy(std::string_view("ANDER"), expected.begin());
    EXPECT_EQ(FindStartKey("andersson"), expected);
    EXPECT_EQ(FindStartKey("")[0], 0);

    // By person the field is the last name, then the first name, then the organization; by
    // organization an empty one gives way to the last name. The zip order gives "\xFF", which ends
    // the walk at once, so the key alone decides there.
    const struct {
        Address address;
        IndexKind index;
        const char* field;
    } fields[] = {
        {Person("Berg", "Ada", "Harbour"), IndexKind::Person, "Berg"},
        {Person("", "Ada", "Harbour"), IndexKind::Person, "Ada"},
        {Person("", "", "Harbour"), IndexKind::Person, "Harbour"},
        {Person("Berg", "Ada", "Harbour"), IndexKind::Organization, "Harbour"},
        {Person("Berg", "Ada", ""), IndexKind::Organization, "Berg"},
        {Person("Berg", "Ada", ""), IndexKind::Zip, "\xFF"},
    };
    for (const auto& [address, index, field] : fields)
        EXPECT_EQ(FindSortField(address, index), field) << field;

    // The text sought comes first and the entry's field second, and case is ignored. "ANDERSSON"
    // passes "andersen" because S follows E at the seventh letter, while a text that equals the
    // field or is only its beginning does not pass it, so the walk stops there.
    EXPECT_TRUE(SortsAfter("ANDERSSON", "andersen"));
    EXPECT_FALSE(SortsAfter("ANDERSEN", "Andersen"));
    EXPECT_FALSE(SortsAfter("ANDERS", "andersen"));
    // This holds only while bytes compare as unsigned: as a signed char 0xFF would be -1, and
    // "ZZZ" would sort after it.
    EXPECT_FALSE(SortsAfter("ZZZ", "\xFF"));
}

}  // namespace
}  // namespace qv
