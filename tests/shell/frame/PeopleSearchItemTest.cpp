/*
 * Checks that the assignee item of the Search menu takes its text from the active view and gets
 * its own text back under a view that offers none. The mode sits in TTestView's set of commands
 * that are on, which a mode command replaces, so the frame has to ask for the label again after
 * such a command and not just when the active view changes.
 */
#include "shell/frame/FrameFixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace qv {
namespace {

/// A Messages view as the frame sees it: the assignee item searches senders, or recipients while the
/// outgoing list is shown.
class TMailboxView : public TTestView {
public:
    using TTestView::TTestView;

    std::optional<StringId> AssigneeItemLabel() const override
    {
        return on.contains(CommandId::OutgoingMessages) ? StringId::SearchByRecipientItem
                                                        : StringId::SearchBySenderItem;
    }
};

using PeopleSearchItem = TFrameTest;

TEST_F(PeopleSearchItem, FollowsTheActiveViewAndItsMode)
{
    using enum CommandId;
    auto frame = MakeFrame();
    frame->SetViewMaker(ViewType::Messages, [](const QString& title) {
        auto* view = new TMailboxView(ViewType::Messages, title);
        view->items = {IncomingMessages, OutgoingMessages, SavedMessages};
        view->on = {IncomingMessages};
        return view;
    });
    frame->resize(900, 700);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // Read before a view is open, as the text to expect once the Task List is active.
    const QString own = frame->Action(SearchByAssignee)->text();

    ASSERT_TRUE(frame->RunCommand(Messages));
    EXPECT_EQ(frame->Action(SearchByAssignee)->text(), QStringLiteral("by Se&nder..."));
    ASSERT_TRUE(frame->RunCommand(OutgoingMessages));
    EXPECT_EQ(frame->Action(SearchByAssignee)->text(), QStringLiteral("by Recipie&nt..."));
    ASSERT_TRUE(frame->RunCommand(SavedMessages));
    EXPECT_EQ(frame->Action(SearchByAssignee)->text(), QStringLiteral("by Se&nder..."));

    ASSERT_TRUE(frame->RunCommand(TaskList));
    EXPECT_EQ(frame->Action(SearchByAssignee)->text(), own);
}

}  // namespace
}  // namespace qv
