/*
 * Adds, revokes and reinstates members of a network database and checks the records behind them.
 * AddDatabaseMember takes a UserSetupRecord and writes the slot, member number and result back
 * into it; the tests then read the users table, the set tables and the name lists afresh from the
 * engine. Slots and member numbers are separate counts that often agree, but need not. Many tests
 * end by asking whether the table's lock was released, since a lock left behind would block other
 * workstations.
 */
#include "users/DatabaseMembers.h"

#include "entries/people/Descriptions.h"
#include "entries/people/SharedRights.h"
#include "platform/Faults.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Compression.h"
#include "storage/storfmgr/MapperIndex.h"
#include "support/ChildProcess.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"
#include "support/ScriptedAccess.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The tables in which a new member gets a set of his own, found under his member number.
constexpr SetTablePlace kPerMemberTables[] = {kViewMemberSets, kModifyMemberSets, kIncomingSets, kHistorySets,
                                              kOutgoingSets};

class DatabaseMembers : public TNetworkDatabaseTest {
protected:
    // A request that asks nothing, so that a problem with the name ends the attempt and no form
    // comes up. The id 77 is easy to recognise in the stored table.
    static UserSetupRecord Quietly(const std::string& login, const std::string& displayName)
    {
        return {.userId = 77,
                .loginName = login,
                .displayName = displayName,
                .request = UserRequest::NoQuestions};
    }

    UsersTable Table() { return ReadUsersTable(session_.engine, LockType::Read).value(); }

    // The table is read under a Modify lock, which must be gone once CheckNameDeletable is done.
    // The result is true for a refused deletion too, so callers have to look at IsDeleted() to
    // learn what happened.
    bool Revoke(int slot)
    {
        UsersTable table = ReadUsersTable(session_.engine, LockType::Modify).value();
        return CheckNameDeletable(session_, slot, table);
    }

    bool IsTableFree()
    {
        return GetRecordLockState(session_.engine, Mapper::Misc, misc::kUsersTable) == LockType::None;
    }

    // Counts the records in use, as the header's entry count includes the freed ones. The lock
    // lasts until the function returns and so covers the reading of the header.
    int CountMiscRecords()
    {
        const TMapperHeaderLock lock(session_.engine, Mapper::Misc);
        const MapperHeader& header = session_.engine.Descriptor(Mapper::Misc).header;
        return header.entryCount - header.freeCount;
    }

    TScriptedAccess access_{session_};
};

TEST_F(DatabaseMembers, TheTableIsStoredInColumnsWithOemNames)
{
    UserSetupRecord request = Quietly("B\xC4RBELCHEN", "B\xE4rbel");
    ASSERT_TRUE(AddDatabaseMember(session_, request));
    ASSERT_TRUE(Revoke(3));

    Bytes image(4096);
    const auto stored = ReadRecord(session_.engine, Mapper::Misc, 18, LockType::Read);
    // The 4096 bytes are 256 names of 8 bytes, 2048 in all, followed by four columns of 256
    // two-byte words, 512 bytes each.
    ASSERT_EQ(ExpandRecord(stored.value(), image), 4096U);
    const auto words = [&](std::size_t offset) {
        return Decode<std::array<std::uint16_t, 6>>(ByteView(image).subspan(offset)).value();
    };
    EXPECT_EQ(AsText(image).substr(0, 8), "Supervis");
    // Slot 5 begins at 5 * 8 = 40, and its name is cut to eight characters. The umlaut is 0xC4 in
    // the request but 0x8E in the OEM set that is stored.
    EXPECT_EQ(AsText(image).substr(40, 8), "B\x8ERBELCH");
    // The first column lists the slots in order of name, which puts the new slot 5 between 3 and
    // 4. The revoked slot 3 keeps its place with the top bit set: 0x8000 + 3.
    EXPECT_THAT(words(2048), ElementsAre(2, 0x8003, 5, 4, 1, 0));
    // Member numbers by slot: Public, in slot 1, has 2046.
    EXPECT_THAT(words(2560), ElementsAre(0, 2046, 2, 3, 4, 5));
    // Reading starts one word into the column, so index 5 is the word of slot 6, the first without
    // a member.
    EXPECT_EQ(words(3072 + 2)[5], 0xFFFF);
    EXPECT_THAT(words(3584), ElementsAre(1, 2, 3, 4, 5, 77));
    // The search takes the name in the ANSI set and ignores case.
    EXPECT_EQ(Table().Find("b\xE4rbelch"), 5);
}

TEST_F(DatabaseMembers, ADamagedTableIsReportedAndLeftUnlocked)
{
    // The record expands without trouble, but to 4000 bytes where 4096 are needed.
    ASSERT_TRUE(WriteRecord(session_.engine, 18, RecordTypeCode::UsersTable, CompressRecord(Bytes(4000))));
    EXPECT_FALSE(ReadUsersTable(session_.engine, LockType::Modify));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(testing::HasSubstr("1301-102-119")));
    EXPECT_TRUE(IsTableFree());
}

TEST_F(DatabaseMembers, ANewMemberGetsHisOwnRecordsAndLeavesTheCurrentMembersAlone)
{
    ASSERT_TRUE(
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::PersonalAssigneeNames, .name = "Mother"}).HasItem());
    // "Van" is a shared name but no member, and takes number 5. This is why the new member gets
    // slot 5 but number 6.
    ASSERT_TRUE(
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedAssigneeNames, .name = "Van"}).HasItem());
    UserSetupRecord request = Quietly("DEE", "Dee");
    request.fullName = "Dee of Sales";
    ASSERT_TRUE(AddDatabaseMember(session_, request));
    EXPECT_EQ(request.slot, 5);
    EXPECT_EQ(request.memberNumber, 6);
    // Adding someone must not switch the session to him: Ann remains the member, with her personal
    // names.
    EXPECT_EQ(session_.member.number, kAnn);
    EXPECT_EQ(session_.lists[WhoCatKind::PersonalAssigneeNames].Name(0), "Mother");
    EXPECT_TRUE(session_.member.defaultSearch.assignees.sharedNames.Has(6));

    ASSERT_TRUE(station_.AddSystemUser("DEE") && station_.OpenAs("DEE"));
    EXPECT_EQ(gMemberNumber, 6);
    EXPECT_EQ(session_.member.slot, 5);
    EXPECT_EQ(session_.member.defaultAssignment.assignees.sharedNames, MemberSet::Of({6}));
    EXPECT_EQ(session_.lists[WhoCatKind::PersonalAssigneeNames].Count(), 0);
    EXPECT_EQ(ReadDescription(session_.engine, session_.lists[WhoCatKind::SharedAssigneeNames], 6),
              "Dee of Sales");
    EXPECT_TRUE(HasSharedRight(session_, 6));
    for (const SetTablePlace& place : kPerMemberTables) {
        const SetTable table = ReadSetTable(session_.engine, place, LockType::Read).value();
        EXPECT_TRUE(table.SetOf(0) && table.SetOf(6)) << place.record;
        // The new member and number 0 have sets of their own, while Public and number 5, the mere
        // name "Van", have none.
        EXPECT_EQ(table.words[kPublicAssignee], kNoShortId) << place.record;
        EXPECT_EQ(table.words[5], kNoShortId) << place.record;
    }
}

TEST_F(DatabaseMembers, TheFormComesBackUntilItsNameIsFreeOrItIsCancelled)
{
    UserSetupRecord request{.userId = 77, .loginName = "DEE"};
    // The form comes up, "bob" is refused as a duplicate, and with nothing more typed the next
    // form counts as cancelled.
    access_.typed = {"bob"};
    EXPECT_FALSE(AddDatabaseMember(session_, request));
    EXPECT_TRUE(request.result.Has(UserResult::Cancelled));
    EXPECT_FALSE(Table().Find("DEE"));
    EXPECT_TRUE(IsTableFree());

    // The request is used again, so the Cancelled result has to be cleared first.
    request.result = {};
    access_.typed = {"Public", "Dee"};
    EXPECT_TRUE(AddDatabaseMember(session_, request));
    // One message is left from "bob" in the first attempt, the other comes from "Public" in the
    // second.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Duplicate name", "Duplicate name"));
    EXPECT_EQ(session_.lists[WhoCatKind::SharedAssigneeNames].Name(request.memberNumber), "Dee");
}

TEST_F(DatabaseMembers, WithoutQuestionsATakenNameNeverLendsItsNumber)
{
    for (const char* taken : {"BOB", "Public", "Supervisor"}) {
        UserSetupRecord request = Quietly("DEE", taken);
        EXPECT_FALSE(AddDatabaseMember(session_, request)) << taken;
        EXPECT_THAT(user_.TakeTexts(), ElementsAre("Duplicate name"));
        EXPECT_FALSE(Table().Find("DEE"));
    }

    // A member's name that no slot has yet is accepted for that very number.
    ASSERT_TRUE(
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedAssigneeNames, .name = "Dee", .asMember = true})
            .HasItem());
    UserSetupRecord request = Quietly("DEE", "Dee");
    // Stored as a member's name, "Dee" has taken number 5, and the request names that same number.
    request.memberNumber = 5;
    EXPECT_TRUE(AddDatabaseMember(session_, request));
    EXPECT_EQ(Table().FindMember(5), 5);
}

TEST_F(DatabaseMembers, AKnownNameIsNotAddedAgainButMayBeReinstated)
{
    UserSetupRecord request{.loginName = "bob"};
    EXPECT_FALSE(AddDatabaseMember(session_, request));
    // The call returns false, yet the request still receives the number of the existing member.
    EXPECT_EQ(request.memberNumber, kBob);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("User is already member of database."));
    request = Quietly("BOB", "BOB");
    EXPECT_FALSE(AddDatabaseMember(session_, request));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    ASSERT_TRUE(Revoke(3));
    // No comes first, since it leaves the slot deleted for the Yes round. The question appears
    // even though the request asks for no questions, and both answers return false, as nobody is
    // added.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        user_.answers = {answer};
        EXPECT_FALSE(AddDatabaseMember(session_, request));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre("BOB previously deleted.  Reinstate membership?"));
        EXPECT_EQ(Table().IsDeleted(3), answer == Answer::No);
        EXPECT_TRUE(IsTableFree());
    }
}

TEST_F(DatabaseMembers, TheSupervisorPublicAndTheManagerCannotBeDeleted)
{
    session_.header.manager = kCy;
    for (const int slot : {0, 1, 4}) {
        EXPECT_TRUE(Revoke(slot));
        EXPECT_FALSE(Table().IsDeleted(slot));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre("This name cannot be deleted."));
        EXPECT_TRUE(IsTableFree());
    }
}

TEST_F(DatabaseMembers, AFullTableGivesNoNumber)
{
    // The loop below fills the copy in memory until FirstFreeSlot() is empty; it has to be written
    // back before AddDatabaseMember can see it.
    UsersTable table = Table();
    while (const auto slot = table.FirstFreeSlot())
        table.Add(*slot, "U" + std::to_string(*slot), 0, static_cast<MemberNumber>(*slot), 1000);
    ASSERT_TRUE(WriteUsersTable(session_.engine, table));

    UserSetupRecord request = Quietly("DEE", "Dee");
    // A full table still returns true, so only kNoMemberNumber tells that nobody was added.
    EXPECT_TRUE(AddDatabaseMember(session_, request));
    EXPECT_EQ(request.memberNumber, kNoMemberNumber);
    EXPECT_TRUE(IsTableFree());
    EXPECT_EQ(Table().SortedSlots().size(), 256U);
}

TEST_F(DatabaseMembers, AFailedCreationLeavesNothingInTheWayOfTheNext)
{
    const TFileSetImage before(Path("TEST"));
    const auto add = [&] {
        UserSetupRecord request = Quietly("DEE", "Dee");
        return AddDatabaseMember(session_, request);
    };
    // A first add without faults gives the number of writes to break one by one, and the record
    // count to expect afterwards.
    const long start = CountFileActivity().writes;
    ASSERT_TRUE(add());
    const long writes = CountFileActivity().writes - start;
    const int records = CountMiscRecords();

    for (int nth = 1; nth <= writes; ++nth) {
        SCOPED_TRACE(nth);
        before.Restore();
        InjectWriteFault(nth, WriteFault::FailOnce);
        const bool added = add();
        // Each round starts from the restored files and repeats the same writes, so the nth fault
        // must have struck.
        ASSERT_TRUE(ClearWriteFault());
        // The result has to agree with the table: a reported failure leaves no "DEE", and a
        // reported success leaves one.
        ASSERT_EQ(Table().Find("DEE").has_value(), added);
        if (added)
            continue;
        ASSERT_TRUE(IsTableFree());
        ASSERT_FALSE(HasSharedRight(session_, 5));
        for (const SetTablePlace& place : kPerMemberTables)
            ASSERT_EQ(ReadSetTable(session_.engine, place, LockType::Read).value().words[5], kNoShortId);
        ASSERT_TRUE(add());
        // The same count as after the clean add shows that the failed attempt left no stray
        // records.
        ASSERT_EQ(CountMiscRecords(), records);
    }
}

TEST_F(DatabaseMembers, WorkstationsThatAddAtOnceGetDifferentSlotsAndNumbers)
{
    const auto addSome = [&](const std::string& prefix) {
        for (int i = 0; i < 6; ++i) {
            UserSetupRecord request = Quietly(prefix + std::to_string(i), prefix + std::to_string(i));
            EXPECT_TRUE(AddDatabaseMember(session_, request));
        }
        return true;
    };
    TChildProcess bob([&] { return station_.OpenAs("BOB") && addSome("B"); });
    addSome("A");
    // Waits for the other process, so that the table read next holds the members of both.
    ASSERT_TRUE(bob.Succeeds());

    const UsersTable table = Table();
    MemberSet numbers;
    for (const int slot : table.SortedSlots())
        numbers.Add(MemberBit(table.Number(slot).value()));
    // Five slots to begin with and two times six new ones make 17. A set holds a number once, so
    // one given out twice would lower the count.
    EXPECT_EQ(numbers.Count(), 17U);
    EXPECT_TRUE(IsFileSetSound(Path("TEST")));
}

}  // namespace
}  // namespace qv
