/*
 * Checks who may change a database's members, manager and shared rights, and what is stored when
 * they do or are refused. A test opens the database as some user through station_, calls a choice
 * function or the editor, and reads the users table or the rights back through the engine instead
 * of relying on return values alone. Two numberings meet here: Grant takes a slot of the system's
 * user name table, while Revoke and ChooseManager take a member slot. ErrorCode and the texts
 * gathered in user_ outlast a single call, so tests reset or take them between steps.
 */
#include "users/membership/MemberAdministration.h"

#include "entries/people/SharedRights.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/userdef/UserNameTable.h"
#include "support/ChildProcess.h"
#include "support/OpenDatabase.h"
#include "support/ScriptedAccess.h"
#include "users/membership/ManagerChoice.h"
#include "users/membership/MembershipEditor.h"
#include "users/membership/SharedRightsChoice.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The members ANN, BOB and CY, and DEE and EVE, who are the system's users but no members. DEE's slot in
/// the system's user name table is 6, EVE's 5.
class MemberAdministration : public TNetworkDatabaseTest {
protected:
    static constexpr int kDeeUser = 6;

    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        // The order gives the slots: EVE goes in first and takes 5, DEE follows with 6. As a
        // member DEE gets slot 5, so the two numbers differ and a mix-up of them shows.
        ASSERT_TRUE(station_.AddSystemUser("EVE") && station_.AddSystemUser("DEE"));
    }

    /// The database with that manager, opened by that user.
    void OpenManagedBy(MemberNumber manager, std::string_view user)
    {
        // The manager goes into the stored header, and opening the database afterwards brings it
        // into session_.header, where the checks look. managerUser is left as it was. A failed
        // ASSERT ends this helper alone; the calling test runs on.
        auto header = ReadDatabaseHeader(session_.engine, LockType::Modify);
        ASSERT_TRUE(header);
        header->manager = manager;
        ASSERT_TRUE(WriteDatabaseHeader(session_.engine, *header));
        ASSERT_TRUE(station_.OpenAs(user));
    }

    // Reads the table anew at each call, so a test sees what was written and not what an editor
    // has in hand. value() throws if the read fails.
    UsersTable Table() { return ReadUsersTable(session_.engine, LockType::Read).value(); }

    TUserNameTable Users()
    {
        TUserNameTable users;
        // EXPECT and not ASSERT, since ASSERT returns without a value and so works in void
        // functions only.
        EXPECT_TRUE(users.Read(station_.SystemFile()));
        return users;
    }

    static std::vector<std::string> Texts(const std::vector<MemberRow>& rows)
    {
        std::vector<std::string> texts;
        for (const MemberRow& row : rows)
            texts.push_back(row.text);
        return texts;
    }

    // Counts a lock of any kind, as this session's engine sees it. Whether another process could
    // change the table is asked separately, through a child process.
    bool IsTableHeld() const
    {
        return GetRecordLockState(session_.engine, Mapper::Misc, misc::kUsersTable) != LockType::None;
    }

    TScriptedAccess access_{session_};
};

// BOB is struck from the users table only; the session's assignee names are not touched, so his
// absence from both lists comes from the table. "Supervis" is the first eight letters of
// "Supervisor".
TEST_F(MemberAdministration, TheMemberListNamesEachMembersAssigneeAndPublicsIsTheFirst)
{
    UsersTable table = Table();
    table.SetUserDeleted(kBob);
    ASSERT_TRUE(WriteUsersTable(session_.engine, table));
    const WhoCatList& names = session_.lists[WhoCatKind::SharedAssigneeNames];

    const auto withPublic = FillMemberList(Table(), names, true);
    EXPECT_THAT(Texts(withPublic),
                ElementsAre("ANN (ANN)", "CY (CY)", "Public (Public)", "Supervis (Supervisor)"));
    // The rows are sorted by text, which puts Public at index 2, between CY and the Supervisor.
    EXPECT_EQ(withPublic[2].slot, kPublicSlot);
    EXPECT_THAT(Texts(FillMemberList(Table(), names, false)),
                ElementsAre("ANN (ANN)", "CY (CY)", "Supervis (Supervisor)"));
}

TEST_F(MemberAdministration, TheAssigneeFilterLeavesOutWhomItNames)
{
    // Van is a shared assignee without a membership; NonMembers drops him together with Public.
    ASSERT_TRUE(WhoCatFindOrAdd(session_, {WhoCatKind::SharedAssigneeNames, "Van"}).HasItem());
    const WhoCatList& names = session_.lists[WhoCatKind::SharedAssigneeNames];
    const int van = *names.Find("Van");
    using enum AssigneeFilter;
    // The order of the expected assignees counts too; it is that of their names. kOnlyOtherMembers
    // drops Public, the Supervisor, Van, the member at work and the manager: with ANN at work BOB
    // and CY remain, and with the Supervisor at work and CY managing, ANN and BOB.
    const struct {
        Flags<AssigneeFilter> filter;
        MemberNumber manager;
        MemberNumber current;
        std::vector<int> expected;
    } cases[] = {
        {{}, 0, kAnn, {kAnn, kBob, kCy, kPublicAssignee, kSupervisorMember, van}},
        {{Public, Supervisor}, 0, kAnn, {kAnn, kBob, kCy, van}},
        {NonMembers, 0, kAnn, {kAnn, kBob, kCy, kSupervisorMember}},
        {kOnlyOtherMembers, 0, kAnn, {kBob, kCy}},
        {kOnlyOtherMembers, kCy, kSupervisorMember, {kAnn, kBob}},
        // Public at work, and everyone a manager: both are assignee 1.
        {{Manager, CurrentMember}, kCy, kPublicMember, {kAnn, kBob, kSupervisorMember, van}},
        {{Manager}, DatabaseHeader::kEveryoneManages, kAnn, {kAnn, kBob, kCy, kSupervisorMember, van}},
    };
    for (const auto& [filter, manager, current, expected] : cases) {
        std::vector<int> shown;
        for (const AssigneeRow& row : FillMemberAssignees(names, filter, manager, current))
            shown.push_back(row.assignee);
        EXPECT_EQ(shown, expected) << filter.Bits() << " " << manager << " " << current;
    }
    // Unlike a row of the member list, an assignee's row shows the name alone.
    EXPECT_EQ(FillMemberAssignees(names, {}, 0, kAnn)[0].text, "ANN");
}

// The refused users are sent past the prepared forms to the saving functions and the editor as
// well, since each of these has to check the right by itself and not count on a form having been
// refused before.
TEST_F(MemberAdministration, OnlyTheManagerAndTheSupervisorAdministerMembers)
{
    const struct {
        MemberNumber manager;
        const char* user;
        bool allowed;
    } cases[] = {
        {kSupervisorMember, "ANN", false},
        {kBob, "CY", false},
        {kBob, "BOB", true},
        {kCy, kSupervisorName, true},
    };
    for (const auto& [manager, user, allowed] : cases) {
        SCOPED_TRACE(user);
        OpenManagedBy(manager, user);
        const UsersTable before = Table();
        const RightsBitmaps rights = LoadRightsBitmaps(session_.engine, LockType::Read).value();

        // Cleared after the opening, so that the value checked below comes from the refusals.
        ErrorCode = Error::None;
        EXPECT_EQ(PrepareManagerChoice(session_).has_value(), allowed);
        EXPECT_EQ(PrepareSharedRights(session_).has_value(), allowed);
        if (allowed)
            continue;
        EXPECT_EQ(ErrorCode, Error::AccessFailure);
        EXPECT_FALSE(ChooseManager(session_, 2));
        EXPECT_EQ(session_.header.manager, manager);
        EXPECT_FALSE(SaveSharedRights(session_, {}));
        EXPECT_EQ(LoadRightsBitmaps(session_.engine, LockType::Read).value(), rights);

        // Grant and Revoke are called although Open failed: each has to refuse on its own, write
        // nothing and leave the table unlocked.
        TMembershipEditor editor(session_);
        EXPECT_EQ(editor.Open(), SetupOpening::Failed);
        EXPECT_FALSE(editor.Grant(Users(), kDeeUser));
        EXPECT_FALSE(editor.Revoke(kCy));
        EXPECT_FALSE(IsTableHeld());
        EXPECT_EQ(Table().SortedSlots(), before.SortedSlots());
        EXPECT_FALSE(Table().IsDeleted(kCy));
    }
    // In these cases a refusal is told through ErrorCode, and no text reaches the user.
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(MemberAdministration, TheManagerIsChosenAmongMembersByHisSystemUser)
{
    ASSERT_TRUE(station_.AddMember("DEE"));  // member slot 5, user slot 6
    OpenManagedBy(kSupervisorMember, kSupervisorName);

    // managerRow is an index into the rows and not a slot: the Supervisor stands at 4, and DEE,
    // once chosen by member slot 5, at 3.
    const ManagerForm form = PrepareManagerChoice(session_).value();
    EXPECT_THAT(Texts(form.rows),
                ElementsAre("ANN (ANN)", "BOB (BOB)", "CY (CY)", "DEE (DEE)", "Supervis (Supervisor)"));
    EXPECT_EQ(form.managerRow, 4);

    ASSERT_TRUE(ChooseManager(session_, 5));
    EXPECT_EQ(session_.header.manager, 5);
    EXPECT_EQ(session_.header.managerUser, kDeeUser);
    EXPECT_EQ(PrepareManagerChoice(session_).value().managerRow, 3);

    // Public manages nothing, a revoked member no more, and one whom the system has forgotten cannot be
    // found.
    UsersTable table = Table();
    table.SetUserDeleted(kBob);
    ASSERT_TRUE(WriteUsersTable(session_.engine, table));
    // CY stays a member and loses his name in the system's table; BOB is the reverse case.
    // Removing by kCy works because CY has the same number in both tables.
    TUserNameTable users = Users();
    ASSERT_TRUE(users.Remove(kCy) && users.Write(station_.SystemFile()));
    // The casts give the braced list one element type, which the loop needs to deduce it. DEE,
    // chosen above, must still be manager after each refusal.
    for (const int slot : {kPublicSlot, static_cast<int>(kBob), static_cast<int>(kCy)}) {
        EXPECT_FALSE(ChooseManager(session_, slot)) << slot;
        EXPECT_EQ(ErrorCode, Error::RecordNotFound);
        EXPECT_EQ(session_.header.manager, 5);
    }
}

TEST_F(MemberAdministration, MembershipIsGrantedAndRevokedUnderTheTablesLock)
{
    OpenManagedBy(kCy, kSupervisorName);
    // Mother is on the Supervisor's personal list and is looked up again at the end, to show that
    // the editor's work leaves the lists of the member at work in place.
    ASSERT_TRUE(
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::PersonalAssigneeNames, .name = "Mother"}).HasItem());
    TMembershipEditor editor(session_);
    ASSERT_EQ(editor.Open(), SetupOpening::Opened);
    EXPECT_TRUE(IsTableHeld());

    // The name given to Grant for the new assignee, hence "DEE (Dee)" in the list below.
    access_.typed = {"Dee"};
    ASSERT_TRUE(editor.Grant(Users(), kDeeUser));
    EXPECT_TRUE(IsTableHeld());
    EXPECT_THAT(Texts(editor.Members()),
                ElementsAre("ANN (ANN)", "BOB (BOB)", "CY (CY)", "DEE (Dee)", "Supervis (Supervisor)"));
    // Looked up in the table and not in the editor, so Grant has written the member while the
    // editor is still open. Revoke needs this member slot, whereas Grant was given user slot 6.
    const int dee = *Table().Find("DEE");

    // Another workstation may open the database, which reads the table, but not change it until the editor
    // goes.
    const auto otherFinds = [&](bool mayChange) {
        // The child succeeds if it can open the database and the outcome of its lock attempt
        // equals mayChange. With false it must open and then be refused the lock; a failed opening
        // fails either way and cannot pass for a held lock. Its opening as BOB stays in its own
        // memory and does not change who is at work here.
        TChildProcess other([&] {
            const TSetupLockMode fewTries;
            return station_.OpenAs("BOB") && LockRecord(session_.engine, Mapper::Misc, misc::kUsersTable,
                                                        LockType::Modify) == mayChange;
        });
        return other.Succeeds();
    };
    EXPECT_TRUE(otherFinds(false));

    // The Supervisor, Public and the manager stay; a member is told that he is one.
    for (const int slot : {kSupervisorSlot, kPublicSlot, static_cast<int>(kCy)}) {
        // True means that the request was dealt with, not that someone was removed: the refusal
        // goes to the user as a text.
        ASSERT_TRUE(editor.Revoke(slot));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre("This name cannot be deleted."));
    }
    // Slot 3 of the system's table is BOB.
    ASSERT_TRUE(editor.Grant(Users(), 3));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("User is already member of database."));
    ASSERT_TRUE(editor.Revoke(dee));
    EXPECT_TRUE(IsTableHeld());
    EXPECT_THAT(Texts(editor.Members()),
                ElementsAre("ANN (ANN)", "BOB (BOB)", "CY (CY)", "Supervis (Supervisor)"));
    editor.Close();
    EXPECT_FALSE(IsTableHeld());
    EXPECT_TRUE(otherFinds(true));
    // The member at work is who he was, with his own lists.
    EXPECT_EQ(gMemberNumber, kSupervisorMember);
    EXPECT_EQ(session_.member.number, kSupervisorMember);
    EXPECT_EQ(session_.lists[WhoCatKind::PersonalAssigneeNames].Name(0), "Mother");
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

// A revoked member's entry is marked and not erased, which is what lets BOB return under his old
// number.
TEST_F(MemberAdministration, ARevokedMemberComesInAsOneWhoIsNoneAndMayBeReinstated)
{
    OpenManagedBy(kSupervisorMember, kSupervisorName);
    {
        // The block ends the editor before the database is opened as someone else.
        TMembershipEditor editor(session_);
        ASSERT_EQ(editor.Open(), SetupOpening::Opened);
        ASSERT_TRUE(editor.Revoke(kBob));
    }
    EXPECT_FALSE(station_.OpenAs("BOB"));
    EXPECT_EQ(ErrorCode, Error::AccessFailure);
    ASSERT_TRUE(station_.OpenAs("ANN") && station_.AdmitNonMembers());
    ASSERT_TRUE(station_.OpenAs("BOB"));
    EXPECT_EQ(gMemberNumber, kPublicMember);
    EXPECT_FALSE(HasSharedRight(session_, gMemberNumber));
    // Drops the texts gathered so far, so that the question checked below stands alone.
    user_.TakeTexts();

    ASSERT_TRUE(station_.OpenAs(kSupervisorName));
    {
        TMembershipEditor editor(session_);
        ASSERT_EQ(editor.Open(), SetupOpening::Opened);
        // Public is listed now that those who are no members may come in.
        EXPECT_THAT(Texts(editor.Members()),
                    ElementsAre("ANN (ANN)", "CY (CY)", "Public (Public)", "Supervis (Supervisor)"));
        // Grant asks before it restores a deleted member, so the answer has to be in place first.
        user_.answers = {Answer::Yes};
        ASSERT_TRUE(editor.Grant(Users(), 3));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre("BOB previously deleted.  Reinstate membership?"));
    }
    ASSERT_TRUE(station_.OpenAs("BOB"));
    EXPECT_EQ(gMemberNumber, kBob);
}

TEST_F(MemberAdministration, SharedRightsAreGivenToTheChosenAndTheSecondSetStaysAsOthersWroteIt)
{
    OpenManagedBy(kCy, kSupervisorName);
    // The form offers ANN and BOB only. The Supervisor and CY, the manager, have the right by
    // their role, so there is nothing to choose for them.
    const SharedRightsForm form = PrepareSharedRights(session_).value();
    ASSERT_EQ(form.rows.size(), 2U);
    EXPECT_EQ(form.rows[0].assignee, kAnn);
    EXPECT_EQ(form.rows[1].assignee, kBob);
    EXPECT_THAT(form.hasRight, ElementsAre(true, true));

    // Nothing chosen: only the Supervisor and the manager keep the right.
    ASSERT_TRUE(SaveSharedRights(session_, {}));
    for (const MemberNumber member : {kSupervisorMember, kAnn, kBob, kCy})
        EXPECT_EQ(HasSharedRight(session_, member), member == kSupervisorMember || member == kCy) << member;
    EXPECT_THAT(PrepareSharedRights(session_).value().hasRight, ElementsAre(false, false));

    // A member who joins while the dialog is open keeps his place in the second set.
    ASSERT_TRUE(station_.AddMember("DEE"));
    // DEE was added after the form was prepared, so the save has to start from the rights as they
    // are stored now. Written from an earlier copy, the second set would lose 5, DEE's member
    // slot.
    ASSERT_TRUE(SaveSharedRights(session_, {kBob}));
    const RightsBitmaps rights = LoadRightsBitmaps(session_.engine, LockType::Read).value();
    EXPECT_TRUE(rights.second.Has(5));
    // The set holds the chosen members alone; the Supervisor and the manager have the right
    // without being in it.
    EXPECT_EQ(rights.shared, MemberSet::Of({kBob}));

    // ANN could be stored, 300 cannot, and the list is refused as a whole: neither set changes and
    // neither lock is left behind.
    EXPECT_FALSE(SaveSharedRights(session_, {kAnn, 300}));
    EXPECT_EQ(ErrorCode, Error::Internal);
    EXPECT_EQ(LoadRightsBitmaps(session_.engine, LockType::Read).value(), rights);
    for (const RecordId record : {misc::kSecondRightsSet, misc::kSharedRightsSet})
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, record), LockType::None);
}

}  // namespace
}  // namespace qv
