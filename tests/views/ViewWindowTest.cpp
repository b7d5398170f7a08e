#include "views/ViewWindow.h"

#include "storage/settings/Profile.h"
#include "support/Sandbox.h"

#include <QMdiArea>
#include <QTest>

namespace qv {
namespace {

class TPlainView : public TViewWindow {
public:
    using TViewWindow::TViewWindow;
    HelpContext GetHelpContext() const override { return HelpContext{42}; }
    bool CanClose() override { return mayClose; }
    bool mayClose = true;
};

class ViewWindow : public TSandbox {
protected:
    ViewWindow()
    {
        desktop_.resize(800, 600);
        desktop_.show();
    }

    TPlainView* AddView(ViewType type = ViewType::Notebook)
    {
        auto* view = new TPlainView(type, ViewTitle(type));
        desktop_.addSubWindow(view);
        view->show();
        return view;
    }

    QMdiArea desktop_;
    TProfile profile_{Path("ANN.INI")};
};

TEST_F(ViewWindow, KeepsItsNormalPlaceAndItsStateInItsSection)
{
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
        EXPECT_EQ(restored->windowState() & ~Qt::WindowActive, state);
        restored->showNormal();
        EXPECT_EQ(restored->geometry(), QRect(15, 25, 310, 220));
        delete view;
        delete restored;
    }
}

TEST_F(ViewWindow, DeletesItsSectionWithTheSearchThatItNames)
{
    profile_.SetSection("Search0");
    ASSERT_TRUE(profile_.WriteString("Words", "fire"));
    profile_.SetSection("View0");
    ASSERT_TRUE(profile_.WriteString("Search", "Search0"));
    ASSERT_TRUE(profile_.AttachSection("Search0"));
    profile_.SetSection("View1");
    ASSERT_TRUE(profile_.WriteLong("Type", 3));

    TPlainView* view = AddView();
    view->DeleteSettings(profile_, "View0");
    EXPECT_FALSE(profile_.OpenSection("View0"));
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
