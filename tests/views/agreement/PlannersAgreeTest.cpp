// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/Error.h"
#include "storage/keyindex/KeyEncoders.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/DailyView.h"
#include "views/monthly/MonthlyPane.h"
#include "views/monthly/MonthlyView.h"
#include "views/weekly/WeekDays.h"
#include "views/weekly/WeeklyView.h"
#include "views/zoom/MonthlyZoomView.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// Random entries of all the kinds that a planner shows, series of every rule with occurrences and stretches
// cut out of them: the Daily, Weekly and Monthly Planners, the month's zoom window and the entry walks of the
// database must all hold, for each day, what the rules worked out here give.

namespace qv {
namespace {

using namespace std::chrono;
using Records = std::vector<RecordId>;

// The days checked: March and April of the year of kTestNow, whose 12 March is a Wednesday.
constexpr year kYear{kTestNow.Year()};
constexpr sys_days kFirstDay = kYear / std::chrono::March / 1;
constexpr sys_days kLastDay = kYear / std::chrono::April / 30;
// A series without end is followed this far, beyond every day checked.
constexpr sys_days kHorizon = kLastDay + days(40);

PackedDateTime Packed(sys_days day, int minute = 0)
{
    const year_month_day date(day);
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), minute};
}

std::string Named(sys_days day)
{
    const year_month_day date(day);
    return std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day()));
}

Records Sorted(Records records)
{
    std::ranges::sort(records);
    return records;
}

/// A rule of a series, as the user chooses it, and the days on which it falls, worked out by the calendar.
struct Rule {
    std::string name;
    RecurrencePattern pattern;
    std::function<bool(sys_days)> falls;
};

unsigned WeekdayNumber(sys_days day)
{
    return weekday(day).c_encoding() + 1;  // Sunday = 1
}

/// Whether the day is the n-th of its weekday in its month (n = RecurrencePattern::kLast: the last one).
bool IsNthWeekday(sys_days day, int n)
{
    const year_month_day date(day);
    if (n == RecurrencePattern::kLast)
        return year_month_day(day + days(7)).month() != date.month();
    return (static_cast<int>(static_cast<unsigned>(date.day())) - 1) / 7 == n - 1;
}

unsigned MonthOf(sys_days day)
{
    return static_cast<unsigned>(year_month_day(day).month());
}

unsigned DayOfMonth(sys_days day)
{
    return static_cast<unsigned>(year_month_day(day).day());
}

class TRandom {
public:
    explicit TRandom(unsigned seed) : engine_(seed) {}
    int Below(int n) { return static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }

private:
    std::mt19937 engine_;
};

/// The quarter of the day, counted from 1 January as the database counts them unless told otherwise.
sys_days QuarterStart(sys_days day)
{
    const year_month_day date(day);
    const unsigned first = (static_cast<unsigned>(date.month()) - 1) / 3 * 3 + 1;
    return date.year() / month(first) / 1;
}

/// A rule for a series that starts on or after `from`.
Rule RandomRule(TRandom& random, sys_days from)
{
    using enum RecurrenceKind;
    const int weekdayNumber = 1 + random.Below(7);
    const int nth = random.OneIn(4) ? RecurrencePattern::kLast : 1 + random.Below(4);
    const int dayNumber = random.OneIn(5) ? RecurrencePattern::kLast : 1 + random.Below(28);
    const int month = 3 + random.Below(2);
    switch (random.Below(10)) {
    case 0:
        return {"daily", RecurrencePattern::Daily(), [](sys_days) { return true; }};
    case 1:
    case 2: {
        const int mask = 1 + random.Below(127);
        return {"weekly " + std::to_string(mask), {Weekly, 0, mask}, [=](sys_days day) {
                    return (mask >> (WeekdayNumber(day) - 1) & 1) != 0;
                }};
    }
    case 3:
        return {"monthly on day " + std::to_string(dayNumber), {Monthly, 0, dayNumber}, [=](sys_days day) {
                    return dayNumber == RecurrencePattern::kLast
                               ? MonthOf(day + days(1)) != MonthOf(day)
                               : static_cast<int>(DayOfMonth(day)) == dayNumber;
                }};
    case 4:
        return {"monthly on weekday " + std::to_string(weekdayNumber) + " number " + std::to_string(nth),
                {Monthly, weekdayNumber, nth},
                [=](sys_days day) {
                    return static_cast<int>(WeekdayNumber(day)) == weekdayNumber && IsNthWeekday(day, nth);
                }};
    case 5: {
        const int on = 1 + random.Below(28);
        return {"yearly on " + std::to_string(month) + "/" + std::to_string(on),
                {Yearly, month, on},
                [=](sys_days day) {
                    return static_cast<int>(MonthOf(day)) == month && static_cast<int>(DayOfMonth(day)) == on;
                }};
    }
    case 6: {
        // The selector holds which one (5: the last) above the month.
        const int which = nth == RecurrencePattern::kLast ? 5 : nth;
        return {"yearly in " + std::to_string(month) + " on weekday " + std::to_string(weekdayNumber) +
                    " number " + std::to_string(which),
                {Yearly, which * 16 + month, weekdayNumber},
                [=](sys_days day) {
                    return static_cast<int>(MonthOf(day)) == month &&
                           static_cast<int>(WeekdayNumber(day)) == weekdayNumber && IsNthWeekday(day, nth);
                }};
    }
    case 7: {
        // Every other week from the week of `from`, the weeks running from Sunday.
        const int mask = 1 + random.Below(127);
        const sys_days sunday = from - days(weekday(from).c_encoding());
        return {"bi-weekly " + std::to_string(mask) + " from the week of " + Named(from),
                {BiWeekly, IsOddWeek(Packed(from)) ? 1 : 0, mask},
                [=](sys_days day) {
                    const auto weeksOn = (day - sunday).count() / 7 - (day < sunday ? 1 : 0);
                    return weeksOn % 2 == 0 && (mask >> (WeekdayNumber(day) - 1) & 1) != 0;
                }};
    }
    case 8: {
        const int on = 1 + random.Below(90);
        return {"quarterly on day " + std::to_string(on), {Quarterly, 0, on}, [=](sys_days day) {
                    return (day - QuarterStart(day)).count() == on - 1;
                }};
    }
    default: {
        const int which = random.OneIn(4) ? RecurrencePattern::kLast : 1 + random.Below(12);
        return {"quarterly on weekday " + std::to_string(weekdayNumber) + " number " + std::to_string(which),
                {Quarterly, weekdayNumber, which},
                [=](sys_days day) {
                    if (static_cast<int>(WeekdayNumber(day)) != weekdayNumber)
                        return false;
                    if (which == RecurrencePattern::kLast)
                        return QuarterStart(day + days(7)) != QuarterStart(day);
                    return (day - QuarterStart(day)).count() / 7 == which - 1;
                }};
    }
    }
}

/// What the test made of one entry: the days on which it shows.
struct Made {
    std::string what;
    std::set<sys_days> days;
    bool undoneSeries = false;  ///< a series of tasks, none of them finished
    bool finished = false;      ///< a task done on its one day
};

class PlannersAgree : public TViewDesktopTest<TOpenDatabaseTest>,
                      public testing::WithParamInterface<unsigned> {
protected:
    PlannersAgree() : TViewDesktopTest<TOpenDatabaseTest>({1200, 900}) {}

    std::string Where(sys_days day, std::string_view view) const
    {
        return "seed " + std::to_string(GetParam()) + ", " + Named(day) + ", " + std::string(view);
    }

    /// Makes the entries, and fails the test when one cannot be saved.
    void MakeEntries(TRandom& random)
    {
        const auto dayIn = [&](int before, int after) {
            const int span = static_cast<int>((kLastDay - kFirstDay).count()) + before + after;
            return kFirstDay - days(before) + days(random.Below(span + 1));
        };
        for (int i = 0; i < 20; ++i)
            MakeSingle(random, dayIn(2, 2), i);
        // One Tuesday gets more than a month's cell can show.
        const sys_days crowded = kFirstDay + weeks(random.Below(8)) + days(2);
        for (int i = 20; i < 27; ++i)
            MakeSingle(random, crowded, i);
        for (int i = 0; i < 5; ++i)
            MakeMultiDay(random, dayIn(4, 0), i);
        for (int i = 0; i < 4; ++i)
            MakeFinished(random, dayIn(2, 2), i);
        for (int i = 0; i < 12; ++i)
            MakeSeries(random, dayIn(7, -10), i);
    }

    void MakeSingle(TRandom& random, sys_days day, int n)
    {
        EntryType type = EntryType::Schedule;
        int minute = kNoTime;
        EntryEdit edit = [](EntryBuffers&) {};
        std::string what;
        switch (random.Below(3)) {
        case 0:
            type = EntryType::Task;
            minute = 0;
            what = "task";
            break;
        case 1:
            what = "untimed";
            break;
        default: {
            minute = 7 * 60 + 15 * random.Below(48);
            const int length = 15 * random.Below(8);
            edit = [=](EntryBuffers& entry) { entry.header.schedule.end = ScheduleFields::EndAfter(length); };
            what = "timed";
        }
        }
        what += " " + std::to_string(n) + " on " + Named(day);
        const RecordId record = AddEntry(type, what, On(Packed(day, minute)) + edit);
        ASSERT_NE(record, 0) << what;
        made_[record] = {what, {day}};
    }

    /// A task dated some days before or after the day on which it was done, under which it stands.
    void MakeFinished(TRandom& random, sys_days done, int n)
    {
        const sys_days due = done + days(random.Below(9) - 4);
        const std::string what = "task " + std::to_string(n) + " due " + Named(due) + ", done " + Named(done);
        const auto finished = [=](EntryBuffers& entry) {
            entry.header.typeByte.Set(TypeFlag::Finished);
            entry.header.task.finished = Packed(done, kFinishedMinute);
        };
        const RecordId record = AddEntry(EntryType::Task, what, On(Packed(due)) + finished);
        ASSERT_NE(record, 0) << what;
        made_[record] = {.what = what, .days = {done}, .finished = true};
    }

    /// As the entry dialog writes one: every day from the first to the last, without a time.
    void MakeMultiDay(TRandom& random, sys_days first, int n)
    {
        const int span = 1 + random.Below(4);
        const std::string what = "multi-day " + std::to_string(n) + " from " + Named(first);
        const auto spans = [=](EntryBuffers& entry) {
            RecurrencePattern pattern = RecurrencePattern::Daily();
            pattern.SetPriority(0xFF);
            pattern.SetType(EntryType::Schedule);
            entry.recurrence = {pattern, Packed(first), Packed(first + days(span))};
            entry.header.hasRepeatKey = 1;
            entry.header.schedule.end = static_cast<std::uint16_t>(2 * span);
        };
        const RecordId record = AddEntry(EntryType::Schedule, what, On(Packed(first, kNoTime)) + spans);
        ASSERT_NE(record, 0) << what;
        std::set<sys_days> shown;
        for (int d = 0; d <= span; ++d)
            shown.insert(first + days(d));
        made_[record] = {what, shown};
    }

    void MakeSeries(TRandom& random, sys_days from, int n)
    {
        const Rule rule = RandomRule(random, from);
        kinds_.insert(rule.pattern.Kind());
        // It starts on its first occurrence, as the entry dialog makes it.
        sys_days first = from;
        while (!rule.falls(first))
            first += days(1);
        const bool endless = random.OneIn(3);
        const sys_days last = endless ? kHorizon : first + days(20 + random.Below(50));
        std::vector<sys_days> occurrences;
        for (sys_days day = first; day <= last; day += days(1))
            if (rule.falls(day))
                occurrences.push_back(day);

        const bool task = random.OneIn(3);
        const int minute = task ? 0 : random.OneIn(2) ? kNoTime : 8 * 60 + 30 * random.Below(20);
        const std::string what = (task ? "task series " : "series ") + std::to_string(n) + ", " + rule.name +
                                 " from " + Named(first) + (endless ? "" : " to " + Named(last));
        const auto recurs = [&, pattern = rule.pattern](EntryBuffers& entry) {
            entry.recurrence = {pattern, Packed(first), endless ? MaxDate.DateOnly() : Packed(last)};
        };
        const RecordId record =
            AddEntry(task ? EntryType::Task : EntryType::Schedule, what, On(Packed(first, minute)) + recurs);
        ASSERT_NE(record, 0) << what;

        // An occurrence deleted, and the occurrences strictly between two others.
        std::set<sys_days> shown(occurrences.begin(), occurrences.end());
        const SeriesId series = ReadEntry(record).SeriesOf();
        const auto count = static_cast<int>(occurrences.size());
        if (count > 1 && !random.OneIn(3)) {
            const sys_days gone = occurrences[static_cast<std::size_t>(random.Below(count))];
            ASSERT_TRUE(gDatabase.repeatTable.ExcludeOccurrence(series, Packed(gone))) << what;
            shown.erase(gone);
            ++exclusions_;
        }
        if (count > 4 && !random.OneIn(3)) {
            const int low = random.Below(count - 3);
            const int high = low + 2 + random.Below(std::min(4, count - low - 2));
            const sys_days start = occurrences[static_cast<std::size_t>(low)];
            const sys_days end = occurrences[static_cast<std::size_t>(high)];
            if (shown.contains(start) && shown.contains(end)) {
                ASSERT_TRUE(gDatabase.repeatTable.AddExclusionRange(series, {Packed(start), Packed(end)}))
                    << what;
                for (int k = low + 1; k < high; ++k)
                    shown.erase(occurrences[static_cast<std::size_t>(k)]);
                ++exclusions_;
            }
        }
        made_[record] = {what, shown, task};
    }

    /// The Daily Planner lists no finished task.
    Records FinishedOn(sys_days day) const
    {
        Records records;
        for (const auto& [record, made] : made_)
            if (made.finished && made.days.contains(day))
                records.push_back(record);
        return records;
    }

    /// Up to today the Daily Planner lists a series of tasks at its first occurrence, to be done first:
    /// the later ones wait in its Overdue list.
    Records WaitingInTheDailyPlanner(sys_days day) const
    {
        Records records;
        if (Packed(day) > kTestNow.DateOnly())
            return records;
        for (const auto& [record, made] : made_)
            if (made.undoneSeries && made.days.contains(day) && *made.days.begin() < day)
                records.push_back(record);
        return records;
    }

    Records Expected(sys_days day) const
    {
        Records records;
        for (const auto& [record, made] : made_)
            if (made.days.contains(day))
                records.push_back(record);
        return records;
    }

    std::string Describe(const Records& records) const
    {
        std::string text;
        for (const RecordId record : records) {
            const auto made = made_.find(record);
            text += "\n  " + (made != made_.end() ? made->second.what : "record " + std::to_string(record));
        }
        return text.empty() ? "\n  (nothing)" : text;
    }

    /// The day's entries as a walk of the main date index meets them, the series put on the day first.
    static Records WalkDay(sys_days day)
    {
        TDatabaseSession& session = gDatabase;
        SearchResult all{~TEntryBitmap{}};
        SearchResult* const earlier = gCurrentSearch;
        gCurrentSearch = &all;
        Records records;
        EXPECT_TRUE(session.keyIndex.SwitchIndex(std::nullopt, IndexKind::MainDate));
        // As the views walk a day: each series once, where the refresh put its key.
        EXPECT_TRUE(session.repeatTable.RefreshRepeatTable(Packed(day), Placement::OnOrAfter));
        TEntry entry(session);
        for (auto found = entry.ReadFirst(MakeDayKey(Packed(day)), ReadMode::Header);
             found && CompareDates(GetKeyDay(IndexKind::MainDate, entry.currentKey), Packed(day)) == 0;
             found = entry.ReadNext(ReadMode::Header))
            records.push_back(*found);
        EXPECT_EQ(ErrorCode, Error::None);
        session.keyIndex.SwitchIndex(IndexKind::MainDate, std::nullopt);
        gCurrentSearch = earlier;
        return records;
    }

    /// All days from the last back to the first, each day's entries last to first.
    static Records WalkBackward(sys_days first, sys_days last)
    {
        TDatabaseSession& session = gDatabase;
        SearchResult all{~TEntryBitmap{}};
        SearchResult* const earlier = gCurrentSearch;
        gCurrentSearch = &all;
        Records records;
        EXPECT_TRUE(session.keyIndex.SwitchIndex(std::nullopt, IndexKind::MainDate));
        // Over many days a series is met at each occurrence, each key moving on once it is read.
        session.repeatTable.SetAdvancing(true);
        EXPECT_TRUE(session.repeatTable.RefreshRepeatTable(Packed(last), Placement::OnOrBefore));
        IndexKey end;
        end.fill(0xFF);
        const IndexKey dayEnd = MakeRawDateKey(Packed(last, kNoTime));
        std::copy_n(dayEnd.begin(), 4, end.begin());
        TEntry entry(session);
        for (auto found = entry.ReadLast(end, ReadMode::Header);
             found && CompareDates(GetKeyDay(IndexKind::MainDate, entry.currentKey), Packed(first)) >= 0;
             found = entry.ReadPrev(ReadMode::Header))
            records.push_back(*found);
        session.repeatTable.SetAdvancing(false);
        session.keyIndex.SwitchIndex(IndexKind::MainDate, std::nullopt);
        gCurrentSearch = earlier;
        return records;
    }

    template <typename View>
    View* Show(View* view, QSize size)
    {
        desktop_.addSubWindow(view);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }

    /// The records of a list read afresh, top down; false as well when the list is full, so that it may
    /// not show the whole day.
    static std::pair<Records, bool> ListOf(TViewPane& list)
    {
        list.Refresh(false, true);
        const std::vector<TEntryBox>& boxes = list.CurrentColumn()->boxes;
        Records records;
        for (const TEntryBox& box : boxes)
            if (!box.IsEmpty() && !box.IsContinuation())
                records.push_back(box.record);
        return {records, boxes.empty() || boxes.back().IsEmpty()};
    }

    /// Makes the entries of the seed and walks the database's entries day by day: they hold what the rules
    /// give, and backwards the same.
    void MakeAndWalk()
    {
        TRandom random(GetParam());
        ASSERT_EQ(gDatabase.repeatTable.RuleOf({}).quarterStart,
                  101);  // the rules' quarters start in January
        MakeEntries(random);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GE(exclusions_, 3) << "seed " << GetParam();
        ASSERT_GE(kinds_.size(), 4U) << "seed " << GetParam() << " makes series of too few kinds";

        Records forward;
        for (sys_days day = kFirstDay; day <= kLastDay; day += days(1)) {
            walked_[day] = WalkDay(day);
            forward.insert(forward.end(), walked_[day].begin(), walked_[day].end());
            EXPECT_EQ(Sorted(walked_[day]), Expected(day))
                << Where(day, "the entry walk") << ", walked:" << Describe(Sorted(walked_[day]))
                << "\nexpected:" << Describe(Expected(day));
        }
        ASSERT_GT(forward.size(), 80U) << "seed " << GetParam();
        Records backward = WalkBackward(kFirstDay, kLastDay);
        std::ranges::reverse(backward);
        EXPECT_EQ(backward, forward) << "seed " << GetParam() << ", the entry walk backwards";
    }

    static sys_days MondayOf(sys_days day) { return day - days(weekday(day).iso_encoding() - 1); }

    /// The Weekly Planner, which shows the week of the day, lists the day in the order of the walk.
    void CheckWeekly(TWeeklyView& weekly, sys_days day)
    {
        const auto n = static_cast<int>((day - MondayOf(day)).count());
        ASSERT_EQ(weekly.WeekStart(), Packed(MondayOf(day))) << Where(day, "Weekly Planner");
        const auto [records, whole] = ListOf(*weekly.Pane(n));
        ASSERT_TRUE(whole) << Where(day, "Weekly Planner") << ": the list is too short for the test";
        EXPECT_EQ(records, walked_[day]) << Where(day, "Weekly Planner") << ", listed:" << Describe(records)
                                         << "\nwalked:" << Describe(walked_[day]);
    }

    TDailyView* OpenDaily()
    {
        auto* daily = Show(new TDailyView(gDatabase, QStringLiteral("Daily Planner")), {1000, 860});
        for (int step = 0; step < 5; ++step)
            daily->StepTimeSlice(false);  // no slot rows: the schedule lists only its entries
        return daily;
    }

    /// The Daily Planner's Schedule and To Do, on the day, hold it between them, but for what waits in
    /// Overdue and the finished tasks.
    void CheckDaily(TDailyView& daily, sys_days day)
    {
        Records shown;
        for (const int pane : {daily::kSchedule, daily::kToDo}) {
            const auto [records, whole] = ListOf(*daily.Pane(pane));
            ASSERT_TRUE(whole) << Where(day, "Daily Planner") << ": the list is too short for the test";
            shown.insert(shown.end(), records.begin(), records.end());
        }
        const Records waiting = WaitingInTheDailyPlanner(day);
        Records unlisted = waiting;
        std::ranges::copy(FinishedOn(day), std::back_inserter(unlisted));
        Records listed;
        std::ranges::set_difference(Sorted(walked_[day]), Sorted(unlisted), std::back_inserter(listed));
        EXPECT_EQ(Sorted(shown), listed)
            << Where(day, "Daily Planner") << ", listed:" << Describe(Sorted(shown))
            << "\nexpected:" << Describe(listed);
        if (!waiting.empty()) {
            const auto [overdue, whole] = ListOf(*daily.Pane(daily::kOverdue));
            for (const RecordId record : waiting)
                EXPECT_TRUE(std::ranges::count(overdue, record) == 1 || !whole)
                    << Where(day, "Daily Planner, Overdue") << ":" << Describe({record});
        }
    }

    static std::string PlannerName(const TMonthlyView& monthly)
    {
        return "Monthly Planner of " + std::to_string(monthly.Grid().Columns()) + " days";
    }

    /// The day's cell, as the last fill of the grid left it, shows the first of the day's entries, with the
    /// mark of more when they do not all fit. True when they do not; a day without a cell passes.
    bool CheckMonthlyCell(TMonthlyView& monthly, sys_days day)
    {
        const int cell = monthly.Grid().CellOf(Packed(day));
        if (cell < 0)
            return false;
        TMonthlyPane& grid = *monthly.GridPane();
        Records records;
        for (const TEntryBox& box : grid.Columns()[static_cast<std::size_t>(cell)].boxes)
            if (!box.IsEmpty() && !box.IsContinuation())
                records.push_back(box.record);
        const Records& all = walked_[day];
        const bool more = records.size() < all.size();
        const Records first(all.begin(),
                            all.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), all.size())));
        const std::string planner = PlannerName(monthly);
        EXPECT_EQ(records, first) << Where(day, planner + " cell") << ", shown:" << Describe(records)
                                  << "\nwalked:" << Describe(all);
        EXPECT_EQ(grid.CellHasMore(cell), more) << Where(day, planner + " cell, its mark of more");
        crowded_ += more ? 1 : 0;
        return more;
    }

    /// The zoom window over the day's cell lists the whole day in the order of the walk.
    void CheckMonthlyZoom(TMonthlyView& monthly, sys_days day)
    {
        const std::string where = PlannerName(monthly) + ", zoom window";
        const int cell = monthly.Grid().CellOf(Packed(day));
        ASSERT_GE(cell, 0) << Where(day, where);
        monthly.ShowZoom(cell);
        TMonthlyZoomView* zoom = monthly.Zoom();
        ASSERT_NE(zoom, nullptr) << Where(day, where);
        EXPECT_EQ(zoom->Day().DateOnly(), Packed(day)) << Where(day, where);
        zoom->resize(zoom->width(), 760);
        zoom->LayoutPanes();
        TViewPane& list = *zoom->Panes().front().pane;
        list.ResetSelection();
        const auto [records, whole] = ListOf(list);
        ASSERT_TRUE(whole) << Where(day, where) << ": the list is too short for the test";
        EXPECT_EQ(records, walked_[day])
            << Where(day, where) << ", listed:" << Describe(records) << "\nwalked:" << Describe(walked_[day]);
        monthly.CloseZoom();
        ++zooms_;
    }

    std::map<RecordId, Made> made_;
    int exclusions_ = 0;
    std::set<RecurrenceKind> kinds_;
    std::map<sys_days, Records> walked_;  ///< each day's entries as the walk of the database met them
    int crowded_ = 0;                     ///< cells too small for their day
    int zooms_ = 0;
};

TEST_P(PlannersAgree, OnWhatEachDayHolds)
{
    MakeAndWalk();
    ASSERT_FALSE(HasFatalFailure());

    // The Weekly Planner lists each day in the order of the walk.
    auto* weekly = Show(new TWeeklyView(gDatabase, QStringLiteral("Weekly Planner")), {1100, 860});
    for (sys_days monday = MondayOf(kFirstDay); monday <= kLastDay; monday += weeks(1)) {
        weekly->ShowWeekOf(Packed(monday + days(3)));
        ASSERT_EQ(weekly->WeekStart(), Packed(monday));
        for (sys_days day = std::max(monday, kFirstDay); day < monday + weeks(1) && day <= kLastDay;
             day += days(1))
            CheckWeekly(*weekly, day);
    }

    auto* daily = OpenDaily();
    for (sys_days day = kFirstDay; day <= kLastDay; day += days(1)) {
        daily->SetViewDate(Packed(day));
        CheckDaily(*daily, day);
    }

    // The zoom window opens over the crowded cells and over some others.
    auto* monthly = Show(new TMonthlyView(gDatabase, QStringLiteral("Monthly Planner")), {1000, 640});
    for (const auto& [columns, shown] :
         {std::pair{7, std::chrono::March}, std::pair{7, std::chrono::April},
          std::pair{5, std::chrono::March}, std::pair{5, std::chrono::April}}) {
        monthly->SetDays(columns);
        monthly->GoToDate(Packed(kYear / shown / 15));
        ASSERT_TRUE(monthly->GridPane()->Fill());
        for (sys_days day = kYear / shown / 1; MonthOf(day) == static_cast<unsigned>(shown); day += days(1))
            if ((CheckMonthlyCell(*monthly, day) || DayOfMonth(day) % 5 == 0) &&
                monthly->Grid().CellOf(Packed(day)) >= 0)
                CheckMonthlyZoom(*monthly, day);
    }
    EXPECT_GT(crowded_, 0) << "seed " << GetParam() << ": no cell was too small for its day";
    EXPECT_GT(zooms_, 12) << "seed " << GetParam();
}

// Views on one desktop share the program's repeat table: each puts it where it needs it, and the others
// must find their own place again.
TEST_P(PlannersAgree, AlsoWhenTheyTakeTurnsDayByDay)
{
    MakeAndWalk();
    ASSERT_FALSE(HasFatalFailure());
    auto* weekly = Show(new TWeeklyView(gDatabase, QStringLiteral("Weekly Planner")), {1100, 860});
    auto* daily = OpenDaily();
    auto* monthly = Show(new TMonthlyView(gDatabase, QStringLiteral("Monthly Planner")), {1000, 640});
    for (sys_days day = kFirstDay; day <= kLastDay; day += days(1)) {
        weekly->ShowWeekOf(Packed(day));
        CheckWeekly(*weekly, day);
        daily->SetViewDate(Packed(day));
        CheckDaily(*daily, day);
        if (DayOfMonth(day) == 1)
            monthly->GoToDate(Packed(day));
        ASSERT_TRUE(monthly->GridPane()->Fill());
        if ((CheckMonthlyCell(*monthly, day) || DayOfMonth(day) % 7 == 0) &&
            monthly->Grid().CellOf(Packed(day)) >= 0)
            CheckMonthlyZoom(*monthly, day);
        // A day of the week list read again after the others moved the table.
        CheckWeekly(*weekly, std::max(MondayOf(day), kFirstDay));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlannersAgree, testing::Values(3U, 8U, 21U, 34U));

}  // namespace
}  // namespace qv
