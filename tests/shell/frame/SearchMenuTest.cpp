/*
 * Checks that the search commands in the menu and on the button bar follow the active view's type,
 * its flags and the criteria set in its search. The first test runs a table of views through one
 * frame, changing the criteria directly and then calling UpdateSearchMenu so that the frame takes
 * them up. The others cover F1 on a view, which opens that view's help topic, and a new message,
 * which joins the results of a Messages view only while it shows incoming ones.
 */
#include "FrameFixture.h"
#include "entries/DatabaseSession.h"
#include "shell/bars/ButtonBar.h"
#include "shell/bars/StatusBar.h"
#include "widgets/Help.h"

#include <QTest>

namespace qv {
namespace {

using enum CommandId;

class SearchMenu : public TFrameTest {
protected:
    // Clears the global in the destructor, which runs even after a failed ASSERT, because the
    // first test leaves a search in it.
    ~SearchMenu() override { gLastSearch.reset(); }
};

TEST_F(SearchMenu, FollowsTheActiveViewAndItsSearch)
{
    auto frame = MakeFrame();
    for (const ViewType type :
         {ViewType::Scheduler, ViewType::TaskList, ViewType::Notebook, ViewType::DailyPlanner})
        frame->SetViewMaker(type, [type](const QString& title) {
            auto* view = new TTestView(type, title);
            view->search = std::make_unique<TViewSearch>(gDatabase);
            return view;
        });
    const CommandId searches[] = {SearchByWord, SearchByAssignee, SearchByCategory, SearchByPriority,
                                  SearchByType, ClearSearch,      ApplyLastSearch,  ScanTime,
                                  Find,         SelectAll};
    // Each command has something to run, so one that stays grey below does so because of the view
    // or its search.
    for (const CommandId command : searches)
        frame->SetHandler(command, [] {});
    frame->show();

    // Without a view all of them are grey, on the bar too.
    for (const CommandId command : searches) {
        EXPECT_FALSE(frame->IsCommandEnabled(command)) << static_cast<int>(command);
        EXPECT_FALSE(frame->ButtonBar()->StateOf(command).enabled) << static_cast<int>(command);
    }

    const auto words = [](SearchCriteria& c) { c.words = WordCriterion{"fire"}; };
    const auto priorities = [](SearchCriteria& c) { c.priorities.lower = 2; };
    const auto prioritiesAndTypes = [](SearchCriteria& c) {
        c.priorities.lower = 2;
        c.types = TypeMask{};
    };
    const auto assignees = [](SearchCriteria& c) { c.whoCat.assignees.isExplicit = true; };
    // Each row is one state of a view. In the second, an assignee criterion on the Daily Planner
    // enables Clear Search and checks by Assignee. The Scheduler row sets priorities and types,
    // yet expects both commands grey and unchecked while Clear Search is enabled, so a set
    // criterion alone does not earn a mark.
    const struct {
        CommandId view;
        std::function<void(SearchCriteria&)> criteria;
        std::uint32_t flags;
        // by Priority, by Entry Type, Clear Search, Scan Time, Find, Select All
        std::array<bool, 6> enabled;
        // by Word, by Assignee, by Priority, by Entry Type
        std::array<bool, 4> checked;
    } cases[] = {
        {DailyPlanner, {}, 0, {true, true, false, true, true, true}, {false, false, false, false}},
        {DailyPlanner, assignees, 0, {true, true, true, true, true, true}, {false, true, false, false}},
        {Notebook,
         words,
         view_flag::kSortedByPosition,
         {false, false, true, false, false, true},
         {true, false, false, false}},
        {Scheduler,
         prioritiesAndTypes,
         0,
         {false, false, true, false, true, false},
         {false, false, false, false}},
        {TaskList, priorities, 0, {true, false, true, false, true, true}, {false, false, true, false}},
    };
    for (const auto& [command, criteria, flags, enabled, checked] : cases) {
        ASSERT_TRUE(frame->RunCommand(command));
        auto* view = dynamic_cast<TTestView*>(frame->ActiveView());
        ASSERT_NE(view, nullptr);
        // The two Daily Planner rows run on the same view, so the criteria of the row before must
        // go first. An empty std::function then leaves the defaults; calling it would throw.
        view->search->criteria = {};
        if (criteria)
            criteria(view->search->criteria);
        view->SetViewFlags(flags);
        // The criteria were changed directly in the view's search, so the frame has to be told
        // before its menu and bar are read.
        frame->UpdateSearchMenu();

        const auto type = static_cast<int>(view->Type());
        const CommandId enabledCommands[] = {SearchByPriority, SearchByType, ClearSearch,
                                             ScanTime,         Find,         SelectAll};
        for (std::size_t i = 0; i < std::size(enabledCommands); ++i) {
            EXPECT_EQ(frame->IsCommandEnabled(enabledCommands[i]), enabled[i])
                << static_cast<int>(enabledCommands[i]) << " in view " << type;
            EXPECT_EQ(frame->ButtonBar()->StateOf(enabledCommands[i]).enabled, enabled[i])
                << static_cast<int>(enabledCommands[i]) << " on the bar in view " << type;
        }
        const CommandId checkedCommands[] = {SearchByWord, SearchByAssignee, SearchByPriority, SearchByType};
        for (std::size_t i = 0; i < std::size(checkedCommands); ++i)
            EXPECT_EQ(frame->IsCommandChecked(checkedCommands[i]), checked[i])
                << static_cast<int>(checkedCommands[i]) << " in view " << type;
        EXPECT_TRUE(frame->IsCommandEnabled(SearchByWord));
        // gLastSearch stays empty through the loop, since criteria set directly are not recorded
        // as a search.
        EXPECT_FALSE(frame->IsCommandEnabled(ApplyLastSearch));
    }

    // Apply Last Search waits for a first search.
    gLastSearch = SearchCriteria{};
    // Default criteria are enough: what counts is that gLastSearch holds a value.
    frame->UpdateSearchMenu();
    EXPECT_TRUE(frame->IsCommandEnabled(ApplyLastSearch));
}

TEST_F(SearchMenu, HelpOnAViewOpensTheViewsTopic)
{
    const auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(frame->RunCommand(TaskList));
    auto* view = dynamic_cast<TTestView*>(frame->ActiveView());
    view->rows->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows->hasFocus(); }));
    QTest::keyClick(view->rows, Qt::Key_F1);
    EXPECT_EQ(gHelpContext, view->GetHelpContext());
    // Closes the help that F1 opened, so that it does not stay up into the next test.
    CloseHelp();
}

TEST_F(SearchMenu, ShowsANewMessageInTheMessagesViewOfIncomingMessages)
{
    const auto frame = MakeFrame();
    frame->SetViewMaker(ViewType::Messages, [](const QString& title) {
        auto* view = new TTestView(ViewType::Messages, title);
        view->search = std::make_unique<TViewSearch>(gDatabase);
        view->SetViewFlags(view_flag::kIncomingMessages);
        return view;
    });
    ASSERT_TRUE(frame->RunCommand(Messages));
    auto* view = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(view, nullptr);

    // The test stores no message 7; setting the flag is enough to put the id into the view's
    // result and Mail into the status bar.
    frame->SetNewMessageFlag(RecordId{7});
    EXPECT_TRUE(view->search->result.Has(7));
    EXPECT_EQ(frame->StatusLine()->PaneText(TStatusBar::Pane::Mail), QLatin1String("Mail"));

    // Showing outgoing messages, the view is left alone.
    view->SetViewFlags(0);
    frame->SetNewMessageFlag(RecordId{9});
    EXPECT_FALSE(view->search->result.Has(9));
}

}  // namespace
}  // namespace qv
