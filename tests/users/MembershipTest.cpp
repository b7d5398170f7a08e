/*
 * Checks how opening a database matches the login name to a slot in the database's users table,
 * and what happens to a name that has none. The helpers change the system's user list behind the
 * database's back; OpenAs then has to bring the two together, and the tests look at gMemberNumber
 * and at the table as it is stored afterwards.
 */
#include "users/Membership.h"

#include "session/OpenDatabase.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserNameTable.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Membership : public TNetworkDatabaseTest {
protected:
    // Read again at each call, so a test sees what opening the database has stored.
    UsersTable Table() { return ReadUsersTable(session_.engine, LockType::Read).value(); }

    template <class Change>
    bool ChangeUsers(Change change)
    {
        // The chain stops at the first failure, so a failed read or a refused change writes
        // nothing.
        TUserNameTable names;
        return names.Read(station_.SystemFile()) && change(names) && names.Write(station_.SystemFile());
    }

    bool RenameUser(int slot, const char* name)
    {
        UserSetupRecord user{.slot = slot, .loginName = name};
        return ChangeUsers([&](TUserNameTable& names) { return names.Edit(NameEdit::Rename, user); });
    }

    bool RemoveUser(int slot)
    {
        return ChangeUsers([&](TUserNameTable& names) { return names.Remove(slot); });
    }

    std::string NotAMember(const std::string& user, const std::string& rest)
    {
        return "User " + user + " is not a member of database " + Path("TEST") + ".  " + rest;
    }
};

// Slots, not names, carry membership: slot 2 is Ann's and slot 4 Cy's. After the renaming the
// login ANN is slot 4, hence Cy, while the database's table still has ANN in slot 2 until ZOE
// opens it. The sorted slots then follow the new names, from ANN in slot 4 to ZOE in slot 2.
TEST_F(Membership, ARenamedUserKeepsHisSlotEvenUnderAnotherMembersOldName)
{
    ASSERT_TRUE(RenameUser(2, "ZOE") && RenameUser(4, "ANN"));
    ASSERT_TRUE(station_.OpenAs("ANN"));
    EXPECT_EQ(gMemberNumber, kCy);
    ASSERT_TRUE(OpenDatabase(session_, {.reopening = true}));  // while two slots have the name
    EXPECT_EQ(gMemberNumber, kCy);
    ASSERT_TRUE(station_.OpenAs("ZOE"));
    EXPECT_EQ(gMemberNumber, kAnn);
    EXPECT_EQ(Table().Name(2), "ZOE");
    EXPECT_THAT(Table().SortedSlots(), ElementsAre(4, 3, 1, 0, 2));
}

// Slot 3 stays Bob's although the new user of that name has the id 6, so a slot says nothing about
// the id. The lock check shows that updating the table lets go of its lock.
TEST_F(Membership, AUserCreatedAgainIsFoundByName)
{
    ASSERT_TRUE(RemoveUser(3) && station_.AddSystemUser("bob"));
    ASSERT_TRUE(station_.OpenAs("bob"));
    EXPECT_EQ(gMemberNumber, kBob);
    EXPECT_EQ(Table().UserId(3), 6);
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kUsersTable), LockType::None);
}

TEST_F(Membership, NonMembersComeInAsPublicOnlyWhereTheyAreAdmitted)
{
    UsersTable table = Table();
    table.SetUserDeleted(3);
    ASSERT_TRUE(WriteUsersTable(session_.engine, table) && station_.AddSystemUser("DEE"));

    // Three ways of not being a member: a user whom the table has not got, one marked deleted in
    // it, and Public itself.
    for (const std::string name : {"DEE", "BOB", "Public"}) {
        EXPECT_FALSE(station_.OpenAs(name));
        EXPECT_EQ(ErrorCode, Error::AccessFailure);
        EXPECT_FALSE(session_.engine.IsOpen());
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(NotAMember(name, "Access denied.")));
    }
    // Reopening succeeds, without a message, right after Public was refused.
    EXPECT_TRUE(OpenDatabase(session_, {.reopening = true}));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    ASSERT_TRUE(station_.OpenAs("ANN") && station_.AdmitNonMembers());
    for (const char* name : {"DEE", "Public"}) {
        EXPECT_TRUE(station_.OpenAs(name));
        EXPECT_EQ(gMemberNumber, kPublicMember);
    }
    // One text for two openings: Public gets in without being told that he is no member.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(NotAMember("DEE", "Viewing limited to public entries.")));
}

TEST_F(Membership, TheLoginPasswordIsCopiedOnlyIntoTheUsersOwnRecord)
{
    ASSERT_TRUE(station_.AdmitNonMembers() && station_.AddSystemUser("DEE"));
    for (const auto& [name, isMember] : {std::pair{"BOB", true}, {"DEE", false}}) {
        ASSERT_TRUE(station_.LogIn(name));
        gPreferences.loginPassword = StoredPassword("secret");
        ASSERT_TRUE(gPreferences.Write() && station_.OpenAs(name));
        // DEE comes in as Public, so this is a record he shares. If it took his password, that
        // password would be set for everyone who comes in that way.
        const auto stored = ReadMemberRecord(session_.engine, session_.member.record, LockType::Read);
        EXPECT_EQ(stored.value().password.Matches("secret"), isMember) << name;
    }
}

}  // namespace
}  // namespace qv
