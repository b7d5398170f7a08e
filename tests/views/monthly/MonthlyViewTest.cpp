// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"
#include "storage/settings/Profile.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/monthly/EntryTypesBar.h"
#include "views/monthly/MonthLayout.h"
#include "views/monthly/MonthlyPane.h"
#include "views/monthly/MonthlyView.h"
#include "views/pane/IndexScrollBar.h"
#include "views/zoom/MonthlyZoomView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace qv {
namespace {

// kTestNow is Wednesday 12 March: the grid opens on March.

class MonthlyView : public TViewDesktopTest<TOpenDatabaseTest> {
protected:
    MonthlyView() : TViewDesktopTest<TOpenDatabaseTest>({1100, 760}) {}

    TMonthlyView* Open()
    {
        auto* view = new TMonthlyView(gDatabase, QStringLiteral("Monthly Planner"));
        desktop_.addSubWindow(view);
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
};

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
        {Qt::Key_Home, Qt::NoModifier, March(12)},
        {Qt::Key_PageDown, Qt::NoModifier, PackedDateTime{year, 4, 12}},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&pane, step.key, step.modifiers);
        EXPECT_EQ(CompareDates(viewDate(), step.date), 0) << step.key;
        EXPECT_EQ(pane.CurrentCell(), view->Grid().CellOf(step.date)) << step.key;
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
    TMonthlyView* view = Open();
    TMonthlyPane& pane = *view->GridPane();
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Right);
    QTest::keyClick(&pane, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NE(view->Zoom(), nullptr);
    EXPECT_EQ(CompareDates(view->Zoom()->Day(), March(13)), 0);
    EXPECT_TRUE(view->Zoom()->isVisible());

    const QRect cell = CellRect(pane.Frame(), view->Grid().CellOf(March(20)));
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(4, 3));
    ASSERT_NE(view->Zoom(), nullptr);
    EXPECT_EQ(CompareDates(view->Zoom()->Day(), March(20)), 0);

    // Seven columns to five keep the day the window shows.
    view->SetDays(5);
    ASSERT_NE(view->Zoom(), nullptr);
    EXPECT_EQ(CompareDates(view->Zoom()->Day(), March(20)), 0);

    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, cell.center() + QPoint(0, 10));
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
    int dialogs = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->accept();
        }
    });
    watcher.start();
    QTest::keyClick(&pane, Qt::Key_Return);
    watcher.stop();
    EXPECT_EQ(dialogs, 1);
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
}

}  // namespace
}  // namespace qv
