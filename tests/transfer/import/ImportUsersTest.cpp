/*
 * Checks how a user named in an import file becomes a system user and a member of the open
 * database, and who may bring that about. Each test first opens the database as some user, then
 * calls AddImportedUser and looks at the stored users table, the system file or ErrorCode for the
 * effect.
 */
#include "transfer/import/ImportUsers.h"

#include "entries/people/UsersTable.h"
#include "storage/Error.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserSlots.h"
#include "support/OpenDatabase.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

class ImportUsers : public TNetworkDatabaseTest {
protected:
    // Reads the stored table afresh on each call. A failed read gives nothing, just as an unknown
    // name does.
    std::optional<int> MemberSlot(std::string_view name)
    {
        const auto users = ReadUsersTable(session_.engine, LockType::Read);
        return users ? users->Find(name) : std::nullopt;
    }

    bool IsSystemUser(std::string_view name)
    {
        TUserNameTable names;
        return names.Read(session_.systemFile) && names.Find(name).has_value();
    }
};

TEST_F(ImportUsers, TheSupervisorAddsANewUserToTheSystemAndTheDatabase)
{
    ASSERT_TRUE(station_.OpenAs(kSupervisorName));
    ASSERT_TRUE(MayAddImportedUsers(session_));

    const auto member = AddImportedUser(session_, {"DAVE", "Dave", "David Brown"});
    ASSERT_TRUE(member) << static_cast<int>(ErrorCode);
    EXPECT_TRUE(IsSystemUser("DAVE"));
    const auto users = ReadUsersTable(session_.engine, LockType::Read);
    ASSERT_TRUE(users && users->Find("DAVE"));
    // The result is a member number and not a slot, and the same number is the item of the shared
    // assignee name.
    EXPECT_EQ(users->Number(*users->Find("DAVE")), member);
    EXPECT_EQ(session_.lists[WhoCatKind::SharedAssigneeNames].Name(*member), "Dave");
}

TEST_F(ImportUsers, AnExistingSystemUserOnlyJoinsAndAMemberIsNotAddedTwice)
{
    ASSERT_TRUE(station_.AddSystemUser("EVE"));
    ASSERT_TRUE(station_.OpenAs(kSupervisorName));
    // EVE must not be a member yet, or her joining below would prove nothing.
    ASSERT_FALSE(MemberSlot("EVE"));

    const auto eve = AddImportedUser(session_, {"EVE", "Eve", "Eve White"});
    ASSERT_TRUE(eve) << static_cast<int>(ErrorCode);
    EXPECT_TRUE(MemberSlot("EVE"));

    ErrorCode = Error::None;
    EXPECT_FALSE(AddImportedUser(session_, {"BOB", "Bob", "Bob Green"}));
    ErrorCode = Error::None;
}

TEST_F(ImportUsers, NobodyButTheSupervisorAddsUsersWhateverTheDialogShows)
{
    ASSERT_TRUE(station_.OpenAs("ANN"));
    EXPECT_FALSE(MayAddImportedUsers(session_));
    ErrorCode = Error::None;
    EXPECT_FALSE(AddImportedUser(session_, {"DAVE", "Dave", "David Brown"}));
    EXPECT_EQ(ErrorCode, Error::AccessFailure);
    ErrorCode = Error::None;
    EXPECT_FALSE(IsSystemUser("DAVE"));
    EXPECT_FALSE(MemberSlot("DAVE"));
}

}  // namespace
}  // namespace qv
