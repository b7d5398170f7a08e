#include "printing/daily/DailyReportPrinter.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "printing/labels/ReportFixture.h"
#include "storage/Text.h"
#include "storage/userdef/Preferences.h"
#include "support/Entries.h"
#include "support/Sandbox.h"
#include "support/WhoCat.h"
#include "support/Workstation.h"
#include "support/printing/TestPrintDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

// The test printer's 10-point body font has characters 20 wide and lines 40 high. A Full Letter page has
// left margin 120 and top margin 440; its body is 1919 wide in two columns of 959 and 2251 high, so that its
// foot lies at y = -2691. A title bar in the 18-point font is 76 high.

namespace qv {
namespace {

using test::FindText;
using test::OpsOf;
using test::TTestPrintDevice;

constexpr int kLine = 40;
constexpr int kLeft = 120;
constexpr int kBodyTop = -440;
constexpr int kBodyFoot = -2691;
constexpr int kColumnWidth = 959;
constexpr int kTitleBar = 76;
constexpr int kHourLabelWidth = 6 * 20;

const PackedDateTime kToday = kTestNow.DateOnly();
/// Not today, so that a day takes one page.
constexpr PackedDateTime kFebruaryDay{2031, 2, 26};

/// The weight of the font in which the text is drawn.
std::optional<int> WeightOf(const Sheet& sheet, std::string_view wanted)
{
    const std::optional<PrintFont> font = test::FontOf(sheet, wanted);
    return font ? std::optional(font->weight) : std::nullopt;
}

class DailyReport : public test::TAddressReportTest {
protected:
    void SetUp() override
    {
        TAddressReportTest::SetUp();
        if (HasFatalFailure())
            return;
        gPreferences.businessDayStart = 8 * 60;
        gPreferences.businessDayEnd = 17 * 60;
        gDisplayOptions.Clear(DisplayOption::MilitaryTime);
        job_->kind = ReportKind::Daily;
        job_->title = "Planner of Ann";
        PrintDays(kToday, kToday);
    }

    void TearDown() override
    {
        gDisplayOptions.Clear(DisplayOption::MilitaryTime);
        printer_.reset();
        TAddressReportTest::TearDown();
    }

    void PrintDays(PackedDateTime from, PackedDateTime to)
    {
        job_->from = from;
        job_->to = to;
    }

    /// Measures the page as the run and the preview do, and runs the printer for the job's days.
    const std::vector<Sheet>& Run(int expected = kRunDone, PrintMode mode = PrintMode::Print)
    {
        printer_.emplace(*job_, device_, mode);
        printer_->day = job_->from;
        EXPECT_TRUE(printer_->ResetMapping() && printer_->MeasurePage());
        EXPECT_EQ(printer_->Run(), expected);
        return printer_->Output().fronts.Sheets();
    }

    RecordId AddTask(PackedDateTime due, std::string_view text, const EntryEdit& edit = {})
    {
        const RecordId record = AddEntry(EntryType::Task, text, [&](EntryBuffers& task) {
            task.header.mainDate = due.WithMinute(kNoTime);
            if (edit)
                edit(task);
        });
        EXPECT_NE(record, 0U);
        return record;
    }

    RecordId AddMeeting(int start, int minutes, std::string_view text, PackedDateTime day = kToday)
    {
        const RecordId record = AddEntry(EntryType::Schedule, text, [&](EntryBuffers& meeting) {
            meeting.header.mainDate = day.WithMinute(start);
            meeting.header.schedule.end = ScheduleFields::EndAfter(minutes);
        });
        EXPECT_NE(record, 0U);
        return record;
    }

    std::optional<TDailyReportPrinter> printer_;
};

TEST_F(DailyReport, TodayHasFourSectionsAndOtherDaysThree)
{
    AddTask(kToday, "Water the plants");
    AddTask(AddDays(kToday, -2), "Call the bank");
    AddTask(AddDays(kToday, 5), "Renew the lease",
            [](EntryBuffers& task) { task.header.advanceNotice = AdvanceNotice(7, DateUnit::Days); });
    AddMeeting(10 * 60, 30, "Stand-up");
    // An address dated on a day prints as its one-line caption.
    ASSERT_NE(AddEntry(EntryType::Address, "",
                       [](EntryBuffers& address) {
                           address.address = EmptyAddress();
                           address.address.first = "Ann";
                           address.address.last = "Lee";
                           address.address.phones[2].number = "555 0102";
                           address.header.mainDate = kToday.WithMinute(kNoTime);
                       }),
              0U);

    const std::vector<std::string> sectionTexts = {"Schedule", "To Do", "Upcoming", "Overdue"};
    const std::vector<std::string> entryTexts = {"Stand-up", "Water the plants", "Ann Lee - 555 0102",
                                                 "Renew the lease", "Call the bank"};
    const struct {
        PackedDateTime day;
        std::vector<std::string> expected;
    } cases[] = {
        {kToday,
         {"Schedule", "Stand-up", "To Do", "Water the plants", "Ann Lee - 555 0102", "Upcoming",
          "Renew the lease", "Overdue", "Call the bank"}},
        {AddDays(kToday, -1), {"Schedule", "To Do", "Upcoming", "Renew the lease"}},
        {AddDays(kToday, 1), {"Schedule", "To Do", "Upcoming", "Renew the lease"}},
    };
    for (const auto& [day, expected] : cases) {
        EXPECT_EQ(TDailyReportPrinter::SectionsOfDay(day, kTestNow), day == kToday ? 4 : 3);
        PrintDays(day, day);
        // On a Full page the fourth section goes to the day's second page, since the third fills up the
        // second column with lines to write on.
        const std::vector<Sheet>& sheets = Run();
        EXPECT_EQ(sheets.size(), day == kToday ? 2U : 1U) << day;
        std::vector<std::string> shown;
        for (const Sheet& sheet : sheets) {
            for (const std::string& text : test::WordsOf(sheet)) {
                if (std::ranges::count(sectionTexts, text) || std::ranges::count(entryTexts, text))
                    shown.push_back(text);
            }
        }
        EXPECT_EQ(shown, expected) << day;
    }

    // An upcoming or overdue entry has its date before it in bold.
    PrintDays(kToday, kToday);
    const std::vector<Sheet>& sheets = Run();
    ASSERT_EQ(sheets.size(), 2U);
    EXPECT_EQ(WeightOf(sheets[0], FormatDate(AddDays(kToday, 5), DateStyle::Automatic, 17) + " "), 700);
    EXPECT_EQ(WeightOf(sheets[1], FormatDate(AddDays(kToday, -2), DateStyle::Automatic, 17) + " "), 700);
    EXPECT_TRUE(FindText(sheets[0], "Planner of Ann") && FindText(sheets[1], "Planner of Ann"));
}

TEST_F(DailyReport, AMeetingShadesItsSlotsAndPrintsItsTimesInBold)
{
    AddMeeting(9 * 60, 90, "Budget review");
    const struct {
        bool hours24;
        const char* prefix;
        const char* nineOClock;
    } cases[] = {
        {false, "9:00am-10:30am ", "  9AM "},
        {true, "09:00-10:30 ", "  9   "},
    };
    for (const auto& [hours24, prefix, nineOClock] : cases) {
        gDisplayOptions.Set(DisplayOption::MilitaryTime, hours24);
        const Sheet& sheet = Run().front();

        const auto label = FindText(sheet, nineOClock);
        const auto times = FindText(sheet, prefix);
        const auto text = FindText(sheet, "Budget review");
        ASSERT_TRUE(label && times && text) << prefix;
        EXPECT_EQ(WeightOf(sheet, prefix), 700);
        EXPECT_EQ(WeightOf(sheet, "Budget review"), 0);
        EXPECT_EQ(times->at, (Point{kLeft + kHourLabelWidth + 10, label->at.y}));
        EXPECT_EQ(text->at.x, times->at.x + 20 * static_cast<int>(std::string_view(prefix).size()));

        // The text takes the 9:00 line; the slots from 9:15 to 10:15 are shaded, up to 10:30.
        std::vector<draw::Fill> slots;
        for (const draw::Fill& fill : OpsOf<draw::Fill>(sheet)) {
            if (fill.rect.left == kLeft + kHourLabelWidth + 1)
                slots.push_back(fill);
        }
        ASSERT_EQ(slots.size(), 5U) << prefix;
        EXPECT_EQ(slots.front().rect.top, label->at.y - kLine);
        EXPECT_EQ(slots.back().rect.bottom, label->at.y - 6 * kLine);
        EXPECT_EQ(slots.front().colour, kPaperShade);
    }
}

TEST_F(DailyReport, ASearchForSeveralAssigneesShowsEachEntrysAssignees)
{
    // A workgroup of Ann and Bob, in a directory of its own.
    job_.reset();
    station_.reset();
    const std::string network = Path("network/");
    std::filesystem::create_directories(network);
    station_.emplace(network);
    ASSERT_TRUE(station_->CreateNetwork({"ANN", "BOB"}));
    const auto ann = gDatabase.lists.Find(kAssigneeKinds, "ANN");
    const auto bob = gDatabase.lists.Find(kAssigneeKinds, "BOB");
    ASSERT_TRUE(ann && bob);
    const auto assignedTo = [](const std::vector<WhoCatItem>& items) {
        return [items](EntryBuffers& entry) { entry.whoCat.items = Selection(items); };
    };
    const PackedDateTime tomorrow = AddDays(kToday, 1);
    AddTask(tomorrow, "Order paper", assignedTo({*ann, *bob}));
    ASSERT_NE(AddEntry(EntryType::Schedule, "Review",
                       [&](EntryBuffers& meeting) {
                           meeting.header.mainDate = tomorrow.WithMinute(9 * 60);
                           meeting.header.schedule.end = ScheduleFields::EndAfter(30);
                           assignedTo({*bob})(meeting);
                       }),
              0U);

    const struct {
        std::vector<WhoCatItem> searched;
        const char* meetingPrefix;
        const char* taskPrefix;
    } cases[] = {
        // A To Do entry has no times or date: its assignees begin its line, as its text's further lines do.
        {{*ann, *bob}, "9:00am-9:30am (BOB) ", "(ANN...) "},
        {{*bob}, "9:00am-9:30am ", nullptr},  // one assignee searched for: none shown
    };
    for (const auto& [searched, meetingPrefix, taskPrefix] : cases) {
        job_.emplace(gDatabase);
        job_->kind = ReportKind::Daily;
        PrintDays(tomorrow, tomorrow);
        auto& assignees = job_->search.criteria.whoCat.assignees;
        assignees.isExplicit = true;
        assignees.combine = SetOperator::AnyOf;
        assignees.selection = Selection(searched).assignees;
        job_->searchStale = true;
        const Sheet& sheet = Run().front();
        EXPECT_EQ(WeightOf(sheet, meetingPrefix), 700) << meetingPrefix;
        if (taskPrefix != nullptr) {
            EXPECT_EQ(WeightOf(sheet, taskPrefix), 700) << taskPrefix;
        }
    }
}

TEST_F(DailyReport, ARecurringMeetingPrintsOnEachDayThatItFallsOn)
{
    ASSERT_NE(AddEntry(EntryType::Schedule, "Stand-up",
                       [](EntryBuffers& meeting) {
                           meeting.header.mainDate = PackedDateTime{2031, 3, 10, 8 * 60 + 30};
                           meeting.header.schedule.end = ScheduleFields::EndAfter(15);
                           meeting.recurrence = {{RecurrenceKind::Weekly, 0, 0x3E},
                                                 PackedDateTime{2031, 3, 10},
                                                 PackedDateTime{2031, 3, 31}};  // Monday to Friday
                       }),
              0U);
    PrintDays(PackedDateTime{2031, 3, 13}, PackedDateTime{2031, 3, 17});  // Thursday to Monday
    const std::vector<Sheet>& sheets = Run();
    ASSERT_EQ(sheets.size(), 5U);
    std::vector<int> meetings;
    for (const Sheet& sheet : sheets)
        meetings.push_back(static_cast<int>(std::ranges::count(test::WordsOf(sheet), "Stand-up")));
    EXPECT_EQ(meetings, (std::vector<int>{1, 1, 0, 0, 1}));
    EXPECT_EQ(WeightOf(sheets[4], "8:30am-8:45am "), 700);
}

TEST_F(DailyReport, ThePreviewDrawsTheFirstSheetInItsOwnGrey)
{
    AddMeeting(9 * 60, 30, "Budget review", AddDays(kToday, 1));
    PrintDays(AddDays(kToday, 1), AddDays(kToday, 3));
    const std::vector<Sheet>& sheets = Run(kSheetFull, PrintMode::Preview);
    ASSERT_EQ(sheets.size(), 1U);
    EXPECT_TRUE(FindText(sheets.front(), "Budget review"));
    const auto fills = OpsOf<draw::Fill>(sheets.front());
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(
        std::ranges::all_of(fills, [](const draw::Fill& fill) { return fill.colour == kPreviewShade; }));
}

TEST_F(DailyReport, TheGridLabelsTheBusinessHoursAndOneHourAfter)
{
    AddMeeting(7 * 60, 30, "Early run");
    AddMeeting(20 * 60, 60, "Late dinner");
    const Sheet& sheet = Run().front();
    std::vector<int> labelled;
    std::vector<int> ys;
    for (int hour = 0; hour < 24; ++hour) {
        const int onClock = hour % 12 == 0 ? 12 : hour % 12;
        if (const auto label = FindText(sheet, Printf(" %2d%s ", onClock, hour < 12 ? "AM" : "PM"))) {
            labelled.push_back(hour);
            ys.push_back(label->at.y);
        }
    }
    EXPECT_EQ(labelled, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    ASSERT_EQ(ys.size(), 10U);
    EXPECT_EQ(ys.front(), kBodyTop - kTitleBar - kLine / 8 - kLine);  // under the early meeting
    // Four quarter hours a line each: the last slot, 17:45, ends where the grid's last rule is.
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_EQ(ys[i - 1] - ys[i], 4 * kLine);
    const int gridFoot = ys.back() - 4 * kLine;
    const auto lines = OpsOf<draw::Line>(sheet);
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const draw::Line& line) {
        return line.from == Point{kLeft, gridFoot} && line.to.y == gridFoot;
    }));
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const draw::Line& line) {
        return line.from.x == kLeft + kHourLabelWidth && line.to == Point{kLeft + kHourLabelWidth, gridFoot};
    }));
    EXPECT_FALSE(std::ranges::any_of(lines, [&](const draw::Line& line) {
        return line.from.x == kLeft + kHourLabelWidth && std::min(line.from.y, line.to.y) < gridFoot;
    }));

    // Entries outside the business hours stand before and after the grid, not indented for its labels.
    const auto early = FindText(sheet, "7:00am-7:30am ");
    const auto late = FindText(sheet, "8:00pm-9:00pm ");
    ASSERT_TRUE(early && late);
    EXPECT_EQ(early->at.x, kLeft + 10);
    EXPECT_GT(early->at.y, ys.front());
    EXPECT_EQ(late->at.x, kLeft + 10);
    EXPECT_LE(late->at.y, gridFoot);
}

TEST_F(DailyReport, TheGridAndItsShadingGoOnOnTheDaysNextSmallPage)
{
    // A Small page's body is 1211 high under its top margin of 400: the title bar and 28 quarter hours, 8:00
    // to 14:45. A review from 14:30 to 15:30 is shaded at 14:45 on the first page and at 15:00 and 15:15
    // on the second, which starts with the Schedule's title and the label of 3PM.
    const PackedDateTime tomorrow = AddDays(kToday, 1);
    AddMeeting(14 * 60 + 30, 60, "Review", tomorrow);
    job_->pageSize = static_cast<int>(PageSize::Small);
    PrintDays(tomorrow, tomorrow);
    const std::vector<Sheet>& sheets = Run();
    ASSERT_GE(sheets.size(), 2U);

    constexpr int kSmallLeft = 100;
    std::vector<std::vector<int>> hours(2);
    std::vector<int> shaded(2);
    for (std::size_t n = 0; n < 2; ++n) {
        for (int hour = 8; hour <= 17; ++hour) {
            const int onClock = hour % 12 == 0 ? 12 : hour % 12;
            if (const auto label = FindText(sheets[n], Printf(" %2d%s ", onClock, hour < 12 ? "AM" : "PM"))) {
                hours[n].push_back(hour);
                EXPECT_GE(label->at.y - kLine, -(400 + 1211)) << hour;
            }
        }
        for (const draw::Fill& fill : OpsOf<draw::Fill>(sheets[n]))
            shaded[n] += fill.rect.left == kSmallLeft + kHourLabelWidth + 1 ? 1 : 0;
    }
    EXPECT_EQ(hours, (std::vector<std::vector<int>>{{8, 9, 10, 11, 12, 13, 14}, {15, 16, 17}}));
    EXPECT_EQ(shaded, (std::vector<int>{1, 2}));
    const auto title = FindText(sheets[1], "Schedule");
    const auto threeOClock = FindText(sheets[1], "  3PM ");
    ASSERT_TRUE(title && threeOClock);
    EXPECT_EQ(threeOClock->at.y, -400 - kTitleBar);
}

TEST_F(DailyReport, ALongTextGoesOnInTheNextColumnAndPageUnderItsTitle)
{
    // A short business day leaves room for the To Do section in the first column.
    gPreferences.businessDayStart = 16 * 60;
    gPreferences.businessDayEnd = 17 * 60;
    std::string text;
    for (int line = 1; line <= 150; ++line)
        text += Printf("Line %03d\r\n", line);
    AddTask(AddDays(kToday, 1), text);
    PrintDays(AddDays(kToday, 1), AddDays(kToday, 1));

    const std::vector<Sheet>& sheets = Run();
    ASSERT_EQ(sheets.size(), 2U);
    std::vector<std::string> printed;
    std::vector<std::vector<int>> titleColumns(2);
    std::vector<std::vector<int>> lineColumns(2);
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        for (const draw::Text& op : OpsOf<draw::Text>(sheets[n])) {
            const int column = op.at.x < kLeft + kColumnWidth ? 0 : 1;
            if (op.text == "To Do")
                titleColumns[n].push_back(column);
            if (op.text.starts_with("Line ")) {
                printed.push_back(op.text);
                if (lineColumns[n].empty() || lineColumns[n].back() != column)
                    lineColumns[n].push_back(column);
                EXPECT_GE(op.at.y - kLine, kBodyFoot) << op.text;
            }
        }
    }
    std::vector<std::string> expected;
    for (int line = 1; line <= 150; ++line)
        expected.push_back(Printf("Line %03d", line));
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(titleColumns, (std::vector<std::vector<int>>{{0, 1}, {0, 1}}));
    EXPECT_EQ(lineColumns, (std::vector<std::vector<int>>{{0, 1}, {0, 1}}));
    // The page after shows the same day, and every page has the title at its foot.
    EXPECT_TRUE(FindText(sheets[1], std::to_string(AddDays(kToday, 1).Day())));
    EXPECT_TRUE(FindText(sheets[0], "Planner of Ann") && FindText(sheets[1], "Planner of Ann"));
}

TEST_F(DailyReport, TextsKeepToTheirColumnAndALongWordIsBrokenNotCutOff)
{
    // A word of a hundred characters, too long for any line, behind a meeting's times and in a task.
    const PackedDateTime tomorrow = AddDays(kToday, 1);
    const std::string word(100, 'w');
    AddMeeting(9 * 60, 30, word, tomorrow);
    AddTask(tomorrow, "Read " + word);
    PrintDays(tomorrow, tomorrow);
    const Sheet& sheet = Run().front();

    // The grid's texts stand behind the hour labels in the first column and end 10 short of its rule, so 40
    // characters fit; the To Do texts start 10 into the second column, with 46 to a line.
    const int gridLeft = kLeft + kHourLabelWidth + 10;
    const int toDoLeft = kLeft + kColumnWidth + 10;
    const std::vector<std::pair<std::string, int>> expected = {
        {"9:00am-9:30am ", gridLeft},
        {word.substr(0, 40), gridLeft},
        {word.substr(40, 40), gridLeft},
        {word.substr(80), gridLeft},
        {"Read", toDoLeft},
        {word.substr(0, 46), toDoLeft},
        {word.substr(46, 46), toDoLeft},
        {word.substr(92), toDoLeft},
    };
    std::vector<std::pair<std::string, int>> drawn;
    for (const draw::Text& text : OpsOf<draw::Text>(sheet)) {
        if (text.text.starts_with("9:00am") || text.text.starts_with("Read") || text.text.starts_with("w"))
            drawn.emplace_back(text.text, text.at.x);
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(DailyReport, ADateTooLongForTheLineTakesLinesOfItsOwn)
{
    // At 28 points a character is 56 wide, and a Pocket page's line of 539 holds nine: the bold date
    // "Mon-Mar 17" takes two lines, and the text begins below it, where it has the whole line.
    gPreferences.businessDayStart = 16 * 60;
    gPreferences.businessDayEnd = 17 * 60;
    AddTask(AddDays(kToday, 5), "Renew it",
            [](EntryBuffers& task) { task.header.advanceNotice = AdvanceNotice(7, DateUnit::Days); });
    ASSERT_EQ(FormatDate(AddDays(kToday, 5), DateStyle::Automatic, 17), "Mon-Mar 17");
    job_->pageSize = static_cast<int>(PageSize::Pocket);
    job_->font.points = 28;
    std::vector<std::pair<std::string, Point>> drawn;
    for (const Sheet& sheet : Run()) {
        for (const draw::Text& text : OpsOf<draw::Text>(sheet)) {
            if (text.text == "Mon-Mar" || text.text == "17" || text.text == "Renew it")
                drawn.emplace_back(text.text, text.at);
        }
    }
    ASSERT_EQ(drawn.size(), 3U);
    const Point first = drawn[0].second;
    EXPECT_EQ(drawn, (std::vector<std::pair<std::string, Point>>{{"Mon-Mar", first},
                                                                 {"17", {first.x, first.y - 112}},
                                                                 {"Renew it", {first.x, first.y - 224}}}));
}

TEST_F(DailyReport, MonthCalendarsStandBesideTheHeaderOrBelowASheetOfSmallPages)
{
    const struct {
        PageSize size;
        bool severalPerSheet;
        int days;
        std::vector<int> months;
        int top;
    } cases[] = {
        {PageSize::Full, false, 1, {1, 2, 3}, -(440 - 300 - 50)},
        {PageSize::Small, false, 1, {}, 0},
        // Three small pages across a landscape sheet, and a row of calendars under them from the month
        // before: the body of a small page is 1714 - 400 - (40 + 63) high.
        {PageSize::Small, true, 3, {1, 2, 3, 4, 5, 6, 7}, -(400 + 1211 + 190)},
    };
    for (const auto& [size, severalPerSheet, days, months, top] : cases) {
        job_->pageSize = static_cast<int>(size);
        job_->severalPerSheet = severalPerSheet;
        device_.mode = DeviceMode{};
        PrintDays(kFebruaryDay, AddDays(kFebruaryDay, days - 1));
        // A small page takes a day's grid on more than one page; the first sheet is full.
        const std::vector<Sheet>& sheets = Run();
        ASSERT_FALSE(sheets.empty());
        std::vector<int> shown;
        for (const draw::Month& month : OpsOf<draw::Month>(sheets.front())) {
            shown.push_back(month.calendar.month);
            EXPECT_EQ(month.at.y, top);
            EXPECT_EQ(month.calendar.marked.Month(), 2);  // the player marks it in its own month only
        }
        EXPECT_EQ(shown, months) << static_cast<int>(size) << severalPerSheet;
    }
    // The header's calendars end at the body's right edge, 20 apart.
    job_->pageSize = static_cast<int>(PageSize::Full);
    job_->severalPerSheet = false;
    PrintDays(kFebruaryDay, kFebruaryDay);
    const auto calendars = OpsOf<draw::Month>(Run().front());
    ASSERT_EQ(calendars.size(), 3U);
    EXPECT_EQ(calendars[2].at.x + 350, kLeft + 1919);
    EXPECT_EQ(calendars[1].at.x - calendars[0].at.x, 370);
}

TEST_F(DailyReport, MarginsOrAFontThatLeaveNoRoomEndTheRun)
{
    const struct {
        PageSize size;
        int points;
    } cases[] = {
        {PageSize::Small, 200},   // not one line on the page
        {PageSize::Pocket, 110},  // a line, but not under a section's title
        {PageSize::Full, 10},     // room enough
    };
    for (const auto& [size, points] : cases) {
        job_->pageSize = static_cast<int>(size);
        job_->font.points = points;
        PrintDays(AddDays(kToday, 1), AddDays(kToday, 4));
        const bool room = points == 10;
        const std::vector<Sheet>& sheets = Run(room ? kRunDone : kRunFailed);
        EXPECT_EQ(sheets.size(), room ? 4U : 0U) << points;
        EXPECT_EQ(user_.TakeTexts().size(), room ? 0U : 1U) << points;
    }
}

}  // namespace
}  // namespace qv
