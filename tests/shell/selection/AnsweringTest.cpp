/*
 * Checks what finishing or modifying a received entry does to its sender, its receiver and the
 * shared index. ANN's session adds an entry sent to BOB; the fixture then reopens the database as
 * BOB, builds a frame with real prompts, selects the entry and runs the command. The dialogs are
 * answered by TWhenShown handlers, which must exist before the command starts because the command
 * runs the dialogs itself. Afterwards the tests read the entry and the members' incoming sets
 * back.
 */
#include "editing/ui/editor/TextEditor.h"
#include "entries/sets/StoredSets.h"
#include "shell/app/EntryPrompts.h"
#include "shell/frame/MainFrame.h"
#include "shell/selection/SelectionCommands.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "views/ViewFlags.h"
#include "views/ViewWindow.h"

#include <QMdiArea>

// Finish on what another member sent, through the program's own dialogs.

namespace qv {
namespace {

using testing::ElementsAre;

// Makes SetFlags public, so that the fixture can turn a plain view into one of incoming messages.
class TPlainView : public TViewWindow {
public:
    using TViewWindow::SetFlags;
    using TViewWindow::TViewWindow;
    HelpContext GetHelpContext() const override { return HelpContext::Index; }
};

/// The entry dialog, which is another window's, as the user leaves it with OK.
class TAcceptingEditor : public TEntryEditor {
public:
    // Reports success without changing anything, so CmModify goes on as after an accepted edit.
    bool EditEntry(std::optional<RecordId>, bool) override { return true; }
};

// Keys go to whichever widget has the focus at that moment. An Alt key that moves the focus
// therefore decides where the next Press lands.
void Alt(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
}

void Press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

/// ANN has sent; BOB finishes it in a view.
class Answering : public TNetworkDatabaseTest {
protected:
    void TearDown() override
    {
        gSelection.Clear(true, false);
        // The prompts were given the frame's pointer, so they go first.
        prompts_.reset();
        frame_.reset();
    }

    /// BOB's frame with the view active and the entry alone selected in it.
    void SelectAsBob(RecordId record, EntryType type, ViewType in)
    {
        // The windows of the earlier session are dropped before the database is opened as another
        // member.
        prompts_.reset();
        frame_.reset();
        ASSERT_TRUE(station_.OpenAs("BOB"));
        frame_ = std::make_unique<TMainFrame>();
        InstallSelectionCommands(*frame_);
        prompts_ = std::make_unique<TDeskEntryPrompts>(frame_.get());
        frame_->show();
        // The desktop takes ownership through addSubWindow, so the view goes with the frame.
        auto* view = new TPlainView(in, ViewTitle(in));
        // The kind of view decides the wording, "message" or "entry", and whether finishing marks
        // the entry as read.
        if (in == ViewType::Messages)
            view->SetFlags(view_flag::kIncomingMessages);
        frame_->Desktop()->addSubWindow(view);
        view->show();
        frame_->Desktop()->setActiveSubWindow(view);
        gSelection.Clear(true, false);
        // On the cleared selection, this leaves exactly one entry selected.
        gSelection.Toggle({.record = record, .type = type}, Anchor::Move);
    }

    void FinishAsBob(RecordId record, EntryType type, ViewType in)
    {
        SelectAsBob(record, type, in);
        // The answer has to be waiting before CmFinish asks its question.
        user_.answers.push_back(Answer::Yes);
        CmFinish(*frame_);
    }

    // Goes from the table to the member's set and from there to its elements. A member without a
    // set makes value() throw, which fails the test.
    std::vector<int> ListOf(const SetTablePlace& table, MemberNumber member)
    {
        const RecordId set = ReadSetTable(session_.engine, table, LockType::Read)->SetOf(member).value();
        return ReadEntrySet(session_.engine, set, LockType::Read)->Elements();
    }

    std::unique_ptr<TMainFrame> frame_;
    std::unique_ptr<TDeskEntryPrompts> prompts_;
};

TEST_F(Answering, DecliningAMeetingInTheMessagesViewRepliesToItsOwnerInTheMessageDialog)
{
    const RecordId meeting = AddEntry(
        EntryType::Schedule, "Plan the launch\nRoom 4",
        On(March(14, kNoon)) + SentTo({kBob}) + [](EntryBuffers& e) {
            e.whoCat.items.assignees.sharedNames = MemberSet::Of({kAnn, kBob});
        });
    const TWhenShown question("incoming", [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Meeting Notification Response"));
        Alt(Qt::Key_C);
        Press(Qt::Key_Down);  // No
        Alt(Qt::Key_R);
        Press(Qt::Key_Down);  // Include Original Text
        Press(Qt::Key_Return);
    });
    std::uint32_t caret = 0;
    const TWhenShown reply("entryDialog", [&caret](QWidget* dialog) {
        // The caret is read before OK closes the dialog and takes the editor with it.
        caret = Find<TTextEditor>(*dialog, "text")->CaretOffset();
        OkButton(*dialog)->click();
    });
    FinishAsBob(meeting, EntryType::Schedule, ViewType::Messages);
    // Without this check, a dialog that never appeared would leave its expectations untested.
    EXPECT_TRUE(question.Ran() && reply.Ran());
    EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>{"Are you sure you want to Finish 1 message?"});
    // The heading takes just the meeting's first line. With its two line breaks it is 31
    // characters long, and the reply is to be typed there.
    EXPECT_EQ(caret, std::string_view("Response To:  Plan the launch\n\n").size());

    const EntryWhoCatBlock answered = ReadEntry(meeting).buffers.whoCat;
    EXPECT_TRUE(answered.declined.Has(kBob) && answered.read.Has(kBob));
    // Declining takes BOB off the assignees and leaves ANN.
    EXPECT_EQ(answered.items.assignees.sharedNames, MemberSet::Of({kAnn}));

    ASSERT_TRUE(station_.OpenAs("ANN"));
    const std::vector<int> incoming = ListOf(kIncomingSets, kAnn);
    ASSERT_EQ(incoming.size(), 1U);
    const TEntry sent = ReadEntry(static_cast<RecordId>(incoming.front()));
    EXPECT_EQ(sent.Header().Owner(), kBob);
    // Nothing was typed, so two more line breaks follow the caret before the rule. The original
    // below it is complete, with its second line.
    EXPECT_EQ(sent.buffers.text,
              "Response To:  Plan the launch\n\n\n\n--------------------\n\nPlan the launch\nRoom 4");
}

TEST_F(Answering, FinishingAMessageInAnotherViewLeavesItUnread)
{
    const RecordId message = AddEntry(EntryType::Message, "Lunch?", SentTo({kBob}));
    const TWhenShown question("incoming", [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Incoming Message"));
        Press(Qt::Key_Return);
    });
    FinishAsBob(message, EntryType::Message, ViewType::GlobalList);
    EXPECT_TRUE(question.Ran());
    EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>{"Are you sure you want to Finish 1 entry?"});
    // Outside the Messages view the message is neither marked as read nor taken from BOB's
    // incoming set.
    EXPECT_FALSE(ReadEntry(message).buffers.whoCat.read.Has(kBob));
    EXPECT_THAT(ListOf(kIncomingSets, kBob), ElementsAre(message));
}

TEST_F(Answering, AMessageThatItsLastKeeperLetsGoIsCountedForEveryMessagesView)
{
    for (const bool byModify : {false, true}) {
        SCOPED_TRACE(byModify ? "Modify" : "Finish");
        // The pass before left the session with BOB, and the message has to come from ANN.
        ASSERT_TRUE(station_.OpenAs("ANN"));
        const RecordId message = AddEntry(EntryType::Message, "Lunch?", SentTo({kBob}));
        // BOB is made the last one to keep the message, so his letting go removes it.
        ASSERT_TRUE(ChangeEntry(message, [](EntryBuffers& e) { e.whoCat.kept = MemberSet::Of({kBob}); }));
        const TWhenShown question("incoming", [](QWidget*) { Press(Qt::Key_Return); });  // let it go
        SelectAsBob(message, EntryType::Message, ViewType::Messages);
        // Taken after the message was sent and BOB's session opened, so the difference below
        // belongs to the command alone.
        const std::uint32_t before = session_.keyIndex.ReadHeaderWord(IndexKind::Sent).value();
        if (byModify) {
            TAcceptingEditor editor;
            CmModify(*frame_, editor);
        } else {
            user_.answers.push_back(Answer::Yes);
            CmFinish(*frame_);
        }
        EXPECT_TRUE(question.Ran());
        // Drops the texts, so that the next pass starts with none.
        user_.TakeTexts();

        TEntry gone(session_);
        // Either outcome will do: the record can no longer be read, or it can but is marked as on
        // its way out.
        EXPECT_FALSE(gone.Read(message, ReadMode::Header, LockType::None) && !gone.Header().IsOnItsWayOut());
        // The read above may have failed by design, and its error must not carry over into the
        // reads that follow.
        ErrorCode = Error::None;
        EXPECT_THAT(ListOf(kIncomingSets, kBob), testing::IsEmpty());
        // Each way of letting go must raise this word by exactly two.
        EXPECT_EQ(session_.keyIndex.ReadHeaderWord(IndexKind::Sent).value(), before + 2);
    }
}

}  // namespace
}  // namespace qv
