/*
 * These tests run a whole main frame with its button bar and status line and check that the three
 * stay in step. The frame holds each command's enabled and checked state. The bar's buttons must
 * show that state after every rebuild, and a click on one must run the command in the frame. The
 * pointer events sent to a button must show and clear its help line in the status line. The last
 * test hides both bars, resizes the frame and checks the layout once they are shown again.
 */
#include "shell/bars/BarsFixture.h"
#include "shell/bars/StatusBar.h"
#include "shell/frame/MainFrame.h"
#include "views/ViewWindow.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QMdiArea>
#include <QTest>

#include <memory>

namespace qv {
namespace {

class TPlainView : public TViewWindow {
public:
    using TViewWindow::TViewWindow;
    HelpContext GetHelpContext() const override { return HelpContext::Index; }
};

class FrameBarsTest : public TBarsTest {
protected:
    // Built after the base fixture and destroyed before it, so whatever TBarsTest sets up is there
    // for the frame's whole life.
    TMainFrame frame_;
};

TEST_F(FrameBarsTest, ButtonsCarryTheMenusStateAfterEveryRebuild)
{
    TButtonBar& bar = *frame_.ButtonBar();
    ASSERT_EQ(gButtonBar, &bar);
    const ButtonKind kinds[] = {10, 8, 6, 22, 27, 4, 17, 13};
    // ASSERT_NE returns from this lambda alone, not from the test.
    const auto expectMirrored = [&](const char* when) {
        for (const ButtonKind kind : kinds) {
            // The kinds in the list must each have a command, as the result is dereferenced
            // unchecked; 0, which the layouts also use, is therefore left out.
            const CommandId command = *ButtonKindCommand(kind);
            const QAbstractButton* button = bar.Button(kind);
            ASSERT_NE(button, nullptr) << kind;
            EXPECT_EQ(button->isEnabled(), frame_.IsCommandEnabled(command)) << when << ": " << kind;
            EXPECT_EQ(button->isChecked(), frame_.IsCommandChecked(command)) << when << ": " << kind;
        }
    };

    // As Preferences' OK does: the whole bar made again.
    bar.SetLayout(MakeLayout({10, 0, 8, 6, 22, 27, 4, 17, 13}));
    DeleteOldButtons();
    expectMirrored("rebuilt");
    // Comparing with the frame alone would also pass if both sides were wrong, so a few states are
    // named outright.
    EXPECT_FALSE(bar.Button(10)->isEnabled()) << "Duplicate with nothing selected";
    EXPECT_FALSE(bar.Button(8)->isEnabled()) << "Finish with nothing selected";
    EXPECT_FALSE(bar.Button(22)->isEnabled()) << "Search without a view";
    EXPECT_TRUE(bar.Button(4)->isEnabled()) << "Exit";

    // A change of the menu reaches the buttons at once, and a rebuild keeps it.
    frame_.SetViewMaker(ViewType::TaskList,
                        [](const QString& title) { return new TPlainView(ViewType::TaskList, title); });
    // Giving the frame a maker for the view type is enough to enable the button; no rebuild comes
    // between.
    EXPECT_TRUE(bar.Button(17)->isEnabled());
    frame_.CheckMenuCommand(CommandId::TaskList, true);
    EXPECT_TRUE(bar.Button(17)->isChecked());
    bar.Reload();
    bar.SetLayout(MakeLayout({17, 13, 10, 8, 6, 22, 27, 4}));
    DeleteOldButtons();
    expectMirrored("after the change");
    EXPECT_TRUE(bar.Button(17)->isChecked());

    // A click on a button runs the frame's command, once.
    int opened = 0;
    // Takes the place of the maker set above, so that each view made is counted.
    frame_.SetViewMaker(ViewType::TaskList, [&opened](const QString& title) {
        ++opened;
        return new TPlainView(ViewType::TaskList, title);
    });
    frame_.show();
    QTest::mouseClick(bar.Button(17), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST_F(FrameBarsTest, AButtonUnderThePointerShowsItsCommandsHelpLine)
{
    frame_.show();
    QAbstractButton* daily = frame_.ButtonBar()->Button(13);
    ASSERT_NE(daily, nullptr);
    // Made by hand and sent directly, so the test does not depend on where the real pointer is;
    // sendEvent returns only when the button has handled it.
    QEnterEvent enter(QPointF(2, 2), daily->mapToGlobal(QPointF(2, 2)), daily->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(daily, &enter);
    EXPECT_EQ(frame_.StatusLine()->MessageText(), QStringLiteral("Open Daily Planner"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(daily, &leave);
    EXPECT_FALSE(frame_.StatusLine()->InMessageMode());
}

TEST_F(FrameBarsTest, ABarShownAgainIsLaidOutForTheFramesNewSize)
{
    frame_.resize(760, 560);
    frame_.show();
    QTest::qWait(0);
    TButtonBar& bar = *frame_.ButtonBar();
    TStatusBar& status = *frame_.StatusLine();

    frame_.ShowButtonBar(false);
    frame_.ShowStatusLine(false);
    // Resized while both bars are hidden, so the geometry they had at 760 by 560 no longer fits.
    frame_.resize(620, 430);
    QTest::qWait(0);
    EXPECT_EQ(frame_.Desktop()->geometry().top(), 0);

    frame_.ShowButtonBar(true);
    frame_.ShowStatusLine(true);
    QTest::qWait(0);
    const QRect centre = frame_.centralWidget()->rect();
    EXPECT_EQ(bar.geometry(), QRect(0, 0, centre.width(), bar.sizeHint().height()));
    EXPECT_EQ(status.geometry(), QRect(0, centre.height() - status.sizeHint().height(), centre.width(),
                                       status.sizeHint().height()));
    // QRect::bottom() is the last row inside: a bar 30 high ends at row 29 and the desktop begins
    // at 30.
    EXPECT_EQ(frame_.Desktop()->geometry().top(), bar.geometry().bottom() + 1);
    EXPECT_EQ(frame_.Desktop()->geometry().bottom() + 1, status.geometry().top());
    // With a centre 620 wide the notice ends at column 615, leaving columns 616 to 619 free.
    EXPECT_EQ(status.PaneRect(TStatusBar::Pane::Notice).right(), centre.width() - 5);
}

}  // namespace
}  // namespace qv
