/*
 * Exercises what TViewWindow does for a view on a QMdiArea: keeping its placement in a profile
 * section, cascading new windows, drawing dividers, deleting its settings and closing. The tests
 * share a shown desktop, which holds the views, and a profile file in the sandbox, which holds
 * their settings in named sections. Restoring a view follows one order throughout: LoadSettings,
 * addSubWindow, ApplyLoadedPlacement, then show. The title test uses neither desktop nor profile.
 */
#include "views/ViewWindow.h"

#include "storage/settings/Profile.h"
#include "support/Sandbox.h"

#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QTest>

namespace qv {
namespace {

// A minimal view for the tests: its help context is fixed, and the test itself decides whether it
// may close.
class TPlainView : public TViewWindow {
public:
    using TViewWindow::TViewWindow;
    HelpContext GetHelpContext() const override { return HelpContext{42}; }
    bool CanClose() override { return mayClose; }
    // CanClose() returns this each time it is asked, so a test can change the answer between two
    // close() calls on one view.
    bool mayClose = true;
};

class ViewWindow : public TSandbox {
protected:
    ViewWindow()
    {
        desktop_.resize(800, 600);
        desktop_.show();
    }

    // The desktop owns the returned view. A test may still delete it sooner, because a destroyed
    // QObject child removes itself from its parent.
    TPlainView* AddView(ViewType type = ViewType::Notebook)
    {
        auto* view = new TPlainView(type, ViewTitle(type));
        desktop_.addSubWindow(view);
        view->show();
        return view;
    }

    QMdiArea desktop_;
    // Path() comes from the base class, which is constructed before this member, so the
    // initializer can already call it.
    TProfile profile_{Path("ANN.INI")};
};

TEST_F(ViewWindow, KeepsItsNormalPlaceAndItsStateInItsSection)
{
    // The styles differ from the normal one by a single bit: 0x01000000 is added for maximized and
    // 0x20000000 for minimized.
    const struct {
        Qt::WindowStates state;
        std::int32_t style;
    } cases[] = {
        {Qt::WindowNoState, 0x12CF0000},
        {Qt::WindowMaximized, 0x13CF0000},
        {Qt::WindowMinimized, 0x32CF0000},
    };
    for (const auto& [state, style] : cases) {
        TPlainView* view = AddView(ViewType::Messages);
        // The geometry is set while the window is still normal. Maximizing or minimizing then
        // changes what is on screen, but the section must still receive 15, 25, 310 and 220.
        view->setGeometry(15, 25, 310, 220);
        if (state == Qt::WindowMaximized)
            view->showMaximized();
        else if (state == Qt::WindowMinimized)
            view->showMinimized();
        ASSERT_TRUE(view->SaveSettings(profile_, "View0", false));
        std::int32_t value = 0;
        ASSERT_TRUE(profile_.OpenSection("View0"));
        const std::pair<const char*, std::int32_t> keys[] = {
            {"X", 15}, {"Y", 25}, {"Width", 310}, {"Height", 220}, {"Style", style}, {"Type", 5}};
        for (const auto& [key, expected] : keys) {
            EXPECT_TRUE(profile_.ReadLong(key, value)) << key;
            EXPECT_EQ(value, expected) << key << " in state " << state;
        }

        auto* restored = new TPlainView(ViewType::Messages, QStringLiteral("Messages"));
        restored->LoadSettings(profile_, "View0");
        desktop_.addSubWindow(restored);
        restored->ApplyLoadedPlacement();
        restored->show();
        // Qt reports activation as part of the window state, so that bit is masked out before
        // comparing.
        EXPECT_EQ(restored->windowState() & ~Qt::WindowActive, state);
        // Leaving the maximized or minimized state shows that the normal geometry was restored
        // underneath it and not replaced by the one on screen.
        restored->showNormal();
        EXPECT_EQ(restored->geometry(), QRect(15, 25, 310, 220));
        // Both views go before the next round, which starts on an empty desktop and writes over
        // the same section.
        delete view;
        delete restored;
    }
}

TEST_F(ViewWindow, CascadesInFromTheViewsBeforeItUnlessItsSectionGivesItsPlace)
{
    // Each view already there moves the next one 8 pixels right and down and takes 8 off its width
    // and height. The fourth therefore starts at 4 + 3 * 8 = 28. X with Y, and Width with Height,
    // are judged separately: in the third case the position is used while the lone Width is
    // dropped for the cascaded size.
    const QSize area = desktop_.viewport()->size();
    const struct {
        std::vector<std::pair<const char*, std::int32_t>> keys;
        QRect place;
    } cases[] = {
        // The first view, then one more 8 pixels in; neither section says where.
        {{{"Type", 3}}, {4, 4, area.width() - 8, area.height() - 8}},
        {{{"Type", 3}, {"Style", 0}}, {12, 12, area.width() - 16, area.height() - 16}},
        // A pair counts only whole.
        {{{"X", 30}, {"Y", 40}, {"Width", 200}}, {30, 40, area.width() - 24, area.height() - 24}},
        {{{"X", 30}, {"Width", 200}, {"Height", 150}}, {28, 28, 200, 150}},
    };
    // The views stay alive across the rounds, because the cascade depends on those before. The
    // vector is local, so it destroys them before the desktop, which then has no children left to
    // delete twice.
    std::vector<std::unique_ptr<TPlainView>> views;
    for (const auto& [keys, place] : cases) {
        // Deleting the section drops the keys of the previous round; without this an old X or
        // Height could complete a pair that the case leaves incomplete.
        profile_.SetSection("View0");
        profile_.DeleteSection();
        profile_.SetSection("View0");
        for (const auto& [key, value] : keys)
            ASSERT_TRUE(profile_.WriteLong(key, value));
        auto& view =
            views.emplace_back(std::make_unique<TPlainView>(ViewType::Notebook, QStringLiteral("Notebook")));
        view->LoadSettings(profile_, "View0");
        desktop_.addSubWindow(view.get());
        view->ApplyLoadedPlacement();
        view->show();
        EXPECT_EQ(view->geometry(), place) << views.size();
        EXPECT_FALSE(view->Client()->size().isEmpty());
    }

    // However small the desktop, a new view keeps a size that its panes can be painted in.
    desktop_.resize(60, 60);
    // This is the fifth view, for which the cascade would take 40 pixels off a side of at most 60.
    TPlainView* last = AddView();
    last->ApplyLoadedPlacement();
    EXPECT_GE(last->width(), TViewWindow::kMinimumSide);
    EXPECT_GE(last->height(), TViewWindow::kMinimumSide);
}

TEST_F(ViewWindow, DrawsItsDividersSeventeenPixelsWideToTheEdgeOfItsClientArea)
{
    TPlainView* view = AddView();
    view->resize(400, 300);
    const QRect client = view->ClientRect();
    const QColor blank(Qt::white);
    // The same point (40, 30) serves both directions: a horizontal bar runs right from x = 40 and
    // covers y = 30 to 46, a vertical one runs down from y = 30 and covers x = 40 to 56.
    for (const bool horizontal : {false, true}) {
        QImage image(client.size(), QImage::Format_RGB32);
        image.fill(blank);
        QPainter painter(&image);
        view->DrawDivider(painter, 40, 30, horizontal);
        // Painting has to end before the image's pixels are read.
        painter.end();
        // Along the bar: from its start to the far edge; across it: 17 pixels and no more.
        const auto at = [&](int along, int across) {
            return horizontal ? image.pixelColor(along, across) : image.pixelColor(across, along);
        };
        const int farEdge = horizontal ? client.width() - 1 : client.height() - 1;
        const int start = horizontal ? 40 : 30;
        const int side = horizontal ? 30 : 40;
        EXPECT_NE(at(farEdge, side + 8), blank) << horizontal;
        EXPECT_NE(at(start, side + 8), blank) << horizontal;
        EXPECT_EQ(at(start - 1, side + 8), blank) << horizontal;
        EXPECT_NE(at(start + 20, side + 1), blank) << horizontal;
        EXPECT_NE(at(start + 20, side + 15), blank) << horizontal;
        EXPECT_EQ(at(start + 20, side - 1), blank) << horizontal;
        EXPECT_EQ(at(start + 20, side + 17), blank) << horizontal;
    }
}

TEST_F(ViewWindow, DeletesItsSectionWithTheSearchThatItNames)
{
    // Each view that names Search0 also attaches it, which counts as one owner. Writing the search
    // itself adds none: after two attaches, two deletions are enough to remove it. View1 names no
    // search and must survive both.
    profile_.SetSection("Search0");
    ASSERT_TRUE(profile_.WriteString("Words", "fire"));
    profile_.SetSection("View0");
    ASSERT_TRUE(profile_.WriteString("Search", "Search0"));
    ASSERT_TRUE(profile_.AttachSection("Search0"));
    profile_.SetSection("View1");
    ASSERT_TRUE(profile_.WriteLong("Type", 3));

    profile_.SetSection("View2");
    ASSERT_TRUE(profile_.WriteString("Search", "Search0"));
    ASSERT_TRUE(profile_.AttachSection("Search0"));

    // The search stays while another view still owns it, and goes with the last.
    TPlainView* view = AddView();
    // The section to delete is given by name, so one view object can stand in for the owners of
    // View0 and View2.
    view->DeleteSettings(profile_, "View0");
    EXPECT_FALSE(profile_.OpenSection("View0"));
    EXPECT_TRUE(profile_.OpenSection("Search0"));
    view->DeleteSettings(profile_, "View2");
    EXPECT_FALSE(profile_.OpenSection("View2"));
    EXPECT_FALSE(profile_.OpenSection("Search0"));
    EXPECT_TRUE(profile_.OpenSection("View1"));
}

TEST_F(ViewWindow, StaysOpenWhenItRefusesToClose)
{
    TPlainView* view = AddView();
    view->mayClose = false;
    EXPECT_FALSE(view->close());
    EXPECT_EQ(desktop_.subWindowList().size(), 1);
    view->mayClose = true;
    EXPECT_TRUE(view->close());
    // The window need not have left the list when close() returns, so events are run until it has.
    // The view pointer must not be used after the successful close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop_.subWindowList().isEmpty(); }));
}

TEST_F(ViewWindow, TitlesEveryKind)
{
    const std::pair<ViewType, const char*> titles[] = {
        {ViewType::TaskList, "Task List"},           {ViewType::Notebook, "Notebook"},
        {ViewType::AddressBook, "Address Book"},     {ViewType::Messages, "Messages"},
        {ViewType::GlobalList, "Global List"},       {ViewType::DailyPlanner, "Daily Planner"},
        {ViewType::WeeklyPlanner, "Weekly Planner"}, {ViewType::MonthlyPlanner, "Monthly Planner"},
        {ViewType::Scheduler, "Scheduler"},          {ViewType::None, ""},
    };
    for (const auto& [type, title] : titles)
        EXPECT_EQ(ViewTitle(type).toStdString(), title);
}

}  // namespace
}  // namespace qv
