/*
 * Checks which entries the one-day zoom window of a month view lists, and what a drop on it does
 * to an entry's date. The fixture shows an owner in an MDI area and lays a zoom window for 15 June
 * 1994 over it, inside the base fixture's set-up and tear-down. The tests then add entries and
 * work through the window's first pane.
 */
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/zoom/MonthlyZoomView.h"

#include <QMdiArea>
#include <gmock/gmock.h>

#include <memory>

namespace qv {
namespace {

using testing::UnorderedElementsAre;

class TPlanner : public TViewWindow {
public:
    using TViewWindow::TViewWindow;
    HelpContext GetHelpContext() const override { return HelpContext{670}; }
};

class MonthlyZoom : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        desktop_.resize(800, 600);
        desktop_.show();
        owner_ = new TPlanner(ViewType::MonthlyPlanner, QStringLiteral("Monthly Planner"));
        // The area takes ownership of owner_, so the fixture keeps a plain pointer and never
        // deletes it.
        desktop_.addSubWindow(owner_);
        owner_->show();
        zoom_ = std::make_unique<TMonthlyZoomView>(*owner_);
        zoom_->ShowDay({1994, 6, 15});
        zoom_->setGeometry(10, 10, 320, 300);
        zoom_->show();
        zoom_->LayoutPanes();
    }
    void TearDown() override
    {
        // Goes before the base tear-down and before desktop_, which destroys the owner that the
        // window was built on.
        zoom_.reset();
        TOpenDatabaseTest::TearDown();
    }

    QMdiArea desktop_;
    TPlanner* owner_ = nullptr;
    std::unique_ptr<TMonthlyZoomView> zoom_;

    RecordId Add(PackedDateTime when, const std::string& text)
    {
        return AddEntry(EntryType::Schedule, text, [&](EntryBuffers& e) { e.header.mainDate = when; });
    }
};

TEST_F(MonthlyZoom, ListsEveryEntryOfItsDayAndNothingOfTheDaysAround)
{
    // The day's own entries sit at its extremes, minute 0 and kEndOfDay, with one that has no
    // time; minute 0 of the 16th must already be left out.
    const RecordId before = Add({1994, 6, 14, kNoTime}, "before");
    const RecordId early = Add({1994, 6, 15, 0}, "midnight");
    const RecordId untimed = Add({1994, 6, 15, kNoTime}, "untimed");
    const RecordId late = Add({1994, 6, 15, kEndOfDay}, "end of day");
    const RecordId after = Add({1994, 6, 16, 0}, "after");
    ASSERT_TRUE(before && early && untimed && late && after);

    TViewPane& pane = *zoom_->Panes().front().pane;
    // The window was laid out before these entries existed, so the pane is filled here before it
    // is read.
    pane.ResetSelection();
    ASSERT_TRUE(pane.Fill());
    EXPECT_THAT(ShownRecords(pane), UnorderedElementsAre(early, untimed, late));
    EXPECT_EQ(pane.LinesPerEntry(), 2);
}

TEST_F(MonthlyZoom, ADropOnItsPaneGivesTheEntryItsDayAndADropOutsideChangesNothing)
{
    const RecordId meeting = Add({1994, 6, 14, 600}, "meeting");
    DragInfo drag;
    drag.box.record = meeting;
    drag.box.SetType(EntryType::Schedule);
    drag.box.dateTime = {1994, 6, 14, 600};
    const QRect pane = zoom_->Panes().front().rect;

    // Five pixels left of and above the window's corner, so outside its pane.
    drag.globalPoint = zoom_->mapToGlobal(QPoint(-5, -5));
    EXPECT_FALSE(zoom_->DropEntry(drag));
    EXPECT_EQ(ReadEntry(meeting).Header().mainDate, (PackedDateTime{1994, 6, 14, 600}));

    // The pane's rectangle is in client coordinates, so the point is mapped through Client() and
    // not through the window.
    drag.globalPoint = zoom_->Client()->mapToGlobal(pane.center());
    EXPECT_EQ(zoom_->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept);
    ASSERT_TRUE(zoom_->DropEntry(drag));
    EXPECT_EQ(ReadEntry(meeting).Header().mainDate, (PackedDateTime{1994, 6, 15, 600}));  // its time kept
}

}  // namespace
}  // namespace qv
