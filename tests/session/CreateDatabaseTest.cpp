/*
 * Creates databases as different users and checks both the contents and the remains of a failure.
 * SetUp makes a system and logs ANN in; CreateDatabase then writes a new file set and leaves it
 * closed, so the tests call OpenDatabase before they look inside. The failing cases must give a
 * message or an error and leave no database files in the directory. Write and flush faults are set
 * from outside, just before the call they are to hit.
 */
#include "session/CreateDatabase.h"

#include "entries/people/UsersTable.h"
#include "platform/Faults.h"
#include "search/whocat/ChangeItem.h"
#include "session/OpenDatabase.h"
#include "storage/userdef/UserProfile.h"
#include "support/Consistency.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Creation : public TWorkstationTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(station_.CreateSystem() && station_.AddSystemUser("ANN") && station_.LogIn("ANN"));
    }

    bool NoFilesWereMade()
    {
        // The one item left is the system's own directory, which the setup made.
        return std::ranges::distance(std::filesystem::directory_iterator(directory_)) == 1;
    }
};

TEST_F(Creation, MembersManagerAndOptionsFollowTheCreatorAndTheKind)
{
    // ANN becomes manager under her own number 2, as a third member, only on a network without the
    // single-user installation. With that installation the database has two members and opens as
    // 2046 even for her.
    const struct {
        const char* user;
        bool singleUserInstallation, network;
        int options, manager, managerUser;
        std::size_t members;
        MemberNumber opensAs;
    } cases[] = {
        {"Public", true, false, 0x03, 2046, 1, 2, 2046}, {"Public", true, true, 0x07, 2046, 1, 2, 2046},
        {"Public", false, true, 0x07, 0, 1, 2, 2046},    {"Supervisor", true, false, 0x03, 0, 0, 2, 2046},
        {"Supervisor", false, true, 0x04, 0, 0, 2, 0},   {"ANN", true, false, 0x03, 0, 2, 2, 2046},
        {"ANN", false, true, 0x04, 2, 2, 3, 2},
    };
    int count = 0;
    // Each case makes its own database, DB0 to DB6. The installation kind and the user must be set
    // before the creation, which depends on both.
    for (const auto& c : cases) {
        const std::string name = "DB" + std::to_string(count++);
        SCOPED_TRACE(name);
        gUserProfile.singleUserInstallation = c.singleUserInstallation;
        ASSERT_TRUE(station_.LogIn(c.user) && CreateDatabase(session_, {directory_, name, c.network}));
        EXPECT_FALSE(session_.engine.IsOpen());
        ASSERT_TRUE(OpenDatabase(session_));

        const DatabaseHeader header = ReadDatabaseHeader(session_.engine, LockType::Read).value();
        EXPECT_EQ(header.options.Bits(), c.options);
        EXPECT_EQ(header.manager, c.manager);
        EXPECT_EQ(header.managerUser, c.managerUser);
        EXPECT_EQ(header.systemId, station_.SystemFile().SystemId());
        EXPECT_EQ(header.systemDirectory.View(), Path("User/"));
        EXPECT_EQ(ReadUsersTable(session_.engine, LockType::Read)->SortedSlots().size(), c.members);
        EXPECT_EQ(gMemberNumber, c.opensAs);

        EXPECT_EQ(session_.lists[WhoCatKind::SharedAssigneeNames].Name(1), "Public");
        EXPECT_EQ(session_.lists[WhoCatKind::PersonalAssigneeNames].Name(0), c.network ? "" : "Self");
        // A network database assigns new entries to the shared name of the member who opens it,
        // another one to the personal name 0, "Self". The counter for shared name 1 follows the
        // same choice: 1 on a network, otherwise 0.
        const AssigneeSet& assigned = session_.member.defaultAssignment.assignees;
        EXPECT_EQ(assigned.personalNames.Has(0), !c.network);
        EXPECT_EQ(assigned.sharedNames.Has(MemberBit(c.opensAs)), c.network);
        EXPECT_EQ(ReadDefaultAssignmentCounters(session_.engine, LockType::Read)->assigneeNames[1],
                  c.network);

        EXPECT_TRUE(IsFileSetSound(Path(name)));
        EXPECT_TRUE(CheckConsistency(session_));
        EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    }
}

TEST_F(Creation, TheCreatorKeepsTheNameThatHeHasInTheOpenDatabase)
{
    // ANN is member 2 here, so this item is her own name in the shared list.
    const WhoCatItem ann{WhoCatKind::SharedAssigneeNames, 2};
    ASSERT_TRUE(CreateDatabase(session_, {directory_, "OLD", true}) && OpenDatabase(session_));
    ASSERT_EQ(WhoCatModify(session_, ann, "ANN", {.name = "Ann Ames"}), ModifyOutcome::Modified);
    // OLD is still open in the session at this point, and the new database must take the changed
    // name from there instead of the login name ANN.
    ASSERT_TRUE(CreateDatabase(session_, {directory_, "NEW", true}) && OpenDatabase(session_));
    EXPECT_EQ(session_.lists.Name(ann), "Ann Ames");
}

TEST_F(Creation, AnExistingDatabaseIsNotTouched)
{
    ASSERT_TRUE(CreateDatabase(session_, {directory_, "TEST"}));
    const TFileSetImage existing(Path("TEST"));
    // The name differs only in case and must still count as taken.
    EXPECT_FALSE(CreateDatabase(session_, {directory_, "test", true}));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("File already exists."));
    EXPECT_TRUE(existing.IsUnchanged());
    // The refused call must also leave the session's header as it was, still naming the first
    // database.
    EXPECT_EQ(session_.header.Name(), "TEST");
}

TEST_F(Creation, ASystemWithoutAnIdIsReported)
{
    // The login follows the patch, so that it meets the file without its id.
    PatchFile(station_.SystemFile().Path(), 0, {0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(station_.LogIn("ANN"));
    EXPECT_FALSE(CreateDatabase(session_, {directory_, "TEST"}));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("187-116")));
    EXPECT_TRUE(NoFilesWereMade());
}

TEST_F(Creation, AFailedWriteIsReportedAndLeavesNoFiles)
{
    // A stride that is no multiple of a record's writes meets each kind of them.
    int nth = 1;
    for (;; nth += 7) {
        SCOPED_TRACE(nth);
        InjectWriteFault(nth, WriteFault::DiskFull);
        const bool created = CreateDatabase(session_, {directory_, "TEST", true});
        // Exactly one of the two must be true. This catches a creation that claims success in
        // spite of a failed write, and one that fails when no fault was met.
        ASSERT_NE(created, ClearWriteFault());
        if (created)
            break;
        ASSERT_NE(ErrorCode, Error::None);
        ASSERT_THAT(user_.TakeTexts(), testing::Contains(HasSubstr("-116-")));
        // The next round uses the same name, so files left here would make it fail as already
        // existing.
        ASSERT_TRUE(NoFilesWereMade());
    }
    // The stride gives 1, 8, 15 and so on, so ending above 100 means at least fifteen rounds with
    // a failed write.
    EXPECT_GT(nth, 100);
    EXPECT_TRUE(OpenDatabase(session_));
}

TEST_F(Creation, IsNotDoneUntilTheFilesAreFlushed)
{
    // Here the writes themselves meet no fault. Creation must still fail when flushing does, and
    // remove what it has written.
    SetFlushing(Flushing::Failing);
    EXPECT_FALSE(CreateDatabase(session_, {directory_, "TEST"}));
    EXPECT_TRUE(NoFilesWereMade());
}

}  // namespace
}  // namespace qv
