// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/Preferences.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/WhoCat.h"
#include "views/ViewDesktop.h"
#include "views/daily/DailyCalPane.h"
#include "views/daily/DailyView.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/ViewPane.h"
#include "views/timeslots/TimeSlotPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

EntryEdit Untimed()
{
    return [](EntryBuffers& entry) { entry.header.mainDate = entry.header.mainDate.WithMinute(kNoTime); };
}

/// A row as a test reads it: "[9:10]" for a stored entry, "9:30" for a free slot, "9:30*" for a busy one.
std::string RowText(const TEntryBox& box)
{
    if (box.IsEmpty() && box.timeOfDay == TEntryBox::kNoTime)
        return "-";
    const std::string time = std::to_string(box.timeOfDay / 60) + ":" +
                             std::to_string(box.timeOfDay % 60 / 10) + std::to_string(box.timeOfDay % 10);
    if (!box.IsEmpty())
        return "[" + time + "]";
    return (box.state & TEntryBox::kFreeSlot) != 0 ? time : time + "*";
}

template <typename Database>
class TDailyViewTest : public TViewDesktopTest<Database> {
protected:
    TDailyViewTest() : TViewDesktopTest<Database>({1000, 760}) {}

    TDailyView* Open()
    {
        auto* view = new TDailyView(gDatabase, QStringLiteral("Daily Planner"));
        this->desktop_.addSubWindow(view);
        view->resize(900, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }

    /// The rows of a pane, top down, read afresh.
    static std::vector<std::string> Rows(TDailyView& view, int pane, std::size_t count = 6)
    {
        TViewPane& shown = *view.Pane(pane);
        shown.Refresh(false, true);
        std::vector<std::string> rows;
        for (const TEntryBox& box : shown.CurrentColumn()->boxes)
            if (rows.size() < count && !box.IsContinuation())
                rows.push_back(RowText(box));
        return rows;
    }

    static std::vector<RecordId> Records(TDailyView& view, int pane)
    {
        TViewPane& shown = *view.Pane(pane);
        shown.Refresh(false, true);
        return ShownRecords(shown);
    }

    static DragInfo DragOnto(TDailyView& view, int pane, RecordId record, EntryType type, QPoint at = {})
    {
        TViewPane& target = *view.Pane(pane);
        DragInfo drag;
        drag.globalPoint = target.mapToGlobal(at.isNull() ? target.rect().center() : at);
        drag.box.record = record;
        drag.box.SetType(type);
        return drag;
    }

    /// Runs the action and takes with OK every dialog that it opens, notes included; answers how many entry
    /// dialogs opened. A dialog still open after many tries is cancelled, so that no test hangs.
    static int AcceptingDialogs(const std::function<void()>& action)
    {
        std::vector<QDialog*> seen;
        int tries = 0;
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            if (++tries > 50) {
                dialog->reject();
                return;
            }
            // A note or a question that the entry dialog raises on OK is answered Yes or OK in turn.
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                if (QAbstractButton* answer = yes != nullptr ? yes : ok)
                    answer->click();
                else
                    box->accept();
                return;
            }
            if (std::ranges::find(seen, dialog) == seen.end())
                seen.push_back(dialog);
            dialog->accept();
        });
        watcher.start();
        action();
        QApplication::processEvents();
        return static_cast<int>(seen.size());
    }
};

using DailyView = TDailyViewTest<TOpenDatabaseTest>;
using DailyViewOfBob = TDailyViewTest<TNetworkDatabaseTest>;

// The second row of the calendar: lines and slices, side by side from the row's second place on.
TEST_F(DailyView, TheCalendarsSecondRowStepsTheLinesAndTheSlices)
{
    TDailyView* view = Open();
    const auto button = [&](const char* name) {
        auto* found = view->CalendarPane().findChild<QAbstractButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    const std::vector<QAbstractButton*> row{button("fewerLines"), button("moreLines"),
                                            button("coarserSlices"), button("finerSlices")};
    const int side = row[0]->width();
    ASSERT_GT(side, 0);
    EXPECT_EQ(row[0]->x(), side + 12);
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row[i]->geometry(), row[i - 1]->geometry().translated(side, 0)) << i;
        EXPECT_TRUE(row[i]->isVisible()) << i;
    }

    QTest::mouseClick(row[1], Qt::LeftButton);
    EXPECT_EQ(view->LinesPerEntry(), 2);
    EXPECT_EQ(view->Pane(daily::kOverdue)->LinesPerEntry(), 2);
    QTest::mouseClick(row[0], Qt::LeftButton);
    EXPECT_EQ(view->LinesPerEntry(), 1);
    QTest::mouseClick(row[3], Qt::LeftButton);
    EXPECT_EQ(view->TimeSlice(), 20);
    QTest::mouseClick(row[2], Qt::LeftButton);
    QTest::mouseClick(row[2], Qt::LeftButton);
    EXPECT_EQ(view->TimeSlice(), 60);
}

TEST_F(DailyView, InterleavesTheDaysAppointmentsWithTheirSlotsInBothDirections)
{
    const RecordId early = AddEntry(EntryType::Schedule, "standup", On(March(12, 9 * 60 + 10)) + Lasting(30));
    const RecordId later = AddEntry(EntryType::Schedule, "call", On(March(12, 9 * 60 + 20)) + Lasting(5));
    const RecordId untimed = AddEntry(EntryType::Schedule, "all day", On(March(12)) + Untimed());
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(12)));
    ASSERT_TRUE(early && later && untimed && task);

    TDailyView* view = Open();
    // Today the pane opens at the slot of the time of day, 9:00, which the 9:10 appointment takes. It covers
    // the 9:30 slot too.
    EXPECT_EQ(Rows(*view, daily::kSchedule, 4),
              (std::vector<std::string>{"[9:10]", "[9:20]", "9:30*", "10:00"}));

    // One line up shows the slot before the appointment that took the 9:00 row; one down again goes back.
    TViewPane& schedule = *view->Pane(daily::kSchedule);
    schedule.VerticalScroll(TViewPane::ScrollAction::LineUp);
    EXPECT_EQ(Rows(*view, daily::kSchedule, 3), (std::vector<std::string>{"8:30", "[9:10]", "[9:20]"}));
    schedule.VerticalScroll(TViewPane::ScrollAction::LineDown);
    schedule.VerticalScroll(TViewPane::ScrollAction::LineDown);
    EXPECT_EQ(Rows(*view, daily::kSchedule, 3), (std::vector<std::string>{"[9:20]", "9:30*", "10:00"}));

    // Painting reads nothing and draws the hour column beside the rows, in either clock.
    EXPECT_FALSE(view->grab().isNull());
    gDisplayOptions = DisplayOption::MilitaryTime;
    EXPECT_FALSE(view->grab().isNull());
    gDisplayOptions = {};

    // The untimed entries of the day are To Do's, with the day's task.
    std::vector<RecordId> toDo = Records(*view, daily::kToDo);
    std::ranges::sort(toDo);
    EXPECT_EQ(toDo, (std::vector<RecordId>{untimed, task}));
}

TEST_F(DailyView, PagesThroughTheSlotsOfTheWholeDayWithoutLosingOrDoublingARow)
{
    const RecordId lunch = AddEntry(EntryType::Schedule, "lunch", On(March(13, kNoon + 15)) + Lasting(45));
    ASSERT_NE(lunch, 0);
    TDailyView* view = Open();
    view->SetViewDate(March(13));
    TViewPane& schedule = *view->Pane(daily::kSchedule);
    schedule.VerticalScroll(TViewPane::ScrollAction::ThumbPosition, 0);

    // Every half hour of the day and midnight at its end, but the slot that lunch takes; lunch also
    // covers the next one.
    std::vector<std::string> expected;
    for (int minute = 0; minute <= kEndOfDay; minute += 30) {
        TEntryBox slot;
        slot.timeOfDay = static_cast<std::int16_t>(minute);
        slot.state = minute == kNoon + 30 ? 0 : TEntryBox::kFreeSlot;
        expected.push_back(minute == kNoon ? "[12:15]" : RowText(slot));
    }

    std::vector<std::string> seen;
    for (int page = 0; page < 40 && (seen.empty() || seen.back() != "24:00"); ++page) {
        std::vector<std::string> rows = Rows(*view, daily::kSchedule, 100);
        std::erase(rows, "-");
        // A page may begin with the row that ended the one before.
        if (!seen.empty() && !rows.empty() && rows.front() == seen.back())
            rows.erase(rows.begin());
        seen.insert(seen.end(), rows.begin(), rows.end());
        schedule.VerticalScroll(TViewPane::ScrollAction::PageDown);
    }
    EXPECT_EQ(seen, expected);

    // And back up to the start of the day.
    std::vector<std::string> back;
    for (int page = 0; page < 40 && (back.empty() || back.front() != "0:00"); ++page) {
        std::vector<std::string> rows = Rows(*view, daily::kSchedule, 100);
        std::erase(rows, "-");
        // A page ends with the row that the page below began with; the day's first page starts at midnight
        // and may overlap it by more.
        if (!back.empty() && !rows.empty()) {
            const auto below = rows.front() == "0:00" ? std::find(rows.begin(), rows.end(), back.front())
                                                      : rows.end() - (rows.back() == back.front() ? 1 : 0);
            rows.erase(below, rows.end());
        }
        back.insert(back.begin(), rows.begin(), rows.end());
        schedule.VerticalScroll(TViewPane::ScrollAction::PageUp);
    }
    EXPECT_EQ(back, expected);
}

TEST_F(DailyView, DraggingTheThumbShowsTheTimeAndOpensTheScheduleThere)
{
    ASSERT_TRUE(AddEntry(EntryType::Schedule, "early", On(March(12, 7 * 60))));
    ASSERT_TRUE(AddEntry(EntryType::Schedule, "late", On(March(12, 19 * 60))));
    TDailyView* view = Open();
    TViewPane& schedule = *view->Pane(daily::kSchedule);
    TIndexScrollBar& bar = *schedule.VerticalBar();
    schedule.VerticalScroll(TViewPane::ScrollAction::ThumbTrack, 17);
    EXPECT_EQ(bar.TipText(), QStringLiteral("8:30am"));
    schedule.VerticalScroll(TViewPane::ScrollAction::ThumbPosition, 17);
    EXPECT_FALSE(bar.HasTip());
    EXPECT_EQ(bar.value(), 17);
    EXPECT_EQ(bar.maximum(), 48);
    EXPECT_EQ(Rows(*view, daily::kSchedule, 2), (std::vector<std::string>{"8:30", "9:00"}));

    // Without slices it counts the day's entries in the index, as every pane's bar does.
    view->StepTimeSlice(false);
    view->StepTimeSlice(false);
    ASSERT_EQ(view->TimeSlice(), 0);
    schedule.Refresh(false, true);
    EXPECT_EQ(bar.maximum(), 2);
}

TEST_F(DailyView, ShowsOverdueEntriesOnlyUpToToday)
{
    const RecordId task = AddEntry(EntryType::Task, "overdue report", On(March(5)));
    const RecordId later = AddEntry(EntryType::Task, "overdue call", On(March(10)));
    ASSERT_TRUE(task && later);
    TDailyView* view = Open();
    // The latest first: the pane runs back from yesterday.
    EXPECT_EQ(Records(*view, daily::kOverdue), (std::vector<RecordId>{later, task}));
    view->SetViewDate(March(13));
    EXPECT_TRUE(Records(*view, daily::kOverdue).empty());
}

TEST_F(DailyView, ZoomsOnePaneAndTabsBetweenThePanesAndTheCalendar)
{
    TDailyView* view = Open();
    view->SetZoomMode(daily::kUpcoming);
    EXPECT_EQ(view->CurrentPane(), view->Pane(daily::kUpcoming));
    EXPECT_TRUE(view->Pane(daily::kUpcoming)->isVisible());
    EXPECT_FALSE(view->Pane(daily::kSchedule)->isVisible());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("showAllPanes"))->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("zoomToDo"))->isVisible());

    // Enlarged, Tab goes between the pane and the calendar.
    QTest::keyClick(view->Pane(daily::kUpcoming), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), nullptr);
    QTest::keyClick(&view->CalendarPane(), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(daily::kUpcoming));

    QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("showAllPanes")), Qt::LeftButton);
    EXPECT_EQ(view->ZoomMode(), daily::kAllPanes);
    for (int pane = 0; pane < daily::kPaneCount; ++pane)
        EXPECT_TRUE(view->Pane(pane)->isVisible()) << pane;
    view->FocusPane(daily::kOverdue);
    QTest::keyClick(view->Pane(daily::kOverdue), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), nullptr);  // the calendar
    QTest::keyClick(&view->CalendarPane(), Qt::Key_Backtab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(daily::kOverdue));

    EXPECT_FALSE(view->ToggleCalendar());
    EXPECT_FALSE(view->CalendarPane().isVisible());
    QTest::keyClick(view->Pane(daily::kOverdue), Qt::Key_Tab);
    EXPECT_EQ(view->CurrentPane(), view->Pane(daily::kSchedule));
}

TEST_F(DailyView, WithNoCurrentPaneTheKeysMoveTheHiddenCalendar)
{
    TDailyView* view = Open();
    view->SetZoomMode(daily::kToDo);
    EXPECT_FALSE(view->ToggleCalendar());
    QTest::keyClick(view->Pane(daily::kToDo), Qt::Key_Tab);
    ASSERT_EQ(view->CurrentPane(), nullptr);

    // The keys go where the calendar would take them, though it is not shown: the view follows its date.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->CalendarPane().Date(), March(20));
    EXPECT_EQ(view->CurrentDate().DateOnly(), March(20));
    EXPECT_FALSE(view->CalendarPane().isVisible());

    // Back in the pane, the keys are the pane's again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(view->CurrentPane(), view->Pane(daily::kToDo));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->CurrentDate().DateOnly(), March(20));
}

TEST_F(DailyView, KeepsItsModeSliceLinesAndCalendarInItsSection)
{
    TDailyView* view = Open();
    view->SetZoomMode(daily::kToDo);
    view->StepTimeSlice(false);  // 30 -> 60
    view->StepLinesPerEntry(true);
    view->ToggleCalendar();
    TProfile profile(Path("ANN.INI"));
    ASSERT_TRUE(view->SaveSettings(profile, "View1", false));

    TDailyView* again = Open();
    again->LoadSettings(profile, "View1");
    EXPECT_EQ(again->ZoomMode(), daily::kToDo);
    EXPECT_EQ(again->TimeSlice(), 60);
    EXPECT_EQ(again->LinesPerEntry(), 2);
    EXPECT_FALSE(again->IsCalendarShown());
    EXPECT_EQ(again->Pane(daily::kOverdue)->LinesPerEntry(), 2);
}

TEST_F(DailyView, FinerSlicesGiveMoreRowsAndNoneLeavesOnlyTheEntries)
{
    const RecordId meeting =
        AddEntry(EntryType::Schedule, "review", On(March(12, 9 * 60 + 40)) + Lasting(20));
    ASSERT_NE(meeting, 0);
    TDailyView* view = Open();
    view->StepTimeSlice(true);  // 30 -> 20
    EXPECT_EQ(Rows(*view, daily::kSchedule, 3), (std::vector<std::string>{"9:00", "9:20", "[9:40]"}));
    for (int step = 0; step < 5; ++step)
        view->StepTimeSlice(false);
    EXPECT_EQ(view->TimeSlice(), 0);
    EXPECT_EQ(Records(*view, daily::kSchedule), std::vector<RecordId>{meeting});
}

TEST_F(DailyView, DropsMoveEntriesToTheirListOrRefuseThem)
{
    const RecordId task = AddEntry(EntryType::Task, "follow up", On(March(5)));
    const RecordId meeting = AddEntry(EntryType::Schedule, "meeting", On(March(5, 10 * 60)) + Lasting(30));
    ASSERT_TRUE(task && meeting);
    TDailyView* view = Open();
    view->SetViewDate(March(20));

    DragInfo drag = DragOnto(*view, daily::kToDo, meeting, EntryType::Schedule);
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Refuse);
    EXPECT_FALSE(view->DropEntry(drag));

    drag = DragOnto(*view, daily::kOverdue, task, EntryType::Task);
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Refuse);
    EXPECT_FALSE(view->DropEntry(drag));

    drag = DragOnto(*view, daily::kToDo, task, EntryType::Task);
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept);
    EXPECT_EQ(drag.cursor, DragInfo::Cursor::Move);
    ASSERT_TRUE(view->DropEntry(drag));
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(20));

    // On a slot of the schedule the meeting takes the slot's time, on the view's day.
    TViewPane& schedule = *view->Pane(daily::kSchedule);
    schedule.Refresh(false, true);
    const TEntryBox& slot = schedule.CurrentColumn()->boxes[1];
    drag = DragOnto(*view, daily::kSchedule, meeting, EntryType::Schedule, slot.rect.center());
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept);
    ASSERT_TRUE(view->DropEntry(drag));
    EXPECT_EQ(ReadEntry(meeting).Header().mainDate, March(20, slot.timeOfDay));
}

TEST_F(DailyView, SelectAllTakesWhatTheShownPanesList)
{
    const RecordId meeting = AddEntry(EntryType::Schedule, "meeting", On(March(12, 10 * 60)) + Lasting(30));
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(12)));
    // Upcoming lists the series by its next occurrence, the 19th; selecting it takes the series.
    const auto twoWeeksNotice = [](EntryBuffers& entry) {
        entry.header.advanceNotice = AdvanceNotice(14, DateUnit::Days);
    };
    const RecordId weekly =
        AddEntry(EntryType::Task, "weekly", On(March(19)) + Wednesdays(19, 26) + twoWeeksNotice);
    ASSERT_TRUE(meeting && task && weekly);
    TDailyView* view = Open();
    ASSERT_EQ(Records(*view, daily::kUpcoming), std::vector<RecordId>{weekly});
    view->SelectAll();
    EXPECT_EQ(gSelection.Count(), 3);
    EXPECT_TRUE(gSelection.IsSelected(weekly));
    view->SetZoomMode(daily::kToDo);
    view->SelectAll();
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_TRUE(gSelection.IsSelected(task));
}

TEST_F(DailyViewOfBob, RefusesToMoveAnEntryThatBobMayOnlyView)
{
    const auto viewable = [](EntryBuffers& entry) { entry.header.rights.Set(Right::EveryoneViews); };
    const RecordId task = AddEntry(EntryType::Task, "Ann's report", On(March(5)) + viewable);
    ASSERT_NE(task, 0);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    TDailyView* view = Open();
    view->SetViewDate(March(20));
    for (const int pane : {daily::kToDo, daily::kUpcoming}) {
        DragInfo drag = DragOnto(*view, pane, task, EntryType::Task);
        EXPECT_FALSE(view->DropEntry(drag)) << pane;
        ErrorCode = Error::None;
    }
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(5));
}

TEST_F(DailyView, EnterOnAFreeSlotAddsAnAppointmentThereWhileABusyOneTakesNothing)
{
    const RecordId meeting =
        AddEntry(EntryType::Schedule, "meeting", On(March(12, 9 * 60 + 30)) + Lasting(60));
    ASSERT_NE(meeting, 0);
    TDailyView* view = Open();
    view->StepTimeSlice(false);  // hours: the meeting takes the 9:00 row and keeps 10:00 busy
    TViewPane& schedule = *view->Pane(daily::kSchedule);
    EXPECT_EQ(Rows(*view, daily::kSchedule, 3), (std::vector<std::string>{"[9:30]", "10:00*", "11:00"}));

    // Any dialog that opens is taken with OK, and counted.
    int dialogs = 0;
    const auto counting = [&](const std::function<void()>& action) { dialogs += AcceptingDialogs(action); };
    const auto enterOn = [&](std::size_t row) {
        schedule.SetCurrentBox(&schedule.CurrentColumn()->boxes[row]);
        QTest::keyClick(&schedule, Qt::Key_Return);
    };
    counting([&] { enterOn(1); });
    counting([&] {
        QTest::mouseDClick(&schedule, Qt::LeftButton, {}, schedule.CurrentColumn()->boxes[1].rect.center());
    });
    EXPECT_EQ(dialogs, 0);
    counting([&] { enterOn(2); });
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(user_.TakeTexts().empty());
    // The new appointment lasts one slot, and keeps its own slot busy. (Without a frame to tell the view of
    // the new entry, moving the view to its day brings the search up to date.)
    view->SetViewDate(March(12));
    EXPECT_EQ(Rows(*view, daily::kSchedule, 4),
              (std::vector<std::string>{"[9:30]", "10:00*", "[11:00]", "12:00"}));
}

TEST_F(DailyView, AChangeRefreshesThePanesThatCanShowIt)
{
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(13)));
    ASSERT_NE(task, 0);
    TDailyView* view = Open();
    ASSERT_TRUE(Records(*view, daily::kSchedule).empty());
    ASSERT_TRUE(Records(*view, daily::kToDo).empty());
    // What a pane shows now, without reading it again.
    const auto showing = [&](int pane) { return ShownRecords(*view->Pane(pane)); };

    const RecordId meeting = AddEntry(EntryType::Schedule, "meeting", On(March(12, 10 * 60)) + Lasting(30));
    ASSERT_NE(meeting, 0);
    TEntry saved = ReadEntry(meeting);
    ASSERT_TRUE(view->EntryChanged(&saved));
    view->RefreshIfDirty(false);
    EXPECT_EQ(showing(daily::kSchedule), std::vector<RecordId>{meeting});

    // Another workstation's change names no entry: every pane reads its page again.
    ASSERT_TRUE(ChangeEntry(task, On(March(12))));
    ASSERT_TRUE(view->EntryChanged(nullptr));
    view->RefreshIfDirty(false);
    EXPECT_EQ(showing(daily::kToDo), std::vector<RecordId>{task});
    EXPECT_FALSE(view->IsDirty());
}

TEST_F(DailyView, TheColouredPriorityCellsShowOnlyARealPriority)
{
    const auto priority = [](std::uint8_t value) {
        return [value](EntryBuffers& entry) { entry.header.task.priority = value; };
    };
    const struct {
        std::uint8_t priority;
        std::string_view cell;  ///< the row's first cell, as the pane's cache holds it
    } cases[] = {{kNoPriority, {"\0", 1}}, {3, {"3\0", 2}}};
    for (const auto& [value, cell] : cases) {
        const RecordId task = AddEntry(EntryType::Task, "report", On(March(12)) + priority(value));
        ASSERT_NE(task, 0);
        TDailyView* view = Open();
        ASSERT_EQ(Records(*view, daily::kToDo), std::vector<RecordId>{task});
        EXPECT_TRUE(view->Pane(daily::kToDo)->Cache().Bytes().starts_with(cell)) << int(value);
        ASSERT_TRUE(RemoveEntry(task));
        view->close();
    }
}

TEST_F(DailyView, ANewTaskTakesTheDayAndNoticeOfItsPaneAndAppearsThere)
{
    TDailyView* view = Open();  // today, the 12th
    const struct {
        int pane;
        PackedDateTime day;
        AdvanceNotice notice;
    } cases[] = {
        {daily::kToDo, March(12), {}},
        {daily::kUpcoming, March(13), AdvanceNotice(1, DateUnit::Days)},
        {daily::kOverdue, March(11), {}},
    };
    for (const auto& [pane, day, notice] : cases) {
        TViewPane& target = *view->Pane(pane);
        const bool past = day < March(12);
        if (past)
            user_.answers.push_back(Answer::Ok);
        EXPECT_EQ(AcceptingDialogs([&] {
                      target.setFocus();
                      QTest::keyClick(&target, Qt::Key_Return);
                  }),
                  1)
            << pane;
        // OK asks before it stores a day in the past.
        EXPECT_EQ(user_.TakeTexts().size(), past ? 1U : 0U) << pane;
        view->SetViewDate(March(12));
        const std::vector<RecordId> shown = Records(*view, pane);
        ASSERT_EQ(shown.size(), 1U) << pane;
        const TEntry made = ReadEntry(shown.front());
        EXPECT_EQ(made.Type(), EntryType::Task) << pane;
        EXPECT_EQ(made.Header().mainDate, day.WithMinute(kNoTime)) << pane;
        EXPECT_EQ(made.Header().advanceNotice, notice) << pane;
    }
}

TEST_F(DailyViewOfBob, ANewEntryIsGivenTheAssigneesThatTheViewSearchesFor)
{
    const auto ann = session_.lists.Find(kAssigneeKinds, "ANN");
    const auto bob = session_.lists.Find(kAssigneeKinds, "BOB");
    ASSERT_TRUE(ann && bob);
    TDailyView* view = Open();
    TViewPane& toDo = *view->Pane(daily::kToDo);
    const auto madeBy = [&](SetOperator combine) {
        const std::vector<RecordId> before = Records(*view, daily::kToDo);
        auto& assignees = view->Search()->criteria.whoCat.assignees;
        assignees.isExplicit = true;
        assignees.combine = combine;
        assignees.selection = Selection({*ann}).assignees;
        EXPECT_EQ(AcceptingDialogs([&] { view->NewEntry(toDo, std::nullopt); }), 1);
        assignees.isExplicit = false;
        view->SetViewDate(March(12));
        std::vector<RecordId> after = Records(*view, daily::kToDo);
        std::erase_if(after, [&](RecordId r) { return std::ranges::find(before, r) != before.end(); });
        EXPECT_EQ(after.size(), 1U);
        return after.empty() ? WhoCatBitmap{} : ReadEntry(after.front()).buffers.whoCat.items;
    };

    const WhoCatBitmap anyOfAnn = madeBy(SetOperator::AnyOf);
    EXPECT_TRUE(WhoCatTestBit(anyOfAnn, *ann));
    EXPECT_FALSE(WhoCatTestBit(anyOfAnn, *bob));
    // Searching for what Ann is not on gives every other assignee there is, and none that does not exist.
    const WhoCatBitmap noneOfAnn = madeBy(SetOperator::NoneOf);
    EXPECT_FALSE(WhoCatTestBit(noneOfAnn, *ann));
    EXPECT_TRUE(WhoCatTestBit(noneOfAnn, *bob));
    EXPECT_EQ(noneOfAnn.assignees & ~session_.lists.Existing().assignees, AssigneeSet{});
}

}  // namespace
}  // namespace qv
