// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/Preferences.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/monthly/EntryTypesBar.h"
#include "views/monthly/MonthLayout.h"
#include "views/monthly/MonthlyPane.h"
#include "views/monthly/MonthlyView.h"
#include "views/navigation/DropRouting.h"
#include "views/pane/IndexScrollBar.h"
#include "views/zoom/MonthlyZoomView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace qv {
namespace {

// kTestNow is Wednesday 12 March: the grid opens on March.

template <typename Database>
class TMonthlyViewTest : public TViewDesktopTest<Database> {
protected:
    TMonthlyViewTest() : TViewDesktopTest<Database>({1100, 760}) {}

    TMonthlyView* Open()
    {
        auto* view = new TMonthlyView(gDatabase, QStringLiteral("Monthly Planner"));
        this->desktop_.addSubWindow(view);
        view->resize(1000, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }

    /// The records of the cell of the day, read afresh.
    static std::vector<RecordId> CellOf(TMonthlyView& view, PackedDateTime day)
    {
        TMonthlyPane& pane = *view.GridPane();
        EXPECT_TRUE(pane.Fill());
        const int cell = view.Grid().CellOf(day);
        std::vector<RecordId> records;
        if (cell < 0)
            return records;
        for (const TEntryBox& box : pane.Columns()[static_cast<std::size_t>(cell)].boxes)
            if (!box.IsEmpty())
                records.push_back(box.record);
        std::ranges::sort(records);
        return records;
    }

    /// A point inside the day's cell, below its day number.
    static QPoint InCell(TMonthlyView& view, PackedDateTime day)
    {
        TMonthlyPane& pane = *view.GridPane();
        const QRect cell = CellRect(pane.Frame(), view.Grid().CellOf(day));
        return pane.mapToGlobal(cell.center() + QPoint(0, cell.height() / 4));
    }

    static DragInfo DragOf(RecordId record, EntryType type, PackedDateTime shown, QPoint globalPoint)
    {
        DragInfo drag;
        drag.box.record = record;
        drag.box.SetType(type);
        drag.box.dateTime = shown;
        drag.globalPoint = globalPoint;
        return drag;
    }
};

using MonthlyView = TMonthlyViewTest<TOpenDatabaseTest>;
using MonthlyViewOfBob = TMonthlyViewTest<TNetworkDatabaseTest>;

/// Opens the entry dialog's OK as soon as a dialog shows, while it lives, and counts the dialogs.
class TDialogTaker {
public:
    TDialogTaker()
    {
        watcher_.setInterval(10);
        QObject::connect(&watcher_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++dialogs_;
                dialog->accept();
            }
        });
        watcher_.start();
    }
    int Dialogs() const { return dialogs_; }

private:
    QTimer watcher_;
    int dialogs_ = 0;
};

void Finished(EntryBuffers& task)
{
    task.header.typeByte.Set(TypeFlag::Finished);
    task.header.task.finished = kTestNow.WithMinute(kFinishedMinute);
}

TEST_F(MonthlyView, ShowsTheMonthAndPagesByMonths)
{
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(14)));
    const RecordId april = AddEntry(EntryType::Note, "april note", On(PackedDateTime{kTestNow.Year(), 4, 2}));
    ASSERT_TRUE(task && april);
    TMonthlyView* view = Open();
    EXPECT_EQ(view->Grid().MonthStart().Month(), 3);
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Monthly Planner - Mar ")));
    EXPECT_EQ(CellOf(*view, March(14)), std::vector<RecordId>{task});

    view->PageMonth(true);
    EXPECT_EQ(view->Grid().MonthStart().Month(), 4);
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Monthly Planner - Apr ")));
    EXPECT_EQ(CellOf(*view, PackedDateTime{kTestNow.Year(), 4, 2}), std::vector<RecordId>{april});
    view->PageMonth(false);
    EXPECT_EQ(view->Grid().MonthStart().Month(), 3);
}

TEST_F(MonthlyView, FiveOrSevenDaysAndTheirSetting)
{
    TMonthlyView* view = Open();
    EXPECT_TRUE(view->IsCommandOn(CommandId::SevenDayMonth));
    view->SetDays(5);
    EXPECT_EQ(view->Grid().Columns(), 5);
    EXPECT_EQ(static_cast<int>(view->GridPane()->Columns().size()), 30);
    EXPECT_TRUE(view->IsCommandOn(CommandId::FiveDayMonth));
    EXPECT_EQ(view->GridPane()->CurrentCell(), view->Grid().CellOf(view->Grid().ViewDate()));
    TProfile profile(Path("ANN.INI"));
    ASSERT_TRUE(view->SaveSettings(profile, "View1", false));

    TMonthlyView* again = Open();
    EXPECT_EQ(again->Grid().Columns(), 7);
    again->LoadSettings(profile, "View1");
    EXPECT_EQ(again->Grid().Columns(), 5);

    // Any other number leaves the columns as they are.
    profile.SetSection("View1");
    ASSERT_TRUE(profile.WriteInt("CalendarDays", 6));
    TMonthlyView* third = Open();
    third->LoadSettings(profile, "View1");
    EXPECT_EQ(third->Grid().Columns(), 7);
}

TEST_F(MonthlyView, AChangedWeekInThePreferencesRebuildsTheOpenGrid)
{
    TMonthlyView* view = Open();
    view->SetDays(5);
    ASSERT_EQ(view->Grid().ColumnWeekday(0), 2);  // Monday, the first working day
    EXPECT_EQ(GetWeekday(view->Grid().GridStart()), 2);

    // A working week from Sunday, and weeks from Monday: the names and the days under them follow at once.
    const auto saved = std::pair{gDisplayOptions, gPreferences.workWeekFirst};
    gDisplayOptions = DisplayOption::WeekStartsMonday;
    gPreferences.workWeekFirst = 0;
    view->ResetFont();
    EXPECT_EQ(view->Grid().ColumnWeekday(0), 1);
    EXPECT_EQ(GetWeekday(view->Grid().GridStart()), 1);
    EXPECT_NE(view->Grid().CellOf(view->Grid().ViewDate()), -1);
    std::tie(gDisplayOptions, gPreferences.workWeekFirst) = saved;
}

// The keys move the view date and the grid follows it; End selects the month's last day, not today.
TEST_F(MonthlyView, KeysMoveTheDateAndTheGridFollows)
{
    const int year = kTestNow.Year();
    const RecordId april = AddEntry(EntryType::Task, "april task", On(PackedDateTime{year, 4, 2}));
    ASSERT_NE(april, 0);
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    pane.setFocus();
    const auto viewDate = [&] { return view->Grid().ViewDate().DateOnly(); };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        PackedDateTime date;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, March(13)},
        {Qt::Key_Down, Qt::ControlModifier, March(20)},
        {Qt::Key_Left, Qt::NoModifier, March(19)},
        {Qt::Key_Up, Qt::NoModifier, March(12)},  // an empty cell: up goes to the week before
        {Qt::Key_End, Qt::NoModifier, March(31)},
        // Down from the last row scrolls the grid a week, to the cell below.
        {Qt::Key_Down, Qt::NoModifier, PackedDateTime{year, 4, 7}},
        {Qt::Key_Home, Qt::NoModifier, March(12)},
        // A page shows the next month from its first day.
        {Qt::Key_PageDown, Qt::NoModifier, PackedDateTime{year, 4, 1}},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&pane, step.key, step.modifiers);
        EXPECT_EQ(CompareDates(viewDate(), step.date), 0) << step.key;
        EXPECT_EQ(pane.CurrentCell(), view->Grid().CellOf(step.date)) << step.key;
        if (step.key == Qt::Key_Down && step.modifiers == Qt::NoModifier) {
            EXPECT_EQ(view->Grid().GridStart(), March(2));
        }
    }
    EXPECT_EQ(view->Grid().MonthStart().Month(), 4);
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Monthly Planner - Apr ")));
    EXPECT_EQ(CellOf(*view, PackedDateTime{year, 4, 2}), std::vector<RecordId>{april});

    // A date found elsewhere builds the grid around it.
    view->GoToDate(PackedDateTime{year, 9, 17});
    EXPECT_EQ(view->Grid().MonthStart().Month(), 9);
    EXPECT_EQ(pane.CurrentCell(), view->Grid().CellOf(PackedDateTime{year, 9, 17}));
    EXPECT_GE(pane.CurrentCell(), 0);
}

// A click makes its cell's day the view date and selects the line's entry; Shift and Ctrl toggle it.
TEST_F(MonthlyView, ClicksSelectAndShiftTogglesInTheGrid)
{
    const RecordId first = AddEntry(EntryType::Task, "first", On(March(18)));
    const RecordId second = AddEntry(EntryType::Note, "second", On(March(18)));
    ASSERT_TRUE(first && second);
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    ASSERT_EQ(CellOf(*view, March(18)).size(), 2U);
    const TPaneColumn& cell = pane.Columns()[static_cast<std::size_t>(view->Grid().CellOf(March(18)))];
    const QPoint line0 = cell.boxes[0].rect.center();
    const QPoint line1 = cell.boxes[1].rect.center();
    const RecordId record0 = cell.boxes[0].record;
    const RecordId record1 = cell.boxes[1].record;

    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, line0);
    EXPECT_EQ(CompareDates(view->Grid().ViewDate(), March(18)), 0);
    EXPECT_EQ(pane.CurrentCell(), view->Grid().CellOf(March(18)));
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_TRUE(gSelection.IsSelected(record0));
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::ControlModifier, line1);
    EXPECT_EQ(gSelection.Count(), 2);
    EXPECT_EQ(pane.CurrentPosition().second, 1);
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::ShiftModifier, line1);
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_FALSE(gSelection.IsSelected(record1));

    // An empty line clears the selection.
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, cell.boxes[2].rect.center());
    EXPECT_EQ(gSelection.Count(), 0);
}

// Ctrl+Enter and a click on a day number show the day in full; a click on the grid's lines closes it.
TEST_F(MonthlyView, TheZoomWindowShowsTheDayAskedFor)
{
    const RecordId thirteenth = AddEntry(EntryType::Task, "report", On(March(13)));
    const RecordId twentieth = AddEntry(EntryType::Note, "idea", On(March(20)));
    ASSERT_TRUE(thirteenth && twentieth);
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Right);
    QTest::keyClick(&pane, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NE(view->Zoom(), nullptr);
    EXPECT_EQ(CompareDates(view->Zoom()->Day(), March(13)), 0);
    EXPECT_TRUE(view->Zoom()->isVisible());
    EXPECT_EQ(ShownRecords(*view->Zoom()->Panes().front().pane), std::vector<RecordId>{thirteenth});

    const QRect cell = CellRect(pane.Frame(), view->Grid().CellOf(March(20)));
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(4, 3));
    ASSERT_NE(view->Zoom(), nullptr);
    EXPECT_EQ(CompareDates(view->Zoom()->Day(), March(20)), 0);
    EXPECT_EQ(ShownRecords(*view->Zoom()->Panes().front().pane), std::vector<RecordId>{twentieth});

    // Seven columns to five keep the day the window shows.
    view->SetDays(5);
    ASSERT_NE(view->Zoom(), nullptr);
    EXPECT_EQ(CompareDates(view->Zoom()->Day(), March(20)), 0);

    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, cell.center() + QPoint(0, 10));
    EXPECT_EQ(view->Zoom(), nullptr);

    // So does a click on a box of the Entry Types bar.
    QTest::keyClick(&pane, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NE(view->Zoom(), nullptr);
    auto* taskBox = view->TypesBar().findChild<QCheckBox*>(QStringLiteral("taskBox"));
    ASSERT_NE(taskBox, nullptr);
    QTest::mouseClick(taskBox, Qt::LeftButton);
    EXPECT_EQ(view->Zoom(), nullptr);
}

// The Entry Types bar filters the grid: a cleared box hides its kind, checked again it shows it.
TEST_F(MonthlyView, TheEntryTypesBarFiltersTheGrid)
{
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(14)));
    const RecordId note = AddEntry(EntryType::Note, "idea", On(March(14)));
    ASSERT_TRUE(task && note);
    TMonthlyView* view = Open();
    auto* taskBox = view->TypesBar().findChild<QCheckBox*>(QStringLiteral("taskBox"));
    ASSERT_NE(taskBox, nullptr);
    EXPECT_TRUE(taskBox->isChecked());
    EXPECT_EQ(CellOf(*view, March(14)).size(), 2U);

    QTest::mouseClick(taskBox, Qt::LeftButton);
    EXPECT_FALSE(taskBox->isChecked());
    EXPECT_EQ(CellOf(*view, March(14)), std::vector<RecordId>{note});
    QTest::mouseClick(taskBox, Qt::LeftButton);
    EXPECT_EQ(CellOf(*view, March(14)).size(), 2U);
}

// The month bar's arrows scroll a week, its page area a month, and its thumb follows the month shown.
TEST_F(MonthlyView, TheMonthBarScrollsWeeksAndMonths)
{
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    ASSERT_TRUE(pane.Fill());
    const TIndexScrollBar* bar = pane.VerticalBar();
    EXPECT_EQ(bar->value(), MonthPosition(view->Grid().MonthStart(), kTestNow.Year()));
    const PackedDateTime start = view->Grid().GridStart();
    pane.VerticalScroll(TViewPane::ScrollAction::LineDown);
    EXPECT_EQ(view->Grid().GridStart(), AddDays(start, 7));
    EXPECT_EQ(CompareDates(view->Grid().ViewDate(), March(19)), 0);
    pane.VerticalScroll(TViewPane::ScrollAction::LineUp);
    EXPECT_EQ(view->Grid().GridStart(), start);
    pane.VerticalScroll(TViewPane::ScrollAction::PageUp);
    EXPECT_EQ(view->Grid().MonthStart().Month(), 2);
    EXPECT_EQ(bar->value(), MonthPosition(view->Grid().MonthStart(), kTestNow.Year()));
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Monthly Planner - Feb ")));
}

// Enter on an empty line makes an appointment without a time on the cell's day.
TEST_F(MonthlyView, EnterOnAnEmptyLineAddsAnAppointmentThatDay)
{
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Right);
    QTest::keyClick(&pane, Qt::Key_Right);
    // The entry dialog opens modal; it is taken with OK as soon as it shows.
    {
        const TDialogTaker taker;
        QTest::keyClick(&pane, Qt::Key_Return);
        EXPECT_EQ(taker.Dialogs(), 1);
    }
    view->GoToDate(March(14));
    const std::vector<RecordId> made = CellOf(*view, March(14));
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(ReadEntry(made.front()).Header().mainDate, March(14, kNoTime));
}

// The grid's last rows show the next month's first days: Select All stops before them, and adds a series
// met on several days once.
TEST_F(MonthlyView, SelectAllTakesOnlyTheMonthShown)
{
    const auto daily = [](EntryBuffers& entry) {
        entry.recurrence = {RecurrencePattern::Daily(), March(10), March(13)};
    };
    const RecordId series = AddEntry(EntryType::Schedule, "standup", On(March(10, 9 * 60)) + daily);
    const RecordId nextFirst =
        AddEntry(EntryType::Schedule, "first of April", On(PackedDateTime{kTestNow.Year(), 4, 1, kNoTime}));
    ASSERT_TRUE(series && nextFirst);
    TMonthlyView* view = Open();
    ASSERT_GE(view->Grid().CellOf(PackedDateTime{kTestNow.Year(), 4, 1}), 0);
    view->SelectAll();
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_TRUE(gSelection.IsSelected(series));
    EXPECT_FALSE(gSelection.IsSelected(nextFirst));

    // In a month with nothing in it, the selection empties and the entry menus are told so.
    int menuUpdates = 0;
    const auto earlierUpdate = std::exchange(gSelection.updateMenu, [&] { ++menuUpdates; });
    view->GoToDate(PackedDateTime{kTestNow.Year(), 7, 15});
    view->SelectAll();
    gSelection.updateMenu = earlierUpdate;
    EXPECT_EQ(gSelection.Count(), 0);
    EXPECT_GE(menuUpdates, 1);
}

// The grid opens with today's cell current; a new size keeps the cell and the line.
TEST_F(MonthlyView, OpensOnTodayAndAResizeKeepsTheCurrentCellAndLine)
{
    const RecordId first = AddEntry(EntryType::Task, "first", On(March(19)));
    const RecordId second = AddEntry(EntryType::Note, "second", On(March(19)));
    ASSERT_TRUE(first && second);
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    EXPECT_EQ(pane.CurrentCell(), view->Grid().CellOf(March(12)));

    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&pane, Qt::Key_Down);
    const int cell = view->Grid().CellOf(March(19));
    ASSERT_EQ(pane.CurrentCell(), cell);
    ASSERT_EQ(pane.CurrentPosition().second, 1);
    view->ShowZoom(view->Grid().CellOf(March(29)));
    ASSERT_NE(view->Zoom(), nullptr);
    view->resize(600, 420);
    QApplication::processEvents();
    EXPECT_EQ(pane.CurrentCell(), cell);
    EXPECT_EQ(pane.CurrentPosition().second, 1);
    // The zoom window stays inside the smaller view.
    EXPECT_TRUE(QRect(QPoint(0, 0), view->Client()->size()).contains(view->Zoom()->geometry()));
}

// A key that moves selects the current line's entry alone; Up, Down and the page keys clear the selection
// first, so that an empty line leaves nothing selected.
TEST_F(MonthlyView, KeysSelectTheEntryOfTheLineTheyReach)
{
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(13)));
    const RecordId note = AddEntry(EntryType::Note, "idea", On(March(13)));
    ASSERT_TRUE(task && note);
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Right);
    ASSERT_EQ(gSelection.Count(), 1);
    const RecordId top = pane.Columns()[static_cast<std::size_t>(pane.CurrentCell())].boxes[0].record;
    EXPECT_TRUE(gSelection.IsSelected(top));
    QTest::keyClick(&pane, Qt::Key_Down);
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_FALSE(gSelection.IsSelected(top));
    QTest::keyClick(&pane, Qt::Key_Down);  // the week after: an empty cell
    EXPECT_EQ(gSelection.Count(), 0);
    QTest::keyClick(&pane, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(gSelection.Count(), 1);
    QTest::keyClick(&pane, Qt::Key_PageDown);
    EXPECT_EQ(gSelection.Count(), 0);
}

// A double click on an empty line makes an appointment on the cell's day, in any column of the grid.
TEST_F(MonthlyView, ADoubleClickOnAnEmptyLineAddsAnAppointmentThatDay)
{
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    for (const int day : {17, 22}) {  // a Monday and a Saturday
        const QPoint point = pane.mapFromGlobal(InCell(*view, March(day)));
        const TDialogTaker taker;
        QTest::mouseDClick(&pane, Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(taker.Dialogs(), 1) << day;
        // Without a frame to tell the view of the new entry, going to its day brings the search up to date.
        view->GoToDate(March(day));
        const std::vector<RecordId> made = CellOf(*view, March(day));
        ASSERT_EQ(made.size(), 1U) << day;
        EXPECT_EQ(ReadEntry(made.front()).Header().mainDate, March(day, kNoTime));
    }
}

// Dropped on a cell an entry takes the cell's day; on the open zoom window, the window's day. A finished
// task dropped on a past day only changes the day it was finished.
TEST_F(MonthlyView, DropsGiveTheEntryTheDayOfTheCellOrOfTheZoomWindow)
{
    const RecordId meeting = AddEntry(EntryType::Schedule, "meeting", On(March(18, 10 * 60)));
    const RecordId open = AddEntry(EntryType::Task, "open", On(March(14)));
    const RecordId done = AddEntry(EntryType::Task, "done", On(March(14)) + Finished);
    const RecordId reopened = AddEntry(EntryType::Task, "reopened", On(March(14)) + Finished);
    ASSERT_TRUE(meeting && open && done && reopened);
    TMonthlyView* view = Open();
    const struct {
        RecordId record;
        EntryType type;
        int day;
        PackedDateTime mainDate;
        bool finished;
    } cases[] = {
        {meeting, EntryType::Schedule, 20, March(20, 10 * 60), false},  // its time kept
        {open, EntryType::Task, 5, March(5), false},
        {done, EntryType::Task, 5, March(14), true},
        {reopened, EntryType::Task, 20, March(20), false},
    };
    for (const auto& test : cases) {
        DragInfo drag = DragOf(test.record, test.type, {}, InCell(*view, March(test.day)));
        EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept) << test.record;
        ASSERT_TRUE(view->DropEntry(drag)) << test.record;
        const TEntry entry = ReadEntry(test.record);
        EXPECT_EQ(entry.Header().mainDate.DateOnly(), test.mainDate.DateOnly()) << test.record;
        EXPECT_EQ(entry.Header().mainDate.Minute(), test.mainDate.Minute()) << test.record;
        EXPECT_EQ(entry.Header().IsFinished(), test.finished) << test.record;
    }
    EXPECT_EQ(CompareDates(ReadEntry(done).Header().task.finished, March(5)), 0);

    // The weekday names are no day: refused, as is anything outside the view, which the views below get.
    TMonthlyPane& pane = *view->GridPane();
    DragInfo drag = DragOf(meeting, EntryType::Schedule, {}, pane.mapToGlobal(QPoint(pane.width() / 2, 4)));
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Refuse);
    EXPECT_FALSE(view->DropEntry(drag));
    drag.globalPoint = view->mapToGlobal(QPoint(-20, -20));
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Pass);
    EXPECT_FALSE(view->DropEntry(drag));

    // The zoom window over the grid answers for itself, with its own day.
    view->ShowZoom(view->Grid().CellOf(March(25)));
    ASSERT_NE(view->Zoom(), nullptr);
    TMonthlyZoomView& zoom = *view->Zoom();
    drag.globalPoint = zoom.Client()->mapToGlobal(zoom.Panes().front().rect.center());
    ASSERT_NE(view->Grid().CellOf(March(25)), CellAt(pane.Frame(), pane.mapFromGlobal(drag.globalPoint)));
    EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept);
    ASSERT_TRUE(view->DropEntry(drag));
    EXPECT_EQ(ReadEntry(meeting).Header().mainDate, March(25, 10 * 60));
}

// A line dragged with the mouse onto another cell moves its entry there; a short move is only a click.
TEST_F(MonthlyView, DraggingALineOntoAnotherCellMovesItsEntry)
{
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(13)));
    ASSERT_NE(task, 0);
    TMonthlyView* view = Open();
    int changes = 0;
    SetDropRouter({.findTarget = [view](const DraggedEntry& entry) -> TViewWindow* {
                       return view->QueryDrop(entry) == DropAnswer::Accept ? view : nullptr;
                   },
                   .entriesChanged = [&changes] { ++changes; }});
    TMonthlyPane& pane = *view->GridPane();
    ASSERT_EQ(CellOf(*view, March(13)), std::vector<RecordId>{task});
    const QPoint from =
        pane.Columns()[static_cast<std::size_t>(view->Grid().CellOf(March(13)))].boxes[0].rect.center();
    const QPoint to = pane.mapFromGlobal(InCell(*view, March(26)));

    QTest::mousePress(&pane, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&pane, from + QPoint(3, 3));
    QTest::mouseRelease(&pane, Qt::LeftButton, Qt::NoModifier, from + QPoint(3, 3));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(13));

    QTest::mousePress(&pane, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&pane, from + QPoint(20, 20));
    QTest::mouseMove(&pane, to);
    QTest::mouseRelease(&pane, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(26));

    // Out of the zoom window of its day, back onto the 13th.
    view->ShowZoom(view->Grid().CellOf(March(26)));
    ASSERT_NE(view->Zoom(), nullptr);
    TViewPane& list = *view->Zoom()->Panes().front().pane;
    ASSERT_EQ(ShownRecords(list), std::vector<RecordId>{task});
    const QPoint start = list.CurrentColumn()->boxes[0].rect.center();
    const QPoint back = list.mapFromGlobal(InCell(*view, March(13)));
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(&list, start + QPoint(20, 20));
    QTest::mouseMove(&list, back);
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, back);
    SetDropRouter({});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(13));
}

// The zoom window makes a new entry on its own day, whatever the grid shows since it opened.
TEST_F(MonthlyView, TheZoomWindowAddsEntriesOnItsOwnDay)
{
    TMonthlyView* view = Open();
    view->ShowZoom(view->Grid().CellOf(March(13)));
    ASSERT_NE(view->Zoom(), nullptr);
    view->GoToDate(PackedDateTime{kTestNow.Year(), 9, 17});
    view->SetDays(5);
    ASSERT_NE(view->Zoom(), nullptr);
    {
        const TDialogTaker taker;
        view->Zoom()->NewEntry(*view->Zoom()->Panes().front().pane, std::nullopt);
        EXPECT_EQ(taker.Dialogs(), 1);
    }
    view->GoToDate(March(13));
    const std::vector<RecordId> made = CellOf(*view, March(13));
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(ReadEntry(made.front()).Header().mainDate, March(13, kNoTime));
}

TEST_F(MonthlyViewOfBob, RefusesToMoveAnEntryThatBobMayOnlyView)
{
    const auto viewable = [](EntryBuffers& entry) { entry.header.rights.Set(Right::EveryoneViews); };
    const RecordId task = AddEntry(EntryType::Task, "Ann's report", On(March(5)) + viewable);
    ASSERT_NE(task, 0);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    TMonthlyView* view = Open();
    DragInfo drag = DragOf(task, EntryType::Task, {}, InCell(*view, March(20)));
    EXPECT_FALSE(view->DropEntry(drag));
    ErrorCode = Error::None;
    // Nor through the zoom window.
    view->ShowZoom(view->Grid().CellOf(March(25)));
    ASSERT_NE(view->Zoom(), nullptr);
    drag.globalPoint = view->Zoom()->Client()->mapToGlobal(view->Zoom()->Panes().front().rect.center());
    EXPECT_FALSE(view->DropEntry(drag));
    ErrorCode = Error::None;
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(5));
}

}  // namespace
}  // namespace qv
