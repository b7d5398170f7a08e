#include "entries/selection/EntrySelection.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/monthly/MonthGrid.h"
#include "views/navigation/Selecting.h"

#include <QMdiArea>
#include <gtest/gtest.h>

namespace qv {
namespace {

class TPlanner : public TViewWindow {
public:
    using TViewWindow::TViewWindow;
    HelpContext GetHelpContext() const override { return HelpContext{670}; }
};

class SelectMonth : public TOpenDatabaseTest {};

// Select All of the Monthly Planner: the shown month and nothing of the next month's first day, which the
// grid's last rows show too; a series met on several days of the month stays selected.
TEST_F(SelectMonth, TakesTheMonthUpToItsLastDayAndEverySeriesOnce)
{
    const auto add = [](PackedDateTime when, bool recurs = false) {
        return AddEntry(EntryType::Schedule, "entry", [&](EntryBuffers& e) {
            e.header.mainDate = when;
            if (recurs)
                e.recurrence = {RecurrencePattern::Daily(), when.DateOnly(), PackedDateTime{2031, 7, 3}};
        });
    };
    const RecordId lastDay = add({2031, 6, 30, kNoTime});
    const RecordId firstOfNext = add({2031, 7, 1, kNoTime});
    const RecordId nextMidnight = add({2031, 7, 1, 0});
    const RecordId before = add({2031, 5, 31, kNoTime});
    const RecordId series = add({2031, 6, 27, 600}, true);  // four days in June
    ASSERT_TRUE(lastDay && firstOfNext && nextMidnight && before && series);

    QMdiArea desktop;
    desktop.resize(800, 600);
    desktop.show();
    auto* view = new TPlanner(ViewType::MonthlyPlanner, QStringLiteral("Monthly Planner"));
    desktop.addSubWindow(view);
    view->show();
    ASSERT_TRUE(view->CreatePanes());
    view->ResetPanes(false);

    const TMonthGrid grid({2031, 6, 12});
    gSelection.Clear(true, false);
    ASSERT_TRUE(SelectEntriesInRange(*view, *view->Panes().front().pane, {grid.MonthFirstKey(), false},
                                     {grid.MonthLastKey(), false}));
    EXPECT_TRUE(gSelection.IsSelected(lastDay));
    EXPECT_TRUE(gSelection.IsSelected(series));
    EXPECT_FALSE(gSelection.IsSelected(firstOfNext));
    EXPECT_FALSE(gSelection.IsSelected(nextMidnight));
    EXPECT_FALSE(gSelection.IsSelected(before));
    gSelection.Clear(true, false);
}

}  // namespace
}  // namespace qv
