/*
 * Checks how text for a printed page is put together, measured, wrapped and drawn, in coordinates
 * where y becomes more negative further down the sheet. The first tests call the functions
 * directly and compare them with tables of cases, using a test device whose font measurements are
 * fixed. The later ones share a fixture that builds a printer with a three-line body and starts
 * its first page; the block functions then draw at that printer's y and move it on. Drawing is
 * recorded as operations on sheets, so results are compared as strings and points. Several
 * functions change their position or rectangle arguments, and the tests check those changes as
 * well as the return value.
 */
#include "printing/text/PrintText.h"

#include "editing/text/TextLines.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "printing/ReportPrinter.h"
#include "printing/labels/ReportFixture.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"
#include "support/printing/TestPrintDevice.h"

#include <gtest/gtest.h>

#include <optional>

// The test printer's 10-point font has characters 20 wide and lines 40 high.

namespace qv {
namespace {

using test::TextsOf;
using test::TTestPrintDevice;

// The tables give widths as multiples of this, so 8 * kCharWidth reads as a line of eight
// characters.
constexpr int kCharWidth = 20;
constexpr int kLineHeight = 40;

// The widths and heights expected below hold for this size only, so every direct measuring or
// drawing call here takes its font from this function.
PrintFont TenPoints()
{
    PrintFont font;
    font.points = 10;
    return font;
}

TEST(PrintText, EntryCaptionJoinsOnlyThePartsThatAreThere)
{
    const std::string forty(40, 'n');
    const struct {
        Address address;
        // Index of the phone that gets the number; without a value, none has one and the caption
        // must not end in a separator.
        std::optional<std::size_t> phoneSlot;
        const char* expected;
    } cases[] = {
        {AddressOf("Ann", "Lee", "Acme"), 0, "Ann Lee - Acme - 555 0100"},
        {AddressOf("", "", "Acme"), 3, "Acme - 555 0100"},
        {AddressOf("Ann", "", ""), std::nullopt, "Ann"},
        {AddressOf("", "Lee", ""), 5, "Lee - 555 0100"},
        {AddressOf("", "", ""), 2, "555 0100"},
        {AddressOf("", "", ""), std::nullopt, ""},
    };
    for (const auto& [address, phoneSlot, expected] : cases) {
        Address withPhone = address;
        // Asks whether a slot is given, not whether it is nonzero: slot 0 is a valid case.
        if (phoneSlot)
            withPhone.phones[*phoneSlot].number = "555 0100";
        EXPECT_EQ(EntryCaption(withPhone), expected);
    }

    // Each name is cut to forty characters; the whole caption is as long as it takes.
    Address longest = AddressOf(forty + "x", forty + "y", forty);
    // The first slot with a number wins, so slot 4 is used and slot 5 ignored. The x and y past
    // the fortieth character drop out, and the caption comes to 40 + 1 + 40 + 3 + 40 + 3 + 20 =
    // 147 characters.
    longest.phones[4].number = std::string(20, '5');
    longest.phones[5].number = "not this one";
    EXPECT_EQ(EntryCaption(longest), forty + " " + forty + " - " + forty + " - " + std::string(20, '5'));
}

TEST(PrintText, FitTextLineTakesWholeWordsUpToTheWidth)
{
    const TTestPrintDevice device;
    using enum WideWord;
    const struct {
        const char* text;
        std::size_t from;
        // In device units. A remainder too small for a character is not used: 5 characters and 19
        // units still hold five, because the sixth needs 20.
        int width;
        WideWord wide;
        // The first character to draw, once leading blanks are skipped: "   aaa bbb" from 0 gives
        // 3.
        std::size_t expectedFrom;
        // Where the next line starts, past the blank or line break that ends this one. "aaa bbb
        // ccc" in 8 characters gives 8, the first c, although the measured width covers only the 7
        // characters of "aaa bbb".
        std::size_t expectedEnd;
        int expectedWidth;
    } cases[] = {
        {"aaa bbb ccc", 0, 8 * kCharWidth, Broken, 0, 8, 7 * kCharWidth},
        {"aaa bbb ccc", 0, 11 * kCharWidth, Broken, 0, 11, 11 * kCharWidth},
        {"aaa bbb ccc", 4, 5 * kCharWidth, Broken, 4, 8, 3 * kCharWidth},
        {"   aaa bbb", 0, 4 * kCharWidth, Broken, 3, 7, 3 * kCharWidth},
        // A first word wider than the line: taken whole, or broken where the line ends.
        {"abcdefghij klm", 0, 5 * kCharWidth, Whole, 0, 11, 10 * kCharWidth},
        {"abcdefghij klm", 0, 5 * kCharWidth, Broken, 0, 5, 5 * kCharWidth},
        {"abcdefghij klm", 0, 5 * kCharWidth + 19, Broken, 0, 5, 5 * kCharWidth},
        {"abcdefghij klm", 0, 10, Broken, 0, 1, kCharWidth},                  // one character at least
        {"aaa abcdefghij", 0, 5 * kCharWidth, Broken, 0, 4, 3 * kCharWidth},  // the next line takes it
        {"ab\tcd ef", 0, 4 * kCharWidth, Broken, 0, 3, 2 * kCharWidth},       // a tab is a blank
        {"\t ab", 0, 4 * kCharWidth, Broken, 2, 4, 2 * kCharWidth},
        {"ab\r\ncd", 0, 50 * kCharWidth, Broken, 0, 4, 2 * kCharWidth},
        {"ab\ncd", 0, 50 * kCharWidth, Broken, 0, 3, 2 * kCharWidth},
        {"ab\rcd", 0, 50 * kCharWidth, Broken, 0, 3, 2 * kCharWidth},
        {"ab  \r\ncd", 0, 50 * kCharWidth, Broken, 0, 6, 2 * kCharWidth},
        {"\nab", 0, 50 * kCharWidth, Broken, 0, 1, 0},
        {"\nab", 0, -kCharWidth, Broken, 0, 1, 0},  // a column narrower than nothing still moves on
        {"  ", 0, 50 * kCharWidth, Broken, 2, 2, 0},
    };
    for (const auto& [text, from, width, wide, expectedFrom, expectedEnd, expectedWidth] : cases) {
        std::size_t start = from;
        // Both start and rect are changed by the call, so each case needs fresh ones. The
        // rectangle is far deeper than a line, which lets the check below see its bottom drawn up
        // from -900 to -240 and its right edge pulled in to the text.
        Rect rect{100, -200, 100 + width, -900};
        EXPECT_EQ(FitTextLine(device, TenPoints(), text, start, rect, kLineHeight, wide), expectedEnd)
            << text << " in " << width;
        EXPECT_EQ(start, expectedFrom) << text;
        EXPECT_EQ(rect, (Rect{100, -200, 100 + expectedWidth, -200 - kLineHeight})) << text;
    }
}

TEST(PrintText, DrawWrappedTextStopsAtTheRectanglesFoot)
{
    const TTestPrintDevice device;
    TSheetRecording canvas;
    // Drawing needs a sheet to land on, and the checks below read the first one.
    canvas.StartSheet();
    const std::string text = "one two three four\r\nfive six seven";
    std::size_t position = 0;
    // The 5 units left under the third line are too few for a fourth. "three four" has ten
    // characters, one too many, so it takes two lines and the page ends just before "five".
    Rect rect{0, 0, 9 * kCharWidth, -3 * kLineHeight - 5};  // three lines of nine characters
    EXPECT_EQ(DrawWrappedText(canvas, device, TenPoints(), text, position, rect, kLineHeight), 3);
    // The position stops at the first character not drawn, past the line break, so a later call
    // can continue from it.
    EXPECT_EQ(text.substr(position), "five six seven");
    EXPECT_EQ(rect.bottom, -3 * kLineHeight);
    // The rectangle shrinks to the widest line drawn, not to the last one.
    EXPECT_EQ(rect.right, 7 * kCharWidth);  // "one two"

    std::vector<std::pair<std::string, Point>> drawn;
    for (const draw::Text& op : TextsOf(canvas.Sheets().front()))
        drawn.emplace_back(op.text, op.at);
    EXPECT_EQ(drawn,
              (std::vector<std::pair<std::string, Point>>{
                  {"one two", {0, 0}}, {"three", {0, -kLineHeight}}, {"four", {0, -2 * kLineHeight}}}));

    // The rest fits a taller rectangle, and nothing is left.
    rect = {0, -200, 9 * kCharWidth, -1000};
    // Continues with the position left by the first call. "five six" has 8 characters and "seven"
    // no longer fits beside it, which makes two lines.
    EXPECT_EQ(DrawWrappedText(canvas, device, TenPoints(), text, position, rect, kLineHeight), 2);
    EXPECT_EQ(position, text.size());
    EXPECT_EQ(rect.bottom, -200 - 2 * kLineHeight);

    // A word wider than the rectangle goes on in the next lines instead of being cut off.
    TSheetRecording wide;
    wide.StartSheet();
    const std::string address = "see www.example.com/a/b";
    position = 0;
    rect = {0, 0, 9 * kCharWidth, -1000};
    // The long word starts on a line of its own instead of filling the space after "see". Its 19
    // characters then split into 9 + 9 + 1.
    EXPECT_EQ(DrawWrappedText(wide, device, TenPoints(), address, position, rect, kLineHeight), 4);
    std::vector<std::string> lines;
    for (const draw::Text& op : TextsOf(wide.Sheets().front()))
        lines.push_back(op.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"see", "www.examp", "le.com/a/", "b"}));
}

TEST(PrintText, FormatAddressTextMakesTheLinesOfAnAddress)
{
    AddressTextOptions indented;
    indented.indent = 3;
    AddressTextOptions organizationFirst = indented;
    // The line that comes first stands flush left, and the name that loses its place to the
    // organization is indented like the rest.
    organizationFirst.organizationFirst = true;
    AddressTextOptions namesOnly = indented;
    // The title goes with these lines: without them the full address keeps only its name and
    // organization.
    namesOnly.addressLines = false;
    namesOnly.phoneLines = false;
    AddressTextOptions narrow = indented;
    // The length includes the indent, so three blanks leave five characters of text and "1 Main
    // St" is cut to "1 Mai".
    narrow.lineLength = 8;
    AddressTextOptions tooDeep = indented;
    // Deeper than an indent can get: the expected line begins with 22 blanks, not 40.
    tooDeep.indent = 40;
    tooDeep.nameLines = false;
    // The blank line that closes the address belongs to the phone lines, so the same entry that
    // ends in one under the plain indented options has none here.
    tooDeep.phoneLines = false;

    Address full = AddressOf("Ann", "Lee", "Acme");
    full.title = "Buyer";
    full.line1 = "1 Main St";
    full.city = "Springfield";
    full.state = "IL";
    full.zip = "62701";
    full.country = "USA";
    full.phones[1].number = "555 0101";
    // Text after the colon replaces the slot's own label: this prints as "555 0104 - Boat", while
    // slot 1, without a colon, prints its number with "FAX".
    full.phones[4].number = "555 0104:Boat";
    Address stateOnly = AddressOf("", "Lee", "");
    // With no city, the line starts at the state and has no leading comma.
    stateOnly.state = "IL";
    stateOnly.zip = "62701";
    Address zipOnly = AddressOf("", "", "Acme");
    zipOnly.zip = "62701";

    const struct {
        Address address;
        AddressTextOptions options;
        std::vector<std::string> expected;
    } cases[] = {
        {full,
         indented,
         {"Lee, Ann", "   Buyer", "   Acme", "   1 Main St", "   Springfield, IL  62701", "   USA", " ",
          "   555 0101 - FAX", "   555 0104 - Boat"}},
        {full,
         organizationFirst,
         {"Acme", "   Lee, Ann", "   Buyer", "   1 Main St", "   Springfield, IL  62701", "   USA", " ",
          "   555 0101 - FAX", "   555 0104 - Boat"}},
        {full, namesOnly, {"Lee, Ann", "   Acme"}},
        {stateOnly, indented, {"Lee", "   IL  62701", " "}},  // the blank line ends a block without numbers
        {zipOnly, indented, {"Acme", "   62701", " "}},
        {full,
         narrow,
         {"Lee, Ann", "   Buyer", "   Acme", "   1 Mai", "   Sprin", "   USA", " ", "   555 0", "   555 0"}},
        {stateOnly, tooDeep, {std::string(22, ' ') + "IL  62701"}},
    };
    for (const auto& [address, options, expected] : cases)
        EXPECT_EQ(FormatAddressText(address, options), expected) << address.last << " " << options.indent;
}

TEST(PrintText, EntryInDateRangeTestsTheWalksKey)
{
    // Overdue depends on the current day as well as on the date asked for, so the clock has to be
    // fixed: an entry of today is not overdue even when the date asked for is tomorrow.
    const TScopedValue now(gNow, kTestNow);
    const PackedDateTime today = kTestNow.DateOnly();
    const auto key = [](PackedDateTime first, PackedDateTime second, std::uint8_t fifth) {
        IndexKey made{};
        PutKeyNumber(made, 0, first.Bits());
        PutKeyNumber(made, 4, second.Bits());
        // Must follow the second date, which has just been written from this same byte on. A fifth
        // of 0 leaves that date's byte as it is.
        made[4] = fifth == 0 ? made[4] : fifth;
        return made;
    };
    const PackedDateTime yesterday = AddDays(today, -1);
    const PackedDateTime tomorrow = AddDays(today, 1);
    const struct {
        DateRangeMode mode;
        // For Upcoming the key holds the entry's own day first and then the first day it is shown.
        // A date matches from the second up to, but not including, the first: with today + 5 and
        // today, today matches; with today and yesterday, it does not.
        IndexKey key;
        PackedDateTime date;
        bool expected;
    } cases[] = {
        {DateRangeMode::Schedule, MakeScheduleKey(today.WithMinute(9 * 60)), today, true},
        {DateRangeMode::Schedule, MakeScheduleKey(today.WithMinute(0)), today, true},  // midnight is a time
        {DateRangeMode::Schedule, MakeScheduleKey(today.WithMinute(kNoTime)), today, false},
        {DateRangeMode::Schedule, MakeScheduleKey(tomorrow.WithMinute(60)), today, false},
        {DateRangeMode::ToDo, MakeDayKey(today), today, true},
        {DateRangeMode::ToDo, MakeDayKey(yesterday), today, false},
        {DateRangeMode::Upcoming, key(AddDays(today, 5), yesterday, 0), today, true},
        {DateRangeMode::Upcoming, key(AddDays(today, 5), today, 0), today, true},
        {DateRangeMode::Upcoming, key(AddDays(today, 5), tomorrow, 0), today, false},
        {DateRangeMode::Upcoming, key(today, yesterday, 0), today, false},
        {DateRangeMode::Overdue, key(yesterday, {}, 3), today, true},
        {DateRangeMode::Overdue, key(yesterday, {}, 0), today, false},  // a Schedule entry is never overdue
        {DateRangeMode::Overdue, key(today, {}, 3), today, false},
        {DateRangeMode::Overdue, key(today, {}, 3), tomorrow, false},  // only up to today
    };
    // One entry serves all cases and only its current key changes, so the answer has to come from
    // the key and not from a loaded entry.
    TEntry entry(gDatabase);
    for (const auto& [mode, walked, date, expected] : cases) {
        entry.currentKey = walked;
        EXPECT_EQ(EntryInDateRange(mode, entry, date), expected)
            << static_cast<int>(mode) << " " << GetKeyDate(walked) << " on " << date;
    }
}

/// A printer whose pages start at the body's top, as every report's do.
class TBlockPrinter : public TReportPrinter {
public:
    using TReportPrinter::TReportPrinter;

    // The base class runs first and y is set afterwards, so whatever position it leaves is
    // replaced. The base's result is passed on, and the page is counted even if starting it
    // failed.
    int StartPage() override
    {
        const int started = TReportPrinter::StartPage();
        ++startedPages;
        y = -topMargin;
        return started;
    }

    // Includes the page that MakePrinter starts, so a test begins with 1.
    int startedPages = 0;
};

class TextBlock : public test::TAddressReportTest {
protected:
    void SetUp() override
    {
        TAddressReportTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function; without this check
        // the lines below would go on to use a job that may not exist.
        if (HasFatalFailure())
            return;
        job_->font = TenPoints();
        MakePrinter();
    }

    /// Its one page is three lines high.
    void MakePrinter()
    {
        // Replaces any earlier printer together with its output, so a test can call this again to
        // get an empty first sheet.
        printer_.emplace(*job_, device_, PrintMode::Print);
        TBlockPrinter& printer = *printer_;
        printer.charHeight = kLineHeight;
        printer.averageWidth = kCharWidth;
        printer.leftMargin = 100;
        printer.topMargin = 100;
        printer.pageWidth = 2000;
        printer.pageHeight = 400;
        printer.bodyWidth = 1800;
        // With a top margin of 100, lines fall at -100, -140 and -180, and the body ends at -220.
        printer.bodyHeight = 3 * kLineHeight;
        printer.columnWidth = printer.bodyWidth;
        // Comes after the measures because starting the page sets y from topMargin.
        ASSERT_EQ(printer.StartPage(), kRunDone);
    }

    void TearDown() override
    {
        // The printer was built on the base fixture's job and device, so it goes before the base
        // takes its own things down.
        printer_.reset();
        TAddressReportTest::TearDown();
    }

    /// The texts drawn, sheet by sheet, with their places.
    std::vector<std::vector<std::pair<std::string, Point>>> Drawn() const
    {
        std::vector<std::vector<std::pair<std::string, Point>>> sheets;
        for (const Sheet& sheet : printer_->Output().fronts.Sheets()) {
            // A sheet without text still gets an empty list, which keeps the indexes in step with
            // the sheets.
            sheets.emplace_back();
            for (const draw::Text& text : TextsOf(sheet))
                sheets.back().emplace_back(text.text, text.at);
        }
        return sheets;
    }

    std::optional<TBlockPrinter> printer_;
};

TEST_F(TextBlock, BreaksThePageWhenTheBodyIsFull)
{
    TBlockPrinter& printer = *printer_;
    // Five lines on a body of three make one full page and two lines on a second. Only the page
    // that overflowed carries its number.
    ASSERT_EQ(qv::PrintTextBlock(printer, "one\r\ntwo\r\nthree\r\nfour\r\nfive", 8, 300, 1000, true),
              kRunDone);
    printer.CloseSheets();

    using Line = std::pair<std::string, Point>;
    EXPECT_EQ(
        Drawn(),
        (std::vector<std::vector<Line>>{
            {{"one", {300, -100}}, {"two", {300, -140}}, {"three", {300, -180}}, {"Page 1", {100, -230}}},
            {{"four", {300, -100}}, {"five", {300, -140}}}}));
    // Left one line below "five", at -100 - 2 * 40, where a following block would continue.
    EXPECT_EQ(printer.y, -180);
}

TEST_F(TextBlock, SetsTabsAndHangingIndentsAsTheEditorDoes)
{
    // Tab stops are multiples of the interval, counted from the block's left edge. With an
    // interval of 3, "abcde" ends at 5 and f goes to 6; f ends at 7 and g goes to 9.
    const struct {
        // The character 0x7F is not drawn; it marks the column where wrapped lines begin, here 2,
        // after "1.". From there "bbbb cccc" would end at 11 in a width of 10, so it wraps again.
        // The literal is split after the mark because the letters a would otherwise be read as
        // further hex digits.
        const char* text;
        int tabInterval;
        int width;
        std::vector<std::pair<std::string, int>> expected;  ///< each text and its x from the block's left
    } cases[] = {
        {"a\tb", 4, 1000, {{"a", 0}, {"b", 4 * kCharWidth}}},
        {"a\tb", 0, 1000, {{"a", 0}, {"b", 8 * kCharWidth}}},  // no interval is taken as 8
        {"abcde\tf\tg", 3, 1000, {{"abcde", 0}, {"f", 6 * kCharWidth}, {"g", 9 * kCharWidth}}},
        {"1.\x7F"
         "aaaa bbbb cccc",
         8,
         10 * kCharWidth,
         {{"1.aaaa", 0}, {"bbbb", 2 * kCharWidth}, {"cccc", 2 * kCharWidth}}},
    };
    for (const auto& [text, tabInterval, width, expected] : cases) {
        // Without a new printer, the first sheet would still hold the texts of the cases before.
        MakePrinter();
        TBlockPrinter& printer = *printer_;
        ASSERT_EQ(qv::PrintTextBlock(printer, text, tabInterval, 300, width, false), kRunDone);
        std::vector<std::pair<std::string, int>> drawn;
        for (const draw::Text& op : TextsOf(printer.Output().fronts.Sheets().front()))
            drawn.emplace_back(op.text, op.at.x - 300);
        EXPECT_EQ(drawn, expected) << text;
    }
}

TEST_F(TextBlock, EndsWhenAnEmptyPageHoldsNoLine)
{
    TBlockPrinter& printer = *printer_;
    // One unit short of a line, so a new page has no more room than the old one. The block has to
    // give up instead of starting pages without end.
    printer.bodyHeight = kLineHeight - 1;
    EXPECT_EQ(qv::PrintTextBlock(printer, "one\r\ntwo\r\nthree", 8, 300, 1000, false), kRunFailed);
    // One page from MakePrinter and at most one more try.
    EXPECT_LE(printer.startedPages, 2);
}

TEST_F(TextBlock, DrawPrintMonthRecordsTheCalendarInTheSmallestFont)
{
    TBlockPrinter& printer = *printer_;
    // Differs from the job's 10 points, so the size checked at the end shows which font the
    // calendar was given.
    printer.extraFonts[0].points = 6;
    device_.monthExtent = {420, 310};
    EXPECT_EQ(MeasurePrintMonth(printer).width, 420);
    EXPECT_EQ(MeasurePrintMonth(printer).height, 310);

    const PackedDateTime marked{2031, 3, 12, 0};
    DrawPrintMonth(printer, 3, 2031, {500, -60}, marked);
    const Sheet& sheet = printer.Output().fronts.Sheets().front();
    const auto* month = std::get_if<draw::Month>(&sheet.ops.back());
    // The last operation may be of another kind, in which case the pointer is null and the test
    // must stop before reading it.
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->at, (Point{500, -60}));
    EXPECT_EQ(month->calendar.month, 3);
    EXPECT_EQ(month->calendar.year, 2031);
    EXPECT_EQ(month->calendar.marked, marked);
    EXPECT_EQ(month->calendar.font.points, 6);
}

}  // namespace
}  // namespace qv
