/*
 * Checks how the frame's search commands act on the active view's own search and on the globals
 * gCurrentSearch and gLastSearch. The fixture opens a database, then gives the frame makers for
 * Task List and Notebook views that each carry a TViewSearch. One test follows a priority search
 * from the prompt through the view's criteria to gLastSearch, then clears and reapplies it. The
 * other checks that gCurrentSearch moves with the active view and is null once both views are
 * closed.
 */
#include "FrameFixture.h"
#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"
#include "search/SearchPrompts.h"
#include "storage/keyindex/SearchResult.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <QPointer>
#include <QTest>

namespace qv {
namespace {

using enum CommandId;

/// A priority dialog that gives the answer it was told, or is cancelled.
class TPriorityAnswer : public TSearchPrompts {
public:
    std::optional<PriorityRange> AskPriorities(const PriorityRange&) override
    {
        ++asked;
        return answer;
    }
    // Empty by default, which the frame takes as Cancel.
    std::optional<PriorityRange> answer;
    int asked = 0;
};

class SearchCommands : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        // gLastSearch is global, so a value left by an earlier test would enable Apply Last Search
        // here.
        gLastSearch.reset();
        frame_ = std::make_unique<TMainFrame>();
        for (const ViewType type : {ViewType::TaskList, ViewType::Notebook})
            frame_->SetViewMaker(type, [type](const QString& title) {
                auto* view = new TTestView(type, title);
                view->search = std::make_unique<TViewSearch>(gDatabase);
                return view;
            });
        frame_->resize(800, 600);
        frame_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    }

    void TearDown() override
    {
        gSelection.Clear(true, false);
        frame_.reset();
        gLastSearch.reset();
    }

    std::unique_ptr<TMainFrame> frame_;
};

TEST_F(SearchCommands, AskOnceThereAreDialogsAndBecomeTheLastSearch)
{
    ASSERT_TRUE(frame_->RunCommand(TaskList));
    auto* view = dynamic_cast<TTestView*>(frame_->ActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(gCurrentSearch, view->search.get());
    EXPECT_FALSE(frame_->RunCommand(SearchByPriority));
    // Only the layouts that the searches ask for count, not those of showing the view.
    QCoreApplication::processEvents();
    view->layouts = 0;

    TPriorityAnswer prompts;
    frame_->SetSearchPrompts(&prompts);
    const RecordId task = AddEntry(EntryType::Task, "Call back");
    gSelection.SelectOnly({task, EntryType::Task}, Anchor::Move);

    // Cancelled: nothing changes.
    ASSERT_TRUE(frame_->RunCommand(SearchByPriority));
    EXPECT_EQ(prompts.asked, 1);
    EXPECT_EQ(view->resets, 0);
    EXPECT_EQ(gSelection.Count(), 1);
    EXPECT_FALSE(frame_->IsCommandEnabled(ApplyLastSearch));

    prompts.answer = PriorityRange{.lower = 2, .upper = 4};
    ASSERT_TRUE(frame_->RunCommand(SearchByPriority));
    EXPECT_EQ(view->search->criteria.priorities.lower, 2);
    EXPECT_TRUE(frame_->IsCommandChecked(SearchByPriority));
    ASSERT_TRUE(gLastSearch.has_value());
    EXPECT_EQ(gLastSearch->priorities.upper, 4);
    EXPECT_EQ(gSelection.Count(), 0);
    // Searching by priority resets the view and adds no layout, whereas Clear Search and Apply
    // Last Search below add one each, taking the count from 0 to 1 and then 2.
    EXPECT_EQ(view->resets, 1);
    EXPECT_EQ(view->layouts, 0);

    // Clear Search keeps the last search, which Apply Last Search brings back.
    ASSERT_TRUE(frame_->RunCommand(ClearSearch));
    EXPECT_TRUE(view->search->criteria.priorities.IsOpen());
    EXPECT_FALSE(frame_->IsCommandChecked(SearchByPriority));
    EXPECT_FALSE(frame_->IsCommandEnabled(ClearSearch));
    EXPECT_EQ(view->layouts, 1);
    ASSERT_TRUE(frame_->IsCommandEnabled(ApplyLastSearch));
    // Ctrl+L reaches the frame only if no text editor has the focus, so the focus is put on the
    // rows first.
    view->rows->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows->hasFocus(); }));
    QTest::keyClick(view->rows, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(view->search->criteria.priorities.lower, 2);
    EXPECT_EQ(view->layouts, 2);
    EXPECT_TRUE(frame_->IsCommandEnabled(ClearSearch));

    // The frame outlives the local prompts object, being destroyed in TearDown, so the pointer is
    // withdrawn before the test returns. Without prompts the priority search turns grey, while
    // Clear Search, which asks nothing, stays enabled.
    frame_->SetSearchPrompts(nullptr);
    EXPECT_FALSE(frame_->IsCommandEnabled(SearchByPriority));
    EXPECT_TRUE(frame_->IsCommandEnabled(ClearSearch));
}

TEST_F(SearchCommands, LeaveNoWalkLookingThroughTheSearchOfAViewThatHasGone)
{
    ASSERT_TRUE(frame_->RunCommand(TaskList));
    ASSERT_TRUE(frame_->RunCommand(Notebook));
    auto* notes = dynamic_cast<TTestView*>(frame_->ActiveView());
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(gCurrentSearch, notes->search.get());
    ASSERT_TRUE(frame_->RunCommand(TaskList));
    auto* tasks = dynamic_cast<TTestView*>(frame_->ActiveView());
    EXPECT_EQ(gCurrentSearch, tasks->search.get());

    // A QPointer turns null when its view is destroyed, which may happen only after close() has
    // returned, hence the waits.
    const QPointer<TTestView> closedNotes(notes), closedTasks(tasks);
    notes->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedNotes == nullptr; }));
    EXPECT_EQ(gCurrentSearch, tasks->search.get());
    // Closing the Notebook, which was not active, left gCurrentSearch alone. The Task List is the
    // last view, so closing it must set the pointer to null rather than leave it on a destroyed
    // search.
    tasks->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedTasks == nullptr; }));
    EXPECT_EQ(gCurrentSearch, nullptr);
}

}  // namespace
}  // namespace qv
