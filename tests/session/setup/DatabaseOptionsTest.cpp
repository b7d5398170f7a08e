/*
 * Drives TDatabaseOptionsSetup against an open database: after Open the header record is locked
 * for modifying, Form hands out a copy to edit, and Commit or Cancel ends the lock. Two headers
 * are compared throughout, the one in session_ and the one Stored reads afresh from the files. The
 * later tests pin the encoding of the quarter start and of the options byte and, on a network
 * database, who may open the setup.
 */
#include "session/setup/DatabaseOptions.h"

#include "storage/Layout.h"
#include "storage/storfmgr/Database.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/storfmgr/RecordTypes.h"
#include "support/ChildProcess.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

class DatabaseOptions : public TOpenDatabaseTest {
protected:
    DatabaseHeader Stored() { return ReadDatabaseHeader(session_.engine, LockType::Read).value(); }

    /// As a copy of the files at another place would hold it.
    void StoreStaleLocation()
    {
        // The modify lock comes before the read, so the record that is changed and written back is
        // the one under the lock. ASSERT needs a function returning void, and a failure here
        // leaves only this helper, not the test.
        ASSERT_TRUE(LockRecord(session_.engine, Mapper::Misc, misc::kDatabaseHeader, LockType::Modify));
        DatabaseHeader stored = Stored();
        ASSERT_TRUE(AssignDirectory(stored.directory, "/elsewhere/old/"));
        stored.SetName("OLDNAME");
        ASSERT_TRUE(WriteDatabaseHeader(session_.engine, stored));
    }
};

TEST_F(DatabaseOptions, TheSessionKeepsItsOwnDirectoryAndNameAcrossTheRead)
{
    const DatabaseHeader real = session_.header;
    StoreStaleLocation();

    for (const bool ok : {false, true}) {
        TDatabaseOptionsSetup setup(session_);
        ASSERT_EQ(setup.Open(), SetupOpening::Opened);
        EXPECT_EQ(session_.header.directory, real.directory);
        EXPECT_EQ(session_.header.Name(), real.Name());
        EXPECT_EQ(session_.header.FilesPath(), real.FilesPath());

        DatabaseHeader form = setup.Form();
        form.quarterStart = MakeQuarterStart(1, 0);
        if (ok)
            EXPECT_TRUE(setup.Commit(form));
        else
            setup.Cancel();
        EXPECT_EQ(session_.header.FilesPath(), real.FilesPath()) << ok;
    }
    EXPECT_EQ(session_.header.quarterStart, 201);
    EXPECT_EQ(Stored().quarterStart, 201);
    EXPECT_EQ(Stored().Name(), "OLDNAME");  // the stored copy is never trusted, so it is left alone
}

TEST_F(DatabaseOptions, CancelPutsTheHeaderBackAndWritesNothing)
{
    const DatabaseHeader before = session_.header;
    TDatabaseOptionsSetup setup(session_);
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    DatabaseHeader form = setup.Form();
    form.password = StoredPassword("Key");
    form.quarterStart = 315;
    SetPublicAccess(form, PublicAccess::AddModifyView);
    // Cancel takes no form: the edits above stay in the local copy, and what has to be undone is
    // whatever Open did to the session's header.
    setup.Cancel();

    EXPECT_EQ(Encode(session_.header), Encode(before));
    EXPECT_TRUE(Stored().password.IsEmpty());
    EXPECT_EQ(Stored().quarterStart, before.quarterStart);
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kDatabaseHeader), LockType::None);
}

TEST_F(DatabaseOptions, CommitStoresThePasswordQuarterAndRightsAndEndsTheLock)
{
    TDatabaseOptionsSetup setup(session_);
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kDatabaseHeader), LockType::Modify);
    DatabaseHeader form = setup.Form();
    form.password = StoredPassword("Key");
    form.quarterStart = MakeQuarterStart(2, 14);
    SetPublicAccess(form, PublicAccess::View);
    form.SetDefaultRights(DefaultRights::Viewable);
    ASSERT_TRUE(setup.Commit(form));

    const DatabaseHeader stored = Stored();
    EXPECT_TRUE(stored.password.Matches("KEY"));
    EXPECT_EQ(stored.quarterStart, 315);
    // 0x1B selects bits 0, 1, 3 and 4, which hold access and rights together; View with Viewable
    // gives 0x01 + 0x08 = 0x09.
    EXPECT_EQ(stored.options.Bits() & 0x1B, 0x01 | 1 << 3);
    EXPECT_EQ(stored.options.Has(DatabaseOption::Network),
              session_.header.options.Has(DatabaseOption::Network));
    EXPECT_EQ(session_.header.quarterStart, 315);
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kDatabaseHeader), LockType::None);
}

TEST_F(DatabaseOptions, ASecondManagerIsToldTheAreaIsInUse)
{
    const std::string files = session_.header.FilesPath();
    // The other manager is a child process that opens the same files and holds the lock. Its
    // return expression waits for the parent while database is still in scope, so the lock lasts
    // until manager.Signal below.
    TChildProcess manager([&](const TProcessLink& parent) {
        TDatabase database;
        EXPECT_TRUE(OpenDatabaseFiles(database, files) &&
                    LockRecord(database, Mapper::Misc, misc::kDatabaseHeader, LockType::Modify));
        parent.Signal();
        return parent.AwaitSignal();
    });
    ASSERT_TRUE(manager.AwaitSignal());
    const DatabaseHeader before = session_.header;
    {
        TDatabaseOptionsSetup setup(session_);
        EXPECT_EQ(setup.Open(), SetupOpening::InUse);
        // In use is an outcome, not an error: it reaches the user as a text and leaves ErrorCode
        // at None.
        EXPECT_EQ(ErrorCode, Error::None);
    }
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Setup area already in use. Try again later."));
    EXPECT_EQ(Encode(session_.header), Encode(before));
    manager.Signal();
    // The child has to be finished before the next Open, or its lock could still be in the way.
    EXPECT_TRUE(manager.Succeeds());

    TDatabaseOptionsSetup setup(session_);
    EXPECT_EQ(setup.Open(), SetupOpening::Opened);
}

TEST_F(DatabaseOptions, TheQuarterStartListsChooseMonthAndDay)
{
    const struct {
        std::uint16_t stored;
        int month;
        int day;
    } cases[] = {{101, 0, 0}, {315, 2, 14}, {1228, 11, 27}, {1231, 11, 0}, {1301, 0, 0}, {0, 0, 0}};
    // A stored value is month * 100 + day and the lists count from 0, so 315 gives 2 and 14. Month
    // 13 and the value 0 fall back to the first entry in both lists, while 1231 keeps month 11 and
    // only its day falls back to 0.
    for (const auto& [stored, month, day] : cases) {
        EXPECT_EQ(QuarterStartMonth(stored), month) << stored;
        EXPECT_EQ(QuarterStartDay(stored), day) << stored;
    }
    EXPECT_EQ(MakeQuarterStart(2, 14), 315);
    // Month position 12 lies past December, so the result is 1 January, 101.
    EXPECT_EQ(MakeQuarterStart(12, 30), 101);
}

TEST_F(DatabaseOptions, PublicAccessAndDefaultRightsShareTheOptionsByte)
{
    const struct {
        PublicAccess access;
        DefaultRights rights;
        std::uint8_t bits;
    } cases[] = {
        {PublicAccess::None, DefaultRights::Private, 0x00},
        {PublicAccess::View, DefaultRights::Viewable, 0x09},
        {PublicAccess::AddModifyView, DefaultRights::Modifiable, 0x1B},
    };
    for (const auto& [access, rights, bits] : cases) {
        DatabaseHeader header;
        header.options = Flags<DatabaseOption>::FromBits(0xE4);  // network and others: kept
        SetPublicAccess(header, access);
        header.SetDefaultRights(rights);
        // 0xE4 and 0x1B share no bit, so the OR adds the new fields to untouched ones: in the
        // second case 0xE4 | 0x09 = 0xED.
        EXPECT_EQ(header.options.Bits(), 0xE4 | bits);
        EXPECT_EQ(GetPublicAccess(header), access);
    }
}

class NetworkDatabaseOptions : public TNetworkDatabaseTest {};

TEST_F(NetworkDatabaseOptions, OnlyTheManagerOrTheSupervisorMayOpenThem)
{
    TDatabaseOptionsSetup setup(session_);
    EXPECT_EQ(setup.Open(), SetupOpening::Failed);
    // The exchange reads the error and clears it in one step, so the supervisor's Open starts from
    // None.
    EXPECT_EQ(std::exchange(ErrorCode, Error::None), Error::AccessFailure);
    EXPECT_TRUE(user_.TakeTexts().empty());

    ASSERT_TRUE(station_.OpenAs("Supervisor"));
    TDatabaseOptionsSetup supervisor(session_);
    ASSERT_EQ(supervisor.Open(), SetupOpening::Opened);
    EXPECT_TRUE(supervisor.HasMembershipPages());
    EXPECT_EQ(supervisor.ManagerName(), "Supervis");  // the eight characters of a login name
    supervisor.Cancel();
}

}  // namespace
}  // namespace qv
