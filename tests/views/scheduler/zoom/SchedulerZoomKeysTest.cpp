// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/scheduler/SchedulerDesktop.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/OpenTimePane.h"
#include "views/scheduler/zoom/SchedulerZoomView.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// The zoom window of a real Scheduler, used from the keyboard alone.

namespace qv {
namespace {

// Opens a Scheduler for one person and walks through its zoom window by keyboard: Enter on a
// focused attendee row opens it, keys go to the zoom's own pane, and Esc closes it and returns the
// focus to the Scheduler.
constexpr int kAda = 2;

class SchedulerZoomKeys : public TViewDesktopTest<TOpenDatabaseTest> {
protected:
    SchedulerZoomKeys() : TViewDesktopTest<TOpenDatabaseTest>({1000, 760}) {}

    TSchedulerView* Open()
    {
        // Ada is the only person chosen, so hers is the first row of the attendee pane and the one
        // that Enter acts on.
        gDatabase.lists[WhoCatKind::SharedAssigneeNames].Add(kAda, "Ada");
        TSchedulerView* view = ShowScheduler(desktop_);
        AssigneeSet people;
        people.sharedNames.Add(kAda);
        SearchForPeople(*view, people, March(12));
        return view;
    }
};

TEST_F(SchedulerZoomKeys, EnterOpensTheZoomOnTheRowAndEscGivesTheKeysBack)
{
    AddEntry(
        EntryType::Schedule, "standup", On(March(12, 9 * 60)) + [](EntryBuffers& e) {
            e.header.schedule.end = ScheduleFields::EndAfter(30);
            e.whoCat.items.assignees.sharedNames.Add(kAda);
        });
    TSchedulerView* view = Open();
    auto* people = dynamic_cast<TAttendeeTimePane*>(view->Pane(scheduler::kAttendees));
    ASSERT_NE(people, nullptr);
    // Enter goes to the pane that has the keys, so the focus is set and its events are run before
    // the current pane is checked.
    people->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(view->CurrentPane(), people);

    QTest::keyClick(people, Qt::Key_Return);
    TSchedulerZoomView* zoom = view->ZoomWindow();
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->Person());
    EXPECT_EQ(zoom->Person()->item, kAda);
    // No slot was chosen with the mouse, so the zoom starts at the first hour the pane shows, not
    // at the 9:00 meeting.
    EXPECT_EQ(zoom->StartMinute(), people->FirstHour() * 60);
    EXPECT_TRUE(zoom->windowTitle().endsWith(QStringLiteral(" - Ada")));

    // The keys work in the zoom's own pane, and Esc there closes it.
    TViewPane& pane = *zoom->Panes().front().pane;
    pane.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&pane, Qt::Key_Down);
    QTest::keyClick(&pane, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(view->ZoomWindow(), nullptr);
    // The focus may land on the view itself or on any widget inside it; what matters is that it is
    // not lost with the closed window.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == view || view->isAncestorOf(focus));
}

}  // namespace
}  // namespace qv
