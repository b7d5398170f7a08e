/*
 * Checks the deletion of items and the setting of a member's default assignment and default search
 * against what the database holds afterwards. The default assignment lives in two records, the
 * member's own and the counters shared by all members, and both must change or neither; deletion
 * consults them before it lets an item go. Reply queues the answers for the message boxes ahead of
 * the call, and a question that finds no answer counts as not confirmed. Lock conflicts come from
 * a child process and failed writes from an injected fault, and after either the records must be
 * as before.
 */
#include "ListsFixture.h"
#include "entries/people/Counters.h"
#include "platform/Faults.h"
#include "search/whocat/Defaults.h"
#include "search/whocat/MemberDefaults.h"
#include "search/whocat/WhoCatDeletion.h"
#include "storage/Layout.h"
#include "support/ChildProcess.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class WhoCatSetup : public TListsTest {
protected:
    void SetUp() override
    {
        TListsTest::SetUp();
        // Stores the session's member record, so that StoredMember and the session start out
        // equal.
        ASSERT_TRUE(SaveMemberRecord(session_));
    }

    MemberRecord StoredMember()
    {
        return ReadMemberRecord(database_, session_.member.record, LockType::Read).value();
    }

    DefaultAssignmentCounters StoredCounters()
    {
        return ReadDefaultAssignmentCounters(database_, LockType::Read).value();
    }

    // Answers are used up in the order queued. One that a call did not need stays for the next
    // box, which is why the loops below clear them.
    void Reply(Answer answer) { user_.answers.push_back(answer); }
};

TEST_F(WhoCatSetup, DeletionTellsWhyAnItemMustStay)
{
    const WhoCatItem used = Add({SharedCategoryNames, "Used"});
    const WhoCatItem othersDefault = Add({SharedCategoryGroups, "Theirs"});
    const WhoCatItem mine = Add({PersonalAssigneeNames, "Mine"});
    const WhoCatItem team = Add({SharedAssigneeGroups, "Team"});
    const WhoCatItem second = Add({SharedAssigneeGroups, "Second"});
    const WhoCatItem shared = Add({SharedCategoryNames, "Shared"});
    // One entry in the item's set is enough to keep the item.
    ASSERT_TRUE(WriteEntrySet(database_, *SetOf(used), TEntryBitmap::Of({12})));
    DefaultAssignmentCounters counters = StoredCounters();
    // Raised by hand, this stands for another member's default assignment: the session's own
    // member does not have the group, so only the counter can tell.
    counters.categoryGroups[static_cast<std::size_t>(othersDefault.number)] = 1;
    ASSERT_TRUE(WriteDefaultAssignmentCounters(database_, counters));
    // Here it is the other way round: the personal item is found through the member's own record,
    // and no counter is touched.
    WhoCatSetBit(session_.member.defaultAssignment, mine);
    ASSERT_TRUE(SaveMemberRecord(session_));

    const struct {
        WhoCatItem item;
        bool ordinary;
        const char* message;
    } cases[] = {
        {used, false, "Can't delete item that has one or more entries assigned to it."},
        {othersDefault, false, "Can't delete item that is part of any user's Default Assignment."},
        {mine, false, "Can't delete item that is part of any user's Default Assignment."},
        {{SharedAssigneeNames, 0}, false, "Can't delete name that is associated with a user."},
        {{SharedAssigneeNames, 1}, false, "Can't delete name that is associated with a user."},
        {second, false, "Can't delete name that is associated with a user."},
        {shared, true, "You do not have modify rights for this item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(lists_.Name(c.item));
        gMemberNumber = c.ordinary ? 5 : kSupervisorMember;
        // A Yes is ready although no question is expected. Should a check let the item through, it
        // would really be deleted and the case would fail, instead of stopping at the question.
        Reply(Answer::Yes);
        EXPECT_EQ(RunWhoCatDeletion(session_, c.item, lists_.Name(c.item)), DeletionOutcome::Kept);
        // Exactly one message: the reason comes in place of the question, not after it.
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(c.message));
        EXPECT_TRUE(gLockTable.Records().empty());
        // The unused Yes would otherwise confirm a box of the next case.
        user_.answers.clear();
    }
    gMemberNumber = kSupervisorMember;
    // "Used" and "Shared" are both still there.
    EXPECT_EQ(StoredLists()[SharedCategoryNames].Count(), 2);
    EXPECT_TRUE(StoredLists()[team.kind].Exists(team.number));

    // A single-user database knows only the member's own default assignment.
    session_.header.options.Clear(DatabaseOption::Network);
    EXPECT_EQ(RunWhoCatDeletion(session_, mine, "Mine"), DeletionOutcome::Kept);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Can't delete item that is part of your Default Assignment."));
}

TEST_F(WhoCatSetup, DeletionAsksAndTakesTheItemOutOfTheDefaultSearch)
{
    const WhoCatItem guest = Add({SharedAssigneeNames, "Guest"});
    // With this option the member's record holds a search of its own, so the deletion has a bit to
    // take out.
    session_.member.options.Set(MemberOption::ExplicitDefaultSearch);
    WhoCatSetBit(session_.member.defaultSearch, guest);
    ASSERT_TRUE(SaveMemberRecord(session_));

    // No answer is queued, so the question is asked and the item stays.
    EXPECT_EQ(RunWhoCatDeletion(session_, guest, "Guest"), DeletionOutcome::Kept);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Delete Guest?"));
    EXPECT_TRUE(StoredLists()[guest.kind].Exists(guest.number));

    // Another workstation has renamed it meanwhile.
    Reply(Answer::Yes);
    // The name given is shown in the question and then compared with the stored one. "Visitor" is
    // not "Guest", so the number may by now mean another item and nothing is deleted.
    EXPECT_EQ(RunWhoCatDeletion(session_, guest, "Visitor"), DeletionOutcome::Failed);
    EXPECT_TRUE(StoredLists()[guest.kind].Exists(guest.number));

    Reply(Answer::Yes);
    EXPECT_EQ(RunWhoCatDeletion(session_, guest, "Guest"), DeletionOutcome::Deleted);
    EXPECT_FALSE(StoredLists()[guest.kind].Exists(guest.number));
    EXPECT_FALSE(WhoCatTestBit(StoredMember().defaultSearch, guest));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Delete Visitor?", "Delete Guest?"));
}

TEST_F(WhoCatSetup, ARecordHeldElsewhereStopsTheChangeBeforeItBegins)
{
    const WhoCatItem guest = Add({SharedAssigneeNames, "Guest"});
    // Includes the Supervisor, number 0, who is the default assignee from the start.
    const WhoCatBitmap chosen = Selection({guest, {SharedAssigneeNames, 0}});
    const struct {
        const char* what;
        RecordId held;
        // Returns true if the call gave up in its own way: a deletion reports Kept, the two
        // defaults report Failed.
        std::function<bool()> change;
    } cases[] = {
        {"default assignment, while another deletes", misc::kDefaultAssignmentCounters,
         [&] { return SetDefaultAssignment(session_, kAssigneeKinds, chosen) == DefaultsOutcome::Failed; }},
        {"delete, while another deletes", misc::kAssigneeSetupLock,
         [&] { return RunWhoCatDeletion(session_, guest, "Guest") == DeletionOutcome::Kept; }},
        {"default search, while the member's record is changed", session_.member.record,
         [&] { return SetDefaultSearch(session_, kAssigneeKinds, chosen) == DefaultsOutcome::Failed; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as encoded bytes, which covers the whole record and not just the fields that
        // the call should change.
        const Bytes member = Encode(StoredMember());
        const DefaultAssignmentCounters counters = StoredCounters();
        // The child takes the lock, signals, and holds it until it is signalled back, so the
        // change is sure to run while the record is held. It signals even if it could not open the
        // database or get the lock; Succeeds then reports that.
        TChildProcess other([&](const TProcessLink& test) {
            const bool opened = station_.OpenAs("Supervisor");
            const TRecordLock lock(session_.engine, Mapper::Misc, c.held, LockType::Write);
            test.Signal();
            return opened && lock && test.AwaitSignal();
        });
        ASSERT_TRUE(other.AwaitSignal());
        // The defaults are confirmed with Ok and a deletion with Yes; what the case leaves over is
        // cleared at its end.
        Reply(Answer::Ok);
        Reply(Answer::Yes);
        EXPECT_TRUE(c.change());
        // Only the last box counts, as a question may have come before it.
        EXPECT_EQ(user_.boxes.back().caption, "Lock Failed");
        EXPECT_EQ(user_.TakeTexts().back(),
                  "Another user's activity is preventing you from performing this action.  Please try again "
                  "later.");
        other.Signal();
        ASSERT_TRUE(other.Succeeds());
        // Locks that the call got before it met the held one must be given back too.
        EXPECT_TRUE(gLockTable.Records().empty());
        EXPECT_EQ(Encode(StoredMember()), member);
        EXPECT_EQ(StoredCounters(), counters);
        EXPECT_TRUE(StoredLists()[guest.kind].Exists(guest.number));
        user_.answers.clear();
    }
}

TEST_F(WhoCatSetup, TheDefaultAssignmentIsCountedAndSearched)
{
    const WhoCatItem budget = Add({SharedCategoryNames, "Budget"});
    const WhoCatItem home = Add({PersonalCategoryNames, "Home"});
    const WhoCatItem guest = Add({SharedAssigneeNames, "Guest"});

    // Cancel, and a selection of nothing but the gone, change nothing.
    EXPECT_EQ(SetDefaultAssignment(session_, kCategoryKinds, Selection({budget})),
              DefaultsOutcome::Unchanged);
    Reply(Answer::Ok);
    // Number 77 does not exist and is dropped. What remains is empty, but that does not count as a
    // wish to clear the assignment.
    EXPECT_EQ(SetDefaultAssignment(session_, kAssigneeKinds, Selection({{SharedAssigneeNames, 77}})),
              DefaultsOutcome::Unchanged);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Current selection will become your Default Assignment.",
                                               "Current selection will become your Default Assignment."));

    // Empties the search first, so that the check below shows the assignment adding its items to
    // it.
    SetDefaultSearchCategories(session_, {});
    ASSERT_TRUE(SaveMemberRecord(session_));
    Reply(Answer::Ok);
    // Guest is an assignee and the call is for categories, so it is ignored: the record gets
    // Budget and Home only.
    ASSERT_EQ(SetDefaultAssignment(session_, kCategoryKinds, Selection({budget, home, guest})),
              DefaultsOutcome::Changed);
    EXPECT_EQ(StoredCounters().categoryNames[static_cast<std::size_t>(budget.number)], 1);
    EXPECT_EQ(StoredMember().defaultAssignment.categories, Selection({budget, home}).categories);
    EXPECT_EQ(GetDefaultSearchCategories(session_), Selection({budget, home}).categories);

    const DefaultAssignmentCounters before = StoredCounters();
    Reply(Answer::Ok);
    ASSERT_EQ(SetDefaultAssignment(session_, kAssigneeKinds, Selection({guest})), DefaultsOutcome::Changed);
    EXPECT_EQ(StoredCounters().assigneeNames[static_cast<std::size_t>(guest.number)], 1);
    // Guest replaces the Supervisor, whose counter goes down by one. The cast is needed because
    // the subtraction is done in int.
    EXPECT_EQ(StoredCounters().assigneeNames[0], static_cast<std::uint8_t>(before.assigneeNames[0] - 1));

    // Nothing selected clears the categories.
    Reply(Answer::Ok);
    // Unlike the selection of a missing item above, one that is empty from the start is taken at
    // its word. Only the categories are cleared; Guest stays as the assignee.
    ASSERT_EQ(SetDefaultAssignment(session_, kCategoryKinds, {}), DefaultsOutcome::Changed);
    EXPECT_EQ(StoredMember().defaultAssignment, Selection({guest}));
    EXPECT_EQ(StoredCounters().categoryNames[static_cast<std::size_t>(budget.number)], 0);
}

TEST_F(WhoCatSetup, AFailedWriteOfTheMembersRecordPutsTheCountersBack)
{
    const WhoCatItem budget = Add({SharedCategoryNames, "Budget"});
    const Bytes member = Encode(StoredMember());
    const DefaultAssignmentCounters counters = StoredCounters();
    // Fails one write after another until a round gets through without reaching the fault.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        Reply(Answer::Ok);
        InjectWriteFault(nth, WriteFault::FailOnce);
        const DefaultsOutcome outcome = SetDefaultAssignment(session_, kCategoryKinds, Selection({budget}));
        const bool faulted = ClearWriteFault();
        ASSERT_TRUE(gLockTable.Records().empty());
        if (!faulted) {
            EXPECT_EQ(outcome, DefaultsOutcome::Changed);
            // The counters and the member's record take at least two writes, so the first round
            // without a fault is the third or later. A smaller number would mean that one of them
            // was not written.
            EXPECT_GT(nth, 2);
            break;
        }
        EXPECT_EQ(outcome, DefaultsOutcome::Failed);
        // After a failure the counters, the stored record and the session's copy must all be as
        // before. If the counters kept the increase, Budget could no longer be deleted although
        // nobody has it.
        EXPECT_EQ(StoredCounters(), counters);
        EXPECT_EQ(Encode(StoredMember()), member);
        EXPECT_EQ(Encode(session_.member), member);
    }
}

TEST_F(WhoCatSetup, TheDefaultSearchKeepsTheDefaultAssignment)
{
    const WhoCatItem guest = Add({SharedAssigneeNames, "Guest"});
    const WhoCatItem home = Add({PersonalCategoryNames, "Home"});
    const WhoCatItem budget = Add({SharedCategoryNames, "Budget"});
    const WhoCatItem supervisor{SharedAssigneeNames, 0};
    ASSERT_EQ(StoredMember().defaultAssignment, Selection({supervisor}));
    const WhoCatBitmap everyone = Selection({supervisor, guest, {SharedAssigneeNames, 1}});

    // Everyone: the search goes on growing with the lists.
    Reply(Answer::Ok);
    // The selection holds every assignee there is, so it is stored as no explicit search at all.
    EXPECT_EQ(SetDefaultSearch(session_, kAssigneeKinds, everyone), DefaultsOutcome::Changed);
    EXPECT_FALSE(StoredMember().HasExplicitDefaultSearch());

    Reply(Answer::Ok);
    // The Supervisor is missing from the selection but is the default assignment. He is put back
    // with a message, and the stored search is Guest and Supervisor.
    EXPECT_EQ(SetDefaultSearch(session_, kAssigneeKinds, Selection({guest})), DefaultsOutcome::Changed);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Current selection will become your Default Search.",
                                               "Current selection will become your Default Search.",
                                               "Cannot deselect Default Assignment items."));
    EXPECT_TRUE(StoredMember().HasExplicitDefaultSearch());
    EXPECT_EQ(StoredMember().defaultSearch.assignees, Selection({guest, supervisor}).assignees);

    Reply(Answer::Ok);
    // This is what the call before ended up storing, so nothing changes.
    EXPECT_EQ(SetDefaultSearch(session_, kAssigneeKinds, Selection({guest, supervisor})),
              DefaultsOutcome::Unchanged);

    // The categories are stored as those left out.
    Reply(Answer::Ok);
    // Of Home and Budget only Budget is chosen, so the bit stored is that of Home. A category
    // added later has no bit and is therefore searched.
    EXPECT_EQ(SetDefaultSearch(session_, kCategoryKinds, Selection({budget})), DefaultsOutcome::Changed);
    EXPECT_EQ(StoredMember().defaultSearch.categories, Selection({home}).categories);
    Reply(Answer::Ok);
    EXPECT_EQ(SetDefaultSearch(session_, kCategoryKinds, Selection({budget})), DefaultsOutcome::Unchanged);
}

}  // namespace
}  // namespace qv
