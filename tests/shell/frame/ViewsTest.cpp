#include "FrameFixture.h"
#include "shell/bars/StatusBar.h"
#include "storage/settings/Profile.h"

#include <QMdiArea>
#include <QMenu>
#include <QTest>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<ViewType> TypesTopDown(const TMainFrame& frame)
{
    std::vector<ViewType> types;
    for (const TViewWindow* view : frame.ViewsInOrder())
        types.push_back(view->Type());
    return types;
}

class Views : public TFrameTest {
protected:
    std::unique_ptr<TMainFrame> ShownFrame()
    {
        auto frame = MakeFrame();
        frame->resize(900, 700);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        return frame;
    }

    std::vector<std::string> SavedList() const
    {
        TProfile profile(SettingsFile());
        std::vector<std::string> items;
        if (profile.OpenSection("Startup") && profile.ReadList("View"))
            while (const auto item = profile.NextListItem())
                items.push_back(*item);
        return items;
    }

    std::optional<int> SavedType(const std::string& section) const
    {
        TProfile profile(SettingsFile());
        std::uint16_t type = 0;
        if (!profile.OpenSection(section) || !profile.ReadInt("Type", type))
            return std::nullopt;
        return type;
    }
};

TEST_F(Views, RaiseAnOpenViewOfTheKindUnlessShiftIsHeld)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    EXPECT_THAT(TypesTopDown(*frame), ElementsAre(ViewType::TaskList, ViewType::DailyPlanner));

    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    EXPECT_THAT(TypesTopDown(*frame), ElementsAre(ViewType::DailyPlanner, ViewType::TaskList));
    EXPECT_EQ(frame->ActiveView()->windowTitle(), QLatin1String("Daily Planner"));

    TViewWindow* daily = frame->ActiveView();
    daily->showMinimized();
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    EXPECT_FALSE(daily->isMinimized());
    EXPECT_EQ(frame->ActiveView(), daily);

    QTest::keyPress(frame->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    QTest::keyRelease(frame->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_THAT(TypesTopDown(*frame),
                ElementsAre(ViewType::DailyPlanner, ViewType::DailyPlanner, ViewType::TaskList));
    EXPECT_NE(frame->ActiveView(), daily);

    // A kind that cannot be made yet is grey, and asking for it makes nothing.
    EXPECT_FALSE(frame->RunCommand(CommandId::Scheduler));
    EXPECT_EQ(frame->MakeView(ViewType::Scheduler), nullptr);
    EXPECT_EQ(frame->ViewsInOrder().size(), 3U);
}

TEST_F(Views, ComeBackInTheOrderInWhichTheyWereSaved)
{
    gUserProfile.startupMode = StartupMode::SaveViewsAtExit;
    std::vector<QRect> places;
    {
        const auto frame = ShownFrame();
        for (const CommandId command : {CommandId::Notebook, CommandId::DailyPlanner, CommandId::TaskList})
            ASSERT_TRUE(frame->RunCommand(command));
        frame->ViewsInOrder()[0]->setGeometry(10, 20, 300, 200);
        frame->ViewsInOrder()[1]->setGeometry(40, 50, 320, 210);
        frame->ViewsInOrder()[2]->setGeometry(70, 80, 340, 220);
        ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));  // now on top
        for (const TViewWindow* view : frame->ViewsInOrder())
            places.push_back(view->geometry());
        EXPECT_TRUE(frame->close());
    }

    // Bottom-most first.
    const std::vector<std::string> saved = SavedList();
    ASSERT_EQ(saved.size(), 3U);
    EXPECT_EQ(SavedType(saved[0]), 3);
    EXPECT_EQ(SavedType(saved[1]), 2);
    EXPECT_EQ(SavedType(saved[2]), 7);

    {
        const auto frame = ShownFrame();
        ASSERT_TRUE(frame->RestoreStartupViews());
        EXPECT_THAT(TypesTopDown(*frame),
                    ElementsAre(ViewType::DailyPlanner, ViewType::TaskList, ViewType::Notebook));
        std::vector<QRect> restored;
        for (const TViewWindow* view : frame->ViewsInOrder())
            restored.push_back(view->geometry());
        EXPECT_THAT(restored, ElementsAreArray(places));

        // Saving again replaces the sections rather than adding to them.
        frame->SaveStartupViews();
    }
    EXPECT_EQ(SavedList().size(), 3U);
    EXPECT_FALSE(SavedType("View3"));
}

TEST_F(Views, PassOverSavedViewsThatCannotBeMadeAndKeepTheirSettings)
{
    const std::string settings = SettingsFile();
    {
        TProfile profile(settings);
        profile.SetSection("View5");  // the Address Book, which cannot be made yet
        ASSERT_TRUE(profile.WriteLong("Type", 4));
        ASSERT_TRUE(profile.WriteLong("X", 12));
        profile.SetSection("View6");  // no type
        ASSERT_TRUE(profile.WriteLong("X", 5));
        profile.SetSection("View7");
        ASSERT_TRUE(profile.WriteLong("Type", 2));
        profile.SetSection("Startup");
        ASSERT_TRUE(profile.WriteList("View", {"View5", "View6", "Missing", "View7"}));
    }
    const Bytes before = ReadFile(settings);

    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RestoreStartupViews());
    EXPECT_THAT(TypesTopDown(*frame), ElementsAre(ViewType::TaskList));
    EXPECT_EQ(ReadFile(settings), before);

    // Saving the open views keeps the one that could not be made.
    frame->SaveStartupViews();
    const std::vector<std::string> saved = SavedList();
    EXPECT_THAT(saved, testing::Contains("View5"));
    EXPECT_EQ(SavedType("View5"), 4);
    EXPECT_EQ(saved.size(), 2U);

    // A list of nothing usable opens nothing, so that the view chooser follows.
    {
        TProfile profile(settings);
        profile.SetSection("Startup");
        ASSERT_TRUE(profile.WriteList("View", {"View5", "View6"}));
    }
    const auto second = ShownFrame();
    EXPECT_FALSE(second->RestoreStartupViews());
    EXPECT_TRUE(second->ViewsInOrder().empty());
}

TEST_F(Views, LeaveTheirEditingKeysToAFocusedTextEditor)
{
    const auto frame = ShownFrame();
    int deletes = 0, assignees = 0, modifies = 0;
    const std::pair<CommandId, int*> commands[] = {
        {CommandId::DeleteEntry, &deletes},
        {CommandId::SearchByAssignee, &assignees},
        {CommandId::ModifyEntry, &modifies},
    };
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    // As a selection and a search would.
    for (const auto& [command, count] : commands) {
        frame->SetHandler(command, [count] { ++*count; });
        frame->EnableMenuCommand(command, true);
    }
    auto* view = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(view, nullptr);

    view->lineEdit->setText(QStringLiteral("abc"));
    view->lineEdit->setFocus();
    view->lineEdit->setCursorPosition(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->lineEdit->hasFocus(); }));
    EXPECT_TRUE(frame->IsCommandEnabled(CommandId::Cut));
    QTest::keyClick(view->lineEdit, Qt::Key_Delete);
    EXPECT_EQ(view->lineEdit->text(), QLatin1String("bc"));
    QTest::keyClick(view->lineEdit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->lineEdit->selectedText(), QLatin1String("bc"));
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(assignees, 0);
    // What is no editing key still reaches the frame.
    QTest::keyClick(view->lineEdit, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(modifies, 1);

    view->textEdit->setPlainText(QStringLiteral("xyz"));
    view->textEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->textEdit->hasFocus(); }));
    view->textEdit->moveCursor(QTextCursor::Start);
    QTest::keyClick(view->textEdit, Qt::Key_Delete);
    EXPECT_EQ(view->textEdit->toPlainText(), QLatin1String("yz"));
    EXPECT_EQ(deletes, 0);

    view->rows->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows->hasFocus(); }));
    EXPECT_FALSE(frame->IsCommandEnabled(CommandId::Cut));
    QTest::keyClick(view->rows, Qt::Key_Delete);
    QTest::keyClick(view->rows, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(assignees, 1);
}

TEST_F(Views, RefuseToCloseTheProgramWhileOneRefuses)
{
    const auto frame = ShownFrame();
    int shutDowns = 0;
    frame->SetShutDown([&] { ++shutDowns; });
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    auto* task = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(task, nullptr);
    task->mayClose = false;

    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->ViewsInOrder().size(), 2U);
    EXPECT_EQ(shutDowns, 0);
    TProfile placement(SettingsFile());
    EXPECT_TRUE(placement.OpenSection("Startup"));

    task->mayClose = true;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(shutDowns, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->ViewsInOrder().empty(); }));
}

TEST_F(Views, AreToldOfChangesAndRefreshedWhenOutOfDate)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    frame->NotifyViewsEntryChanged(nullptr);
    for (const TViewWindow* view : frame->ViewsInOrder())
        EXPECT_TRUE(view->IsDirty());
    frame->RefreshViews(false);
    for (const TViewWindow* view : frame->ViewsInOrder())
        EXPECT_FALSE(view->IsDirty());
    EXPECT_EQ(frame->Active()->type, ViewType::TaskList);
}

TEST_F(Views, AreTiledSideBySideOrWithShiftOneAboveTheOther)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    const QRect area = frame->Desktop()->viewport()->rect();
    const int halfWidth = area.width() / 2, halfHeight = area.height() / 2;

    ASSERT_TRUE(frame->RunCommand(CommandId::Tile));
    std::vector<QRect> places;
    for (const TViewWindow* view : frame->ViewsInOrder())
        places.push_back(view->geometry());
    EXPECT_THAT(places, ElementsAre(QRect(0, 0, halfWidth, area.height()),
                                    QRect(halfWidth, 0, area.width() - halfWidth, area.height())));

    QTest::keyPress(frame->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(frame->RunCommand(CommandId::Tile));
    QTest::keyRelease(frame->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    places.clear();
    for (const TViewWindow* view : frame->ViewsInOrder())
        places.push_back(view->geometry());
    EXPECT_THAT(places, ElementsAre(QRect(0, 0, area.width(), halfHeight),
                                    QRect(0, halfHeight, area.width(), area.height() - halfHeight)));
}

TEST_F(Views, AreListedInTheWindowMenu)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    QMenu* window = frame->Popup(6);
    Q_EMIT window->aboutToShow();
    std::vector<std::string> listed;
    for (const QAction* action : window->actions())
        if (!action->isSeparator() && !action->data().isValid())
            listed.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
    EXPECT_THAT(listed, ElementsAre("&1 Notebook", "&2 Task List *"));

    window->actions().at(window->actions().size() - 2)->trigger();
    EXPECT_EQ(frame->ActiveView()->Type(), ViewType::Notebook);
}

TEST_F(Views, AddTheirOwnItemsToTheViewMenuWhileActive)
{
    const auto frame = ShownFrame();
    frame->SetViewMaker(ViewType::DailyPlanner, [](const QString& title) {
        auto* view = new TTestView(ViewType::DailyPlanner, title);
        auto* calendar = new QAction(QStringLiteral("Show &Calendar"), view);
        calendar->setData(static_cast<int>(CommandId::ToggleCalendar));
        view->ownActions = {calendar};
        return view;
    });
    QMenu* viewMenu = frame->Popup(2);
    const auto menuSize = viewMenu->actions().size();

    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    ASSERT_EQ(viewMenu->actions().size(), menuSize + 2);
    QAction* calendar = viewMenu->actions().last();
    EXPECT_EQ(calendar->text(), QLatin1String("Show &Calendar"));
    Q_EMIT viewMenu->hovered(calendar);
    EXPECT_EQ(frame->StatusLine()->MessageText(), QLatin1String("Show/Hide calendar pane"));

    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    EXPECT_EQ(viewMenu->actions().size(), menuSize);
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    EXPECT_EQ(viewMenu->actions().last(), calendar);
    frame->ActiveView()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewMenu->actions().size() == menuSize; }));
}

}  // namespace
}  // namespace qv
