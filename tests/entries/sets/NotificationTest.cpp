/*
 * Saves entries in a test database and checks who is told of them and what the save leaves in the
 * stored sets. The Recipients fixture installs itself as the session's network service, and in one
 * test as its mail service too, so whatever the save code sends lands in the fixture's fields. The
 * tests save through AddEntry or ChangeEntry, then compare the captured notice with the entry,
 * lists and counters read back from storage. Taking the captured notice also empties it, so the
 * order of saves and takes matters. The EntrySets tests use the plain database fixture and look at
 * counters and result sets instead.
 */
#include "entries/sets/Notification.h"

#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/settings/Profile.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using enum EntryType;
using testing::ElementsAre;
using testing::IsEmpty;

class Recipients : public TNetworkDatabaseTest, TNetwork, protected TMail {
protected:
    // The mail service is left as it was; a test that wants mail sets it before it saves.
    Recipients() { session_.services.network = this; }

    // Keeps just the newest notice: a second one that comes before TakeTold replaces the first. A
    // save that sends nothing but EntryChanged leaves notice_ untouched.
    void SendQVNetMessage(const EntryNotice& notice) override
    {
        if (notice.kind != NoticeKind::EntryChanged)
            notice_ = notice;
    }

    // The addresses are recorded whatever the answer will be, so mail that fails shows up in
    // mailed_ too.
    bool SendExternalMail(EntryType, const std::vector<std::string>& addresses, const std::string&) override
    {
        mailed_ = addresses;
        return mailGoes_;
    }

    /// The users to whom a notice has gone since the last call.
    std::vector<int> TakeTold() { return std::exchange(notice_, {}).users.Elements(); }

    // Replaces the whole member set and adds nothing to it: To({kCy}) on an entry for Bob and Cy
    // drops Bob. Recipient groups stay as they are.
    static EntryEdit To(std::initializer_list<int> members)
    {
        // Held by value, so the edit does not depend on the list's array, which lasts no longer
        // than the full expression that calls To.
        return [set = MemberSet::Of(members)](auto& e) { e.whoCat.recipients.members = set; };
    }

    // Takes two reads: the table gives the id of the member's set, and that record holds the
    // entries. A member without a set makes value() throw, so it cannot pass for an empty list.
    std::vector<int> ListOf(const SetTablePlace& table, MemberNumber member)
    {
        const RecordId set = ReadSetTable(session_.engine, table, LockType::Read)->SetOf(member).value();
        return ReadEntrySet(session_.engine, set, LockType::Read)->Elements();
    }

    EntryNotice notice_;
    std::vector<std::string> mailed_;
    bool mailGoes_ = true;
};

TEST_F(Recipients, HearOfAMeetingWhenTheyAreInvitedAndWhenItMoves)
{
    const RecordId meeting = AddEntry(Schedule, "Plan", To({kAnn, kBob}));
    EXPECT_EQ(notice_, (EntryNotice{.kind = NoticeKind::NewEntry,
                                    .users = UserSet::Of({kBob}),
                                    .record = static_cast<ShortId>(meeting),
                                    .database = session_.header.databaseId,
                                    .system = session_.header.systemId}));
    // The news is stored as well as sent, so it does not rest on the notice alone.
    EXPECT_EQ(ReadPlain<UserSet>(session_.engine, misc::kNewMessageSet, LockType::Read), UserSet::Of({kBob}));
    TakeTold();

    // Reading and declining takes the meeting off Bob's incoming list and tells nobody.
    ASSERT_TRUE(
        ChangeEntry(meeting, [](auto& e) { e.whoCat.read = e.whoCat.declined = MemberSet::Of({kBob}); }));
    EXPECT_THAT(TakeTold(), IsEmpty());
    EXPECT_THAT(ListOf(kIncomingSets, kBob), IsEmpty());
    ASSERT_TRUE(ChangeEntry(meeting, To({kAnn, kBob, kCy})));
    // Bob was a recipient before this save, so just the newcomer is told.
    EXPECT_THAT(TakeTold(), ElementsAre(kCy));

    ASSERT_TRUE(ChangeEntry(meeting, [](auto& e) { e.header.mainDate = AddDays(e.header.mainDate, 1); }));
    // A new date is news to both guests, even to Bob, who had declined; his earlier answer is
    // wiped and the meeting returns to his list.
    EXPECT_THAT(TakeTold(), ElementsAre(kBob, kCy));
    const EntryWhoCatBlock moved = ReadEntry(meeting).buffers.whoCat;
    EXPECT_TRUE(moved.read.IsEmpty() && moved.declined.IsEmpty() &&
                moved.items.assignees.sharedNames.Has(kBob));
    EXPECT_THAT(ListOf(kIncomingSets, kBob), ElementsAre(meeting));
    EXPECT_TRUE(CheckConsistency(session_));
}

// Moves Bob out of the recipients and back. His incoming list has to follow the new member set at
// each save: {Cy} empties it, {Bob, Cy} fills it again.
TEST_F(Recipients, LoseAnEntryFromTheirListWhenTheyAreDroppedAndRegainIt)
{
    const RecordId task = AddEntry(Task, "File", To({kBob, kCy}));
    EXPECT_THAT(ListOf(kOutgoingSets, kAnn), ElementsAre(task));
    ASSERT_TRUE(ChangeEntry(task, To({kCy})));
    EXPECT_THAT(ListOf(kIncomingSets, kBob), IsEmpty());
    ASSERT_TRUE(ChangeEntry(task, To({kBob, kCy})));
    EXPECT_THAT(ListOf(kIncomingSets, kBob), ElementsAre(task));
}

TEST_F(Recipients, IncludeTheMembersOfAGroupThatAnotherWorkstationHasJustMade)
{
    // The group is made under Bob's login in another process, so this session can learn its
    // members only from the database.
    TChildProcess bob([&] {
        return station_.OpenAs("BOB") &&
               WhoCatSetMembership(
                   session_,
                   WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedAssigneeGroups, .name = "All"}).item,
                   {.assignees = {.sharedNames = MemberSet::Of({kAnn, kBob, kCy})}});
    });
    ASSERT_TRUE(bob.Succeeds());

    const RecordId message = AddEntry(Message, "Fire", [](auto& e) {
        // The item that the child got does not come back to this process, so the number is written
        // out; the test counts on the new group being number 0.
        e.whoCat.recipients.groups.Add(0);
        e.header.flagByte.Set(EntryFlag::Urgent);
    });
    EXPECT_EQ(notice_.kind, NoticeKind::UrgentMessage);
    EXPECT_EQ(notice_.time, kTestNow);
    EXPECT_THAT(TakeTold(), ElementsAre(kBob, kCy));
    const EntryWhoCatBlock sent = ReadEntry(message).buffers.whoCat;
    // The save has replaced the group by its members. Ann, who sends the message, is left out of
    // the recipients but is still among those who keep it.
    EXPECT_TRUE(sent.recipients == Audience{MemberSet::Of({kBob, kCy})});
    EXPECT_EQ(sent.kept, MemberSet::Of({kAnn, kBob, kCy}));
}

TEST_F(Recipients, WithAnOutsideAddressAreMailedInstead)
{
    TProfile settings = TProfile::OpenProgramProfile();
    settings.SetSection("XMAIL");
    // This entry under Cy's name is what turns a notice to Cy into mail, so it must be there
    // before the save.
    ASSERT_TRUE(settings.WriteString("cy", "cy@example.org"));
    session_.services.mail = this;

    const RecordId message = AddEntry(Message, "Hello", To({kBob, kCy}));
    EXPECT_THAT(mailed_, ElementsAre("cy@example.org"));
    EXPECT_THAT(TakeTold(), ElementsAre(kBob));
    // Once the mail has gone, Cy is no longer a recipient: {Bob, Cy} is stored as {Bob}.
    EXPECT_EQ(ReadEntry(message).buffers.whoCat.recipients.members, MemberSet::Of({kBob}));

    // Mail that does not go leaves Cy a recipient, told of the entry and keeping it, as Bob is.
    mailGoes_ = false;
    const RecordId unmailed = AddEntry(Message, "Again", To({kBob, kCy}));
    EXPECT_THAT(mailed_, ElementsAre("cy@example.org"));
    EXPECT_THAT(TakeTold(), ElementsAre(kCy));  // Bob heard of it with the first save
    const EntryWhoCatBlock stored = ReadEntry(unmailed).buffers.whoCat;
    EXPECT_EQ(stored.recipients.members, MemberSet::Of({kBob, kCy}));
    EXPECT_EQ(stored.kept, MemberSet::Of({kAnn, kBob, kCy}));
    EXPECT_THAT(ListOf(kIncomingSets, kCy), ElementsAre(unmailed));
    EXPECT_EQ(ReadPlain<UserSet>(session_.engine, misc::kNewMessageSet, LockType::Read),
              UserSet::Of({kBob, kCy}));
    EXPECT_TRUE(CheckConsistency(session_));
}

using EntrySets = TNetworkDatabaseTest;

TEST_F(EntrySets, CountEachUseOfASharedItemAndKeepTheSaversCopyInStep)
{
    // Reads the record anew at each call, so no expectation sees an old count.
    const auto counts = [&] {
        return LoadUsageCounters(session_.engine, misc::kUsageCounters, LockType::Read).value();
    };
    const RecordId note = AddEntry(Note, "x");
    ASSERT_TRUE(ChangeEntry(note, [](auto& e) { e.whoCat.items.assignees.sharedNames.Add(kBob); }));
    ASSERT_TRUE(ChangeEntry(note, [](auto& e) { e.text = "y"; }));

    // Saves and uses are counted apart: one add and two changes make 3, while Bob, present in two
    // of those saves, counts once.
    EXPECT_EQ(counts().changeCount, 3);
    EXPECT_EQ(counts().assigneeNames[kAnn], 1);
    EXPECT_EQ(counts().assigneeNames[kBob], 1);
    // The member's own counters are a second record, which must agree with the shared one as long
    // as nobody else has saved.
    EXPECT_TRUE(
        LoadUsageCounters(session_.engine, session_.member.usageCounters, LockType::Read)->assigneeNames ==
        counts().assigneeNames);
    for (const RecordId result :
         {session_.member.defaultAssigneeResult, session_.member.defaultCategoryResult})
        EXPECT_TRUE(ReadEntrySet(session_.engine, result, LockType::Read)->Has(note));
}

TEST_F(EntrySets, OfTheOwnerFollowWhatAnotherMemberFinishesOrDeletes)
{
    const WhoCatResult mine =
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::PersonalCategoryNames, .name = "Mine"});
    const RecordId task = AddEntry(Task, "x", [&](auto& e) {
        e.whoCat.items.categories.personalNames.Add(mine.item.number);
        e.whoCat.items.assignees.sharedNames.Add(kBob);
        // Bob did not make this task but removes it below.
        e.header.flagByte.Set(EntryFlag::ModifiersMayDelete);
        e.recurrence = {RecurrencePattern::Daily(), kTestNow.DateOnly(), MaxDate};
    });
    // Checked before Bob touches the task, so that a failure further down can be laid to what he
    // does.
    EXPECT_TRUE(CheckConsistency(session_));
    ASSERT_TRUE(station_.OpenAs("BOB"));
    TEntry entry(session_);
    // The && keeps Finish from running on an entry that could not be read under the Modify lock.
    ASSERT_TRUE(entry.Read(task, ReadMode::Full, LockType::Modify) && entry.Finish());
    ASSERT_TRUE(RemoveEntry(task));
    EXPECT_TRUE(CheckConsistency(session_));
}

}  // namespace
}  // namespace qv
