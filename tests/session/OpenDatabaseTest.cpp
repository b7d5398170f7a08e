/*
 * Opens a network database as various users and checks who they become, which password is asked
 * for, what the frame is told and which error code a failure leaves. Much of it turns on two user
 * definition files: the system that the database belongs to, and another one that the workstation
 * may be logged in to. Tests change session_.header in memory, store it, and open again to see
 * what the opening makes of it. The results are read from globals such as gUserNumber,
 * gMemberNumber and ErrorCode, so each check must follow its opening directly.
 */
#include "session/OpenDatabase.h"

#include "entries/people/UsersTable.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "session/DatabaseMenus.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/userdef/NewSystem.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserProfile.h"
#include "support/OpenDatabase.h"
#include "support/ScriptedAccess.h"
#include "users/CurrentUser.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

// Keeps the last value told for each item, but counts the search resets. Assigning an empty object
// clears it all.
struct TRecordingFrame : TFrame {
    void ShowDatabaseName(std::string_view name) override { database = name; }
    void ShowUserName(std::string_view name) override { user = name; }
    void SetNewMessageFlag(bool on) override { newMessages = on; }
    void ApplyDatabaseMenus(const DatabaseMenus& applied) override { menus = applied; }
    void ResetViewSearches() override { ++searchResets; }

    std::string database, user;
    bool newMessages = false;
    DatabaseMenus menus;
    int searchResets = 0;
};

class Opening : public TNetworkDatabaseTest {
protected:
    // The session holds a pointer to frame_, so a test can clear the frame by assignment without
    // registering it again.
    Opening() { session_.services.frame = &frame_; }

    bool Open(OpenOptions options = {}) { return OpenDatabaseByPath(session_, directory_, "TEST", options); }
    // Changes to session_.header stay in memory until this writes them; the next opening reads the
    // files.
    bool StoreHeader() { return WriteDatabaseHeader(session_.engine, session_.header); }
    DatabaseHeader StoredHeader() { return ReadDatabaseHeader(session_.engine, LockType::Read).value(); }

    bool SetLoginPassword(std::string_view user, std::string_view password)
    {
        // The login comes first because gPreferences then holds this user's preferences, and Write
        // stores them for that user. The user is still logged in afterwards.
        if (!station_.LogIn(user))
            return false;
        gPreferences.loginPassword = StoredPassword(password);
        return gPreferences.Write();
    }

    /// Logs in at a workstation of another system, where the user has slot 2 and id 3, as ANN has in ours.
    bool LogInElsewhere(const char* name)
    {
        TUserNameTable names;
        UserSetupRecord user{.loginName = name};
        // The order matters: the directory must exist before the file, and the name table is read
        // from the new file before the user is added and the table written back. The login comes
        // last, when the name can be found. The first step that fails ends the chain.
        return station_.LogIn("Public") && MakeDirectories(otherSystem_.GetPathDirectory()) &&
               CreateUserDefFile(otherSystem_.Path()) && names.Read(otherSystem_) &&
               names.Edit(NameEdit::Add, user) && names.Write(otherSystem_) &&
               LogInAtWorkstation(otherSystem_, name);
    }

    static std::vector<RecentDatabase> RecentOf(SystemUser user)
    {
        TRecentPathsRecord recent;
        EXPECT_TRUE(recent.Read(ReadLock::Read, user));
        return recent.RecentDatabases();
    }

    TRecordingFrame frame_;
    // Answers password questions from typed, in order, and notes in asked the kind and name of
    // each question.
    TScriptedAccess access_{session_};
    // Only a path at first: the file does not exist until LogInElsewhere makes it.
    TUserDefFile otherSystem_{Path("Other/QV21USR.DEF")};
};

TEST_F(Opening, TellsTheFrameAndLearnsWhetherTextIsSharedWithDos)
{
    // The set holds number 3, which is Bob's and not Cy's, so the flag must come on for him and go
    // off for Cy.
    ASSERT_TRUE(WritePlain(session_.engine, 28, RecordTypeCode::NewMessageSet, UserSet::Of({3})));
    ASSERT_TRUE(station_.ShareWithDos());
    // Forgets what earlier openings told the frame, so that the one search reset below belongs to
    // Bob's opening.
    frame_ = {};
    ASSERT_TRUE(station_.OpenAs("bob"));
    EXPECT_EQ(frame_.database, "TEST");
    EXPECT_EQ(frame_.user, "BOB");
    EXPECT_TRUE(frame_.newMessages && frame_.menus.hasNetworkItems);
    EXPECT_EQ(frame_.searchResets, 1);
    EXPECT_TRUE(session_.systemFile.shareWithDos);

    // The frame is not cleared in between, so the flag left on by Bob must be turned off by an
    // explicit call.
    ASSERT_TRUE(station_.OpenAs("CY"));
    EXPECT_FALSE(frame_.newMessages);
    EXPECT_TRUE(CloseDatabase(session_));
    EXPECT_EQ(frame_.database, "");
    EXPECT_FALSE(session_.isOpen);
}

TEST_F(Opening, GoesByWhereTheFilesAreAndNotByWhatTheHeaderSays)
{
    // The stored header now names a directory and a database that are both wrong, as after files
    // have been copied by hand. Opening TEST must put the true place into the header.
    ASSERT_TRUE(session_.header.directory.Assign("F:\\DATA\\"));
    session_.header.SetName("OLD");
    ASSERT_TRUE(StoreHeader() && Open());
    EXPECT_EQ(session_.header.FilesPath(), Path("TEST"));

    // OLD was only ever a name in the header. Asking to remember it must not put a database that
    // failed to open on the recent list.
    EXPECT_FALSE(OpenDatabaseByPath(session_, directory_, "OLD", {.remember = true}));
    EXPECT_EQ(static_cast<FileError>(ErrorCode), FileError::FileNotFound);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Unable to open database."));
    EXPECT_EQ(session_.header.Name(), "");
    EXPECT_THAT(RecentOf(CurrentUser()), IsEmpty());
}

TEST_F(Opening, ThePasswordHasThreeTries)
{
    session_.header.password = StoredPassword("Sesame");
    ASSERT_TRUE(StoreHeader());
    const struct {
        std::deque<std::string> typed;
        bool opens;
        std::size_t complaints;
    } cases[] = {
        {{"a", "b", "SESAME"}, true, 2},
        {{"a", "b", "c", "Sesame"}, false, 3},
        {{""}, false, 1},
    };
    for (const auto& [typed, opens, complaints] : cases) {
        access_.typed = typed;
        EXPECT_EQ(Open(), opens);
        // A refused password must close the files again, not just report failure.
        EXPECT_EQ(session_.engine.IsOpen(), opens);
        EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>(complaints, "Invalid Password"));
    }
    EXPECT_EQ(ErrorCode, Error::AccessFailure);
    EXPECT_THAT(access_.asked.back(), Pair(PasswordKind::Database, "Test"));
    // The last script held nothing but an empty answer, so this succeeds only because a reopening
    // does not insist on the password.
    EXPECT_TRUE(Open({.reopening = true}));
}

TEST_F(Opening, AnUnboundDatabaseJoinsTheWorkstationsSystem)
{
    session_.header.systemId = DatabaseHeader::kUnboundSystem;
    session_.header.systemDirectory = {};
    ASSERT_TRUE(StoreHeader() && station_.OpenAs("ANN"));
    EXPECT_FALSE(session_.systemFallback);
    // Read back from the file: the binding must be stored for the next workstation, not just held
    // in this session.
    EXPECT_EQ(StoredHeader().systemId, station_.SystemFile().SystemId());
    EXPECT_EQ(StoredHeader().systemDirectory.View(), Path("User/"));
}

TEST_F(Opening, AnotherSystemAsksForItsOwnLoginPasswordEveryTimeUntilItIsGiven)
{
    // The password is set in the database's own system, and only then does the workstation move to
    // the other one, where BOB has slot 2.
    ASSERT_TRUE(SetLoginPassword("BOB", "secret") && LogInElsewhere("BOB"));
    // A failed attempt must put the workstation back in its own system and slot. If it stayed Bob
    // of the database's system, the second attempt would get in without the password.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(Open());
        EXPECT_EQ(ErrorCode, Error::PasswordFailure);
        EXPECT_EQ(gUserProfile.userDefFile, &otherSystem_);
        EXPECT_EQ(gUserNumber, 2);
    }

    access_.typed = {"secret"};
    ASSERT_TRUE(Open({.remember = true}));
    EXPECT_THAT(access_.asked.back(), Pair(PasswordKind::Login, "BOB"));
    // Slot 2 of the other system has become slot 3 of the database's own: the user is matched by
    // name, not by number.
    EXPECT_EQ(gUserNumber, 3);
    EXPECT_EQ(gMemberNumber, kBob);
    // The database is remembered for both identities, so it is on the list wherever Bob logs in
    // next.
    for (const SystemUser user : {SystemUser{&otherSystem_, 2}, {&session_.systemFile, 3}})
        EXPECT_THAT(RecentOf(user), ElementsAre(RecentDatabase{directory_, "TEST"}));
}

TEST_F(Opening, AStrangerWithAMembersIdDoesNotBecomeThatMember)
{
    // Eve's id in the other system is 3, the same as Ann's here. The id alone must not let her in
    // as Ann.
    ASSERT_TRUE(LogInElsewhere("EVE"));
    EXPECT_FALSE(Open());
    EXPECT_EQ(ErrorCode, Error::AccessFailure);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Access denied.")));

    ASSERT_TRUE(station_.OpenAs("ANN") && station_.AdmitNonMembers());
    // The other system exists by now, so this logs in to it directly and does not create it again.
    ASSERT_TRUE(station_.LogIn("Public") && LogInAtWorkstation(otherSystem_, "EVE") && Open());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Viewing limited")));
    // Eve is let in as Public, and the check below shows that she was not added to the users table
    // either.
    EXPECT_EQ(gUserNumber, kPublicSlot);
    EXPECT_EQ(gMemberNumber, kPublicMember);
    EXPECT_FALSE(ReadUsersTable(session_.engine, LockType::Read)->Find("EVE"));
}

TEST_F(Opening, ItsSystemIsRecognisedWhereverThisWorkstationHasIt)
{
    // A path that means nothing on this workstation. The system is recognised all the same, and
    // the path is replaced by the one in use here.
    ASSERT_TRUE(session_.header.systemDirectory.Assign("/mnt/elsewhere/User/"));
    ASSERT_TRUE(StoreHeader() && SetLoginPassword("BOB", "secret") && station_.OpenAs("BOB"));
    EXPECT_FALSE(session_.systemFallback);
    EXPECT_TRUE(frame_.menus.proxy);
    EXPECT_EQ(session_.header.systemDirectory.View(), Path("User/"));
    // Bob has a login password, but he is logged in to the right system already, so there is no
    // question.
    EXPECT_THAT(access_.asked, IsEmpty());
}

TEST_F(Opening, WithoutItsSystemADatabaseAsksForTheMembersPassword)
{
    // The database is opened once while its own system is in reach. Later the same password must
    // be accepted as the member's, although that system can't be read.
    ASSERT_TRUE(SetLoginPassword("BOB", "secret") && station_.OpenAs("BOB"));
    ASSERT_TRUE(session_.header.systemDirectory.Assign("F:\\QV\\USER\\"));
    ASSERT_TRUE(StoreHeader() && LogInElsewhere("BOB"));
    // The script is empty, so the question goes unanswered. The code is AccessFailure here, where
    // the login password of another system gave PasswordFailure.
    EXPECT_FALSE(Open());
    EXPECT_EQ(ErrorCode, Error::AccessFailure);

    access_.typed = {"secret"};
    ASSERT_TRUE(Open());
    EXPECT_THAT(access_.asked.back(), Pair(PasswordKind::Member, "BOB"));
    EXPECT_TRUE(session_.systemFallback);
    EXPECT_EQ(gMemberNumber, kBob);
    // In the other system Bob's id is 3. An opening under the fallback must not copy that over the
    // 4 he has in the database.
    EXPECT_EQ(ReadUsersTable(session_.engine, LockType::Read)->UserId(3), 4);

    // The file is closed before it is removed, since an open file can't go. With neither system
    // left the opening fails, and the text names the workstation's file.
    ASSERT_TRUE(session_.systemFile.Close());
    ASSERT_EQ(RemoveFile(otherSystem_.Path()), FileError::None);
    EXPECT_FALSE(Open());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Failed to open " + otherSystem_.Path())));
}

TEST_F(Opening, WithoutLocksTheHeaderSaysThatTheDatabaseIsInUse)
{
    // Closed while locks still work, so that the locks taken with them are given back before
    // support is turned off.
    CloseDatabase(session_);
    SetLockingSupported(false);
    ASSERT_TRUE(station_.OpenAs("ANN"));
    EXPECT_TRUE(StoredHeader().options.Has(DatabaseOption::InUseWithoutLocks));
    ASSERT_TRUE(CloseDatabase(session_));
    SetLockingSupported(true);
    ASSERT_TRUE(station_.OpenAs("ANN"));
    // With locks back, the mark must not outlive the session that needed it.
    EXPECT_FALSE(StoredHeader().options.Has(DatabaseOption::InUseWithoutLocks));
}

TEST_F(Opening, DamageFailsWithItsOwnCode)
{
    for (const RecordId record : {misc::kUsersTable, misc::kSharedCategoryNames, misc::kNewMessageSet}) {
        ASSERT_TRUE(Open());
        // Keeps the good bytes, because the record is put back at the end of the pass.
        const Bytes sound = ReadRecord(session_.engine, Mapper::Misc, record, LockType::Read).value();
        ASSERT_TRUE(WriteRecord(session_.engine, record, RecordTypeCode::Scratch, Bytes{1, 2, 3}));
        EXPECT_FALSE(Open());
        EXPECT_EQ(ErrorCode, record == misc::kNewMessageSet ? Error::FileCorrupted : Error::ReadFailed);
        // The failure comes after the files were opened, so they must be closed again and the
        // pointer to the database's system cleared.
        EXPECT_FALSE(session_.engine.IsOpen() || gUserProfile.databaseSystemFile);

        // Open would fail on the damaged record, so the repair opens the bare files without
        // reading users or header. They close at the end of the pass, before the next Open.
        TDatabase files;
        ASSERT_TRUE(OpenDatabaseFiles(files, Path("TEST")));
        ASSERT_TRUE(WriteRecord(files, record, RecordTypeCode::Scratch, sound));
    }
    WriteFile(Path("TEST.STR"), {});
    EXPECT_FALSE(Open());
    EXPECT_EQ(ErrorCode, Error::ReadFailed);
}

TEST_F(Opening, TheMenusFollowTheUserAndTheDatabase)
{
    // The expectations build on each other: a member has the manager's menus less three items, a
    // guest the member's less three more. Items not named keep the defaults of DatabaseMenus.
    const DatabaseMenus manager{.hasNetworkItems = true, .rebuild = false, .networkUsers = false};
    DatabaseMenus member = manager;
    member.renameAndDelete = member.speedupTextSearch = member.databaseSetup = false;
    DatabaseMenus guest = member;
    guest.newDatabase = guest.newEntries = guest.importEntries = false;
    DatabaseMenus awayFromHome = manager;
    awayFromHome.renameAndDelete = awayFromHome.proxy = false;

    const struct {
        const char* user;
        bool fallback;
        DatabaseMenus expected;
    } cases[] = {
        {"Public", false, guest},
        {"Supervisor", false, {.hasNetworkItems = true}},
        {"Supervisor", true, {.hasNetworkItems = true, .proxy = false, .networkUsers = false}},
        {"ANN", false, manager},
        {"ANN", true, awayFromHome},
        {"BOB", false, member},
    };
    session_.header.manager = kAnn;
    ASSERT_TRUE(station_.AdmitNonMembers());
    for (const auto& [user, fallback, expected] : cases) {
        ASSERT_TRUE(station_.OpenAs(user));
        // Set by hand after the opening. DatabaseMenusFor goes by the state of the session, so no
        // system has to be taken away for it.
        session_.systemFallback = fallback;
        EXPECT_EQ(DatabaseMenusFor(session_), expected) << user << fallback;
    }
    // Bob of the last case is still the user. This option gives a plain member the one item back.
    gPreferences.userOptions.Set(UserOption::MayIndexText);
    EXPECT_TRUE(DatabaseMenusFor(session_).speedupTextSearch);
    session_.header.options.Clear(DatabaseOption::Network);
    // Without the network option the user no longer matters: Bob gets the default menus, with
    // nothing held back.
    EXPECT_EQ(DatabaseMenusFor(session_), DatabaseMenus{});
}

}  // namespace
}  // namespace qv
