#include "printing/calendar/CalendarReportPrinter.h"

#include "entries/kinds/EntryText.h"
#include "printing/labels/ReportFixture.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/userdef/Preferences.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/printing/TestPrintDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// The test printer makes every measure one that can be worked out here. With its letter paper turned for a
// Full page, the page is 2794 x 2159: left margin 120, top margin 127, body 2572 x 1919, a header band of 127
// and a title box 843 wide. The 14-point font is 56 high and 28 wide for each character, the 18-point 72
// high; the job's 10-point body font 40 high and 20 wide. A small month calendar is 350 x 300. So the
// weekday headings take 84, and the grid of a month below the header band is 1792 - 84 = 1708 high.

namespace qv {
namespace {

using test::FontOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr PackedDateTime March(int day, int minute = kNoTime)
{
    return {2031, 3, day, minute};
}

/// The operations of one kind on a sheet, in order.
template <class Op>
std::vector<Op> OpsOf(const Sheet& sheet)
{
    std::vector<Op> ops;
    for (const DrawOp& op : sheet.ops)
        if (const auto* one = std::get_if<Op>(&op))
            ops.push_back(*one);
    return ops;
}

std::vector<draw::Text> TextsOf(const Sheet& sheet)
{
    return OpsOf<draw::Text>(sheet);
}

std::vector<std::string> WordsOf(const Sheet& sheet)
{
    std::vector<std::string> words;
    for (const draw::Text& text : TextsOf(sheet))
        words.push_back(text.text);
    return words;
}

std::optional<draw::Text> FindText(const Sheet& sheet, std::string_view word)
{
    for (const draw::Text& text : TextsOf(sheet))
        if (text.text == word)
            return text;
    return std::nullopt;
}

std::vector<draw::Month> MonthsOf(const Sheet& sheet)
{
    return OpsOf<draw::Month>(sheet);
}

/// Cancels at the page end that shows `cancelAt`.
class TCancellingProgress : public TPrintProgress {
public:
    explicit TCancellingProgress(int cancelAt) : cancelAt_(cancelAt) {}
    void ShowPage(int page) override { shown.push_back(page); }
    bool Cancelled() override { return !shown.empty() && shown.back() >= cancelAt_; }

    std::vector<int> shown;

private:
    int cancelAt_;
};

class CalendarReport : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        job_.emplace(session_);
        job_->font.points = 10;
        job_->days = 7;
        job_->severalPerSheet = true;
        job_->oneWeekPerPage = false;
    }
    void TearDown() override
    {
        printer_.reset();
        job_.reset();
        gDisplayOptions.Set(DisplayOption::WeekStartsMonday, false);
    }

    PrintJob& Job() { return *job_; }

    void Monthly(PackedDateTime from, PackedDateTime to)
    {
        Job().kind = ReportKind::Monthly;
        Job().from = from;
        Job().to = to;
    }
    void Weekly(PackedDateTime from, PackedDateTime to)
    {
        Job().kind = ReportKind::Weekly;
        Job().from = from;
        Job().to = to;
    }

    RecordId AddMeeting(PackedDateTime when, std::string_view text)
    {
        const RecordId record =
            AddEntry(EntryType::Schedule, text, [&](EntryBuffers& e) { e.header.mainDate = when; });
        EXPECT_NE(record, 0U);
        return record;
    }

    /// Measures the page as the print run and the preview do, and runs the printer.
    int Run(PrintMode mode = PrintMode::Print, TPrintProgress* progress = nullptr)
    {
        printer_.emplace(Job(), device_, mode, progress);
        if (!printer_->ResetMapping() || !printer_->MeasurePage())
            return kRunFailed;
        return printer_->Run();
    }

    const std::vector<Sheet>& Sheets() const { return printer_->Output().fronts.Sheets(); }

    std::optional<PrintJob> job_;
    test::TTestPrintDevice device_;
    std::optional<TCalendarReportPrinter> printer_;
};

TEST_F(CalendarReport, AMonthOf31DaysFromAMondayTakesFiveRowsOfSixDays)
{
    // December 2031 begins on a Monday and ends on a Wednesday, which leaves the small calendars three
    // cells of the last row.
    Job().days = 6;
    Monthly({2031, 12, 10}, {2031, 12, 10});
    ASSERT_EQ(Run(), kRunDone);
    EXPECT_EQ(Job().from, (PackedDateTime{2031, 12, 1}));
    EXPECT_EQ(Job().to, (PackedDateTime{2031, 12, 31}));
    ASSERT_EQ(Sheets().size(), 1U);
    EXPECT_EQ(printer_->WeekRows(), 5);
    EXPECT_TRUE(printer_->CalendarsShown());
    EXPECT_FALSE(printer_->CalendarsInHeader());

    // Six columns of 428, five rows of 1708 / 5 = 341 from y = -127 - 127 - 84 = -338.
    const Sheet& sheet = Sheets()[0];
    EXPECT_EQ(FindText(sheet, "DECEMBER  2031").has_value(), true);
    // The weekday headings stand at the top of their row, below the header band.
    EXPECT_EQ(FindText(sheet, "Monday")->at, (Point{120 + (428 - 6 * 28) / 2, -254}));
    EXPECT_EQ(FindText(sheet, "Sat/Sun")->at.y, -254);
    EXPECT_EQ(FindText(sheet, "1")->at, (Point{136, -338}));
    EXPECT_EQ(FindText(sheet, "31")->at, (Point{120 + 2 * 428 + 16, -338 - 4 * 341}));
    EXPECT_THAT(WordsOf(sheet), Contains("Sat/Sun"));

    // The last three cells of the last row hold November, December and January, centred in them.
    const auto months = MonthsOf(sheet);
    ASSERT_EQ(months.size(), 3U);
    const int left = 120 + 2572 - 3 * 428 + (428 - 350) / 2;
    const int top = -127 - 1919 + 341 - 9;
    EXPECT_EQ(months[0].at, (Point{left, top}));
    EXPECT_EQ(months[2].at, (Point{left + 2 * 428, top}));
    EXPECT_EQ(months[0].calendar.month, 11);
    EXPECT_EQ(months[1].calendar.month, 12);
    EXPECT_EQ(months[2].calendar.month, 1);
    EXPECT_EQ(months[2].calendar.year, 2032);
}

TEST_F(CalendarReport, AFebruaryOf28DaysFromASundayTakesFourRowsAndHasTheCalendarsInTheHeader)
{
    Monthly({2026, 2, 1}, {2026, 2, 28});
    ASSERT_EQ(Run(), kRunDone);
    ASSERT_EQ(Sheets().size(), 1U);
    EXPECT_EQ(printer_->WeekRows(), 4);
    EXPECT_TRUE(printer_->CalendarsInHeader());

    // The calendars stand at the top right, three columns of 367 wide, and the grid begins below them.
    const Sheet& sheet = Sheets()[0];
    const auto months = MonthsOf(sheet);
    ASSERT_EQ(months.size(), 3U);
    EXPECT_EQ(months[0].at, (Point{120 + 2572 - 3 * 367, -127}));
    EXPECT_EQ(months[1].at, (Point{120 + 2572 - 2 * 367, -127}));
    const int gridTop = -127 - 300 - 16;
    EXPECT_EQ(FindText(sheet, "1")->at, (Point{136, gridTop - 84}));
    // Four rows of (1919 - 316 - 84) / 4 = 379: the 28th is a Saturday in the fourth.
    EXPECT_EQ(FindText(sheet, "28")->at, (Point{120 + 6 * 367 + 16, gridTop - 84 - 3 * 379}));
}

TEST_F(CalendarReport, AWeeklyReportPrintsWholeWeeks)
{
    AddMeeting(March(9, 600), "opening");
    AddMeeting(March(22, 600), "closing");
    AddMeeting(March(23, 600), "beyond");
    const struct {
        bool oneWeekPerPage;
        std::size_t sheets;
        int rows;
    } cases[] = {{false, 1, 2}, {true, 2, 1}};
    for (const auto& [oneWeekPerPage, sheets, rows] : cases) {
        // From a Wednesday to the Tuesday after: Sunday the 9th to Saturday the 22nd.
        Weekly(March(12), March(18));
        Job().oneWeekPerPage = oneWeekPerPage;
        ASSERT_EQ(Run(), kRunDone);
        EXPECT_EQ(Job().from, March(9, 0));
        EXPECT_EQ(Job().to, March(22, 0));
        ASSERT_EQ(Sheets().size(), sheets) << oneWeekPerPage;
        EXPECT_EQ(printer_->WeekRows(), rows);
        std::vector<std::string> words;
        for (const Sheet& sheet : Sheets())
            for (std::string& word : WordsOf(sheet))
                words.push_back(std::move(word));
        EXPECT_THAT(words, Contains("opening"));
        EXPECT_THAT(words, Contains("closing"));
        EXPECT_THAT(words, Not(Contains("beyond")));
        EXPECT_THAT(words, Contains("MARCH  2031"));
        // The report is laid out: nothing waits for the printer with the date index locked.
        EXPECT_EQ(session_.keyIndex.LockHeld(IndexKind::MainDate), LockType::None);
    }
}

TEST_F(CalendarReport, AFiveDayWeekStartsOnAMonday)
{
    const struct {
        bool mondayFirst;
        PackedDateTime from;
        PackedDateTime to;
    } cases[] = {{false, March(10, 0), March(14, 0)}, {true, March(3, 0), March(7, 0)}};
    for (const auto& [mondayFirst, from, to] : cases) {
        gDisplayOptions.Set(DisplayOption::WeekStartsMonday, mondayFirst);
        Job().days = 5;
        Weekly(March(9), March(9));  // a Sunday
        ASSERT_EQ(Run(), kRunDone);
        EXPECT_EQ(Job().from, from) << mondayFirst;
        EXPECT_EQ(Job().to, to) << mondayFirst;
        const Sheet& sheet = Sheets().at(0);
        EXPECT_EQ(FindText(sheet, std::to_string(from.Day()))->at.x, 136);
        EXPECT_THAT(WordsOf(sheet), Not(Contains("Sunday")));
    }
}

TEST_F(CalendarReport, TheTitleBoxNamesBothMonthsOfAPageThatCrossesIntoTheNext)
{
    // Only the days that a page shows count: a 5-day week ends on its Friday, and the last page of a range
    // ends with the range, however many rows it has.
    const struct {
        int days;
        PackedDateTime from;
        PackedDateTime to;
        std::vector<std::string> titles;
        const char* afterRange;  ///< a day number that the last page must not show
    } cases[] = {
        {7, March(30), March(30), {"MAR/APR  2031"}, nullptr},
        {5, {2031, 2, 24}, {2031, 2, 24}, {"FEBRUARY  2031"}, nullptr},  // its Sunday is 2 March
        // Six weeks from Sunday 16 February: five rows, then the week of 23 March in five rows.
        {7, {2031, 2, 16}, March(29), {"FEB/MAR  2031", "MARCH  2031"}, "30"},
    };
    for (const auto& [days, from, to, titles, afterRange] : cases) {
        Weekly(from, to);
        Job().days = days;
        ASSERT_EQ(Run(), kRunDone);
        ASSERT_EQ(Sheets().size(), titles.size()) << from;
        for (std::size_t page = 0; page < titles.size(); ++page)
            EXPECT_TRUE(FindText(Sheets()[page], titles[page]).has_value()) << from << " page " << page + 1;
        if (afterRange != nullptr) {
            EXPECT_FALSE(FindText(Sheets().back(), afterRange).has_value()) << from;
        }
    }

    // With the small calendars in the header band, the title stands at the left just above the grid and ends
    // before the calendars; beside the title box it ends at the body's edge.
    const struct {
        ReportKind kind;
        Rect title;
    } placed[] = {
        {ReportKind::Weekly, {120, -127 - 300 - 16 + 56, 120 + 2572 - 3 * 367 - 48, -127 - 300 - 16}},
        {ReportKind::Monthly, {120 + 843 + 48, -127 - 127 + 56, 120 + 2572, -127 - 127}},
    };
    for (const auto& [kind, title] : placed) {
        Job().kind = kind;
        Job().from = Job().to = March(30);
        Job().days = 7;
        Job().title = "Team";
        ASSERT_EQ(Run(), kRunDone);
        const auto team = FindText(Sheets().at(0), "Team");
        ASSERT_TRUE(team.has_value());
        EXPECT_EQ(team->at, (Point{title.left, title.top})) << ReportKindName(kind);
        EXPECT_EQ(team->clip, title) << ReportKindName(kind);
    }
}

TEST_F(CalendarReport, TheFrameTakesTheBodyFaceUprightAndOfNormalWeight)
{
    AddMeeting(March(11, 600), "standup");
    Job().font = {.face = "Arial", .weight = 700, .italic = true, .points = 10};
    Weekly(March(11), March(11));
    ASSERT_EQ(Run(), kRunDone);
    const Sheet& sheet = Sheets().at(0);
    const auto upright = [](int points) {
        return PrintFont{.face = "Arial", .weight = 0, .italic = false, .points = points};
    };
    EXPECT_EQ(FontOf(sheet, "MARCH  2031"), upright(18));
    EXPECT_EQ(FontOf(sheet, "Wednesday"), upright(14));
    EXPECT_EQ(FontOf(sheet, "11"), upright(18));
    EXPECT_EQ(MonthsOf(sheet).at(0).calendar.font, upright(6));
    // The entries keep the body font as it was chosen.
    EXPECT_EQ(FontOf(sheet, "standup"), Job().font);
}

TEST_F(CalendarReport, ADayNumberStaysInsideItsHalfCell)
{
    // A small page of March 2031 with 6 days: six rows of (708 - 95 - 84) / 6 = 88 below the headings at
    // -306, columns of 266 from 63. The halves of the Sat/Sun cells are 44 high, lower than the 56 of the
    // 14-point day numbers, so their numbers take the 40 of the body font.
    Job().days = 6;
    Job().pageSize = static_cast<int>(PageSize::Small);
    Monthly(March(1), March(31));
    ASSERT_EQ(Run(), kRunDone);
    const Sheet& sheet = Sheets().at(0);
    const int weekend = 63 + 5 * 266 + 16;
    const struct {
        const char* number;
        Point at;
        int points;
    } cases[] = {
        {"1", {weekend, -306}, 10},
        {"2", {weekend, -306 - 44}, 10},
        {"3", {63 + 16, -306 - 88}, 14},
        {"8", {weekend, -306 - 88}, 10},
    };
    for (const auto& [number, at, points] : cases) {
        EXPECT_EQ(FindText(sheet, number)->at, at) << number;
        EXPECT_EQ(FontOf(sheet, number)->points, points) << number;
    }
}

TEST_F(CalendarReport, SixDaysPutSaturdayInTheUpperAndSundayInTheLowerHalf)
{
    AddMeeting(March(15, 600), "saturday");
    AddMeeting(March(16, 600), "sunday");
    Job().days = 6;
    Weekly(March(12), March(12));
    ASSERT_EQ(Run(), kRunDone);
    const Sheet& sheet = Sheets().at(0);

    // One row of 1919 - 316 - 84 = 1519 below the calendars, halved at 759.
    const int rowTop = -127 - 300 - 16 - 84;
    const int middle = rowTop - 1519 / 2;
    const auto saturday = FindText(sheet, "saturday");
    const auto sunday = FindText(sheet, "sunday");
    ASSERT_TRUE(saturday && sunday);
    const int column = 120 + 5 * 428;
    EXPECT_GT(saturday->at.x, column);
    EXPECT_GT(sunday->at.x, column);
    EXPECT_LE(saturday->at.y, rowTop);
    EXPECT_GT(saturday->at.y, middle);
    EXPECT_LE(sunday->at.y, middle);
    EXPECT_EQ(FindText(sheet, "15")->at, (Point{column + 16, rowTop}));
    EXPECT_EQ(FindText(sheet, "16")->at, (Point{column + 16, middle}));
}

TEST_F(CalendarReport, ACellListsTimesCaptionsAndTheStartOfALongText)
{
    AddEntry(EntryType::Address, "", [](EntryBuffers& e) {
        e.address = EmptyAddress();
        e.address.first = "Ann";
        e.address.last = "Adams";
        e.header.mainDate = March(11);
    });
    AddMeeting(March(11, 9 * 60), "one two three four five six seven eight nine ten eleven twelve");
    Weekly(March(11), March(11));
    ASSERT_EQ(Run(), kRunDone);
    const Sheet& sheet = Sheets().at(0);

    // Tuesday's cell: its column starts at 120 + 2 * 367, its entries 72 below the row's top at -527. The
    // address, which has no time, comes first and is shown by its name.
    const int left = 120 + 2 * 367 + 16;
    const int top = -527 - 72;
    EXPECT_EQ(FindText(sheet, "Ann Adams")->at, (Point{left, top}));
    // The text goes on beside the time, then below it, indented by two characters, for three more lines:
    // 335 wide less the time's 140 holds 9 characters, and less the indent 14.
    const int meeting = top - 40;
    EXPECT_EQ(FindText(sheet, "9:00am ")->at, (Point{left, meeting}));
    EXPECT_EQ(FindText(sheet, "one two")->at, (Point{left + 7 * 20, meeting}));
    EXPECT_EQ(FindText(sheet, "three four")->at, (Point{left + 40, meeting - 40}));
    EXPECT_EQ(FindText(sheet, "five six seven")->at, (Point{left + 40, meeting - 80}));
    EXPECT_EQ(FindText(sheet, "eight nine ten")->at, (Point{left + 40, meeting - 120}));
    EXPECT_THAT(WordsOf(sheet), Not(Contains(testing::HasSubstr("eleven"))));
}

TEST_F(CalendarReport, NamesTheAssigneesWhenTheSearchChoosesMoreThanOne)
{
    const WhoCatResult pals =
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::PersonalAssigneeGroups, .name = "Pals"});
    ASSERT_TRUE(pals.HasItem());
    const RecordId lunch = AddEntry(EntryType::Schedule, "lunch", [&](EntryBuffers& e) {
        e.header.mainDate = March(11, 12 * 60);
        WhoCatSetBit(e.whoCat.items, pals.item);
    });
    AddEntry(EntryType::Note, "memo", [&](EntryBuffers& e) {
        e.header.mainDate = March(11);
        WhoCatSetBit(e.whoCat.items, pals.item);
    });
    Weekly(March(11), March(11));
    // Oneself and the group.
    ASSERT_TRUE(Job().search.Clear());
    ASSERT_EQ(Job().search.CountSelected(), 2U);
    ASSERT_EQ(Run(), kRunDone);
    // The assignees as the views' columns show them, cut to 13 characters.
    const std::string who = FormatWho(ReadEntry(lunch), 13);
    ASSERT_FALSE(who.empty());
    const auto words = WordsOf(Sheets().at(0));
    EXPECT_THAT(words, Contains("12:00pm " + who + ": "));
    EXPECT_THAT(words, Contains(" " + who + ": "));
}

TEST_F(CalendarReport, ABackSideMirrorsTheMarginsOfTheSheet)
{
    Monthly(March(1), {2031, 4, 1});
    Job().doubleSided = true;
    ASSERT_EQ(Run(), kRunDone);
    ASSERT_EQ(printer_->Output().fronts.Sheets().size(), 1U);
    ASSERT_EQ(printer_->Output().backs.Sheets().size(), 1U);
    // The body of 2572 leaves 120 at the left and 102 at the right of the front, and so 102 at the left of
    // the back.
    const Sheet& back = printer_->Output().backs.Sheets()[0];
    EXPECT_TRUE(FindText(back, "APRIL  2031").has_value());
    EXPECT_EQ(FindText(back, "1")->at.x, 102 + 2 * 367 + 16);
}

TEST_F(CalendarReport, ACrowdedDayShowsWhatFitsAndTheOverflowPagesListEverything)
{
    // A cell of March 2031 (six rows of 1708 / 6 = 284) holds 284 - 72 = 212 below its day number: five
    // lines of 40.
    std::vector<std::string> texts;
    for (int i = 0; i < 9; ++i) {
        texts.push_back("meeting " + std::to_string(i + 1));
        AddMeeting(March(12, 480 + 5 * i), texts.back());
    }
    const std::string lines = "agenda\r\nbudget\r\nhiring\r\nparking\r\nthe picnic";
    AddMeeting(March(12, 1200), lines);
    AddEntry(EntryType::Schedule, "review", [](EntryBuffers& e) {
        e.header.mainDate = March(13, 540);
        e.recurrence = {RecurrencePattern::Daily(), March(13), March(15)};
    });
    Monthly(March(1), March(31));
    Job().overflowPages = true;
    ASSERT_EQ(Run(), kRunDone);
    ASSERT_GE(Sheets().size(), 2U);

    const std::vector<std::string> grid = WordsOf(Sheets()[0]);
    const auto shown = std::ranges::count_if(
        texts, [&](const std::string& text) { return std::ranges::find(grid, text) != grid.end(); });
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(std::ranges::count(grid, "review"), 3);

    // Every entry in the order of the day, under its date, with all of its lines.
    std::vector<std::string> overflow;
    for (std::size_t i = 1; i < Sheets().size(); ++i)
        for (std::string& word : WordsOf(Sheets()[i]))
            overflow.push_back(std::move(word));
    ASSERT_FALSE(overflow.empty());
    EXPECT_EQ(overflow.front(), "Mar 1,2031-Mar 31,2031");
    std::vector<std::string> expected = {"Wed-Mar 12"};
    for (const std::string& text : texts)
        expected.push_back(text);
    for (const char* line : {"agenda", "budget", "hiring", "parking", "the picnic"})
        expected.push_back(line);
    for (const char* day : {"Thu-Mar 13", "Fri-Mar 14", "Sat-Mar 15"}) {
        expected.push_back(day);
        expected.push_back("review");
    }
    std::vector<std::string> listed;
    for (const std::string& word : overflow)
        if (std::ranges::find(expected, word) != expected.end())
            listed.push_back(word);
    EXPECT_EQ(listed, expected);
}

TEST_F(CalendarReport, WeekdayHeadingsAreCutToThreeCharactersInNarrowColumns)
{
    const struct {
        PageSize size;
        const char* wednesday;
        const char* saturday;
    } cases[] = {
        {PageSize::Full, "Wednesday", "Saturday"},  // columns of 367 hold the 252 of "Wednesday"
        {PageSize::Small, "Wed", "Sat"},            // columns of 1600 / 7 = 228 do not
    };
    for (const auto& [size, wednesday, saturday] : cases) {
        Monthly(March(1), March(1));
        Job().pageSize = static_cast<int>(size);
        ASSERT_EQ(Run(), kRunDone);
        const auto words = WordsOf(Sheets().at(0));
        EXPECT_THAT(words, Contains(wednesday)) << PageSizeName(size);
        EXPECT_THAT(words, Contains(saturday)) << PageSizeName(size);
    }
}

TEST_F(CalendarReport, ARunStopsAtAFailedPageEnd)
{
    const struct {
        const char* what;
        int points;
        int cancelAt;
        int result;
        std::size_t sheets;
        std::size_t pagesShown;
        std::size_t messages;
    } cases[] = {
        {"cancelled after the first page", 10, 1, kRunCancelled, 1, 1, 0},
        {"a font higher than the body", 600, 99, kRunFailed, 0, 0, 1},
        // 960 for the date heading and 960 for a line do not fit below the overflow page's own heading.
        {"an overflow page with no room for a date and a line", 240, 99, kRunFailed, 4, 3, 1},
    };
    for (const auto& [what, points, cancelAt, result, sheets, pagesShown, messages] : cases) {
        Monthly(March(1), {2031, 5, 1});
        Job().overflowPages = true;
        Job().font.points = points;
        TCancellingProgress progress(cancelAt);
        EXPECT_EQ(Run(PrintMode::Print, &progress), result) << what;
        EXPECT_EQ(Sheets().size(), sheets) << what;
        EXPECT_EQ(progress.shown.size(), pagesShown) << what;
        EXPECT_EQ(user_.TakeTexts().size(), messages) << what;
    }
}

TEST_F(CalendarReport, ThePreviewDrawsOneSheetAndStartsFromTheFirstDayAgain)
{
    // Two medium pages to a sheet: the month, and the overflow page that fills the sheet.
    AddMeeting(March(20, 600), "planning");
    Monthly(March(1), March(31));
    Job().pageSize = static_cast<int>(PageSize::Medium);
    Job().overflowPages = true;
    ASSERT_EQ(Run(PrintMode::Preview), kSheetFull);
    ASSERT_EQ(Sheets().size(), 1U);
    const auto words = WordsOf(Sheets()[0]);
    EXPECT_THAT(words, Contains("MARCH  2031"));
    EXPECT_THAT(words, Contains("Thu-Mar 20"));
    EXPECT_EQ(printer_->day, March(1, 0));

    // A repaint lays the sheet out afresh.
    EXPECT_EQ(printer_->Run(), kSheetFull);
    ASSERT_EQ(Sheets().size(), 1U);
    EXPECT_EQ(WordsOf(Sheets()[0]), words);
}

}  // namespace
}  // namespace qv
