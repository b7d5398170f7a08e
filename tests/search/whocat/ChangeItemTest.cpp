/*
 * Checks renaming, deletion, membership and default selections of list items, comparing the lists
 * in memory with what the database holds. Much of it concerns the entry sets kept for a group:
 * they come into being with the group's first member, are filled from the stored entries, and are
 * removed when the last member leaves. Other tests force an error on one write after another, or
 * let a second process join a group while an entry is being saved, and expect the stored data to
 * stay consistent.
 */
#include "ListsFixture.h"
#include "entries/EntryRecord.h"
#include "platform/Faults.h"
#include "search/whocat/CheckDelete.h"
#include "search/whocat/Defaults.h"
#include "storage/Layout.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"

#include <map>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each test starts with Ann, who is a member, Guest, a name without a member behind it, and Team,
// a group that is still empty. The difference between Ann and Guest matters: putting Guest into
// Team does not give the group a member.
class ChangeItem : public TListsTest {
protected:
    void SetUp() override
    {
        TListsTest::SetUp();
        ann_ = AddMember("Ann");
        guest_ = Add({SharedAssigneeNames, "Guest", "No member"});
        team_ = Add({SharedAssigneeGroups, "Team"});
    }

    // Writes the entry record directly instead of saving through the session, so a test can have
    // an entry shared with a group whose sets do not exist yet.
    RecordId StoreEntry(const GroupSet& viewers, const GroupSet& modifiers)
    {
        EntryBuffers entry;
        entry.header.SetType(EntryType::Note);
        entry.whoCat.viewers.groups = viewers;
        entry.whoCat.modifiers.groups = modifiers;
        const RecordId record = AllocateRecord(database_, RecordTypeCode::Entry).value();
        EXPECT_TRUE(WriteStoredEntry(database_, record, entry));
        return record;
    }

    // Team must have a member when this is called. Otherwise the group has no set and value()
    // throws.
    std::vector<int> TeamEntries(const SetTablePlace& table)
    {
        return ReadEntrySet(database_, SetOf(table, team_).value(), LockType::Read).value().Elements();
    }

    // Asks the stored lists, not lists_, so it also shows that the flag was saved.
    bool TeamHasMember() { return TestBit(StoredLists()[team_.kind].MemberFlags(), team_.number); }

    /// Every miscellaneous record that is not free, as it is stored.
    std::map<RecordId, Bytes> StoredRecords()
    {
        std::map<RecordId, Bytes> records;
        for (RecordId record = 1; record <= database_.Descriptor(Mapper::Misc).header.entryCount; ++record)
            if (const auto bytes = ReadRecord(database_, Mapper::Misc, record, LockType::Read))
                records[record] = *bytes;
        return records;
    }

    WhoCatItem ann_, guest_, team_;
};

TEST_F(ChangeItem, RenamingKeepsTheOrderAndRefusesATakenName)
{
    using enum ModifyOutcome;
    // The third argument is the name the caller believes the item has, and the call goes ahead
    // only if that still holds. A request without a description leaves the old one in place.
    EXPECT_EQ(WhoCatModify(session_, guest_, "Guest", {"Visitor"}), Modified);
    EXPECT_EQ(Description(guest_), "No member");
    // A change of case alone is no duplicate, although the new name equals the item's own present
    // name when case is ignored.
    EXPECT_EQ(WhoCatModify(session_, guest_, "Visitor", {"VISITOR", "Loud"}), Modified);
    EXPECT_EQ(Description(guest_), "Loud");
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    // The taken name belongs to a group, so the comparison reaches beyond the item's own kind.
    EXPECT_EQ(WhoCatModify(session_, guest_, "VISITOR", {"team"}), DuplicateName);
    EXPECT_EQ(WhoCatModify(session_, guest_, "VISITOR", {.name = "ann", .showDuplicate = false}),
              DuplicateName);
    // Two duplicates but one text: the second request switched the message off and got the same
    // result.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Duplicate name"));

    // As seen by a workstation that has missed the renaming.
    EXPECT_EQ(WhoCatModify(session_, guest_, "Guest", {"Other"}), Failed);
    EXPECT_FALSE(WhoCatDelete(session_, guest_, "Guest"));
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
    // The order follows the new name: Guest stood right after Ann, VISITOR comes after Supervisor.
    EXPECT_THAT(StoredNames(SharedAssigneeNames), ElementsAre("Ann", "Public", "Supervisor", "VISITOR"));
}

TEST_F(ChangeItem, TheNextItemInADeletedOnesSlotInheritsNothing)
{
    // No assignee has number 99. It is dropped on the way in, as the membership read back at the
    // end shows.
    ASSERT_TRUE(WhoCatSetMembership(session_, team_, Selection({ann_, guest_, {SharedAssigneeNames, 99}})));
    // A member has the same number as the member's assignee name, which is why the cast is valid.
    EXPECT_EQ(StoredLists().GroupsOf(static_cast<MemberNumber>(ann_.number)), GroupSet::Of({team_.number}));
    views_.other.Select(Selection({ann_, guest_}));
    const auto oldSet = SetOf(ann_);

    ASSERT_TRUE(WhoCatDelete(session_, ann_, "Ann"));
    EXPECT_EQ(views_.other.Selection(), Selection({guest_}));
    EXPECT_FALSE(WhoCatTestBit(session_.member.defaultSearch, ann_));
    // Guest is still in Team, but Ann was the one member there, so the flag has to go.
    EXPECT_FALSE(TeamHasMember());

    // Equality means that Next received Ann's old number. Anything still stored under that number
    // would now belong to Next.
    EXPECT_EQ(Add({SharedAssigneeNames, "Next"}), ann_);
    // The number is reused but the entry set is a new record, so Next starts without Ann's
    // entries.
    EXPECT_NE(SetOf(ann_), oldSet);
    // Next was added as a plain name. A member bit left over from Ann would appear here as a
    // second number.
    EXPECT_EQ(StoredLists().Members(), MemberSet::Of({0}));
    EXPECT_EQ(StoredLists().WhoCatGetMembership(ann_), WhoCatBitmap());
    EXPECT_EQ(StoredLists().WhoCatGetMembership(team_), Selection({guest_}));

    ASSERT_TRUE(WhoCatDelete(session_, guest_, "Guest"));
    EXPECT_EQ(Description(guest_), "");
}

TEST_F(ChangeItem, AGroupsFirstMemberSeesWhatWasSharedWithTheGroup)
{
    const GroupSet team = GroupSet::Of({team_.number});
    // Team may view this entry but not modify it, so it belongs in one of the two sets only.
    const RecordId viewed = StoreEntry(team, GroupSet::Of({7}));
    const RecordId deleted = StoreEntry(team, team);
    const RecordId both = StoreEntry(team, team);
    const RecordId leaving = StoreEntry(team, team);
    auto onItsWayOut = ReadStoredEntry(database_, leaving, EntryExtent::Whole, LockType::Read).value();
    // A stored entry with oldWordList set must stay out of both sets, just like the deleted one.
    onItsWayOut.header.oldWordList = 1;
    ASSERT_TRUE(WriteStoredEntry(database_, leaving, onItsWayOut));
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Entry, deleted));

    // Team can gain its first member from the group's side, from the member's side, or when a name
    // already in the group becomes a member. Each way has to build the same sets.
    const std::function<bool()> waysIn[] = {
        [&] { return WhoCatSetMembership(session_, team_, Selection({ann_})); },
        [&] { return WhoCatSetMembership(session_, ann_, Selection({team_})); },
        [&] {
            // Guest joins as a plain name, which creates no set; AddMember then turns that same
            // item into a member. Nothing in the loop takes this back, so this way comes after the
            // others.
            return WhoCatSetMembership(session_, team_, Selection({guest_})) && AddMember("Guest") == guest_;
        },
    };
    for (const auto& join : waysIn) {
        ASSERT_TRUE(join());
        EXPECT_TRUE(TeamHasMember());
        EXPECT_THAT(TeamEntries(kViewGroupSets), ElementsAre(viewed, both));
        EXPECT_THAT(TeamEntries(kModifyGroupSets), ElementsAre(both));

        // The record number must be fetched while the set exists, because it can no longer be
        // looked up once the last member has left.
        const RecordId set = SetOf(kViewGroupSets, team_).value();
        // Clearing both names empties Team whichever way was used, and gives the next round the
        // same starting point.
        ASSERT_TRUE(WhoCatSetMembership(session_, ann_, {}) && WhoCatSetMembership(session_, guest_, {}));
        EXPECT_FALSE(TeamHasMember());
        EXPECT_FALSE(StoredRecords().contains(set));
        for (const RecordId table : {10, 12})
            EXPECT_EQ(StoredRecords()[table], Bytes(96, 0xFF));
    }
}

TEST_F(ChangeItem, AGroupsFirstMemberDoesNotMissASaveThatIsUnderWay)
{
    const auto join = [&] { return WhoCatSetMembership(session_, team_, Selection({ann_})); };
    TChildProcess manager([&](const TProcessLink& saver) {
        // The child opens the database for itself, then waits until the save in the parent has
        // reached its pause.
        EXPECT_TRUE(station_.OpenAs("Supervisor") && saver.AwaitSignal());
        // The parent pauses in the middle of its save until the child signals. If the child waited
        // for a lock held by that save, neither would ever go on, so a lock that is taken has to
        // count as a failure at once.
        gLockMode = LockMode::FailAtOnce;
        const bool joined = join();
        saver.Signal();
        // Joining during the save may succeed or be refused; both are accepted. After a refusal it
        // is tried again once the parent reports that the save is over.
        return saver.AwaitSignal() && (joined || join());
    });

    // A save posts its alarms after it has updated the sets, and before it writes the entry.
    struct TPause : TAlarms {
        bool PostEntryAlarms(const TEntry&) override
        {
            // Lets the child make its attempt at exactly this point, and holds the save until that
            // attempt has ended.
            other->Signal();
            return other->AwaitSignal();
        }
        bool CancelEntryAlarms(const TEntry&) override { return true; }
        bool RefreshEntryAlarms(const TEntry&) override { return true; }
        bool PostMessageAlarms(const TEntry&) override { return true; }
        void RebuildUserAlarms() override {}
        const TProcessLink* other = nullptr;
    } pause;
    pause.other = &manager;
    session_.services.alarms = &pause;
    const RecordId record = AddEntry(EntryType::Schedule, "For the team", [&](EntryBuffers& entry) {
        entry.header.mainDate = entry.header.alarm = AddDays(kTestNow, 1);
        entry.whoCat.viewers.groups.Add(team_.number);
    });

    // The second signal comes after the save has finished and releases the child for its retry.
    manager.Signal();
    ASSERT_TRUE(manager.Succeeds());
    // Whichever attempt succeeded, the new entry must be in Team's set: either the save added it
    // or the join found it.
    EXPECT_THAT(TeamEntries(kViewGroupSets), ElementsAre(record));
}

TEST_F(ChangeItem, TheDeleteCheckGivesTheFirstReasonAgainst)
{
    using enum DeleteVerdict;
    const WhoCatItem secondGroup = Add({SharedAssigneeGroups, "Second"});
    const WhoCatItem named = Add({SharedAssigneeGroups, "No members"});
    const WhoCatItem idle = Add({SharedAssigneeGroups, "Idle"});
    const WhoCatItem mine = Add({PersonalCategoryNames, "Mine"});
    const WhoCatItem carried = Add({PersonalCategoryNames, "Carried"});
    const WhoCatItem theirs = Add({SharedCategoryNames, "Theirs"});
    const WhoCatItem damaged = Add({SharedCategoryNames, "Damaged"});

    ASSERT_TRUE(WhoCatSetMembership(session_, team_, Selection({ann_})));
    ASSERT_TRUE(WriteEntrySet(database_, *SetOf(kModifyGroupSets, team_), TEntryBitmap::Of({9})));
    // The highest possible entry number makes sure that the check looks at the set right to its
    // end.
    ASSERT_TRUE(WriteEntrySet(database_, *SetOf(carried), TEntryBitmap::Of({kMaxEntryId})));
    // The item keeps its place in the list but its set cannot be read, which must not be mistaken
    // for an empty set.
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Misc, *SetOf(damaged)));
    // This group has no member and therefore no set, so its use can be found only in the stored
    // entry itself.
    StoreEntry({}, GroupSet::Of({named.number}));
    session_.member.defaultAssignment = Selection({mine});
    DefaultAssignmentCounters counters;
    // Going from no categories to Theirs raises its counter to 1, as if some member had it in a
    // default assignment.
    UpdateCategoryUsage(counters, {}, Selection({theirs}).categories);

    const std::pair<WhoCatItem, DeleteVerdict> cases[] = {
        {ann_, BelongsToUser},
        {{SharedAssigneeNames, 1}, BelongsToUser},
        {secondGroup, BelongsToUser},
        {mine, InDefaultAssignment},
        {theirs, InDefaultAssignment},
        {carried, InUse},
        {team_, InUse},
        {named, InUse},
        {guest_, MayDelete},
        {idle, MayDelete},
        {damaged, Unreadable},
    };
    for (const auto& [item, expected] : cases)
        EXPECT_EQ(WhoCatCheckDelete(session_, item, counters), expected) << lists_.Name(item);

    gMemberNumber = 5;
    // The Supervisor was told that Guest may be deleted; the missing right now comes first.
    EXPECT_EQ(WhoCatCheckDelete(session_, guest_, counters), NoRight);
    // A personal item needs no shared right, so the check goes on to its entries.
    EXPECT_EQ(WhoCatCheckDelete(session_, carried, counters), InUse);
}

TEST_F(ChangeItem, WithEachWriteFailingInTurnNothingChanges)
{
    StoreEntry(GroupSet::Of({team_.number}), {});
    ASSERT_TRUE(WhoCatSetMembership(session_, team_, Selection({ann_, guest_})));
    // Supervisor, Public, Ann and Guest hold numbers 0 to 3. Filling the rest of the block forces
    // the next name's description into a new one.
    for (int item = 4; item < kDescriptionsPerBlock; ++item)
        Add({SharedAssigneeNames, std::to_string(item)});
    ASSERT_TRUE(SaveMemberRecord(session_));

    const WhoCatRequest room{.kind = SharedAssigneeNames,
                             .name = "Room",
                             .description = "In a new block",
                             .asMember = true,
                             .addToDefaultSearch = true,
                             .isResource = true};
    // The order counts, since each change starts from the result of the one before. Guest becomes
    // Gus, Ann's leaving takes the last member from Team, and Gus, still in Team, then becomes a
    // member and so its first one again. Team is deleted last.
    const std::pair<const char*, std::function<bool()>> changes[] = {
        {"add", [&] { return WhoCatFindOrAdd(session_, room).HasItem(); }},
        {"rename",
         [&] {
             return WhoCatModify(session_, guest_, "Guest", {"Gus", "New"}) == ModifyOutcome::Modified;
         }},
        {"lose the last member", [&] { return WhoCatSetMembership(session_, ann_, {}); }},
        {"gain a member",
         [&] {
             return WhoCatFindOrAdd(session_, {.kind = guest_.kind, .name = "Gus", .asMember = true})
                 .HasItem();
         }},
        {"delete", [&] { return WhoCatDelete(session_, team_, "Team"); }},
    };
    for (const auto& [what, change] : changes) {
        const TWhoCatLists lists = lists_;
        const Bytes member = Encode(session_.member);
        const auto records = StoredRecords();
        int nth = 1;
        // Fails write 1, then write 2 and so on, until the fault lies beyond the change's last
        // write and the change succeeds.
        for (;; ++nth) {
            SCOPED_TRACE(testing::Message() << what << ", write " << nth);
            ErrorCode = Error::None;
            InjectWriteFault(nth, WriteFault::FailOnce);
            const bool done = change();
            const bool faulted = ClearWriteFault();
            // No lock may remain held, whether the change failed or succeeded.
            ASSERT_TRUE(gLockTable.Records().empty());
            if (done)
                break;
            // A failure without an injected fault is a genuine one. Stopping here also keeps the
            // loop from running for ever.
            ASSERT_TRUE(faulted);
            EXPECT_NE(ErrorCode, Error::None);
            EXPECT_TRUE(lists_ == lists);
            EXPECT_EQ(Encode(session_.member), member);
            // The next attempt relies on this state, so a difference ends the test instead of
            // being carried along.
            ASSERT_EQ(StoredRecords(), records);
        }
        // Leaving the loop with nth at 4 or more means that at least three different writes were
        // made to fail.
        EXPECT_GT(nth, 3) << what;
        EXPECT_TRUE(StoredLists() == lists_ && lists_ != lists) << what;
    }
}

TEST_F(ChangeItem, TheDefaultCategoriesAreStoredAsThoseLeftOut)
{
    const WhoCatItem wanted = Add({SharedCategoryNames, "Wanted"});
    const WhoCatItem unwanted = Add({PersonalCategoryGroups, "Unwanted"});
    // Wanted and a number that does not exist are asked for. What gets stored is the existing
    // remainder, Unwanted alone, and number 50 leaves no trace.
    SetDefaultSearchCategories(session_, Selection({wanted, {SharedCategoryNames, 50}}).categories);
    EXPECT_EQ(session_.member.defaultSearch.categories, Selection({unwanted}).categories);

    const WhoCatItem later = Add({SharedCategoryGroups, "Later"});
    // Later did not exist when the default was stored, so it is not among those left out and
    // counts as wanted.
    EXPECT_EQ(GetDefaultSearchCategories(session_), Selection({wanted, later}).categories);
}

TEST(DefaultAssignment, CountsWhatAMemberAddsAndDrops)
{
    const WhoCatItem kept{SharedAssigneeNames, 0};
    // Of the items in just one of the two bitmaps, those here are dropped and those below are
    // added. The one in both must leave its counter alone.
    const WhoCatBitmap before = Selection({kept, {SharedCategoryGroups, 1}, {SharedAssigneeNames, 255}});
    const WhoCatBitmap after =
        Selection({kept, {SharedCategoryNames, 719}, {SharedAssigneeGroups, 2}, {PersonalAssigneeNames, 3}});
    DefaultAssignmentCounters counters;
    counters.categoryGroups[1] = 3;
    UpdateCategoryUsage(counters, before.categories, after.categories);
    UpdateAssigneeUsage(counters, before.assignees, after.assignees);

    // One byte per counter: 720 category names, 48 category groups from 720, 256 assignee names
    // from 768 and 48 assignee groups from 1024. That makes 1072, with no room for personal items,
    // so personal assignee 3 leaves no mark.
    Bytes expected(1072);
    // Category name 719 is at 719 and assignee group 2 at 1024 + 2 = 1026; each goes from 0 to 1.
    expected[719] = expected[1026] = 1;
    // Category group 1 is at 720 + 1 and goes from 3 to 2.
    expected[721] = 2;
    // Assignee name 255 is at 768 + 255 = 1023. Its counter was 0, and one less in a single byte
    // gives 255.
    expected[1023] = 255;
    EXPECT_EQ(Encode(counters), expected);
}

}  // namespace
}  // namespace qv
