// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/calendar/CalPane.h"
#include "views/pane/IndexScrollBar.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/OpenTimePane.h"
#include "views/scheduler/opentime/SchedulerCalendar.h"
#include "widgets/calendar/CalendarControl.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// The calendar and the panes inside a real Scheduler: where the keyboard goes after a click in the calendar,
// and what the panes' bars follow.

namespace qv {
namespace {

class OpenTimeInView : public TViewDesktopTest<TOpenDatabaseTest> {
protected:
    OpenTimeInView() : TViewDesktopTest<TOpenDatabaseTest>({1000, 760}) {}

    TSchedulerView* Open()
    {
        auto* view = new TSchedulerView(gDatabase, QStringLiteral("Scheduler"));
        desktop_.addSubWindow(view);
        view->resize(900, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        view->activateWindow();
        return view;
    }

    static TSchedulerCalendar* CalendarOf(TSchedulerView& view)
    {
        return view.findChild<TSchedulerCalendar*>();
    }

    /// A point of the calendar's grid that shows `date`.
    static std::optional<QPoint> PointOf(const TCalendarControl& grid, PackedDateTime date)
    {
        for (int y = 0; y < grid.height(); y += 2)
            for (int x = 0; x < grid.width(); x += 2)
                if (const auto at = grid.DateAtPoint({x, y}); at && at->DateOnly() == date.DateOnly())
                    return QPoint(x, y);
        return std::nullopt;
    }
};

TEST_F(OpenTimeInView, AClickInTheCalendarGivesItTheKeysAndMovesTheViewOnceSettled)
{
    TSchedulerView* view = Open();
    TSchedulerCalendar* calendar = CalendarOf(*view);
    ASSERT_NE(calendar, nullptr);
    // The keyboard starts in the Used Time pane.
    view->Pane(scheduler::kUsedTime)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(view->CurrentPane(), view->Pane(scheduler::kUsedTime));

    const PackedDateTime today = view->CurrentDate().DateOnly();
    const PackedDateTime picked = AddDays(today, 2);
    TCalendarControl& grid = calendar->Calendar();
    const std::optional<QPoint> at = PointOf(grid, picked);
    ASSERT_TRUE(at);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, *at);
    QApplication::processEvents();

    // The view has no current pane now: its keys belong to the calendar, whose day number turns yellow.
    EXPECT_EQ(view->CurrentPane(), nullptr);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(view->isAncestorOf(focus));
    EXPECT_EQ(qobject_cast<TViewPane*>(focus), nullptr);
    QTest::keyClick(focus, Qt::Key_Right);
    EXPECT_EQ(calendar->Date().DateOnly(), AddDays(picked, 1));

    QTest::qWait(TCalPane::kSettleMilliseconds + 150);
    EXPECT_EQ(view->CurrentDate().DateOnly(), AddDays(picked, 1));
    EXPECT_EQ(view->CurrentPane(), nullptr);

    // Tab goes back to a pane.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(view->CurrentPane(), nullptr);
}

TEST_F(OpenTimeInView, TheBarsFollowThePeopleAndTheFirstDay)
{
    TSchedulerView* view = Open();
    auto& who = view->Search()->criteria.whoCat.assignees;
    who.isExplicit = true;
    who.selection = {};
    for (int n = 10; n < 40; ++n) {
        gDatabase.lists[WhoCatKind::SharedAssigneeNames].Add(n, "P" + std::to_string(n));
        who.selection.sharedNames.Add(n);
    }
    view->LayoutPanes();
    ASSERT_EQ(view->Maps().PersonCount(), 30);
    auto* people = dynamic_cast<TAttendeeTimePane*>(view->Pane(scheduler::kAttendees));
    auto* days = dynamic_cast<TUsedTimePane*>(view->Pane(scheduler::kUsedTime));
    ASSERT_TRUE(people && days);
    people->repaint();
    ASSERT_LT(people->Rows().PageRows(), 30);
    EXPECT_TRUE(people->VerticalBar()->isEnabled());
    EXPECT_EQ(people->VerticalBar()->maximum(), 29);

    // A date far off, as the calendar picks it, moves the first day: the day bar's thumb goes with it.
    const PackedDateTime today = GetPackedNow().DateOnly();
    view->SetViewDate(AddDays(today, 60));
    days->repaint();
    EXPECT_EQ(view->FirstDay(), AddDays(today, 60));
    EXPECT_EQ(days->VerticalBar()->value(), 61);
}

}  // namespace
}  // namespace qv
