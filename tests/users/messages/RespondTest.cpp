/*
 * Checks what a member's answer to a received message or meeting does to the stored entry, to the
 * members' lists, and to the task and reply made from it. Typically ANN adds an entry, the
 * database is opened as BOB, user.answer is set, and Answer or FinishElsewhere selects and reads
 * the entry and hands it to the code under test with the scripted prompts. The prompts note what
 * was asked and save a reply at once, so the test can read both entries back. The selection,
 * ErrorCode and the database itself carry over between the cases of a loop, which is why much is
 * reset there.
 */
#include "users/messages/Respond.h"

#include "entries/save/DeleteEntry.h"
#include "entries/selection/EntrySelection.h"
#include "entries/sets/StoredSets.h"
#include "platform/Faults.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Scoped.h"
#include "support/Consistency.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "users/messages/Response.h"

#include <set>

namespace qv {
namespace {

using enum EntryType;
using testing::ElementsAre;
using testing::IsEmpty;

/// The user in front of the dialogs: answers as told, and saves a reply as the Message dialog's OK would.
class TScriptedAnswers : public TIncomingPrompts {
public:
    // The form is noted even when the answer is empty, so a test can tell a cancelled dialog from
    // one that was never shown.
    std::optional<IncomingAnswer> AskIncoming(IncomingForm form, EntryType) override
    {
        asked.push_back(form);
        return answer;
    }

    // Text and caret are noted as they arrive, before the save. A save that fails leaves
    // replyRecord at 0, just as if no reply had been asked for, so tests check for a record other
    // than 0 first.
    void EditReply(TEntry& reply, std::size_t caret) override
    {
        replyText = reply.buffers.text;
        replyCaret = caret;
        replyRecord = SaveEntry(reply).value_or(0);
    }

    // Empty stands for Cancel. Assigning {} to the whole object brings this back, so a test that
    // resets the prompts has to set its answer afterwards.
    std::optional<IncomingAnswer> answer;
    std::vector<IncomingForm> asked;
    std::string replyText;
    std::size_t replyCaret = 0;
    RecordId replyRecord = 0;
};

// For a meeting, keep means accepting the invitation and its absence declining it.
constexpr IncomingAnswer kKeep{.keep = true};
constexpr IncomingAnswer kLetGo{.keep = false};

/// ANN sends, BOB and CY receive.
class Answering : public TNetworkDatabaseTest {
protected:
    // The selection is global and outlives the fixture; left filled, it would make the next test's
    // entry one of several.
    ~Answering() override { gSelection.Clear(true, false); }

    /// Reads the entry as the Finish command does, with the entry alone selected, and answers it.
    bool Answer(RecordId record, std::initializer_list<RecordId> alsoSelected = {})
    {
        // Toggle selects what is not selected, so the selection has to be empty first, or an entry
        // left from an earlier call would be dropped from it. The answered entry comes last and
        // takes the anchor.
        gSelection.Clear(true, false);
        for (const RecordId other : alsoSelected)
            gSelection.Toggle({.record = other}, Anchor::Keep);
        gSelection.Toggle({.record = record}, Anchor::Move);
        TEntry entry(session_, ViewType::Messages);
        // Respond is given an entry locked for changing and has to release it, whether it stores
        // or fails; the check below runs for both. An entry that cannot be read gives false
        // without anyone being asked.
        if (!entry.Read(record, ReadMode::Full, LockType::Modify))
            return false;
        // Reset for each call, so that memberListsChanged speaks of this answer and not of an
        // earlier one.
        answered = {};
        const bool stored = Respond(entry, user, answered);
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::None);
        return stored;
    }

    /// Finishes the message, the one entry selected, where no message list is on view.
    bool FinishElsewhere(RecordId record)
    {
        // Differs from Answer in the view, the Global List, and in calling FinishMessage, which
        // gets no AnswerOptions; answered keeps its earlier values.
        gSelection.Clear(true, false);
        gSelection.Toggle({.record = record}, Anchor::Move);
        TEntry entry(session_, ViewType::GlobalList);
        if (!entry.Read(record, ReadMode::Full, LockType::Modify))
            return false;
        const bool stored = FinishMessage(entry, user);
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::None);
        return stored;
    }

    /// A message from ANN that only ANN and `reader` may view.
    RecordId AddPrivateMessage(MemberNumber reader)
    {
        // The message is sent to BOB whoever the reader is. With kPublicMember as reader BOB is a
        // recipient who is not among the viewers.
        return AddEntry(
            Message, "Salary review\nYours is up.", SentTo({kBob}) + [reader](auto& e) {
                // Both of everybody's rights go, so that viewing rests on the set of viewers.
                // MemberBit turns the member number into its place in that set.
                e.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
                e.whoCat.viewers = {MemberSet::Of({kAnn, MemberBit(reader)})};
            });
    }

    std::vector<TEntry> Tasks()
    {
        // The vector from AllEntries lives until the loop ends, so its entries can be moved out
        // instead of copied.
        std::vector<TEntry> tasks;
        for (TEntry& entry : AllEntries())
            if (entry.Type() == Task)
                tasks.push_back(std::move(entry));
        return tasks;
    }

    // Takes two steps: the table gives the record of the member's set, and that record holds the
    // entries. The member must have a set, as value() throws otherwise.
    std::vector<int> ListOf(const SetTablePlace& table, MemberNumber member)
    {
        const RecordId set = ReadSetTable(session_.engine, table, LockType::Read)->SetOf(member).value();
        return ReadEntrySet(session_.engine, set, LockType::Read)->Elements();
    }

    // An entry counts as gone when its header cannot be read, and also when it can but is marked
    // as on its way out; a deletion need not have freed the record yet.
    bool IsGone(RecordId record)
    {
        const TErrorScope scope;
        TEntry entry(session_);
        return !entry.Read(record, ReadMode::Header, LockType::None) || entry.Header().IsOnItsWayOut();
    }

    /// Every entry of the database, as the Global List walks them.
    std::vector<TEntry> AllEntries()
    {
        // The complement of an empty bitmap has every bit set, so the walk filters nothing out.
        // The global search points to this local object, which is safe to leave because search is
        // declared later and so restored before the object is destroyed.
        SearchResult everything{~TEntryBitmap{}};
        const TScopedValue search(gCurrentSearch, &everything);
        // The walk follows the Modified index, and the second SwitchIndex undoes the first. EXPECT
        // lets the function go on to return its vector, which ASSERT could not do here.
        EXPECT_TRUE(session_.keyIndex.SwitchIndex({}, IndexKind::Modified));
        std::vector<TEntry> entries;
        TEntry entry(session_);
        // The same entry is refilled at each step, so the vector has to take copies.
        for (auto found = entry.ReadFirst({}, ReadMode::Full); found; found = entry.ReadNext(ReadMode::Full))
            entries.push_back(entry);
        EXPECT_TRUE(session_.keyIndex.SwitchIndex(IndexKind::Modified, {}));
        return entries;
    }

    static EntryEdit AssignedTo(std::initializer_list<int> members)
    {
        // The set is built at once and kept in the lambda; the braced list itself would not live
        // until the edit is applied. The edit replaces all assignees, groups included.
        return [set = MemberSet::Of(members)](EntryBuffers& e) {
            e.whoCat.items.assignees = {.sharedNames = set};
        };
    }

    TScriptedAnswers user;
    AnswerOptions answered;
    // Tasks already checked by earlier cases of the same test, whose entries stay in the database.
    std::set<RecordId> seenTasks_;
};

TEST_F(Answering, AsksNothingOfTheSenderNorOfOneWhoHasReadIt)
{
    const RecordId message = AddEntry(Message, "Lunch?", SentTo({kBob}));
    // CY is no recipient; the read mark alone makes him one who has finished with the message.
    ASSERT_TRUE(ChangeEntry(message, [](auto& e) { e.whoCat.read.Add(kCy); }));
    const EntryBuffers sent = ReadEntry(message).buffers;

    for (const char* member : {"ANN", "CY"}) {
        SCOPED_TRACE(member);
        ASSERT_TRUE(station_.OpenAs(member));
        user.answer = kKeep;
        EXPECT_TRUE(Answer(message));
        EXPECT_THAT(user.asked, IsEmpty());
        EXPECT_TRUE(ReadEntry(message).buffers == sent);
    }
}

TEST_F(Answering, AMessageLeavesTheIncomingListAndStaysWhileSomeoneKeepsIt)
{
    // The sender keeps her message too, so the stored set starts as ANN, BOB and CY. When BOB lets
    // go, ANN and CY remain and the message must survive; when he keeps it, it moves from his
    // incoming list to his history.
    const struct {
        IncomingAnswer answer;
        bool keptByBob;
    } cases[] = {{kKeep, true}, {kLetGo, false}};
    for (const auto& [answer, keptByBob] : cases) {
        SCOPED_TRACE(keptByBob);
        ASSERT_TRUE(station_.OpenAs("ANN"));
        const RecordId message = AddEntry(Message, "Lunch?", SentTo({kBob, kCy}));
        ASSERT_TRUE(station_.OpenAs("BOB"));
        // Clears the forms noted in the case before, as exactly one is expected in each.
        user = {};
        user.answer = answer;
        ASSERT_TRUE(Answer(message));

        EXPECT_THAT(user.asked, ElementsAre(IncomingForm::Message));
        const EntryWhoCatBlock stored = ReadEntry(message).buffers.whoCat;
        EXPECT_EQ(stored.read, MemberSet::Of({kBob}));
        EXPECT_EQ(stored.kept, keptByBob ? MemberSet::Of({kAnn, kBob, kCy}) : MemberSet::Of({kAnn, kCy}));
        const auto holds = [message](const std::vector<int>& list) {
            return std::ranges::find(list, message) != list.end();
        };
        EXPECT_FALSE(holds(ListOf(kIncomingSets, kBob)));
        EXPECT_EQ(holds(ListOf(kHistorySets, kBob)), keptByBob);
        EXPECT_TRUE(holds(ListOf(kIncomingSets, kCy)));
        // The entry still exists, so there is nothing for other lists to count anew; the deletion
        // in the next test sets this flag.
        EXPECT_FALSE(answered.memberListsChanged);
        EXPECT_TRUE(CheckConsistency(session_));
    }
}

TEST_F(Answering, AMessageThatTheLastOfItsKeepersLetsGoIsDeleted)
{
    const RecordId message = AddEntry(Message, "Lunch?", SentTo({kBob}));
    {
        TEntry sent(session_, ViewType::Messages);
        // ANN deletes the message from her own list only. That leaves BOB as the last keeper, and
        // the message must still be there for him.
        DeleteOptions fromMyList{.forEverybody = false};
        ASSERT_TRUE(sent.Read(message, ReadMode::Full, LockType::Modify) && DeleteEntry(sent, fromMyList));
    }
    ASSERT_FALSE(IsGone(message));
    ASSERT_TRUE(station_.OpenAs("BOB"));
    user.answer = kLetGo;
    ASSERT_TRUE(Answer(message));
    EXPECT_TRUE(IsGone(message));
    EXPECT_TRUE(answered.memberListsChanged);  // for the Messages views to count
    EXPECT_THAT(ListOf(kIncomingSets, kBob), IsEmpty());
    EXPECT_TRUE(CheckConsistency(session_));
}

TEST_F(Answering, AMeetingTakesTheAnswerAmongItsAssignees)
{
    ASSERT_TRUE(WhoCatSetMembership(
        session_, WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedAssigneeGroups, .name = "Team"}).item,
        {.assignees = {.sharedNames = MemberSet::Of({kBob, kCy})}}));
    // Team is the first shared group of the database, hence index 0.
    const AssigneeSet team{.sharedGroups = GroupSet::Of({0})};

    // Declining takes BOB's own name off the assignees; if nobody would be left, the owner ANN
    // steps in. In a group he has no name to remove, so the assignees stay and the declined mark
    // alone tells of it. Accepting through a group puts his name beside the group. In the last
    // case BOB is not assigned at all: he is shown the Response form, and letting go marks nothing
    // as declined.
    const struct {
        const char* name;
        AssigneeSet assignees;
        IncomingAnswer answer;
        IncomingForm asked;
        AssigneeSet expected;
        bool declined;
    } cases[] = {
        {"accepted",
         {.sharedNames = MemberSet::Of({kAnn, kBob})},
         kKeep,
         IncomingForm::Meeting,
         {.sharedNames = MemberSet::Of({kAnn, kBob})},
         false},
        {"declined",
         {.sharedNames = MemberSet::Of({kAnn, kBob})},
         kLetGo,
         IncomingForm::Meeting,
         {.sharedNames = MemberSet::Of({kAnn})},
         true},
        {"declined by its only assignee",
         {.sharedNames = MemberSet::Of({kBob})},
         kLetGo,
         IncomingForm::Meeting,
         {.sharedNames = MemberSet::Of({kAnn})},
         true},
        {"declined by one of a group", team, kLetGo, IncomingForm::Meeting, team, true},
        {"accepted by one of a group",
         team,
         kKeep,
         IncomingForm::Meeting,
         {.sharedNames = MemberSet::Of({kBob}), .sharedGroups = GroupSet::Of({0})},
         false},
        {"told of it without an invitation",
         {.sharedNames = MemberSet::Of({kCy})},
         kLetGo,
         IncomingForm::Response,
         {.sharedNames = MemberSet::Of({kCy})},
         false},
    };
    for (const auto& [name, assignees, answer, asked, expected, declined] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(station_.OpenAs("ANN"));
        const RecordId meeting = AddEntry(
            Schedule, "Plan",
            On(March(14, kNoon)) + SentTo({kBob}) + [&](auto& e) { e.whoCat.items.assignees = assignees; });
        ASSERT_TRUE(station_.OpenAs("BOB"));
        // An assignee may change the meeting; one who is only told of it answers all the same.
        ASSERT_EQ(ReadEntry(meeting).CanModify(), asked == IncomingForm::Meeting);
        user = {};
        user.answer = answer;
        ASSERT_TRUE(Answer(meeting));

        EXPECT_THAT(user.asked, ElementsAre(asked));
        const EntryWhoCatBlock stored = ReadEntry(meeting).buffers.whoCat;
        EXPECT_EQ(stored.items.assignees, expected);
        EXPECT_EQ(stored.declined.Has(kBob), declined);
        EXPECT_TRUE(stored.read.Has(kBob));
        EXPECT_THAT(ListOf(kIncomingSets, kBob), IsEmpty());
        EXPECT_TRUE(CheckConsistency(session_));
    }
}

TEST_F(Answering, AMeetingOfNoMemberDeclinedByAllGoesToThePublicAssignee)
{
    const RecordId meeting =
        AddEntry(Schedule, "Plan", On(March(14, kNoon)) + SentTo({kBob}) + AssignedTo({kBob}));
    // ANN has to add the meeting, so the owner is changed afterwards. The last assignee's refusal
    // hands a meeting to its owner, and for the Public member that means the assignee
    // kPublicAssignee, which is not the same number.
    ASSERT_TRUE(ChangeEntry(meeting, [](auto& e) { e.header.SetOwner(kPublicMember); }));
    ASSERT_TRUE(station_.OpenAs("BOB"));
    user.answer = kLetGo;
    ASSERT_TRUE(Answer(meeting));
    EXPECT_EQ(ReadEntry(meeting).buffers.whoCat.items.assignees,
              (AssigneeSet{.sharedNames = MemberSet::Of({kPublicAssignee})}));
}

TEST_F(Answering, WithSeveralSelectedAsksNothingAndKeepsNothing)
{
    const RecordId message = AddEntry(Message, "Lunch?", SentTo({kBob}));
    const RecordId meeting =
        AddEntry(Schedule, "Plan", On(March(14, kNoon)) + SentTo({kBob}) + AssignedTo({kAnn, kBob}));
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Keep and the reply are set on purpose: with two entries selected neither may have an effect.
    // The message is let go and the meeting declined, just as if keep were false, and no reply is
    // saved.
    user.answer = IncomingAnswer{.keep = true, .reply = ReplyMode::WithOriginal};
    // Both calls select the same two entries and differ in which of them is answered.
    ASSERT_TRUE(Answer(message, {meeting}));
    ASSERT_TRUE(Answer(meeting, {message}));

    EXPECT_THAT(user.asked, IsEmpty());
    EXPECT_EQ(user.replyRecord, 0U);
    EXPECT_EQ(ReadEntry(message).buffers.whoCat.kept, MemberSet::Of({kAnn}));
    const EntryWhoCatBlock declined = ReadEntry(meeting).buffers.whoCat;
    EXPECT_TRUE(declined.declined.Has(kBob) && !declined.items.assignees.sharedNames.Has(kBob));
}

TEST_F(Answering, CancelledChangesNothing)
{
    const RecordId message = AddEntry(Message, "Lunch?", SentTo({kBob}));
    const EntryBuffers sent = ReadEntry(message).buffers;
    ASSERT_TRUE(station_.OpenAs("BOB"));
    user.answer = std::nullopt;
    // Cancelling is no failure, so the result is true, although BOB has not read the message and
    // still finds it on his incoming list.
    ASSERT_TRUE(Answer(message));
    EXPECT_THAT(user.asked, ElementsAre(IncomingForm::Message));
    EXPECT_TRUE(ReadEntry(message).buffers == sent);
    EXPECT_THAT(ListOf(kIncomingSets, kBob), ElementsAre(message));
}

TEST_F(Answering, ThatCannotBeStoredLeavesTheEntryAsItWasAndSaysSo)
{
    // The two ways an answer is stored: a kept message is saved with its marks, while one let go
    // by its last keeper is deleted. Each has to undo what it began when a write fails.
    const struct {
        const char* name;
        bool othersKeepIt;
        IncomingAnswer answer;
        WriteFault fault;
    } cases[] = {{"saved", true, kKeep, WriteFault::DiskFull},
                 {"deleted", false, kLetGo, WriteFault::FailOnce}};
    for (const auto& [name, othersKeepIt, answer, fault] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(station_.OpenAs("ANN"));
        const RecordId message = AddEntry(Message, "Lunch?", SentTo({kBob}));
        if (!othersKeepIt) {
            // With BOB as the only keeper, his letting go has to delete the message.
            ASSERT_TRUE(ChangeEntry(message, [](auto& e) { e.whoCat.kept = MemberSet::Of({kBob}); }));
        }
        const EntryBuffers sent = ReadEntry(message).buffers;
        ASSERT_TRUE(station_.OpenAs("BOB"));
        user.answer = answer;

        // Set after the preparing writes, so that the fault strikes the answer and not the setup.
        InjectWriteFault(1, fault);
        EXPECT_FALSE(Answer(message));
        EXPECT_TRUE(ClearWriteFault());
        EXPECT_NE(ErrorCode, Error::None);
        // Cleared so that the reads below and the next case do not start with this error.
        ErrorCode = Error::None;
        EXPECT_TRUE(ReadEntry(message).buffers == sent);
        // The list may hold more than this message: the one from the first case was never
        // answered, so in the second case BOB has both.
        EXPECT_THAT(ListOf(kIncomingSets, kBob), testing::Contains(message));
        EXPECT_TRUE(CheckConsistency(session_));
        user_.TakeTexts();
    }
}

TEST_F(Answering, MakesATaskAndAReplyThatReachesTheSender)
{
    // CY is a second recipient, to show that the reply goes to the sender alone.
    const RecordId message = AddEntry(Message, "Lunch?\nAt noon, the usual place.", SentTo({kBob, kCy}));
    ASSERT_TRUE(station_.OpenAs("BOB"));
    user.answer = IncomingAnswer{.keep = true, .createTask = true, .reply = ReplyMode::WithOriginal};
    ASSERT_TRUE(Answer(message));

    EXPECT_EQ(user.replyText,
              "Response To:  Lunch?\n\n\n\n--------------------\n\nLunch?\nAt noon, the usual place.");
    // The caret stands where the answer is to be typed, behind the heading and its blank line and
    // before the separator: 14 characters of heading, 6 of "Lunch?" and 2 line breaks make 22.
    EXPECT_EQ(user.replyCaret, std::string_view("Response To:  Lunch?\n\n").size());
    ASSERT_NE(user.replyRecord, 0U);
    ASSERT_NE(user.replyRecord, message);
    const TEntry reply = ReadEntry(user.replyRecord);
    EXPECT_EQ(reply.Type(), Message);
    EXPECT_EQ(reply.Header().Owner(), kBob);
    EXPECT_EQ(reply.buffers.whoCat.recipients.members, MemberSet::Of({kAnn}));
    EXPECT_TRUE(ReadEntry(message).buffers.whoCat.read.Has(kBob));  // the received message stays answered

    std::vector<std::string> tasks;
    for (const TEntry& entry : AllEntries())
        if (entry.Type() == Task)
            tasks.push_back(entry.buffers.text);
    // The task takes the whole text of the message, not just its first line.
    EXPECT_THAT(tasks, ElementsAre("Lunch?\nAt noon, the usual place."));

    ASSERT_TRUE(station_.OpenAs("ANN"));
    EXPECT_THAT(ListOf(kIncomingSets, kAnn), ElementsAre(user.replyRecord));
    EXPECT_TRUE(CheckConsistency(session_));
}

TEST_F(Answering, GivesThePrivateTextOfAMessageToNoOtherMemberByTheReply)
{
    const RecordId message = AddEntry(
        Message, "Salary review\nYours is up.", SentTo({kBob}) + [](auto& e) {
            e.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
            e.whoCat.viewers = {MemberSet::Of({kAnn, kBob})};
        });
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Set after the opening, in the session's header. With this default a new entry would be open
    // to CY, so the reply, which quotes the private text, has to take over the limits of the
    // message.
    session_.header.SetDefaultRights(DefaultRights::Modifiable);  // what BOB writes is everybody's
    user.answer = IncomingAnswer{.keep = true, .reply = ReplyMode::WithOriginal};
    ASSERT_TRUE(Answer(message));
    ASSERT_NE(user.replyRecord, 0U);

    ASSERT_TRUE(station_.OpenAs("CY"));
    // ReadEntry brings the entry whoever is at work; who may see it is asked of CanView.
    const TEntry reply = ReadEntry(user.replyRecord);
    EXPECT_FALSE(reply.CanView(kCy));
    EXPECT_TRUE(reply.CanView(kAnn));
    EXPECT_TRUE(reply.CanView(kBob));
}

TEST_F(Answering, AMessageToBeReadAgainAfterItsAnswerIsAnsweredAndRepliedToAlike)
{
    const RecordId message = AddEntry(
        Message, "Lunch?",
        SentTo({kBob}) + [](auto& e) { e.header.message.flags |= MessageFields::kReadAfterAnswer; });
    ASSERT_TRUE(station_.OpenAs("BOB"));
    user.answer = IncomingAnswer{.keep = true, .reply = ReplyMode::WithoutOriginal};
    // The flag must not keep the answer from being stored, nor make the reply overwrite the
    // message: BOB's marks are set, the text is still "Lunch?" and the reply has a record of its
    // own.
    ASSERT_TRUE(Answer(message));

    const TEntry stored = ReadEntry(message);
    EXPECT_TRUE(stored.buffers.whoCat.read.Has(kBob) && stored.buffers.whoCat.kept.Has(kBob));
    EXPECT_EQ(user.replyText, "Response To:  Lunch?\n\n");
    ASSERT_NE(user.replyRecord, 0U);
    EXPECT_NE(user.replyRecord, message);
    EXPECT_EQ(ReadEntry(user.replyRecord).buffers.whoCat.recipients.members, MemberSet::Of({kAnn}));
    EXPECT_EQ(ReadEntry(message).buffers.text, "Lunch?");
    EXPECT_TRUE(CheckConsistency(session_));
}

TEST_F(Answering, FinishingElsewhereRepliesAndLeavesTheMessageAsItWas)
{
    const RecordId message = AddEntry(Message, "Lunch?\nAt noon.", SentTo({kBob}));
    const EntryBuffers sent = ReadEntry(message).buffers;
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // keep is false, yet the message has to stay on BOB's list unread, since finishing it outside
    // the message list makes the reply and stores no answer.
    user.answer = IncomingAnswer{.keep = false, .reply = ReplyMode::WithoutOriginal};
    ASSERT_TRUE(FinishElsewhere(message));

    EXPECT_THAT(user.asked, ElementsAre(IncomingForm::Message));
    EXPECT_EQ(user.replyText, "Response To:  Lunch?\n\n");
    ASSERT_NE(user.replyRecord, 0U);
    // Only the indexing queue, which the reply has joined, links the message anew.
    EntryBuffers after = ReadEntry(message).buffers;
    // Taking over the two links lets one comparison cover every other field of the entry.
    after.header.queueNext = sent.header.queueNext;
    after.header.queuePrev = sent.header.queuePrev;
    EXPECT_TRUE(after == sent);
    EXPECT_THAT(ListOf(kIncomingSets, kBob), ElementsAre(message));
    ASSERT_TRUE(station_.OpenAs("ANN"));
    const TEntry reply = ReadEntry(user.replyRecord);
    EXPECT_EQ(reply.Header().Owner(), kBob);
    EXPECT_THAT(ListOf(kIncomingSets, kAnn), ElementsAre(user.replyRecord));
    EXPECT_TRUE(CheckConsistency(session_));
}

TEST_F(Answering, MakesOfAPrivateMessageATaskThatOnlyTheMemberMayView)
{
    // The task copies the text of the message, so it must not be open to more people than BOB,
    // although the default rights set below would let everybody view it. Even ANN, who wrote the
    // text, may not view his task. The third case shows that the default does apply when the
    // message is open to everybody.
    const struct {
        const char* name;
        bool finishedElsewhere;
        bool isPrivate;
    } cases[] = {
        {"answered", false, true},
        {"finished elsewhere", true, true},
        {"answered, everybody's to view", false, false},
    };
    for (const auto& [name, finishedElsewhere, isPrivate] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(station_.OpenAs("ANN"));
        const RecordId message = isPrivate ? AddPrivateMessage(kBob)
                                           : AddEntry(
                                                 Message, "Salary", SentTo({kBob}) + [](auto& e) {
                                                     e.header.rights.Set(Right::EveryoneViews);
                                                 });
        ASSERT_TRUE(station_.OpenAs("BOB"));
        session_.header.SetDefaultRights(DefaultRights::Viewable);  // what BOB writes, everybody may view
        user.answer = IncomingAnswer{.keep = true, .createTask = true};
        // Tasks pile up over the cases: in the third, two exist already, three are found
        // afterwards, and taking out the two already seen leaves the new one.
        const std::size_t earlier = Tasks().size();
        ASSERT_TRUE(finishedElsewhere ? FinishElsewhere(message) : Answer(message));

        std::vector<TEntry> tasks = Tasks();
        ASSERT_EQ(tasks.size(), earlier + 1);
        std::erase_if(tasks, [this](const TEntry& t) { return seenTasks_.contains(t.recordId); });
        ASSERT_EQ(tasks.size(), 1U);
        const TEntry& task = tasks.front();
        seenTasks_.insert(task.recordId);
        // Holds for "Salary review" and "Salary" alike.
        EXPECT_TRUE(task.buffers.text.starts_with("Salary"));
        EXPECT_EQ(task.Header().Owner(), kBob);
        EXPECT_TRUE(task.CanView(kBob));
        EXPECT_EQ(task.CanView(kCy), !isPrivate);
        EXPECT_EQ(task.CanView(kAnn), !isPrivate);
        EXPECT_TRUE(CheckConsistency(session_));
    }
}

TEST_F(Answering, ThePublicUserMakesNoTaskNorReplyThatWouldShowAPrivateTextOrThatTheDatabaseRefuses)
{
    // An entry of the Public user cannot be limited to one member, so a task with the private text
    // is refused, and the reply is made without it. Where Public may not add entries, task and
    // reply are each refused with the same text, hence two beeps.
    const struct {
        const char* name;
        bool mayAdd;
        std::vector<std::string> beeps;
        bool replies;
    } cases[] = {
        {"may add entries", true, {"The task could not be made."}, true},
        {"may only view",
         false,
         {"You may not add entries to this database.", "You may not add entries to this database."},
         false},
    };
    for (const auto& [name, mayAdd, beeps, replies] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(station_.OpenAs("ANN"));
        const RecordId message = AddPrivateMessage(kPublicMember);
        ASSERT_TRUE(station_.OpenAs("Supervisor") && station_.AdmitNonMembers(mayAdd) &&
                    station_.OpenAs("Public"));
        // Sets replyRecord back to 0 as well; otherwise the reply of the first case would pass for
        // one in the second.
        user = {};
        user.answer = IncomingAnswer{.keep = true, .createTask = true, .reply = ReplyMode::WithOriginal};
        user_.beeps.clear();
        ASSERT_TRUE(Answer(message));

        EXPECT_EQ(user_.beeps, beeps);
        EXPECT_THAT(Tasks(), IsEmpty());
        // The answer itself is the Public user's own part of the message, and is kept.
        EXPECT_TRUE(ReadEntry(message).buffers.whoCat.read.Has(MemberBit(kPublicMember)));
        EXPECT_EQ(user.replyRecord != 0, replies);
        if (replies) {
            // The subject after the heading and the quotation below the separator are both empty,
            // as either would show the private text.
            EXPECT_EQ(user.replyText, "Response To:  \n\n\n\n--------------------\n\n");
            // Whatever the reply's dialog makes of its rights, it has none of the private text to show.
            TEntry reply = ReadEntry(user.replyRecord);
            // Merging the rights opens the reply to CY, so its text is the one thing that can keep
            // the secret.
            reply.MergeRights(reply.buffers.whoCat);
            EXPECT_TRUE(reply.CanView(kCy));
            EXPECT_EQ(reply.buffers.text.find("Salary"), std::string::npos);
        }
        EXPECT_TRUE(CheckConsistency(session_));
    }
}

TEST(WhereToFind, NamesTheViewThatListsTheType)
{
    // Two types share the Task List, and a message is looked for in the Global List. No database
    // is needed, hence no fixture.
    const std::pair<EntryType, const char*> cases[] = {
        {Schedule, "Daily Planner"}, {Task, "Task List"}, {RUrezu, "Task List"},
        {Address, "Address Book"},   {Note, "Notebook"},  {Message, "Global List"},
    };
    for (const auto& [type, view] : cases)
        EXPECT_EQ(WhereToFind(type), "This entry may be found in the " + std::string(view) + ".");
}

}  // namespace
}  // namespace qv
