// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "platform/Faults.h"
#include "storage/Error.h"
#include "storage/Scoped.h"
#include "storage/settings/Profile.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/userdef/Preferences.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/WhoCat.h"
#include "views/ViewDesktop.h"
#include "views/pane/EntryBox.h"
#include "views/pane/ViewPane.h"
#include "views/scheduler/SchedulerDesktop.h"
#include "views/scheduler/SchedulerLayout.h"
#include "views/scheduler/SchedulerSettings.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/OpenTimePane.h"
#include "views/scheduler/zoom/SchedulerZoomView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace qv {
namespace {

// Drives Scheduler windows on a test desktop over a test database, and checks what they gather,
// show, save and take by drag and drop. A window test adds entries, opens a view whose search
// chooses people from 12 March, acts on it by calls or by simulated mouse and keys, and then reads
// back the view's busy maps or the stored records. One fixture works with two shared names; the
// other has Bob log in to a network database, so that rights and record locks count. The layout
// tests at the end call plain functions and need no window.
constexpr int kAda = 2;
constexpr int kBob = 5;

// The edit keeps the initializer_list, not a copy of its numbers, and the array behind the list
// dies with the full expression that calls For. Use the edit inside that same AddEntry call; one
// stored in a variable and run later would read a dead array.
EntryEdit For(std::initializer_list<int> sharedNames)
{
    return [=](EntryBuffers& entry) {
        for (const int name : sharedNames)
            entry.whoCat.items.assignees.sharedNames.Add(name);
    };
}

// Walks the day from slot 0 upwards, so the result is ascending and compares directly with a
// literal list. A slot is a quarter of an hour: 9:00 is 9 * 60 / 15 = 36, and a half-hour from
// there gives {36, 37}. A map with nothing set gives an empty list.
std::vector<int> SetSlots(const TDayMap& map)
{
    std::vector<int> slots;
    for (int slot = 0; slot < kSlotsPerDay; ++slot)
        if (map.IsSet(slot))
            slots.push_back(slot);
    return slots;
}

class SchedulerView : public TViewDesktopTest<TOpenDatabaseTest> {
protected:
    SchedulerView() : TViewDesktopTest<TOpenDatabaseTest>({1000, 760}) {}

    /// A Scheduler whose assignee search chooses Ada and Bob.
    TSchedulerView* Open()
    {
        // Ada is person 0 and Bob person 1 in the maps and in the attendee pane, and the tests
        // below count on it. Entries added before Open are gathered by its search; one added later
        // reaches the maps through EntryChanged and RefreshIfDirty.
        gDatabase.lists[WhoCatKind::SharedAssigneeNames].Add(kAda, "Ada");
        gDatabase.lists[WhoCatKind::SharedAssigneeNames].Add(kBob, "Bob");
        TSchedulerView* view = ShowScheduler(desktop_);
        AssigneeSet people;
        people.sharedNames.Add(kAda);
        people.sharedNames.Add(kBob);
        SearchForPeople(*view, people, March(12));
        return view;
    }
};

TEST_F(SchedulerView, GathersEachPersonsBusyTimeAndTheirUnion)
{
    // Ada's standup fills slots 36 to 39 and the review 38 to 41, so she is busy from 36 to 41 and
    // clashes with herself at 38 and 39. Bob has only the review on that day.
    AddEntry(EntryType::Schedule, "standup", On(March(12, 9 * 60)) + Lasting(60) + For({kAda}));
    AddEntry(EntryType::Schedule, "review", On(March(12, 9 * 60 + 30)) + Lasting(60) + For({kAda, kBob}));
    // An entry without a time on a single day marks no slot: Bob's row for 12 March still holds
    // just the review.
    AddEntry(EntryType::Schedule, "all day", On(March(12, kNoTime)) + For({kBob}));
    AddEntry(EntryType::Schedule, "lunch", On(March(13, 12 * 60)) + Lasting(45) + For({kBob}));
    TSchedulerView* view = Open();
    const TBusyMaps& maps = view->Maps();
    ASSERT_EQ(maps.PersonCount(), 2);
    ASSERT_GE(maps.DayRows(), 2);
    EXPECT_EQ(SetSlots(maps.Busy(0, 0)), (std::vector<int>{36, 37, 38, 39, 40, 41}));
    EXPECT_EQ(SetSlots(maps.Clash(0, 0)), (std::vector<int>{38, 39}));
    EXPECT_EQ(SetSlots(maps.Busy(1, 0)), (std::vector<int>{38, 39, 40, 41}));
    // Row 1 is 13 March. Lunch at 12:00 for 45 minutes covers three slots from 720 / 15 = 48.
    EXPECT_EQ(SetSlots(maps.Union(1)), (std::vector<int>{48, 49, 50}));

    // Leaving Ada out takes slots 36 and 37 from the union, as only her standup covered them; what
    // the review covers stays because of Bob.
    view->IncludePerson(0, false);
    EXPECT_EQ(SetSlots(view->Maps().Union(0)), (std::vector<int>{38, 39, 40, 41}));

    // A new layout makes the people's rows afresh, and gathers them again.
    view->SetZoomMode(scheduler::kAttendeesOnly);
    view->ToggleCalendar();
    EXPECT_EQ(SetSlots(view->Maps().Busy(0, 0)), (std::vector<int>{36, 37, 38, 39, 40, 41}));
}

TEST_F(SchedulerView, PicksADateInsideOrOutsideItsDays)
{
    TSchedulerView* view = Open();
    // A date among the days shown moves only the offset: the first day stays 12 March and 13 March
    // is row 1.
    view->SetViewDate(March(13));
    EXPECT_EQ(view->FirstDay(), March(12));
    EXPECT_EQ(view->DayOffset(), 1);
    EXPECT_EQ(view->CurrentDate().DateOnly(), March(13));

    // The first row is 12 March, so adding DayRows() gives the first date past the last row. With
    // 5 rows, 12 to 16 March would show and this would be 17 March. Such a date becomes the new
    // first day, at offset 0.
    PackedDateTime later = March(12);
    DateAdd(later, view->Maps().DayRows(), DateUnit::Days);
    view->SetViewDate(later);
    EXPECT_EQ(view->FirstDay(), later);
    EXPECT_EQ(view->DayOffset(), 0);
}

TEST_F(SchedulerView, TheCaptionButtonsShowOnePaneAloneAndBothAgain)
{
    TSchedulerView* view = Open();
    // findChild gives null when no child has that object name, so the three buttons are asserted
    // before any of them is used.
    const auto button = [&](const char* name) {
        return view->findChild<QAbstractButton*>(QLatin1String(name));
    };
    ASSERT_TRUE(button("showUsedTime") && button("showAttendees") && button("showBothPanes"));
    EXPECT_FALSE(button("showBothPanes")->isVisible());

    QTest::mouseClick(button("showUsedTime"), Qt::LeftButton);
    // Showing one pane alone also makes it the current one, and swaps the buttons: the way back to
    // both panes appears while the button for the hidden pane goes.
    EXPECT_EQ(view->ZoomMode(), scheduler::kUsedTimeOnly);
    EXPECT_FALSE(view->Pane(scheduler::kAttendees)->isVisible());
    EXPECT_EQ(view->CurrentPane(), view->Pane(scheduler::kUsedTime));
    EXPECT_TRUE(button("showBothPanes")->isVisible());
    EXPECT_FALSE(button("showAttendees")->isVisible());

    QTest::mouseClick(button("showBothPanes"), Qt::LeftButton);
    EXPECT_EQ(view->ZoomMode(), scheduler::kBothPanes);
    EXPECT_TRUE(view->Pane(scheduler::kAttendees)->isVisible());
}

// The Used Time pane alone counts more rows than with both panes; the attendee pane alone then goes back to
// the first day when its date lies beyond the rows it would have had.
TEST_F(SchedulerView, TheAttendeesAloneShowTheFirstDayWhenTheirDateLiesBeyondTheRows)
{
    TSchedulerView* view = Open();
    const int rowsOfBoth = view->Maps().DayRows();
    view->SetZoomMode(scheduler::kUsedTimeOnly);
    ASSERT_GT(view->Maps().DayRows(), rowsOfBoth);
    // The offset rowsOfBoth is one past the last row of the two-pane layout, and is a valid row
    // only because the lone pane has more of them. The assertion above makes sure of that; without
    // it this call could start a new first day instead of setting an offset.
    view->SetViewDate(AddDays(March(12), rowsOfBoth));
    ASSERT_EQ(view->DayOffset(), rowsOfBoth);
    view->SetZoomMode(scheduler::kAttendeesOnly);
    EXPECT_EQ(view->DayOffset(), 0);
    EXPECT_EQ(view->CurrentDate().DateOnly(), March(12));
}

TEST_F(SchedulerView, KeepsItsModeAndCalendarInItsSection)
{
    TSchedulerView* view = Open();
    EXPECT_EQ(view->ZoomMode(), scheduler::kBothPanes);
    EXPECT_TRUE(view->IsCalendarShown());
    // Both values are moved away from what a new view starts with, so the second view can match
    // them only by reading the section.
    view->SetZoomMode(scheduler::kAttendeesOnly);
    view->ToggleCalendar();
    TProfile profile(Path("ANN.INI"));
    ASSERT_TRUE(view->SaveSettings(profile, "View1", false));

    auto* again = new TSchedulerView(gDatabase, QStringLiteral("Scheduler"));
    desktop_.addSubWindow(again);
    again->LoadSettings(profile, "View1");
    EXPECT_EQ(again->ZoomMode(), scheduler::kAttendeesOnly);
    EXPECT_FALSE(again->IsCalendarShown());

    // A stored mode of 3 reads as both panes, and the read still reports success.
    profile.SetSection("View2");
    ASSERT_TRUE(profile.WriteString("ZoomMode", "3"));
    SchedulerSettings read;
    EXPECT_TRUE(ReadSchedulerSettings(profile, "View2", read));
    EXPECT_EQ(read.zoomMode, scheduler::kBothPanes);
}

// A press on busy time opens the zoom window on that hour, under the row; Esc or a press elsewhere closes it.
TEST_F(SchedulerView, BusyTimeOpensTheZoomUnderItsRowAndAPressElsewhereClosesIt)
{
    // The meeting runs from 9:15 to 10:15, so its first slot is 555 / 15 = 37. It starts off the
    // hour so that the zoom's start at 9:00 shows the rounding down to the hour pressed.
    AddEntry(EntryType::Schedule, "standup", On(March(12, 9 * 60 + 15)) + Lasting(60) + For({kAda, kBob}));
    TSchedulerView* view = Open();
    auto* days = dynamic_cast<TOpenTimePane*>(view->Pane(scheduler::kUsedTime));
    ASSERT_NE(days, nullptr);
    const QRect row = days->RowRect(0);
    const QRect slot = days->Metrics().SlotRect(row, days->FirstHour(), 37);
    ASSERT_FALSE(slot.isEmpty());
    // Presses near the bottom edge of the row, in the column of slot 37, and runs the pending
    // events before asking for the zoom. The result is null when no zoom is open, so the callers
    // assert it.
    const auto open = [&] {
        const QPoint bar(slot.center().x(), row.bottom() - 1);
        QTest::mouseMove(days, bar);
        QTest::mouseClick(days, Qt::LeftButton, {}, bar);
        QCoreApplication::processEvents();
        return view->ZoomWindow();
    };

    TSchedulerZoomView* zoom = open();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->Day().DateOnly(), March(12));
    // A row of the Used Time pane stands for a day and all the chosen people, so the zoom it opens
    // carries no person.
    EXPECT_FALSE(zoom->Person().has_value());
    EXPECT_EQ(zoom->StartMinute(), 9 * 60);
    // The pane and the zoom are compared in the coordinates of the view's client area, hence the
    // mapping. The zoom's top is the pixel just below the row.
    const QPoint under = days->mapTo(view->Client(), QPoint(0, row.bottom() + 1));
    EXPECT_EQ(zoom->geometry().top(), under.y());
    EXPECT_TRUE(view->ClientRect().contains(zoom->geometry()));

    QTest::keyClick(zoom, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The zoom is asked for anew from the view, since the old pointer must not be used once the
    // window has closed. Esc also clears the selection that the press made.
    EXPECT_EQ(view->ZoomWindow(), nullptr);
    EXPECT_TRUE(view->Selection().IsEmpty());

    ASSERT_NE(open(), nullptr);
    QTest::mouseClick(view->Pane(scheduler::kAttendees), Qt::LeftButton, {}, QPoint(4, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->ZoomWindow(), nullptr);
}

TEST_F(SchedulerView, TabGoesRoundThePanesAndTheCalendarAndAResizeShowsTheFirstDay)
{
    TSchedulerView* view = Open();
    TViewPane* days = view->Pane(scheduler::kUsedTime);
    TViewPane* people = view->Pane(scheduler::kAttendees);
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), people);
    QTest::keyClick(people, Qt::Key_Tab);
    // No pane is current while the calendar has the keys, so null stands for the calendar in this
    // test. The keys then go to whatever widget has the focus, as the calendar is not reached by a
    // pane index.
    EXPECT_EQ(view->CurrentPane(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), days);
    QTest::keyClick(days, Qt::Key_Backtab);
    EXPECT_EQ(view->CurrentPane(), nullptr);

    // With one pane and the calendar hidden, Tab still gives the keys to the calendar, which moves the date.
    view->SetZoomMode(scheduler::kUsedTimeOnly);
    view->ToggleCalendar();
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Tab);
    ASSERT_EQ(view->CurrentPane(), nullptr);
    const PackedDateTime before = view->CurrentDate().DateOnly();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // The date is waited for rather than read at once, so the view may follow the calendar's move
    // a little later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->CurrentDate().DateOnly() == AddDays(before, 1); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), days);
    view->SetZoomMode(scheduler::kBothPanes);

    // The view has to stand on the second day first, or the return to offset 0 on resizing would
    // prove nothing.
    view->SetViewDate(March(13));
    ASSERT_EQ(view->DayOffset(), 1);
    view->resize(880, 680);
    EXPECT_EQ(view->DayOffset(), 0);
    EXPECT_EQ(view->CurrentDate().DateOnly(), March(12));
}

/// Counts the paints of a widget.
class TPaintCount : public QObject {
public:
    // The filter watches from outside, so the widget needs no change. It returns false for every
    // event, which lets the widget go on to handle its paints as usual.
    explicit TPaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

/// Runs `step` on the modal dialog as soon as one shows, and then takes it away with Cancel.
template <class Step>
int OnModalDialog(Step step, const std::function<void()>& open)
{
    // A modal dialog holds up open() in its own event loop, so the timer is started first and does
    // its work from inside that loop. A tick that finds a dialog counts one: 0 means none showed,
    // and 1 that a single tick met a dialog and none was found after it.
    int dialogs = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            step(*dialog);
            // The step may have closed the dialog itself, for instance with accept(), and that
            // result must stand. Otherwise rejecting it lets open() return.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    watcher.start();
    open();
    return dialogs;
}

TEST_F(SchedulerView, GathersOnlyWhatChangedAndPaintsFindAvailableTimeOnceAtItsAnswer)
{
    TSchedulerView* view = Open();
    QCoreApplication::processEvents();
    const TBusyMaps& maps = view->Maps();
    // Opening the view has already gathered rows, so the test counts from here. Pending events are
    // run first to keep the opening's own work out of the count.
    const std::int64_t start = maps.GatheredRows();
    const auto gathered = [&] { return maps.GatheredRows() - start; };

    // Repainting, choosing another day shown, and taking a person out and in again all work from
    // the maps already held, so no row is gathered.
    view->Repaint(true, true, false);
    view->SetViewDate(March(13));  // another of the days shown
    view->IncludePerson(1, false);
    view->IncludePerson(1, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(gathered(), 0);
    // A scroll by one day keeps the rows that stay in view and gathers only the one that comes in,
    // so the total goes from 0 to 1, and to 2 on the way back.
    view->Scroll(RefreshMode::DayLater);
    EXPECT_EQ(gathered(), 1);
    view->Scroll(RefreshMode::DayEarlier);
    EXPECT_EQ(gathered(), 2);
    // A change of the entries makes every row stale.
    const RecordId record =
        AddEntry(EntryType::Schedule, "call", On(March(12, 9 * 60)) + Lasting(30) + For({kAda}));
    // The new record alone does not reach the view. EntryChanged tells it of the entry and
    // RefreshIfDirty then gathers every day row, on top of the 2 from scrolling.
    TEntry made = ReadEntry(record);
    view->EntryChanged(&made);
    view->RefreshIfDirty(false);
    EXPECT_EQ(gathered(), 2 + maps.DayRows());
    EXPECT_TRUE(maps.Busy(0, 0).IsSet(36));

    // Ada is away for more than two pages of days: the search reads pages, and paints once, at its answer.
    const int page = view->PageRows();
    // With a page of 5 rows this would be 11 days, offsets 0 to 10, so the first free day could
    // not lie on either of the first two pages.
    const int away = 2 * page + 1;
    const RecordId awayRecord = AddEntry(
        EntryType::Schedule, "away", On(March(12, kNoTime)) + For({kAda}) + [&](EntryBuffers& entry) {
            RecurrencePattern pattern = RecurrencePattern::Daily();
            pattern.SetPriority(0xFF);
            pattern.SetType(EntryType::Schedule);
            entry.recurrence = {pattern, March(12), AddDays(March(12), away - 1)};
            entry.header.hasRepeatKey = 1;
            entry.header.schedule.end = static_cast<std::uint16_t>(2 * (away - 1));
        });
    TEntry awayEntry = ReadEntry(awayRecord);
    view->EntryChanged(&awayEntry);
    view->RefreshIfDirty(false);
    QCoreApplication::processEvents();
    // Unlike the single day without a time further up, this run of days marks its slots as busy
    // from midnight, and the search must pass over it.
    ASSERT_TRUE(maps.Union(0).IsSet(0));
    // The offset `away` is the first day after the absence. Days off are stepped over as well,
    // since the search offers none of them, and the loop ends on the offset of the expected
    // answer.
    int free = away;
    while (IsDayOff(AddDays(March(12), free)))
        ++free;
    // Both ends of the business day are fixed here, as the expected start of the answer, slot 8 *
    // 4 = 32, depends on them.
    const TScopedValue dayStart(gPreferences.businessDayStart, std::uint16_t{8 * 60});
    const TScopedValue dayEnd(gPreferences.businessDayEnd, std::uint16_t{17 * 60});
    TPaintCount days(*view->Pane(scheduler::kUsedTime));
    const std::int64_t before = maps.GatheredRows();
    const auto foundDay = [&] { return AddDays(view->FirstDay(), view->Selection().row); };
    const int dialogs = OnModalDialog(
        [&](QDialog& dialog) {
            // The search that opened the dialog paged on to the first free day, gathering each page once.
            QCoreApplication::processEvents();
            EXPECT_EQ(foundDay(), AddDays(March(12), free));
            EXPECT_EQ(view->Selection().first, 8 * 4);
            // The first page was already gathered, so only the pages moved to are counted. With a
            // page of 5 and free at 11, 11 / 5 = 2 pages are gathered.
            EXPECT_EQ(maps.GatheredRows() - before, free / page * maps.DayRows());

            // Another length starts again from the first page: it is gathered again, as each page after it,
            // and the Used Time pane paints once, at the answer.
            const std::int64_t again = maps.GatheredRows();
            // The paints of the first answer were handled by processEvents above, so after this
            // reset only those of the second search count.
            days.paints = 0;
            dialog.findChild<QComboBox*>(QStringLiteral("duration"))->setCurrentText(QStringLiteral("2 Hrs"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("findNext")), Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(days.paints, 1);
            EXPECT_EQ(maps.GatheredRows() - again, (1 + free / page) * maps.DayRows());
            EXPECT_EQ(foundDay(), AddDays(March(12), free));
        },
        [&] { view->CmFindAvailableTime(); });
    ASSERT_EQ(dialogs, 1);
}

TEST_F(SchedulerView, ANewEntryFromARangeIsForTheChosenPeopleLessTheExcluded)
{
    TSchedulerView* view = Open();
    // The note's record number is the base for the rest: each accepted dialog is expected to save
    // one entry, with the next number up.
    const RecordId marker = AddEntry(EntryType::Note, "marker");
    // Taken before any dialog runs. It is what an entry gets when the row's only person is left
    // out and nobody remains to assign.
    const AssigneeSet byDefault = gDatabase.member.defaultAssignment.assignees;
    const auto shared = [](std::initializer_list<int> names) {
        AssigneeSet set;
        for (const int name : names)
            set.sharedNames.Add(name);
        return set;
    };
    // Both first and last belong to the range: 40 to 43 is four slots, 10:00 to 11:00. Bob's range
    // ends at 96, one past the day's last slot, and is cut at midnight: 22:30 to 24:00 is 90
    // minutes, not 105.
    const struct {
        const char* what;
        int pane, row, first, last;
        int excluded;  ///< a person row, or -1
        AssigneeSet assignees;
        int start, minutes;
    } cases[] = {
        {"the days", scheduler::kUsedTime, 1, 40, 43, -1, shared({kAda, kBob}), 10 * 60, 60},
        {"the days, Ada left out", scheduler::kUsedTime, 0, 36, 36, 0, shared({kBob}), 9 * 60, 15},
        {"Bob's row", scheduler::kAttendees, 1, 90, 96, -1, shared({kBob}), 22 * 60 + 30, 90},
        {"Ada's row, Ada left out", scheduler::kAttendees, 0, 48, 49, 0, byDefault, 12 * 60, 30},
    };
    RecordId expected = marker;
    for (const auto& c : cases) {
        if (c.excluded >= 0)
            view->IncludePerson(c.excluded, false);
        view->Selection() = {c.pane, c.row, c.first, c.first, c.last};
        const int dialogs =
            OnModalDialog([](QDialog& dialog) { dialog.accept(); }, [&] { view->NewScheduleFromRange(0); });
        EXPECT_EQ(dialogs, 1) << c.what;
        const TEntry made = ReadEntry(++expected);
        ASSERT_EQ(made.Type(), EntryType::Schedule) << c.what;
        // In the Used Time pane the row chooses the day. In the attendee pane it chooses a person,
        // and the day stays the view's current one, 12 March.
        const PackedDateTime day = c.pane == scheduler::kUsedTime ? AddDays(March(12), c.row) : March(12);
        EXPECT_EQ(made.Header().mainDate, day.WithMinute(c.start)) << c.what;
        EXPECT_EQ(made.Header().schedule.end, ScheduleFields::EndAfter(c.minutes)) << c.what;
        EXPECT_EQ(made.buffers.whoCat.items.assignees, c.assignees) << c.what;
        // Puts the person back, so that the next case starts with both chosen.
        if (c.excluded >= 0)
            view->IncludePerson(c.excluded, true);
    }
}

class SchedulerViewOfBob : public TViewDesktopTest<TNetworkDatabaseTest> {
protected:
    /// Bob's Scheduler, choosing Ann and Bob, from 12 March; Bob logs in first unless he has already.
    TSchedulerView* OpenAsBob(bool logIn = true)
    {
        if (logIn) {
            // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
            // function that returns a pointer. Tests that need entries of Bob's own log in before
            // adding them and pass false here.
            EXPECT_TRUE(station_.OpenAs("BOB"));
        }
        TSchedulerView* view = ShowScheduler(desktop_);
        SearchForPeople(*view, Selection({Ann(), Bob()}).assignees, March(12));
        return view;
    }
    WhoCatItem Ann() const { return *session_.lists.Find(kAssigneeKinds, "ANN"); }
    WhoCatItem Bob() const { return *session_.lists.Find(kAssigneeKinds, "BOB"); }

    /// A drag of the entry onto a quarter-hour of a pane's row.
    static DragInfo DragOnto(TSchedulerView& view, int pane, int row, int slot, RecordId record,
                             EntryType type)
    {
        // Aims at the middle of the slot as the pane now lays it out, so the view must be shown
        // and have its rows before this is called. The cast is to a reference and throws if the
        // pane is of another type.
        const auto& target = dynamic_cast<const TOpenTimePane&>(*view.Pane(pane));
        const QRect box = target.Metrics().SlotRect(target.RowRect(row), target.FirstHour(), slot);
        DragInfo drag;
        drag.globalPoint = target.mapToGlobal(box.center());
        drag.box.record = record;
        drag.box.SetType(type);
        return drag;
    }
};

// Ann's private meeting keeps Ann busy in Bob's Scheduler, though Bob may not read it.
TEST_F(SchedulerViewOfBob, CountsEntriesBobMayNotReadAsBusyTime)
{
    const auto ann = session_.lists.Find(kAssigneeKinds, "ANN");
    ASSERT_TRUE(ann);
    const EntryEdit forAnn = [&](EntryBuffers& entry) {
        entry.whoCat.items.assignees = Selection({*ann}).assignees;
        entry.header.rights.Clear(Right::EveryoneViews);
    };
    const RecordId secret =
        AddEntry(EntryType::Schedule, "secret", On(March(12, 14 * 60)) + Lasting(30) + forAnn);
    ASSERT_NE(secret, 0);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Makes sure that Bob really has no right to read the meeting; otherwise the busy slots 56 and
    // 57, 14:00 to 14:30, would prove nothing.
    ASSERT_FALSE(ReadEntry(secret).CanView());

    TSchedulerView* view = ShowScheduler(desktop_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    SearchForPeople(*view, Selection({*ann}).assignees, March(12));
    ASSERT_EQ(view->Maps().PersonCount(), 1);
    EXPECT_EQ(SetSlots(view->Maps().Busy(0, 0)), (std::vector<int>{56, 57}));
}

TEST_F(SchedulerViewOfBob, RefusesToMoveWhatBobMayOnlyViewAndChangesNothing)
{
    const auto viewable = [](EntryBuffers& entry) { entry.header.rights.Set(Right::EveryoneViews); };
    // Added before Bob logs in, so the entry is not his, and the right set here lets him view it
    // and no more.
    const RecordId anns =
        AddEntry(EntryType::Schedule, "Ann's call", On(March(12, 9 * 60)) + Lasting(30) + viewable);
    TSchedulerView* view = OpenAsBob();
    DragInfo drag = DragOnto(*view, scheduler::kUsedTime, 1, 42, anns, EntryType::Schedule);
    EXPECT_FALSE(view->DropEntry(drag));
    // ErrorCode is global, so what the refused drop left in it is cleared before the record is
    // read back.
    ErrorCode = Error::None;
    EXPECT_EQ(ReadEntry(anns).Header().mainDate, March(12, 9 * 60));
    // A refused move must leave no lock on the record, or others could not edit it.
    EXPECT_EQ(GetRecordLockState(gDatabase.engine, Mapper::Entry, anns), LockType::None);
}

TEST_F(SchedulerViewOfBob, AMoveTakesTheTimeAndThePersonAndShiftsOnlyATimedAlarm)
{
    const auto alarmAt = [](int minute) {
        // The alarm is built from mainDate, so this edit has to run after On has set the date.
        return [=](EntryBuffers& entry) { entry.header.alarm = entry.header.mainDate.WithMinute(minute); };
    };
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId timed =
        AddEntry(EntryType::Schedule, "review", On(March(12, 9 * 60)) + Lasting(30) + alarmAt(8 * 60 + 45));
    const RecordId untimed =
        AddEntry(EntryType::Schedule, "errand", On(March(12, kNoTime)) + alarmAt(8 * 60));
    TSchedulerView* view = OpenAsBob(false);
    // Slot 42 is 10:30, so the timed entry moves by 90 minutes and its alarm from 8:45 to 10:15.
    // The errand had no time to measure a shift from, and its alarm stays at 8:00.
    const struct {
        RecordId record;
        int alarm;
    } cases[] = {{timed, 10 * 60 + 15}, {untimed, 8 * 60}};
    for (const auto& [record, alarm] : cases) {
        // Bob's row in the attendee pane is the second: shared names in their order, Ann first.
        DragInfo drag = DragOnto(*view, scheduler::kAttendees, 1, 42, record, EntryType::Schedule);
        ASSERT_TRUE(view->DropEntry(drag));
        const TEntry moved = ReadEntry(record);
        EXPECT_EQ(moved.Header().mainDate, March(12, 10 * 60 + 30));
        EXPECT_EQ(moved.Header().alarm.Minute(), alarm);
        EXPECT_EQ(moved.buffers.whoCat.items.assignees, Selection({Bob()}).assignees);
    }
}

TEST_F(SchedulerViewOfBob, ATaskDroppedOnTheDaysGivesAMeetingOfTheChosenPeople)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId task = AddEntry(EntryType::Task, "plan", On(March(20)));
    TSchedulerView* view = OpenAsBob(false);
    // Row 2 is 14 March and slot 56 is 14:00. The drop makes a new meeting and leaves the task on
    // its own date.
    DragInfo drag = DragOnto(*view, scheduler::kUsedTime, 2, 56, task, EntryType::Task);
    ASSERT_TRUE(view->DropEntry(drag));
    EXPECT_EQ(ReadEntry(task).Header().mainDate, March(20));
    // As the frame does after every save: the view hears of the new entry, then refreshes.
    TEntry made = ReadEntry(task + 1);
    view->EntryChanged(&made);
    view->RefreshIfDirty(true);
    EXPECT_EQ(SetSlots(view->Maps().Union(2)), (std::vector<int>{56, 57}));
}

// Whatever the Message was sent to, its meeting is for the person of the row.
TEST_F(SchedulerViewOfBob, AMessageDroppedOnAPersonGivesAMeetingOfThatPerson)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId message = AddEntry(EntryType::Message, "lunch?", On(March(12)) + SentTo({kCy}));
    ASSERT_NE(message, 0);
    TSchedulerView* view = OpenAsBob(false);
    // The row is Bob's, while the Message went to somebody else, so the assignees show which of
    // the two the meeting follows.
    DragInfo drag = DragOnto(*view, scheduler::kAttendees, 1, 42, message, EntryType::Message);
    ASSERT_TRUE(view->DropEntry(drag));
    const TEntry made = ReadEntry(message + 1);
    EXPECT_EQ(made.Type(), EntryType::Schedule);
    EXPECT_EQ(made.Header().mainDate, March(12, 10 * 60 + 30));
    EXPECT_EQ(made.Header().schedule.end, ScheduleFields::EndAfter(30));
    EXPECT_EQ(made.buffers.whoCat.items.assignees, Selection({Bob()}).assignees);
    EXPECT_EQ(ReadEntry(message).Type(), EntryType::Message);
}

TEST_F(SchedulerViewOfBob, ADropOnTheNamesIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId call = AddEntry(EntryType::Schedule, "call", On(March(12, 9 * 60)) + Lasting(30));
    TSchedulerView* view = OpenAsBob(false);
    const auto& people = dynamic_cast<const TOpenTimePane&>(*view->Pane(scheduler::kAttendees));
    DragInfo drag;
    // The point lies 8 pixels in from the left of Bob's row, over the names, where there is no
    // time to drop on.
    drag.globalPoint = people.mapToGlobal(people.RowRect(1).topLeft() + QPoint(8, 4));
    drag.box.record = call;
    drag.box.SetType(EntryType::Schedule);
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Refuse);
    EXPECT_FALSE(view->DropEntry(drag));
    EXPECT_EQ(ReadEntry(call).Header().mainDate, March(12, 9 * 60));
    // A record number of 0 means that nothing is stored there, so the refused drop made no new
    // entry either.
    EXPECT_EQ(ReadEntry(call + 1).recordId, 0);
}

TEST_F(SchedulerViewOfBob, ACopyingDropThatCannotSaveItsMeetingFails)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId task = AddEntry(EntryType::Task, "plan", On(March(20)));
    TSchedulerView* view = OpenAsBob(false);
    DragInfo drag = DragOnto(*view, scheduler::kUsedTime, 2, 56, task, EntryType::Task);
    // The fault is set only after the task is saved and the view is open, so that it strikes the
    // drop's own write. It is cleared before the records are read back.
    InjectWriteFault(1, WriteFault::DiskFull);
    EXPECT_FALSE(view->DropEntry(drag));
    ClearWriteFault();
    ErrorCode = Error::None;
    EXPECT_EQ(ReadEntry(task + 1).recordId, 0);
    // The failed drop must also let go of the task it was copying from.
    EXPECT_EQ(GetRecordLockState(gDatabase.engine, Mapper::Entry, task), LockType::None);
}

// The zoom window lies over the rows below the one it shows: what is dropped on it is the zoom's.
TEST_F(SchedulerViewOfBob, TheZoomWindowTakesTheDropsOverIt)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId busy = AddEntry(
        EntryType::Schedule, "standup", On(March(12, 9 * 60)) + Lasting(60) + [&](EntryBuffers& entry) {
            entry.whoCat.items.assignees = Selection({Bob()}).assignees;
        });
    const RecordId task = AddEntry(EntryType::Task, "plan", On(March(20)));
    TSchedulerView* view = OpenAsBob(false);
    // Slot 37 lies inside Bob's standup of 9:00 to 10:00, so the zoom is opened on busy time.
    view->Selection() = {scheduler::kUsedTime, 0, 37, 37, 37};
    view->ShowZoom(true, 0);
    TSchedulerZoomView* zoom = view->ZoomWindow();
    ASSERT_NE(zoom, nullptr);
    TViewPane& pane = *zoom->Panes().front().pane;
    pane.ResetSelection();
    ASSERT_TRUE(pane.Fill());
    DragInfo drag;
    // Looks for the empty 10:00 line, just after the standup. If there is none, the point keeps
    // its default value and the assertion below stops the test.
    for (const TEntryBox& box : pane.CurrentColumn()->boxes)
        if (box.IsEmpty() && box.timeOfDay == 10 * 60)
            drag.globalPoint = pane.mapToGlobal(box.rect.center());
    ASSERT_NE(drag.globalPoint, QPoint());
    drag.box.record = task;
    drag.box.SetType(EntryType::Task);
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept);
    ASSERT_TRUE(view->DropEntry(drag));
    const TEntry made = ReadEntry(std::max(busy, task) + 1);
    EXPECT_EQ(made.Type(), EntryType::Schedule);
    EXPECT_EQ(made.Header().mainDate, March(12, 10 * 60));  // the zoom's day, not that of a row under it
}

TEST(SchedulerLayout, SplitsAtTheMiddleOrGivesOnePaneEverything)
{
    // The middle of the height is 300: the upper pane ends at 288 and the lower one's caption
    // starts at 312. Corners are inclusive, so 156 to 793 is 638 wide. Alone, either pane is 560
    // high, from 20 to 579 or from 34 to 593, and the pane not shown has an empty rectangle.
    const SchedulerFrame frame{QRect(0, 0, 800, 600), 150, 12};
    const struct {
        int pane, mode;
        QRect expected;
    } cases[] = {
        {scheduler::kUsedTime, scheduler::kBothPanes, QRect(QPoint(156, 20), QPoint(793, 288))},
        {scheduler::kAttendees, scheduler::kBothPanes, QRect(QPoint(156, 326), QPoint(793, 593))},
        {scheduler::kUsedTime, scheduler::kUsedTimeOnly, QRect(QPoint(156, 20), QPoint(793, 579))},
        {scheduler::kAttendees, scheduler::kUsedTimeOnly, QRect()},
        {scheduler::kAttendees, scheduler::kAttendeesOnly, QRect(QPoint(156, 34), QPoint(793, 593))},
        {scheduler::kUsedTime, scheduler::kAttendeesOnly, QRect()},
    };
    for (const auto& [pane, mode, expected] : cases)
        EXPECT_EQ(SchedulerPaneRect(pane, mode, frame), expected) << pane << " in mode " << mode;
}

TEST(SchedulerLayout, TabGoesRoundTheShownPanesAndTheCalendar)
{
    // A hidden calendar is passed over while both panes show, so 1 goes on to 0. With a single
    // pane it remains a stop even when hidden, as Tab would otherwise have nowhere to go.
    constexpr int kCal = kSchedulerCalendarTarget;
    const struct {
        int from;
        bool backward;
        int mode;
        bool calendarShown;
        int to;
    } cases[] = {
        {0, false, scheduler::kBothPanes, true, 1},        {1, false, scheduler::kBothPanes, true, kCal},
        {kCal, false, scheduler::kBothPanes, true, 0},     {0, true, scheduler::kBothPanes, true, kCal},
        {1, false, scheduler::kBothPanes, false, 0},       {0, true, scheduler::kBothPanes, false, 1},
        {0, false, scheduler::kUsedTimeOnly, false, kCal}, {kCal, true, scheduler::kUsedTimeOnly, false, 0},
        {1, true, scheduler::kAttendeesOnly, true, kCal},  {kCal, false, scheduler::kAttendeesOnly, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SchedulerTabTarget(c.from, c.backward, c.mode, c.calendarShown), c.to)
            << c.from << (c.backward ? " back" : " on") << " mode " << c.mode;
}

TEST(SchedulerLayout, PutsEachCaptionOverItsPane)
{
    const SchedulerFrame frame{QRect(0, 0, 800, 600), 150, 12};
    // The caption is 14 high and ends where its pane begins: 6 + 14 = 20, 312 + 14 = 326, and 20 +
    // 14 = 34 for the attendees alone. These tops must agree with the pane rectangles tested
    // above.
    EXPECT_EQ(SchedulerCaptionRect(scheduler::kUsedTime, scheduler::kBothPanes, frame),
              QRect(156, 6, 638, 14));
    EXPECT_EQ(SchedulerCaptionRect(scheduler::kAttendees, scheduler::kBothPanes, frame),
              QRect(156, 312, 638, 14));
    EXPECT_EQ(SchedulerCaptionRect(scheduler::kAttendees, scheduler::kAttendeesOnly, frame),
              QRect(156, 20, 638, 14));
    EXPECT_TRUE(SchedulerCaptionRect(scheduler::kUsedTime, scheduler::kAttendeesOnly, frame).isEmpty());
    EXPECT_TRUE(SchedulerCaptionRect(scheduler::kAttendees, scheduler::kUsedTimeOnly, frame).isEmpty());
    EXPECT_EQ(SchedulerDateCaption(1994, 1, 3, 2), "Monday, January 3, 1994");
}

}  // namespace
}  // namespace qv
