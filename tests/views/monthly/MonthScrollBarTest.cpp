/*
 * Checks a month scroll bar, set on a pane in a shown window, in both directions: dates become
 * positions held within the range, and tracked positions become a tip text and a date.
 */
#include "views/monthly/MonthScrollBar.h"

#include "support/OpenDatabase.h"
#include "views/pane/PaneTestHost.h"
#include "views/pane/ViewPane.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace qv {
namespace {

class MonthBar : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        window_.resize(400, 300);
        pane_ = new TViewPane(host_, 0, &window_);
        pane_->setGeometry(0, 0, 400, 300);
        bar_ = new TMonthScrollBar(*pane_, 2031);
        pane_->SetVerticalBar(bar_);
        window_.show();
    }

    // Declared before the host, which is constructed with it: members are built in this order.
    QWidget window_;
    test::TTestHost host_{session_, window_, {2031, 3, 12}};
    TViewPane* pane_ = nullptr;
    TMonthScrollBar* bar_ = nullptr;
};

TEST_F(MonthBar, CoversSixYearsFromJanuaryAndNamesTheDraggedMonth)
{
    bar_->Sync();
    EXPECT_EQ(bar_->minimum(), 1);
    EXPECT_EQ(bar_->maximum(), 72);
    EXPECT_TRUE(bar_->IsWorthScrolling());

    // A position is twelve for each year after 2031 plus the month, whatever the day: January 2032
    // gives 12 + 1 = 13.
    const struct {
        PackedDateTime date;
        int position;
    } cases[] = {
        {{2031, 3, 12}, 3},
        {{2032, 1, 31}, 13},
        {{2030, 12, 1}, 1},  // before the six years: the top
        {{2040, 5, 1}, 72},  // after them: the bottom
    };
    for (const auto& [date, position] : cases) {
        bar_->SetDate(date);
        EXPECT_EQ(bar_->value(), position) << date;
    }

    // Backwards, 72 is five full years (60) and a twelfth month: December 2036, dated on its first
    // day.
    bar_->Track(72);
    ASSERT_TRUE(bar_->HasTip());
    EXPECT_EQ(bar_->TipText().toStdString(), "December 2036");
    EXPECT_EQ(bar_->PositionToDate(), (PackedDateTime{2036, 12, 1}));
    bar_->Track(2);
    EXPECT_EQ(bar_->TipText().toStdString(), "February 2031");
    bar_->DestroyTip();
    EXPECT_FALSE(bar_->HasTip());
}

}  // namespace
}  // namespace qv
