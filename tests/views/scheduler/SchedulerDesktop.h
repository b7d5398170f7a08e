#pragma once

// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "views/scheduler/SchedulerView.h"

#include <QMdiArea>
#include <QSize>
#include <QTest>
#include <gtest/gtest.h>

// A Scheduler as the frame holds it, on the desktop of a TViewDesktopTest.

namespace qv {

/// A Scheduler of the open database, shown on `desktop`, which owns it.
inline TSchedulerView* ShowScheduler(QMdiArea& desktop, QSize size = {900, 700})
{
    auto* view = new TSchedulerView(gDatabase, QStringLiteral("Scheduler"));
    desktop.addSubWindow(view);
    view->resize(size);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
    return view;
}

/// Lets the view's assignee search choose just `people`, gives them their rows and starts at `firstDay`.
inline void SearchForPeople(TSchedulerView& view, const AssigneeSet& people, PackedDateTime firstDay)
{
    auto& who = view.Search()->criteria.whoCat.assignees;
    who.isExplicit = true;
    who.selection = people;
    view.LayoutPanes();
    view.SetFirstDay(firstDay);
}

}  // namespace qv
