/*
 * Runs the delete, finish, modify, duplicate, copy and e-mail commands on a real frame and
 * database, and checks questions, failures, beeps and stored entries. A test opens a view if the
 * command needs one, adds entries, fills the global selection and queues the user's answers before
 * it runs the command. Some tests call the command's function directly, others go through the
 * frame, where UpdateEntryMenu has to enable the command first. The selection is global, so it is
 * cleared between cases and in TearDown. The shared suite repeats this over a network database
 * with a second member.
 */
#include "shell/selection/SelectionCommands.h"

#include "entries/save/DeleteEntry.h"
#include "shell/frame/MainFrame.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QTest>

#include <functional>
#include <memory>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A view whose own editor may hold one entry, as a planner's in-place edit does. It hands the entry over
/// only to a caller that names it; for any other, what was typed is stored and the entry stays with it.
class TEditingView : public TViewWindow {
public:
    using TViewWindow::TViewWindow;

    HelpContext GetHelpContext() const override { return HelpContext::Index; }

    // With no edit open, or for a caller naming another entry, there is nothing to hand over.
    // Otherwise the entry is read in full under a Modify lock into the caller's object, so the
    // command can go on with it directly.
    EditedEntry SaveEditedEntry(TEntry& entry) override
    {
        if (editing == 0 || entry.recordId != editing)
            return EditedEntry::None;
        return entry.Read(editing, ReadMode::Full, LockType::Modify) ? EditedEntry::Stored
                                                                     : EditedEntry::Failed;
    }

    // Notes the record and runs the test's callback before the base class handles the change. A
    // null entry is passed on but not noted.
    bool EntryChanged(TEntry* entry) override
    {
        if (entry != nullptr)
            changed.push_back(entry->recordId);
        if (onChange)
            onChange();
        return TViewWindow::EntryChanged(entry);
    }

    // 0 means that no entry is being edited in the view.
    RecordId editing = 0;
    // Lets a test act in the middle of a batch, at the moment a change is announced.
    std::function<void()> onChange;
    // In order of arrival; the duplicate test learns the new entry's number from here.
    std::vector<RecordId> changed;
};

class TRecordingEditor : public TEntryEditor {
public:
    bool EditEntry(std::optional<RecordId> record, bool multipleModify) override
    {
        // A missing record is noted as 0, which tells a call for the whole selection from a call
        // for one entry.
        calls.emplace_back(record.value_or(0), multipleModify);
        return true;
    }
    std::vector<std::pair<RecordId, bool>> calls;
};

/// A frame with the selection commands over a database of the given kind.
template <class Database>
class TSelectionTest : public Database {
protected:
    void SetUp() override
    {
        Database::SetUp();
        frame_ = std::make_unique<TMainFrame>();
        // Installed without an editor, so Modify stays greyed until a test supplies one.
        InstallSelectionCommands(*frame_);
        frame_->show();
    }

    void TearDown() override
    {
        // The selection is global and would otherwise outlive this test's frame and carry its
        // entries into the next.
        gSelection.Clear(true, false);
        frame_.reset();
    }

    // The desktop owns the view, so the reference is good for as long as the frame. Making it the
    // active view matters, because the commands work on that one.
    TEditingView& OpenView(ViewType type = ViewType::TaskList)
    {
        auto* view = new TEditingView(type, ViewTitle(type));
        frame_->Desktop()->addSubWindow(view);
        view->show();
        frame_->Desktop()->setActiveSubWindow(view);
        EXPECT_EQ(frame_->ActiveView(), view);
        return *view;
    }

    // Adds to the selection and does not replace it: selecting one entry and then another gives a
    // batch of two. A test that needs a new selection has to clear the old one first.
    static void Select(std::initializer_list<RecordId> records, EntryType type = EntryType::Task)
    {
        for (const RecordId record : records)
            gSelection.Toggle({.record = record, .type = type}, Anchor::Keep);
    }

    static bool IsFinished(RecordId record) { return ReadEntry(record).Header().IsFinished(); }
    // Relies on a read of a deleted entry giving back an object that does not carry the requested
    // number.
    static bool Exists(RecordId record) { return ReadEntry(record).recordId == record; }

    std::unique_ptr<TMainFrame> frame_;
};

using SelectionCommandsTest = TSelectionTest<TOpenDatabaseTest>;
using SharedSelectionCommandsTest = TSelectionTest<TNetworkDatabaseTest>;

TEST(BatchTexts, AskAndReportInTheWordsOfTheView)
{
    const struct {
        const char* verb;
        int count;
        bool messages;
        const char* expected;
    } questions[] = {
        {"Delete", 1, false, "Are you sure you want to Delete 1 entry from the database?"},
        {"Delete", 2, true, "Are you sure you want to Delete 2 messages from the database?"},
        {"Finish", 3, false, "Are you sure you want to Finish 3 entries?"},
        {"Modify", 1, true, "Are you sure you want to Modify 1 message?"},
    };
    // The count picks singular or plural, the flag picks entry or message, and the words "from the
    // database" belong to Delete.
    for (const auto& [verb, count, messages, expected] : questions)
        EXPECT_EQ(FormatBatchQuestion(verb, count, messages), expected);
    // Here "entry(s)" is fixed, whatever the count. The last argument names the missing right,
    // which need not be the command's own verb.
    EXPECT_EQ(FormatBatchFailures("Finish", 1, "Modify"),
              "Unable to Finish 1 entry(s) - entry in use, or no Modify rights.");
}

// An entry that is finished already counts as a failure, edited in place or not. In both other
// cases nothing may be reported, even though the entry comes from the view's own editor in one of
// them.
TEST_F(SelectionCommandsTest, FinishCountsOnlyTheEntriesThatFailed)
{
    const struct {
        const char* name;
        bool editedInPlace;
        bool finishedBefore;
        bool reported;
    } cases[] = {
        {"plain", false, false, false},
        {"edited in place", true, false, false},
        {"edited in place, finished before", true, true, true},
        {"finished before", false, true, true},
    };
    TEditingView& view = OpenView();
    for (const auto& [name, editedInPlace, finishedBefore, reported] : cases) {
        const RecordId task = AddEntry(EntryType::Task, "Call the bank");
        ASSERT_NE(task, 0) << name;
        if (finishedBefore) {
            // The entry object ends with this block, before the command works on the same record.
            TEntry entry(gDatabase);
            ASSERT_TRUE(entry.Read(task, ReadMode::Full, LockType::Modify));
            ASSERT_TRUE(entry.Finish());
        }
        // Set anew for each case; 0 makes the view hold no entry.
        view.editing = editedInPlace ? task : 0;
        Select({task});
        user_.answers.push_back(Answer::Yes);

        CmFinish(*frame_);

        std::vector<std::string> expected{"Are you sure you want to Finish 1 entry?"};
        if (reported)
            expected.emplace_back("Unable to Finish 1 entry(s) - entry in use, or no Modify rights.");
        EXPECT_EQ(user_.TakeTexts(), expected) << name;
        // Holds for the reported cases as well, as those were finished beforehand.
        EXPECT_TRUE(IsFinished(task)) << name;
        EXPECT_EQ(gSelection.Count(), 0) << name;
        gSelection.Clear(true, false);
    }
}

TEST_F(SelectionCommandsTest, ABatchDoesTheRestAndReportsItsFailuresOnce)
{
    OpenView();
    const RecordId first = AddEntry(EntryType::Task, "one");
    const RecordId done = AddEntry(EntryType::Task, "two");
    const RecordId third = AddEntry(EntryType::Task, "three");
    {
        TEntry entry(gDatabase);
        ASSERT_TRUE(entry.Read(done, ReadMode::Full, LockType::Modify));
        ASSERT_TRUE(entry.Finish());
    }
    Select({first, done, third});
    // The menu was last brought up to date before there was a selection, so the command has to be
    // enabled first.
    frame_->UpdateEntryMenu();
    user_.answers.push_back(Answer::Yes);

    ASSERT_TRUE(frame_->RunCommand(CommandId::FinishEntry));

    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("Are you sure you want to Finish 3 entries?",
                            "Unable to Finish 1 entry(s) - entry in use, or no Modify rights."));
    EXPECT_TRUE(IsFinished(first));
    EXPECT_TRUE(IsFinished(third));
    // UpdateEntryMenu is not called again here: running the command must itself have greyed it
    // once the selection was gone.
    EXPECT_FALSE(frame_->IsCommandEnabled(CommandId::FinishEntry)) << "the selection is cleared";
}

TEST_F(SelectionCommandsTest, EscStopsABatchBeforeTheNextEntry)
{
    TEditingView& view = OpenView();
    const RecordId first = AddEntry(EntryType::Task, "one");
    const RecordId second = AddEntry(EntryType::Task, "two");
    const RecordId third = AddEntry(EntryType::Task, "three");
    Select({first, second, third});

    // The user presses Esc in the progress indicator while the first entry is being finished.
    bool sawProgress = false;
    // EntryChanged calls this when the first entry has been finished, while the batch is still
    // running.
    view.onChange = [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The indicator is found by its object name among the top-level windows, since the
            // test has no pointer to it.
            if (window->objectName() == QStringLiteral("progressDialog") && window->isVisible()) {
                sawProgress = true;
                QTest::keyClick(window, Qt::Key_Escape);
            }
        }
        // Lets the callback run once. It has to come last, because the assignment destroys the
        // closure being run and its captures with it.
        view.onChange = {};
    };
    user_.answers.push_back(Answer::Yes);
    CmFinish(*frame_);

    // Shows that Esc did reach an indicator, so the entries left over were not spared for some
    // other reason.
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(IsFinished(first));
    EXPECT_FALSE(IsFinished(second));
    EXPECT_FALSE(IsFinished(third));
    // Stopping is not a failure: the entries that were not reached are not reported.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Are you sure you want to Finish 3 entries?"));
}

TEST_F(SelectionCommandsTest, DeleteAsksFirstAndDeletesEverySelectedEntry)
{
    OpenView();
    const RecordId first = AddEntry(EntryType::Task, "one");
    const RecordId second = AddEntry(EntryType::Task, "two");

    Select({first});
    user_.answers.push_back(Answer::No);
    CmDelete(*frame_);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Are you sure you want to Delete 1 entry from the database?"));

    // The No above kept the first entry selected, so this makes two, as the next question says.
    Select({second});
    user_.answers.push_back(Answer::No);
    CmDelete(*frame_);
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("Are you sure you want to Delete 2 entries from the database?"));
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(Exists(second));
    EXPECT_EQ(gSelection.Count(), 2);

    // Nothing is selected again, since the second No kept both entries.
    user_.answers.push_back(Answer::Yes);
    CmDelete(*frame_);
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("Are you sure you want to Delete 2 entries from the database?"));
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    // A delete that went through empties the selection, unlike a refused one.
    EXPECT_EQ(gSelection.Count(), 0);
}

TEST_F(SelectionCommandsTest, OneRecurringEntryIsAskedOnlyWhichOccurrences)
{
    OpenView();
    const struct {
        // Which question appears depends on both the type and the recurrence flag of the selected
        // row. Just a recurring row that is not a Note skips the general question here.
        EntryType type;
        bool recurringRow;
        bool asked;
    } cases[] = {
        {EntryType::Task, true, false},  // the delete itself asks which occurrences
        {EntryType::Task, false, true},
        {EntryType::Note, true, true},  // a recurring Note's delete asks no question of its own
    };
    for (const auto& [type, recurringRow, asked] : cases) {
        const RecordId entry = AddEntry(type, "weekly review");
        gSelection.Clear(true, false);
        // The flag is set in the selection alone; the stored entry is plain. The delete therefore
        // finds no occurrences to ask about and removes the entry straight away.
        gSelection.Toggle({.record = entry, .type = type, .hasRecurrence = recurringRow}, Anchor::Keep);
        // An answer is queued just where a question is expected.
        if (asked)
            user_.answers.push_back(Answer::No);
        CmDelete(*frame_);
        const auto texts = user_.TakeTexts();
        EXPECT_EQ(!texts.empty(), asked) << static_cast<int>(type) << recurringRow;
        if (asked) {
            EXPECT_THAT(texts, ElementsAre("Are you sure you want to Delete 1 entry from the database?"));
        }
        // Worked through: the recurring Task is deleted unasked, while the other two entries are
        // asked about, get No and stay.
        EXPECT_EQ(Exists(entry), asked) << "No keeps it; one plain entry without the question is deleted";
    }
}

// First there is a selection but no view, then a view but no selection. Either lack must stop the
// commands before they ask.
TEST_F(SelectionCommandsTest, WithoutAViewOrASelectionTheCommandsOnlyBeep)
{
    const RecordId task = AddEntry(EntryType::Task, "one");
    Select({task});
    CmDelete(*frame_);
    CmFinish(*frame_);
    CmDuplicate(*frame_);
    // One beep for each of the three commands.
    EXPECT_EQ(user_.beeps.size(), 3U);

    gSelection.Clear(true, false);
    OpenView();
    user_.beeps.clear();
    CmDelete(*frame_);
    CmFinish(*frame_);
    EXPECT_EQ(user_.beeps.size(), 2U);
    // The texts were not taken earlier, so this also covers the three calls made without a view.
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    EXPECT_TRUE(Exists(task));
}

TEST_F(SelectionCommandsTest, DuplicateSavesACopyAsANewEntry)
{
    TEditingView& view = OpenView(ViewType::Notebook);
    const RecordId note = AddEntry(EntryType::Note, "Minutes of the meeting");
    // The second pass has the note open in the view's own editor, so the copy is made from the
    // entry that SaveEditedEntry hands over.
    for (const bool editedInPlace : {false, true}) {
        view.editing = editedInPlace ? note : 0;
        // Both passes use the same view, so the notices of the first must not count in the second.
        view.changed.clear();
        gSelection.Clear(true, false);
        Select({note}, EntryType::Note);

        CmDuplicate(*frame_);

        // One notice, and it is for the copy: duplicating must not announce the original as
        // changed.
        ASSERT_EQ(view.changed.size(), 1U) << editedInPlace;
        const RecordId copy = view.changed.front();
        EXPECT_NE(copy, note);
        EXPECT_EQ(ReadEntry(copy).buffers.text, "Minutes of the meeting");
        EXPECT_EQ(ReadEntry(note).buffers.text, "Minutes of the meeting");
        // The copied entry is left unlocked, so that it can be changed.
        EXPECT_TRUE(ChangeEntry(note, [](EntryBuffers&) {})) << editedInPlace;
    }
}

TEST_F(SelectionCommandsTest, CopyEntryPutsItsTextOnTheClipboard)
{
    OpenView(ViewType::Notebook);
    const RecordId note = AddEntry(EntryType::Note, "Bring the slides");
    Select({note}, EntryType::Note);
    frame_->UpdateEntryMenu();
    ASSERT_TRUE(frame_->RunCommand(CommandId::Copy));
    // Looks for the text within the clipboard's, which may hold more than the entry's own words.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Bring the slides")))
        << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(SelectionCommandsTest, ModifyIsGreyedUntilThereIsAnEntryEditor)
{
    OpenView();
    const RecordId first = AddEntry(EntryType::Task, "one");
    const RecordId second = AddEntry(EntryType::Task, "two");
    Select({first});
    frame_->UpdateEntryMenu();
    // Delete is enabled for the same selection, so it is the missing editor that greys Modify.
    EXPECT_FALSE(frame_->IsCommandEnabled(CommandId::ModifyEntry));
    EXPECT_TRUE(frame_->IsCommandEnabled(CommandId::DeleteEntry));

    TRecordingEditor editor;
    // Installing again replaces the commands with ones that know the editor; the menu then has to
    // be updated to show it.
    InstallSelectionCommands(*frame_, &editor);
    frame_->UpdateEntryMenu();
    ASSERT_TRUE(frame_->RunCommand(CommandId::ModifyEntry));
    // The first Modify must have cleared the selection, as the question below counts two entries.
    Select({first, second});
    frame_->UpdateEntryMenu();
    user_.answers.push_back(Answer::Yes);
    ASSERT_TRUE(frame_->RunCommand(CommandId::ModifyEntry));
    // One entry is passed by number. Several give a single call without a number and with the
    // multiple flag set, not one call for each.
    EXPECT_THAT(editor.calls, ElementsAre(std::pair(first, false), std::pair(RecordId{0}, true)));
    // A single question for both commands: modifying one entry asks nothing.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Are you sure you want to Modify 2 entries?"));
    // The editor is local to this test and ends before the frame, which must not be left with
    // commands that point to it.
    InstallSelectionCommands(*frame_);
}

TEST_F(SelectionCommandsTest, SendExternalEmailWithoutAMailDriverSaysHowToSend)
{
    // Neither a view nor a selection is set up, so the missing driver is noticed before either is
    // asked for.
    CmSendExternalEmail(*frame_);
    ASSERT_EQ(user_.boxes.size(), 1U);
    EXPECT_EQ(user_.boxes[0].caption, "Send Email");
    // Compares the first 24 characters, which is why the expected text breaks off within a word.
    EXPECT_EQ(user_.boxes[0].text.substr(0, 24), "Send EMail to other EMai");
}

/// A mail driver that keeps what it was asked to send.
class TRecordingMail : public TMail {
public:
    struct Sent {
        EntryType type;
        std::vector<std::string> addresses;
        std::string text;
    };

    bool SendExternalMail(EntryType type, const std::vector<std::string>& addresses,
                          const std::string& text) override
    {
        // Keeps copies of the arguments, so a test can look at them after the command has
        // returned.
        sent.push_back({type, addresses, text});
        return true;
    }
    std::vector<Sent> sent;
};

TEST_F(SelectionCommandsTest, SendExternalEmailMailsTheSelection)
{
    TRecordingMail mail;
    // The recorder is a local object, so the earlier driver has to be put back before the test
    // ends.
    TMail* const earlier = std::exchange(gDatabase.services.mail, &mail);
    // Gives AddEntry a change that fills in the address. The inner lambda holds just the pointer,
    // which is fine for string literals.
    const auto withEmail = [](const char* address) {
        return [address](EntryBuffers& buffers) { buffers.address.email = address; };
    };
    const RecordId ann = AddEntry(EntryType::Address, "", withEmail("ann@example.org"));
    const RecordId bob = AddEntry(EntryType::Address, "");
    const RecordId cid = AddEntry(EntryType::Address, "", withEmail("cid@example.org"));
    const RecordId note = AddEntry(EntryType::Note, "Agenda for Monday");

    // Three Address entries, of which one has no e-mail address: two recipients and no text.
    Select({ann, bob, cid}, EntryType::Address);
    CmSendExternalEmail(*frame_);
    ASSERT_EQ(mail.sent.size(), 1U);
    EXPECT_EQ(mail.sent[0].type, EntryType::Address);
    // bob is left out without a failure, and the others keep the order in which they were
    // selected.
    EXPECT_THAT(mail.sent[0].addresses, ElementsAre("ann@example.org", "cid@example.org"));
    EXPECT_EQ(mail.sent[0].text, "");

    // One other entry: its text, for recipients that the mail program asks for.
    gSelection.Clear(true, false);
    Select({note}, EntryType::Note);
    CmSendExternalEmail(*frame_);
    ASSERT_EQ(mail.sent.size(), 2U);
    EXPECT_EQ(mail.sent[1].type, EntryType::Note);
    EXPECT_THAT(mail.sent[1].addresses, IsEmpty());
    EXPECT_NE(mail.sent[1].text.find("Agenda for Monday"), std::string::npos) << mail.sent[1].text;

    // Several entries that are not all addresses: only a beep.
    Select({ann}, EntryType::Address);
    CmSendExternalEmail(*frame_);
    EXPECT_EQ(mail.sent.size(), 2U);
    // The count covers the whole test, so the two mailings above must not have beeped.
    EXPECT_EQ(user_.beeps.size(), 1U);
    gDatabase.services.mail = earlier;
}

TEST_F(SharedSelectionCommandsTest, SendExternalEmailMailsNothingOfAnotherUsersPrivateEntry)
{
    TRecordingMail mail;
    TMail* const earlier = std::exchange(gDatabase.services.mail, &mail);
    const RecordId address = AddEntry(EntryType::Address, "", [](EntryBuffers& buffers) {
        buffers.address.email = "secret@example.org";
        // With this right off, members other than the owner may not view the entry.
        buffers.header.rights.Set(Right::EveryoneViews, false);
    });
    const RecordId note = AddEntry(EntryType::Note, "Private plans", [](EntryBuffers& buffers) {
        buffers.header.rights.Set(Right::EveryoneViews, false);
    });
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Makes sure that the entry really is closed to BOB; otherwise the checks below would prove
    // nothing.
    ASSERT_FALSE(ReadEntry(note).CanView());

    Select({address}, EntryType::Address);
    CmSendExternalEmail(*frame_);
    // An address that may not be viewed is treated like one without e-mail: the driver is still
    // called, but with no recipient.
    ASSERT_EQ(mail.sent.size(), 1U);
    EXPECT_THAT(mail.sent[0].addresses, IsEmpty());

    gSelection.Clear(true, false);
    Select({note}, EntryType::Note);
    CmSendExternalEmail(*frame_);
    // For a single other entry the text is all there is to send, so the driver is not called and
    // the user hears a beep.
    EXPECT_EQ(mail.sent.size(), 1U);
    EXPECT_EQ(user_.beeps.size(), 1U);
    gDatabase.services.mail = earlier;
}

TEST_F(SharedSelectionCommandsTest, AnEntryThatAnotherWorkstationHoldsCountsAsAFailure)
{
    OpenView();
    const RecordId first = AddEntry(EntryType::Task, "one");
    const RecordId held = AddEntry(EntryType::Task, "two");
    const RecordId third = AddEntry(EntryType::Task, "three");

    // Bob has the second task open for a change until Ann's batch is over.
    TChildProcess bob([&](const TProcessLink& ann) {
        // The child process opens the database as BOB and locks the second record, so the conflict
        // is between two real processes.
        const bool locked =
            station_.OpenAs("BOB") && LockRecord(gDatabase.engine, Mapper::Entry, held, LockType::Modify);
        // Sent even if the lock failed, so that the parent does not wait in vain. The child then
        // ends at once with a failure, which Succeeds reports.
        ann.Signal();
        return locked && ann.AwaitSignal();
    });
    // The batch may start only once the lock has been tried; otherwise it could finish the entry
    // first.
    ASSERT_TRUE(bob.AwaitSignal());
    Select({first, held, third});
    user_.answers.push_back(Answer::Yes);
    CmFinish(*frame_);
    // Lets BOB go after the batch, so the record was held for the whole of it.
    bob.Signal();
    EXPECT_TRUE(bob.Succeeds());

    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("Are you sure you want to Finish 3 entries?",
                            "Unable to Finish 1 entry(s) - entry in use, or no Modify rights."));
    EXPECT_TRUE(IsFinished(first));
    EXPECT_FALSE(IsFinished(held));
    // The entry after the held one is finished too, so one failure does not end the batch.
    EXPECT_TRUE(IsFinished(third));
}

}  // namespace
}  // namespace qv
