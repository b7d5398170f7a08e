/*
 * Runs the phone book and address book reports against a test print device and compares the
 * recorded drawing operations with positions worked out by hand. The first test calls the line
 * builder directly; the others add addresses, set the job, run the report through the fixture and
 * then read the finished sheets. Positions are in tenths of a millimetre, and y starts at 0 at the
 * top of the sheet and becomes more negative downwards. With the job's font a line is 40 high and
 * a character 20 wide, which most of the sums rest on.
 */
#include "printing/address/AddressReportPrinter.h"

#include "printing/labels/ReportFixture.h"

namespace qv::test {
namespace {

using testing::ElementsAre;

// The line count is the larger of the name lines and the phone lines. Two name lines beside three
// phones make 3, and two name lines beside one phone make 2.
TEST(PhoneBookLines, NameSecondLineAndPhones)
{
    Address three = AddressOf("Ann", "Adams", "Acme");
    // Slots 0, 1 and 3 are filled and slot 2 stays empty. This shows that an empty slot takes no
    // line and that the label follows the slot, so the third phone printed is "Car".
    three.phones[0].number = "555-1111";
    three.phones[1].number = "555-2222";
    three.phones[3].number = "555-4444";
    const struct {
        const char* name;
        Address address;
        bool organizationFirst;
        // 0 sets no limit, so the first case gets all three filled phones; 2 keeps the first two.
        int phoneNumbers;
        int nameAndOrganization;
        PhoneBookLines expected;
        int lines;
    } cases[] = {
        {"three phones with both",
         three,
         false,
         0,
         nameorg::kBoth,
         {"Adams, Ann", "   Acme", {"555-1111 - Work", "555-2222 - FAX", "555-4444 - Car"}},
         3},
        {"phone numbers 2",
         three,
         false,
         2,
         nameorg::kName,
         {"Adams, Ann", "", {"555-1111 - Work", "555-2222 - FAX"}},
         2},
        {"sorted by organization",
         three,
         true,
         1,
         nameorg::kBoth,
         {"Acme", "   Adams, Ann", {"555-1111 - Work"}},
         2},
        {"only an organization, sorted by name",
         AddressOf("", "", "Acme"),
         false,
         0,
         nameorg::kBoth,
         {"Acme", "", {}},
         1},
        {"no names and no organization",
         AddressOf("", "", ""),
         false,
         0,
         nameorg::kBoth,
         {"None", "", {}},
         1},
        {"a first name alone", AddressOf("Ann", "", ""), false, 0, nameorg::kBoth, {"Ann", "", {}}, 1},
    };
    // The case name is streamed into each check, because a failure inside the loop would not
    // otherwise tell which row it came from.
    for (const auto& [name, address, organizationFirst, phoneNumbers, nameAndOrganization, expected, lines] :
         cases) {
        const PhoneBookLines made =
            MakePhoneBookLines(address, organizationFirst, phoneNumbers, nameAndOrganization);
        EXPECT_EQ(made.name, expected.name) << name;
        EXPECT_EQ(made.secondLine, expected.secondLine) << name;
        EXPECT_EQ(made.phones, expected.phones) << name;
        EXPECT_EQ(made.LineCount(), lines) << name;
    }
}

// Each test must finish its changes to the job, the device and the addresses before it calls
// RunReport, and may read sheets only after that.
class AddressReport : public TAddressReportTest {
protected:
    int RunReport(ReportKind kind, PrintMode mode = PrintMode::Print)
    {
        Job().kind = kind;
        // emplace destroys the printer of the previous run, so a test can run several reports and
        // see only the last one's output. References taken from Sheets() before this call are
        // dangling after it.
        printer_.emplace(Job(), device_, mode);
        return Run(*printer_);
    }

    // Only the fronts are returned. A double-sided test has to read the backs from the printer's
    // output itself.
    const std::vector<Sheet>& Sheets() const { return printer_->Output().fronts.Sheets(); }

    std::vector<std::string> AllWords() const
    {
        std::vector<std::string> words;
        for (const Sheet& sheet : Sheets()) {
            const auto some = WordsOf(sheet);
            words.insert(words.end(), some.begin(), some.end());
        }
        return words;
    }

    /// The name lines, "Last, First".
    std::vector<std::string> NamesPrinted() const
    {
        std::vector<std::string> names;
        for (const std::string& word : AllWords()) {
            // A comma is what marks a name line, so "None" or a lone first name is not found,
            // while an entry text with a comma would be counted. The tests that use this print no
            // entry text.
            if (word.find(',') != std::string::npos)
                names.push_back(word);
        }
        return names;
    }

    // Empty until the first RunReport, so Sheets() and the functions built on it must not be
    // called earlier.
    std::optional<TAddressReportPrinter> printer_;
};

TEST_F(AddressReport, PhoneBookLinesUpTheNameWithALeaderAndThePhonesInTheirColumn)
{
    AddAddress("Ann", "Adams", [](Address& a) {
        a.organization = "Acme";
        a.phones[0].number = "555-1111";
        a.phones[1].number = "555-2222";
        a.phones[3].number = "555-4444";
    });
    Job().nameAndOrganization = nameorg::kBoth;
    ASSERT_EQ(RunReport(ReportKind::PhoneBook), kRunDone);
    ASSERT_EQ(Sheets().size(), 1U);
    const Sheet& sheet = Sheets()[0];

    // Letter, no offset: margins 120 and 185, the body 2159 - 240 wide; the phone column 34 characters of 20
    // from its right edge.
    const int left = 120 + 10;
    const int phones = 120 + (2159 - 240) - 34 * 20;
    // The division is done in whole numbers: 40 / 3 is 13, which puts the first line at -198.
    const int top = -185 - 40 / 3;
    const auto texts = TextsOf(sheet);
    ASSERT_EQ(texts.size(), 5U);
    // The texts are expected line by line, the name before the phone. The third line has a phone
    // only, which makes five texts.
    const struct {
        const char* text;
        Point at;
    } expected[] = {
        {"Adams, Ann", {left, top}},
        {"555-1111 - Work", {phones, top}},
        {"   Acme", {left, top - 40}},
        {"555-2222 - FAX", {phones, top - 40}},
        {"555-4444 - Car", {phones, top - 80}},
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].at, expected[i].at) << expected[i].text;
    }
    // A name that does not fit is cut a character before the phones.
    for (const std::size_t name : {0U, 2U}) {
        ASSERT_TRUE(texts[name].clip) << texts[name].text;
        EXPECT_EQ(texts[name].clip->right, phones - 20) << texts[name].text;
    }

    // The leader runs dotted from behind the name to before the phones, through the middle of the line.
    const auto lines = OpsOf<draw::Line>(sheet);
    // Only the first line has a leader; the organization below it gets none.
    ASSERT_EQ(lines.size(), 1U);
    // The ten characters of "Adams, Ann" take 200 and half a character of space 10, so the leader
    // starts at 130 + 210 = 340.
    EXPECT_EQ(lines[0].from, (Point{left + 10 * 20 + 10, top - 20}));
    EXPECT_EQ(lines[0].to, (Point{phones - 10, top - 20}));
    const auto pens = OpsOf<draw::SetPen>(sheet);
    EXPECT_TRUE(std::ranges::any_of(pens, [](const draw::SetPen& p) {
        return p.pen == Pen{1, PenStyle::Dotted};
    }));
}

TEST_F(AddressReport, PhoneBookShowsAtMostTheChosenNumberOfPhones)
{
    AddAddress("Ann", "Adams", [](Address& a) {
        for (std::size_t slot = 0; slot < a.phones.size(); ++slot)
            a.phones[slot].number = "555-000" + std::to_string(slot);
    });
    AddAddress("", "", {});
    Job().phoneNumbers = 2;
    Job().nameAndOrganization = nameorg::kName;
    ASSERT_EQ(RunReport(ReportKind::PhoneBook), kRunDone);
    // The entry without names or organization still prints, as "None", and sorts before "Adams".
    EXPECT_THAT(AllWords(), ElementsAre("None", "Adams, Ann", "555-0000 - Work", "555-0001 - FAX"));
}

TEST_F(AddressReport, AddressBookFollowsTheZipCodesAndLeavesOutUndatedEntriesOfADateRange)
{
    const PackedDateTime march{2031, 3, 12, 0};
    const PackedDateTime may{2031, 5, 1, 0};
    AddAddress(
        "Ann", "Adams", [](Address& a) { a.zip = "30000"; }, march);
    AddAddress(
        "Bob", "Baker", [](Address& a) { a.zip = "10000"; }, march);
    // This entry gets no date: it prints when all entries are chosen and drops out once a date
    // range is set.
    AddAddress("Cid", "Cole", [](Address& a) { a.zip = "20000"; });
    AddAddress(
        "Dan", "Dole", [](Address& a) { a.zip = "05000"; }, may);
    Job().amountOfText = AmountOfText::None;
    Job().sortBy = SortBy::ZipCode;

    ASSERT_EQ(RunReport(ReportKind::AddressBook), kRunDone);
    EXPECT_THAT(NamesPrinted(), ElementsAre("Dole, Dan", "Baker, Bob", "Cole, Cid", "Adams, Ann"));

    Job().which = WhichEntries::DateRange;
    Job().from = {2031, 3, 1, 0};
    Job().to = {2031, 3, 31, 0};
    ASSERT_EQ(RunReport(ReportKind::AddressBook), kRunDone);
    // Both entries of 12 March remain, still in zip code order: 10000 before 30000.
    EXPECT_THAT(NamesPrinted(), ElementsAre("Baker, Bob", "Adams, Ann"));

    // From after to: the to date alone.
    Job().from = {2031, 6, 1, 0};
    Job().to = {2031, 5, 1, 0};
    ASSERT_EQ(RunReport(ReportKind::AddressBook), kRunDone);
    EXPECT_THAT(NamesPrinted(), ElementsAre("Dole, Dan"));
}

TEST_F(AddressReport, AddressBookRulesOffEntriesAndPrintsTheirText)
{
    AddAddress(
        "Ann", "Adams", [](Address& a) { a.city = "Springfield"; }, {}, "  Likes tea");
    AddAddress("Bob", "Baker");
    Job().amountOfText = AmountOfText::Full;
    ASSERT_EQ(RunReport(ReportKind::AddressBook), kRunDone);
    ASSERT_EQ(Sheets().size(), 1U);
    const Sheet& sheet = Sheets()[0];
    const auto ann = FindText(sheet, "Adams, Ann");
    const auto bob = FindText(sheet, "Baker, Bob");
    ASSERT_TRUE(ann && bob);
    EXPECT_EQ(ann->at.x, 130);
    // The text from its first word on, three blanks in, after a blank line below the address.
    const auto tea = FindText(sheet, "Likes tea");
    ASSERT_TRUE(tea);
    EXPECT_EQ(tea->at.x, 130 + 3 * 20);
    // Lower on the page means a smaller y, so this asks for more than one line of distance below
    // the name, and the next check for a place above the second entry.
    EXPECT_LT(tea->at.y, ann->at.y - 40);
    EXPECT_GT(tea->at.y, bob->at.y);
    // One rule, between the two entries, half a line above the second.
    const auto lines = OpsOf<draw::Line>(sheet);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].from, (Point{120, bob->at.y + 20}));
    EXPECT_EQ(lines[0].to, (Point{2159 - 120, bob->at.y + 20}));
    // The body's frame, with a pen of 4.
    const auto frames = OpsOf<draw::Frame>(sheet);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].rect, (Rect{120, -185, 2159 - 120, -(2794 - 60)}));
}

TEST_F(AddressReport, TitleStandsOnTheFirstPageOnly)
{
    for (int i = 0; i < 80; ++i)
        AddAddress("Name", "Number" + std::to_string(100 + i), [](Address& a) { a.city = "Springfield"; });
    Job().title = "Customers";
    Job().amountOfText = AmountOfText::None;
    ASSERT_EQ(RunReport(ReportKind::AddressBook), kRunDone);
    ASSERT_GE(Sheets().size(), 2U);
    const auto title = FindText(Sheets()[0], "Customers");
    ASSERT_TRUE(title);
    // The title stands in the top margin, 50 above the frame's upper edge at -185.
    EXPECT_EQ(title->at, (Point{120, -185 + 50}));
    for (std::size_t i = 1; i < Sheets().size(); ++i)
        EXPECT_FALSE(FindText(Sheets()[i], "Customers")) << "sheet " << i + 1;
    // Every entry is printed once, whole, and inside the frame.
    int names = 0;
    for (const Sheet& sheet : Sheets()) {
        for (const draw::Text& text : TextsOf(sheet)) {
            if (text.text == "Customers")
                continue;
            names += text.text.starts_with("Number");
            // A text's y is its upper edge, so the line height of 40 is taken off to compare its
            // lower edge with the frame's bottom at -2734.
            EXPECT_GE(text.at.y - 40, -(2794 - 60)) << text.text;
        }
    }
    EXPECT_EQ(names, 80);
}

TEST_F(AddressReport, DoubleSidedBookPutsEveryOtherPageOnTheBacksAndEndsWithoutABlankPage)
{
    // A Pocket page holds 25 lines of 40: 1270 - 170 - 60, less a third of a line and the bottom's 8.
    for (int i = 0; i < 60; ++i)
        AddAddress("Name", "Number" + std::to_string(100 + i));
    Job().pageSize = static_cast<int>(PageSize::Pocket);
    Job().doubleSided = true;
    ASSERT_EQ(RunReport(ReportKind::PhoneBook), kRunDone);

    const PrintOutput& output = printer_->Output();
    // 60 lines fill pages of 25, 25 and 10, which go to a front, a back and a front. No empty back
    // follows the third page.
    ASSERT_EQ(output.fronts.Sheets().size(), 2U);
    ASSERT_EQ(output.backs.Sheets().size(), 1U);
    std::vector<std::size_t> perPage;
    for (const Sheet* sheet :
         {&output.fronts.Sheets()[0], &output.backs.Sheets()[0], &output.fronts.Sheets()[1]})
        perPage.push_back(TextsOf(*sheet).size());
    EXPECT_THAT(perPage, ElementsAre(25U, 25U, 10U));
    // The second page starts with the 26th name, 100 + 25, and its top margin is the same 170 as
    // on the front.
    EXPECT_EQ(FindText(output.backs.Sheets()[0], "Number125, Name")->at.y, -170 - 40 / 3);
}

TEST_F(AddressReport, ALabelFormLeftInTheJobChangesNeitherThePlaceNorTheSheetOfThePreview)
{
    // 80 names on Pocket pages of 25 lines: four pages of the six that a sheet of Letter holds.
    for (int i = 0; i < 80; ++i)
        AddAddress("Name", "Number" + std::to_string(100 + i));
    Job().pageSize = static_cast<int>(PageSize::Pocket);
    Job().severalPerSheet = true;
    // These label margins differ from the Pocket page's own 90 and 170, so a report that used them
    // would move the frames checked below.
    FormLayout labels;
    labels.data.pageTopMargin = 500;
    labels.data.pageLeftMargin = 188;
    Job().form = labels;
    ASSERT_EQ(RunReport(ReportKind::PhoneBook, PrintMode::Preview), kRunDone);
    ASSERT_EQ(Sheets().size(), 1U);
    const auto frames = OpsOf<draw::Frame>(Sheets()[0]);
    // 80 names make three full pages and one of five lines, each with its own frame on the one
    // sheet.
    ASSERT_EQ(frames.size(), 4U);
    EXPECT_EQ(frames[0].rect, (Rect{90, -170, 719 - 70, -(1270 - 60)}));
    EXPECT_EQ(frames[3].rect.left, 90) << "the second row of pages starts at the sheet's left edge";
    // Three pages of 719 fit across 2159, so the fourth begins a second row, one page height of
    // 1270 further down.
    EXPECT_EQ(frames[3].rect.top, -1270 - 170);
}

TEST_F(AddressReport, PageSizesAndNoRoomForALine)
{
    // Letter paper. An offset of 150 across and 200 down pushes every margin out, each size in its own way;
    // the Full page's body then also stays inside the printable 185 x 239 mm.
    const PageExtent offset{150, 200};
    const struct {
        int pageSize;
        PageExtent offset;
        Rect frame;
    } cases[] = {
        {static_cast<int>(PageSize::Medium), {}, {120, -185, 1397 - 77, -(2159 - 60)}},
        {static_cast<int>(PageSize::Small), {}, {100, -170, 930 - 70, -(1714 - 60)}},
        {static_cast<int>(PageSize::Pocket), {}, {90, -170, 719 - 70, -(1270 - 60)}},
        {17, {}, {120, -185, 2159 - 120, -(2794 - 60)}},  // a stored size out of range is Full
        {static_cast<int>(PageSize::Full), offset, {150, -200, 150 + 1849, -(200 + 2389)}},
        {static_cast<int>(PageSize::Medium), offset, {151, -201, 1397 - 151, -(2159 - 201)}},
        {static_cast<int>(PageSize::Small), offset, {150, -200, 930 - 151, -(1714 - 201)}},
        {static_cast<int>(PageSize::Pocket), offset, {150, -200, 719 - 151, -(1270 - 199)}},
    };
    AddAddress("Ann", "Adams");
    for (const auto& [pageSize, printerOffset, frame] : cases) {
        const std::string name = std::to_string(pageSize) + " offset " + std::to_string(printerOffset.width);
        Job().pageSize = pageSize;
        device_.offset = printerOffset;
        ASSERT_EQ(RunReport(ReportKind::PhoneBook), kRunDone) << name;
        ASSERT_FALSE(Sheets().empty());
        const auto frames = OpsOf<draw::Frame>(Sheets()[0]);
        ASSERT_EQ(frames.size(), 1U);
        EXPECT_EQ(frames[0].rect, frame) << name;
    }

    // The offset left by the last case is cleared, so that the font alone decides the failure
    // below.
    device_.offset = {};
    Job().pageSize = static_cast<int>(PageSize::Pocket);
    // At 4 units a point a line is 1000 high. The Pocket body is 1040, and the third of a line
    // kept free at the top leaves about 707, so not even one line fits.
    Job().font.points = 250;
    EXPECT_EQ(RunReport(ReportKind::PhoneBook), kRunFailed);
    // The failed run tells the user once.
    EXPECT_EQ(user_.TakeTexts().size(), 1U);
}

}  // namespace
}  // namespace qv::test
