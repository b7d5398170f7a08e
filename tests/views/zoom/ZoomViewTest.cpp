/*
 * Tests the behaviour that a zoom window has whatever it lists: its place under the owner, its
 * caption and system menu, how it asks to be closed, how it sorts drops and which presses count as
 * outside it. A small subclass supplies the day's bounds and a settable answer to QueryDrop, so
 * the base class's decision shows in TakeDrop's result and in a counter. The fixture places the
 * window at (10, 10), 300 by 200, and the hit tests depend on that.
 */
#include "views/zoom/ZoomView.h"

#include "entries/format/DateText.h"
#include "support/Sandbox.h"
#include "views/navigation/Navigation.h"
#include "views/pane/EntryBox.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace qv {
namespace {

class TOwnerView : public TViewWindow {
public:
    using TViewWindow::TViewWindow;
    HelpContext GetHelpContext() const override { return HelpContext{670}; }
};

// The test sets answer, which QueryDrop returns as it is; drops counts the calls of DropEntry,
// which always reports success.
class TDayZoom : public TZoomView {
public:
    using TZoomView::TZoomView;
    IndexKey InitStartKey(const TViewPane&) const override
    {
        // The dereference needs a day that DayKey can turn into a key. The last argument picks the
        // end of the range: false for its start, true for its end.
        return *DayKey(IndexKind::MainDate, Day(), false);
    }
    IndexKey InitEndKey(const TViewPane&) const override { return *DayKey(IndexKind::MainDate, Day(), true); }

    DropAnswer QueryDrop(const DraggedEntry&) override { return answer; }
    bool DropEntry(DragInfo&) override
    {
        ++drops;
        return true;
    }

    DropAnswer answer = DropAnswer::Pass;
    int drops = 0;
};

class ZoomWindow : public TSandbox {
protected:
    ZoomWindow()
    {
        desktop_.resize(800, 600);
        desktop_.show();
        owner_ = new TOwnerView(ViewType::MonthlyPlanner, QStringLiteral("Monthly Planner"));
        desktop_.addSubWindow(owner_);
        owner_->show();
        // A plain pointer is enough: the window is a child of the owner's client area and is
        // destroyed with it.
        zoom_ = new TDayZoom(*owner_, ViewType::MonthlyPlanner);
        zoom_->ShowDay({1994, 6, 15});
        zoom_->setGeometry(10, 10, 300, 200);
        zoom_->show();
    }

    QMdiArea desktop_;
    TOwnerView* owner_ = nullptr;
    TDayZoom* zoom_ = nullptr;
};

TEST_F(ZoomWindow, IsAChildOfItsOwnerNamedForItsDayWithOnlyMoveAndClose)
{
    EXPECT_EQ(zoom_->parentWidget(), owner_->Client());
    // The zoom window must not become an MDI window of its own, so the area still counts the owner
    // alone.
    EXPECT_EQ(desktop_.subWindowList().size(), 1);
    EXPECT_EQ(zoom_->windowTitle().toStdString(), FormatDate({1994, 6, 15}));
    EXPECT_EQ(zoom_->GetHelpContext(), owner_->GetHelpContext());

    QStringList items;
    // Mnemonic marks and the shortcut after a tab are cut off, so an item such as
    // "&Close\tCtrl+F4" compares as "Close".
    for (QAction* item : zoom_->systemMenu()->actions())
        items << item->text().remove('&').section('\t', 0, 0);
    EXPECT_EQ(items, (QStringList{"Move", "Close"}));
}

TEST_F(ZoomWindow, EscAltAndClosingOnlyAskTheOwnerToCloseIt)
{
    QSignalSpy asked(zoom_, &TZoomView::CloseRequested);
    QTest::keyClick(zoom_, Qt::Key_Escape);
    EXPECT_EQ(asked.count(), 1);
    // Alt pressed and released with no other key between asks once, not once for each event.
    QTest::keyPress(zoom_, Qt::Key_Alt);
    QTest::keyRelease(zoom_, Qt::Key_Alt);
    EXPECT_EQ(asked.count(), 2);
    zoom_->close();
    EXPECT_EQ(asked.count(), 3);
    EXPECT_TRUE(zoom_->isVisible());  // the owner alone destroys it
}

// What the owner asks first of an open zoom window: only a drop that it accepts reaches it, and only one
// that it passes goes on to the owner.
TEST_F(ZoomWindow, TakesADropOnlyWhenItAcceptsItAndLeavesTheOwnerOnlyWhatItPasses)
{
    const struct {
        DropAnswer answer;
        // Three results: true for a drop taken, false for one refused, and no value for one left
        // to the owner.
        std::optional<bool> taken;
        int drops;
    } cases[] = {
        {DropAnswer::Accept, true, 1},
        {DropAnswer::Refuse, false, 0},
        {DropAnswer::Pass, std::nullopt, 0},
    };
    for (const auto& test : cases) {
        zoom_->answer = test.answer;
        // The cases share one window, so the count starts again for each.
        zoom_->drops = 0;
        DragInfo drag;
        EXPECT_EQ(zoom_->TakeDrop(drag), test.taken) << static_cast<int>(test.answer);
        EXPECT_EQ(zoom_->drops, test.drops) << static_cast<int>(test.answer);
    }
}

// A press closes it only where it does not cover the owner's client area.
TEST_F(ZoomWindow, APressIsOutsideItOnlyBeyondItsPlace)
{
    QWidget* client = owner_->Client();
    auto* inner = new QWidget(zoom_);
    // In the client area the window covers x 10 to 309 and y 10 to 209, so (400, 300) is outside
    // and (20, 20) is not. On the window itself, on a child of it or on no widget, a press is
    // never outside, even at (400, 300).
    const struct {
        const QWidget* widget;
        QPoint point;
        bool outside;
    } cases[] = {
        {client, QPoint(400, 300), true}, {client, QPoint(20, 20), false},  // under the window
        {zoom_, QPoint(400, 300), false}, {inner, QPoint(0, 0), false},    {nullptr, QPoint(400, 300), false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(zoom_->IsOutside(test.widget, test.point), test.outside) << test.point.x();
}

}  // namespace
}  // namespace qv
