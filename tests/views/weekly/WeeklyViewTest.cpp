// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/DailyView.h"
#include "views/navigation/FindDatePrompt.h"
#include "views/pane/ViewPane.h"
#include "views/weekly/WeekPane.h"
#include "views/weekly/WeeklyView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace qv {
namespace {

// kTestNow is Wednesday 12 March: the week shown first runs from Monday the 10th to Sunday the 16th.

template <typename Database>
class TWeeklyViewTest : public TViewDesktopTest<Database> {
protected:
    TWeeklyViewTest() : TViewDesktopTest<Database>({1100, 760}) {}

    // Opens a view on the current database and hands it to desktop_, so the tests never delete it.
    // It waits until the window is exposed, because they go on to check visibility and geometry
    // and to send keys and clicks. A test that needs entries in the first display adds them before
    // calling this.
    TWeeklyView* Open()
    {
        auto* view = new TWeeklyView(gDatabase, QStringLiteral("Weekly Planner"));
        this->desktop_.addSubWindow(view);
        view->resize(1000, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }

    /// What each day's list shows, read afresh in day order, as painting reads them.
    static std::vector<std::vector<RecordId>> Week(TWeeklyView& view)
    {
        std::vector<std::vector<RecordId>> week;
        for (int day = 0; day < weekly::kDayCount; ++day) {
            TViewPane& list = *view.Pane(day);
            // Without this refresh a list could still hold the rows of the week or the database
            // state it showed before.
            list.Refresh(false, true);
            std::vector<RecordId> records = ShownRecords(list);
            // Sorted by record number, so a comparison tells which entries a day holds and not in
            // what order the list shows them. Expected lists must be sorted the same way.
            std::ranges::sort(records);
            week.push_back(records);
        }
        return week;
    }

    // Builds the drag as it stands at the moment of release, without any mouse events. The point
    // is global and lies in the middle of the day's list, so the view has to find the target from
    // the position; the list must therefore be visible and laid out.
    static DragInfo DragOnto(TWeeklyView& view, int day, RecordId record, EntryType type)
    {
        TViewPane& target = *view.Pane(day);
        DragInfo drag;
        drag.globalPoint = target.mapToGlobal(target.rect().center());
        drag.box.record = record;
        drag.box.SetType(type);
        return drag;
    }
};

using WeeklyView = TWeeklyViewTest<TOpenDatabaseTest>;
using WeeklyViewOfBob = TWeeklyViewTest<TNetworkDatabaseTest>;

TEST_F(WeeklyView, ListsEachDayOfTheWeekWithTheOccurrencesOfItsSeries)
{
    const RecordId monday = AddEntry(EntryType::Schedule, "standup", On(March(10, 9 * 60)));
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(12)));
    const RecordId sunday = AddEntry(EntryType::Schedule, "walk", On(March(16, kNoTime)));
    const RecordId nextMonday = AddEntry(EntryType::Task, "plan", On(March(17)));
    // The series begins on Wednesday the 5th and ends on the 26th, so the week shown first holds
    // its occurrence of the 12th, beside the task of that day.
    const RecordId series =
        AddEntry(EntryType::Schedule, "review", On(March(5, 10 * 60)) + Wednesdays(5, 26));
    ASSERT_TRUE(monday && task && sunday && nextMonday && series);

    TWeeklyView* view = Open();
    EXPECT_EQ(view->WeekStart(), March(10));
    EXPECT_EQ(view->CurrentPane(), view->Pane(2));  // today's list
    using Days = std::vector<std::vector<RecordId>>;
    // Which of the two records of Wednesday has the lower number is left open, so min and max put
    // them in the sorted order that Week returns.
    EXPECT_EQ(Week(*view),
              (Days{{monday}, {}, {std::min(task, series), std::max(task, series)}, {}, {}, {}, {sunday}}));

    // Forward a week and back two: the series follows to each Wednesday, and only inside its range.
    view->ShowWeekOf(March(22));
    EXPECT_EQ(view->WeekStart(), March(17));
    // The 22nd is a Saturday: the list of the date asked for becomes current, not the first of the
    // week.
    EXPECT_EQ(view->CurrentPane(), view->Pane(5));
    EXPECT_EQ(Week(*view), (Days{{nextMonday}, {}, {series}, {}, {}, {}, {}}));
    view->ShowWeekOf(March(2));
    EXPECT_EQ(view->WeekStart(), PackedDateTime(2031, 2, 24));
    // Seven empty lists: this week ends on Sunday 2 March, three days before the series starts.
    EXPECT_EQ(Week(*view), (Days(7)));
    view->ShowWeekOf(March(6));
    EXPECT_EQ(Week(*view), (Days{{}, {}, {series}, {}, {}, {}, {}}));
    // Grabbing renders the view into a pixmap and so runs its painting code once; only a null
    // result fails.
    EXPECT_FALSE(view->grab().isNull());
}

// Compares three answers for each day: a model kept in plain maps, the weekly lists, and the two
// daily lists put together. The model works from the values drawn and never reads the database, so
// an error common to both views still shows up.
TEST_F(WeeklyView, AgreesWithTheDailyPlannerAndAModelOnWhatEachDayHolds)
{
    // Random entries of March, a third of them weekly series with bounds and a gap cut out of some.
    std::mt19937 random(8);
    // The remainder is used instead of a standard distribution because the sequence of mt19937 is
    // fixed by the standard while a distribution's results may differ between libraries. With seed
    // 8 the same entries arise everywhere. Adding, removing or reordering a call changes all the
    // entries after it.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    struct Series {
        // first and last are inclusive, the gap's ends are not. Both ends at 0 mean no gap: no day
        // is above 0 and below 0 at once, so the test in expected needs no special case.
        int first, last, mask, gapFrom = 0, gapTo = 0;
    };
    std::map<RecordId, int> single;     // record -> its day
    std::map<RecordId, Series> series;  // record -> its days
    for (int i = 0; i < 24; ++i) {
        const EntryType type = below(2) == 0 ? EntryType::Schedule : EntryType::Task;
        // Gives the 3rd to the 28th, so entries start on or after the first Monday that is
        // compared.
        const int day = 3 + below(26);
        // A timed appointment starts at a quarter hour from 8:00 to 16:45, since 480 + 15 * 35 =
        // 1005. The others have no time, which must not keep them out of their day.
        const int minute = type == EntryType::Schedule && below(2) == 0 ? 8 * 60 + 15 * below(36) : kNoTime;
        EntryEdit edit = On(March(day, type == EntryType::Schedule ? minute : 0));
        if (below(3) != 0) {
            const RecordId record = AddEntry(type, "entry " + std::to_string(i), edit);
            ASSERT_NE(record, 0);
            single[record] = day;
            continue;
        }
        // The mask holds the first day's weekday, so that the series starts on its main date.
        const int last = std::min(31, day + 7 + below(15));
        // Bit 0 stands for Sunday and bit 6 for Saturday. For Wednesday 5 March the bit added is 1
        // << 3; below(127) + 1 draws the other days.
        const int mask = (below(127) + 1) | 1 << (GetWeekday(March(day)) - 1);
        // Captures by value, as the edit is applied later, in AddEntry.
        edit = edit + [=](EntryBuffers& entry) {
            entry.recurrence = {
                {RecurrenceKind::Weekly, 0, static_cast<std::uint8_t>(mask)}, March(day), March(last)};
        };
        const RecordId record = AddEntry(type, "series " + std::to_string(i), edit);
        ASSERT_NE(record, 0);
        Series days{day, last, mask};
        if (below(2) == 0 && last - day > 4) {
            // The days strictly between the ends of the range are left out.
            days.gapFrom = day + 1;
            days.gapTo = days.gapFrom + 3;
            // The entry is read back from the database first, because the exclusion is stored
            // under the series that SeriesOf gives for the saved record.
            ASSERT_TRUE(gDatabase.repeatTable.AddExclusionRange(ReadEntry(record).SeriesOf(),
                                                                {March(days.gapFrom), March(days.gapTo)}));
        }
        series[record] = days;
    }
    const auto expected = [&](int day) {
        std::vector<RecordId> records;
        for (const auto& [record, on] : single)
            if (on == day)
                records.push_back(record);
        for (const auto& [record, s] : series)
            if (day >= s.first && day <= s.last && (s.mask >> (GetWeekday(March(day)) - 1) & 1) != 0 &&
                !(day > s.gapFrom && day < s.gapTo))
                records.push_back(record);
        std::ranges::sort(records);
        return records;
    };

    // The seed gives series with gaps, and days that hold several entries.
    ASSERT_GE(std::ranges::count_if(series, [](const auto& s) { return s.second.gapTo != 0; }), 1);
    int total = 0;
    for (int day = 3; day <= 31; ++day)
        total += static_cast<int>(expected(day).size());
    ASSERT_GT(total, 40);

    TWeeklyView* week = Open();
    auto* daily = new TDailyView(gDatabase, QStringLiteral("Daily Planner"));
    desktop_.addSubWindow(daily);
    daily->resize(900, 700);
    daily->show();
    for (int step = 0; step < 5; ++step)
        daily->StepTimeSlice(false);  // no slot rows: the schedule lists only its entries
    for (const int monday : {3, 10, 17, 24}) {
        // Any day of the week will do here; the view goes back to its Monday, so the lists begin
        // at that date.
        week->ShowWeekOf(March(monday + 3));
        const auto lists = Week(*week);
        for (int n = 0; n < weekly::kDayCount && monday + n <= 31; ++n) {
            const int day = monday + n;
            EXPECT_EQ(lists[static_cast<std::size_t>(n)], expected(day)) << "Weekly, March " << day;
            daily->SetViewDate(March(day));
            std::vector<RecordId> shown;
            // The Daily Planner splits a day into appointments and tasks, whereas a weekly list
            // holds both. The two are joined and sorted before they are compared.
            for (const int pane : {daily::kSchedule, daily::kToDo}) {
                daily->Pane(pane)->Refresh(false, true);
                std::ranges::copy(ShownRecords(*daily->Pane(pane)), std::back_inserter(shown));
            }
            std::ranges::sort(shown);
            EXPECT_EQ(shown, expected(day)) << "Daily, March " << day;
        }
    }
}

// The week pane's second row holds the lines buttons alone, one place further in than the Daily Planner's.
TEST_F(WeeklyView, TheWeekPanesSecondRowStepsTheLinesOfEveryList)
{
    TWeeklyView* view = Open();
    auto* fewer = view->WeekPane().findChild<QAbstractButton*>(QStringLiteral("fewerLines"));
    auto* more = view->WeekPane().findChild<QAbstractButton*>(QStringLiteral("moreLines"));
    ASSERT_TRUE(fewer != nullptr && more != nullptr);
    // The expected position is worked out from the button's own width, so it holds for whatever
    // size the pane gives the squares.
    const int side = fewer->width();
    ASSERT_GT(side, 0);
    EXPECT_EQ(fewer->x(), 2 * side + 12);
    EXPECT_EQ(more->geometry(), fewer->geometry().translated(side, 0));
    EXPECT_EQ(view->WeekPane().findChild<QAbstractButton*>(QStringLiteral("finerSlices")), nullptr);

    // Two clicks lead from one line to three, and each list must follow, not just the current one.
    QTest::mouseClick(more, Qt::LeftButton);
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(view->LinesPerEntry(), 3);
    for (int day = 0; day < weekly::kDayCount; ++day)
        EXPECT_EQ(view->Pane(day)->LinesPerEntry(), 3) << day;
    QTest::mouseClick(fewer, Qt::LeftButton);
    EXPECT_EQ(view->LinesPerEntry(), 2);
}

TEST_F(WeeklyView, ZoomsToADayAndTabsBetweenTheDaysAndTheWeekPane)
{
    TWeeklyView* view = Open();
    // Zooming also makes that day's list current, although Wednesday's was current before.
    QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("zoomSaturday")), Qt::LeftButton);
    EXPECT_EQ(view->ZoomMode(), 5);
    EXPECT_EQ(view->CurrentPane(), view->Pane(5));
    EXPECT_TRUE(view->Pane(5)->isVisible());
    EXPECT_FALSE(view->Pane(2)->isVisible());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("showWholeWeek"))->isVisible());

    QTest::keyClick(view->Pane(5), Qt::Key_Tab);
    // A null current pane means that the week pane has its turn in the Tab order. Since only one
    // day is shown, the next Tab returns to it.
    EXPECT_EQ(view->CurrentPane(), nullptr);
    QTest::keyClick(&view->WeekPane(), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(5));

    // A date of another day of the week takes the zoom along.
    view->GoToDate(March(16));
    EXPECT_EQ(view->ZoomMode(), 6);
    EXPECT_EQ(view->CurrentPane(), view->Pane(6));

    QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("showWholeWeek")), Qt::LeftButton);
    EXPECT_EQ(view->ZoomMode(), weekly::kWholeWeek);
    for (int day = 0; day < weekly::kDayCount; ++day)
        EXPECT_TRUE(view->Pane(day)->isVisible()) << day;
    QTest::keyClick(view->Pane(6), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), nullptr);
    QTest::keyClick(&view->WeekPane(), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(0));
    QTest::keyClick(view->Pane(0), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(1));
    // Walking between lists moves the view's date as well: from Monday the 10th one Tab leads to
    // the 11th.
    EXPECT_EQ(view->CurrentDate().DateOnly(), March(11));

    // Hidden, the week pane is passed over; the lists grow into its place.
    const int width = view->Pane(0)->width();
    EXPECT_FALSE(view->ToggleCalendar());
    EXPECT_FALSE(view->WeekPane().isVisible());
    EXPECT_GT(view->Pane(0)->width(), width);
    // From Tuesday the first step back reaches Monday, and the second goes straight to Sunday
    // because the hidden pane has no place in the ring.
    QTest::keyClick(view->Pane(1), Qt::Key_Backtab);
    QTest::keyClick(view->Pane(0), Qt::Key_Backtab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(6));
}

TEST_F(WeeklyView, WithNoCurrentListTheKeysMoveTheHiddenWeekPane)
{
    TWeeklyView* view = Open();
    QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("zoomSaturday")), Qt::LeftButton);
    EXPECT_FALSE(view->ToggleCalendar());
    // While zoomed, Tab goes to the week pane even though it is hidden; the current pane must be
    // null for the rest of the test to mean anything.
    QTest::keyClick(view->Pane(5), Qt::Key_Tab);
    ASSERT_EQ(view->CurrentPane(), nullptr);

    // A week on in the hidden calendar shows the next week; with no current list the zoom stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // The calendar passes a new date on only after a settling time, so the wait is twice that
    // long; checking at once would still find the old week.
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->WeekPane().Date(), March(22));
    EXPECT_EQ(view->WeekStart(), March(17));
    EXPECT_EQ(view->ZoomMode(), 5);
    EXPECT_EQ(view->CurrentPane(), nullptr);
}

TEST_F(WeeklyView, AClickInTheCalendarLeavesTheKeysWithTheCurrentList)
{
    TWeeklyView* view = Open();
    QTest::mouseClick(view->Pane(2), Qt::LeftButton, {}, view->Pane(2)->rect().center());
    QWidget* calendar = view->WeekPane().findChild<QWidget*>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->rect().center());
    // Lets pending events run, so that a change of focus caused by the click would have happened
    // before the check.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), view->Pane(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(3));

    // The week of a date picked there opens with the keys in the list of the date's day.
    view->WeekPane().SetDate(March(22));
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->CurrentPane(), view->Pane(5));
    EXPECT_EQ(QApplication::focusWidget(), view->Pane(5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(4));
}

TEST_F(WeeklyView, FindDateGoesToTheWeekAlsoWhileTheCalendarHasTheKeyboard)
{
    TWeeklyView* view = Open();
    QTest::mouseClick(view->Pane(6), Qt::LeftButton, {}, view->Pane(6)->rect().center());
    // Sunday is the last list, so one Tab hands the keys to the week pane.
    QTest::keyClick(view->Pane(6), Qt::Key_Tab);
    ASSERT_EQ(view->CurrentPane(), nullptr);

    // The replacement prompt answers at once with the 27th, so no dialog opens and blocks the
    // test.
    SetFindDatePrompt([](PackedDateTime, QWidget*) { return std::optional(March(27)); });
    EXPECT_TRUE(view->CanFind());
    view->CmFind();
    // An empty function takes the replacement out again before the checks, so that a failing one
    // cannot leave it to later tests.
    SetFindDatePrompt({});
    EXPECT_EQ(view->WeekStart(), March(24));
    EXPECT_EQ(view->WeekPane().Date(), March(27));
    // The week changes, but the keys stay with the calendar: no list becomes current, unlike after
    // a date picked there while a list was current.
    EXPECT_EQ(view->CurrentPane(), nullptr);
}

TEST_F(WeeklyView, ADatePickedInTheCalendarRightAfterTheViewMovedItIsShown)
{
    TWeeklyView* view = Open();
    // Moving to Friday gives the calendar that date; the user picks the 20th before its answer came.
    QTest::keyClick(view->Pane(2), Qt::Key_Tab);
    QTest::keyClick(view->Pane(3), Qt::Key_Tab);
    ASSERT_EQ(view->CurrentPane(), view->Pane(4));
    // There must be no wait between the Tab keys and this line: the case needs the calendar's
    // answer for the 14th to be still outstanding. The 20th is a Thursday, hence list 3 below.
    view->WeekPane().SetDate(March(20));
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->WeekStart(), March(17));
    EXPECT_EQ(view->CurrentPane(), view->Pane(3));

    // The calendar's answer to the view's own move is not applied a second time: the list stays current.
    QTest::keyClick(view->Pane(3), Qt::Key_Tab);
    // Waits until the answer has surely come; were it treated as a choice by the user, it would
    // show up in the current list or the date.
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->CurrentPane(), view->Pane(4));
    EXPECT_EQ(view->WeekPane().Date(), March(21));

    // A click in a list makes it current, and the calendar follows.
    QTest::mouseClick(view->Pane(5), Qt::LeftButton, {}, view->Pane(5)->rect().center());
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->CurrentPane(), view->Pane(5));
    EXPECT_EQ(view->WeekPane().Date(), March(22));
    EXPECT_EQ(view->WeekStart(), March(17));
}

TEST_F(WeeklyView, KeepsItsZoomLinesAndCalendarInItsSection)
{
    TWeeklyView* view = Open();
    // Ten presses from one line would give eleven, so the result also shows that the count stops
    // at 10.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(view->Pane(2), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(view->LinesPerEntry(), 10);
    for (int day = 0; day < weekly::kDayCount; ++day)
        EXPECT_EQ(view->Pane(day)->LinesPerEntry(), 10) << day;
    view->SetZoomMode(3);
    view->ToggleCalendar();
    TProfile profile(Path("ANN.INI"));
    ASSERT_TRUE(view->SaveSettings(profile, "View1", false));

    // Opened on a Wednesday, the stored Thursday zooms to Wednesday.
    TWeeklyView* again = Open();
    // Loading goes to a second view on purpose: the first already holds the values, so only a new
    // one proves that they came from the profile.
    again->LoadSettings(profile, "View1");
    EXPECT_EQ(again->ZoomMode(), 2);
    EXPECT_EQ(again->LinesPerEntry(), 10);
    EXPECT_EQ(again->Pane(6)->LinesPerEntry(), 10);
    EXPECT_FALSE(again->IsCalendarShown());
}

TEST_F(WeeklyView, EnterOnAnEmptyDayAddsAnAppointmentWithoutATimeThere)
{
    TWeeklyView* view = Open();
    TViewPane& friday = *view->Pane(4);
    // The entry dialog opens modal; it is taken with OK as soon as it shows.
    int dialogs = 0;
    // The key press below does not return while the modal dialog is open. The timer must therefore
    // be running beforehand; it fires inside the dialog's own event loop and closes it.
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The cast gives null when no modal window is open or it is not a dialog, and the timer
        // simply tries again after 10 ms.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->accept();
        }
    });
    watcher.start();
    friday.setFocus();
    QTest::keyClick(&friday, Qt::Key_Return);
    watcher.stop();
    // Without this count a missing dialog would show up only as a missing entry further down, and
    // a second one not at all.
    EXPECT_EQ(dialogs, 1);

    view->ShowWeekOf(March(12));
    const auto week = Week(*view);
    ASSERT_EQ(week[4].size(), 1U);
    const TEntry made = ReadEntry(week[4].front());
    EXPECT_EQ(made.Type(), EntryType::Schedule);
    // Friday of the week shown is the 14th. The date comes from the list, and kNoTime shows that
    // no time of day was made up for it.
    EXPECT_EQ(made.Header().mainDate, March(14, kNoTime));
}

TEST_F(WeeklyView, DropsGiveEntriesTheDayOfTheList)
{
    const RecordId task = AddEntry(EntryType::Task, "follow up", On(March(5)));
    const RecordId meeting = AddEntry(EntryType::Schedule, "meeting", On(March(12, 10 * 60)));
    ASSERT_TRUE(task && meeting);
    TWeeklyView* view = Open();

    DragInfo drag = DragOnto(*view, 4, task, EntryType::Task);
    // Asking comes before dropping, as in a real drag.
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept);
    ASSERT_TRUE(view->DropEntry(drag));
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(14));

    // The meeting keeps its time of day.
    drag = DragOnto(*view, 6, meeting, EntryType::Schedule);
    ASSERT_TRUE(view->DropEntry(drag));
    // Compares the full value, with the minute; for the task above only the day matters.
    EXPECT_EQ(ReadEntry(meeting).Header().mainDate, March(16, 10 * 60));
}

TEST_F(WeeklyView, SelectAllAddsWhatTheShownListsHoldEachOnce)
{
    // Met twice in the week, on Monday and Thursday: an even number of meetings leaves it selected.
    const auto mondaysAndThursdays = [](EntryBuffers& entry) {
        // Bit 1 is Monday and bit 4 Thursday, which makes 0x12. The range starts on a Monday, the
        // entry's main date.
        entry.recurrence = {{RecurrenceKind::Weekly, 0, 0x12}, March(10), March(31)};
    };
    const RecordId series =
        AddEntry(EntryType::Schedule, "review", On(March(10, 10 * 60)) + mondaysAndThursdays);
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(14)));
    const RecordId other = AddEntry(EntryType::Task, "next week", On(March(18)));
    ASSERT_TRUE(series && task && other);
    TWeeklyView* view = Open();
    view->SelectAll();
    // If each meeting toggled the mark, the series would end up unselected and the count would be
    // 1. The task of the 18th is outside the week shown and must not count either.
    EXPECT_EQ(gSelection.Count(), 2);
    EXPECT_TRUE(gSelection.IsSelected(series));
    EXPECT_TRUE(gSelection.IsSelected(task));

    view->SetZoomMode(4);
    view->SelectAll();
    // Zoomed to Friday, only the task is in the shown list. The count falls from 2 to 1, so the
    // series selected before is no longer marked.
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_TRUE(gSelection.IsSelected(task));
    view->SetZoomMode(3);
    view->SelectAll();
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_TRUE(gSelection.IsSelected(series));
}

TEST_F(WeeklyViewOfBob, RefusesToMoveAnEntryThatBobMayOnlyView)
{
    const auto viewable = [](EntryBuffers& entry) { entry.header.rights.Set(Right::EveryoneViews); };
    const RecordId task = AddEntry(EntryType::Task, "Ann's report", On(March(5)) + viewable);
    ASSERT_NE(task, 0);
    // The entry has to be made before this change of user, so that it belongs to someone else. The
    // view is opened afterwards and works with the new user's rights.
    ASSERT_TRUE(station_.OpenAs("BOB"));
    TWeeklyView* view = Open();
    DragInfo drag = DragOnto(*view, 4, task, EntryType::Task);
    EXPECT_FALSE(view->DropEntry(drag));
    // The refusal may leave its code in the global ErrorCode; resetting it lets the next attempt,
    // and whatever runs after the test, start without an error.
    ErrorCode = Error::None;

    // Nor onto a day of the calendar.
    const QWidget* calendar = view->WeekPane().findChild<QWidget*>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    drag.globalPoint = calendar->mapToGlobal(calendar->rect().center());
    // Makes sure that the point really hits the calendar. Otherwise the drop could fail just for
    // want of a target and say nothing about rights.
    ASSERT_TRUE(view->WeekPane().IsOverCalendar(drag.globalPoint));
    EXPECT_FALSE(view->DropEntry(drag));
    ErrorCode = Error::None;
    // Return values alone would not show a change that was saved anyway, so the record is read
    // again and must still lie on the 5th.
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(5));
}

}  // namespace
}  // namespace qv
