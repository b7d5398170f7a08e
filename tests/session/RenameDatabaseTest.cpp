/*
 * Renames or moves the open TEST database and checks the files on disk, the session and the places
 * that refer to the database by name. Success leaves the session closed with the new name in its
 * header, ready for OpenDatabase; a refusal or a failed move leaves TEST open and its files whole.
 * Failures are provoked by a file in the way, a held file, another process, a directory that is
 * too long or a user who is not the manager. The last test covers SetSystemLocation.
 */
#include "session/RenameDatabase.h"

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "session/OpenDatabase.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/userdef/RecentPaths.h"
#include "support/Alarms.h"
#include "support/ChildProcess.h"
#include "support/EntryEdits.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"

#include <filesystem>

namespace qv {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kInUse[] = "Database is currently in use.";
constexpr char kExists[] = "File already exists.";

class Rename : public TOpenDatabaseTest {
protected:
    std::string Old(FileKind kind) const { return WithExtension(Path("TEST"), kind); }
    std::string New(FileKind kind) const { return WithExtension(Path("NEW"), kind); }

    /// Whether the database is whole under the old name and nothing has the new one.
    void ExpectUntouched()
    {
        // Needs every kind of file under the old name, so it does not suit a test that has removed
        // one.
        for (const FileKind kind : kDatabaseFiles) {
            EXPECT_TRUE(FileExists(Old(kind))) << Extension(kind);
            EXPECT_FALSE(FileExists(New(kind))) << Extension(kind);
        }
        EXPECT_TRUE(IsFileSetSound(Path("TEST")));
    }

    void ExpectOpenAs(std::string_view name)
    {
        EXPECT_TRUE(session_.isOpen);
        EXPECT_EQ(session_.header.Name(), name);
        EXPECT_EQ(session_.header.directory.View(), directory_);
    }

    static std::vector<RecentDatabase> Recent()
    {
        TRecentPathsRecord recent;
        EXPECT_TRUE(recent.Read());
        return recent.RecentDatabases();
    }
};

TEST_F(Rename, MovesEveryFileAndLeavesTheDatabaseClosedUnderItsNewName)
{
    ASSERT_TRUE(RenameDatabase(session_, directory_, "NEW"));
    EXPECT_FALSE(session_.isOpen);
    EXPECT_EQ(session_.header.Name(), "NEW");
    for (const FileKind kind : kDatabaseFiles) {
        EXPECT_FALSE(FileExists(Old(kind))) << Extension(kind);
        EXPECT_TRUE(FileExists(New(kind))) << Extension(kind);
    }
    EXPECT_TRUE(IsFileSetSound(Path("NEW")));
    // OpenDatabase goes by the header, so this works only if the rename has put the new name
    // there.
    ASSERT_TRUE(OpenDatabase(session_));
    ExpectOpenAs("NEW");
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(Rename, RefusesANameThatAnyFileOfADatabaseHasAlready)
{
    std::vector<FileKind> kinds(kDatabaseFiles.begin(), kDatabaseFiles.end());
    // The master store is not in kDatabaseFiles, but a file of that kind takes the name as well.
    kinds.push_back(FileKind::MasterStore);
    for (const FileKind kind : kinds) {
        SCOPED_TRACE(Extension(kind));
        // Another database's file, in another case than the one asked for.
        const std::string intruder = Path("new") + AnsiLower(Extension(kind));
        WriteFile(intruder, Bytes{'x'});
        EXPECT_FALSE(RenameDatabase(session_, directory_, "NEW"));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(kExists));
        // The file in the way belongs to someone else and must not be overwritten.
        EXPECT_EQ(ReadFile(intruder), Bytes{'x'});
        ExpectOpenAs("TEST");
        // Must go before ExpectUntouched, which wants no file under the new name.
        std::filesystem::remove(intruder);
        ExpectUntouched();
    }
}

TEST_F(Rename, AFailedMoveIsUndoneAndTheDatabaseOpensAgainUnderItsOldName)
{
    // The entry mapper moves last: until then it keeps others out.
    const FileKind order[] = {FileKind::MiscMapper, FileKind::WordMapper, FileKind::WordListMapper,
                              FileKind::QueueStore, FileKind::WordStore,  FileKind::WordListStore,
                              FileKind::MainStore,  FileKind::WordIndex};
    // The later a kind stands in the order, the more there is to undo: when the word index is
    // held, seven files have moved already and must come back.
    for (const FileKind kind : order) {
        SCOPED_TRACE(Extension(kind));
        {
            // A file that another program holds cannot move.
            TFile holder;
            // The holder lives only in this block, so the file is free again when the whole set is
            // checked.
            ASSERT_EQ(holder.Open(Old(kind), OpenMode::ReadOnly), FileError::None);
            EXPECT_FALSE(RenameDatabase(session_, directory_, "NEW"));
            EXPECT_THAT(user_.TakeTexts(), ElementsAre(kInUse));
        }
        ExpectOpenAs("TEST");
        ExpectUntouched();
    }
}

TEST_F(Rename, IsRefusedWhileAnotherWorkstationHasTheDatabaseOpen)
{
    TChildProcess other([&](const TProcessLink& parent) {
        TDatabase files;
        const bool opened = OpenDatabaseFiles(files, Path("TEST"));
        // Signals even if the opening failed, so that the parent does not wait for nothing; the
        // failure shows in Succeeds.
        parent.Signal();
        // The files stay open in the child until the parent has made its attempt.
        return opened && parent.AwaitSignal();
    });
    ASSERT_TRUE(other.AwaitSignal());
    EXPECT_FALSE(RenameDatabase(session_, directory_, "NEW"));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(kInUse));
    ExpectOpenAs("TEST");
    ExpectUntouched();
    other.Signal();
    EXPECT_TRUE(other.Succeeds());
}

TEST_F(Rename, GoesAheadWithoutTheWordIndexAndChangesOnlyTheCase)
{
    ASSERT_EQ(RemoveFile(Old(FileKind::WordIndex)), FileError::None);
    ASSERT_TRUE(RenameDatabase(session_, directory_, "Test"));
    // std::filesystem::exists takes the spelling as given, so where case counts it tells Test.STR
    // from TEST.STR. The change of case must reach the disk and not only the header.
    EXPECT_TRUE(std::filesystem::exists(Path("Test.STR")));
    EXPECT_FALSE(std::filesystem::exists(Path("TEST.STR")));
    // The missing word index is passed over, not made anew.
    EXPECT_FALSE(FileExists(Path("Test.BKT")));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(Rename, IntoAnotherDirectory)
{
    ASSERT_TRUE(MakeDirectories(Path("elsewhere/")));
    // The directory is given without its closing slash; the header must have it with one.
    ASSERT_TRUE(RenameDatabase(session_, Path("elsewhere"), "NEW"));
    EXPECT_EQ(session_.header.directory.View(), Path("elsewhere/"));
    EXPECT_TRUE(IsFileSetSound(Path("elsewhere/NEW")));
    ASSERT_TRUE(OpenDatabase(session_));
}

TEST_F(Rename, IntoADirectoryTooLongForTheHeaderMovesNothing)
{
    // Fills the path up to 80 characters and adds the slash, 81 in all: a directory_ of 30 gets 50
    // letters. The sum needs a directory_ of no more than 80, because the sizes are unsigned.
    const std::string deep = Path(std::string(80 - directory_.size(), 'd') + "/");
    // The directory really exists, so its length is the only reason to refuse it.
    ASSERT_TRUE(MakeDirectories(deep));
    EXPECT_FALSE(RenameDatabase(session_, deep, "NEW"));
    const auto texts = user_.TakeTexts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_THAT(texts[0], testing::HasSubstr("at most 75 characters"));
    ExpectOpenAs("TEST");
    ExpectUntouched();
    EXPECT_FALSE(FileExists(deep + "NEW.STR"));
}

TEST_F(Rename, ChangesTheRecentEntryThatNamesTheDatabaseInItsPlace)
{
    for (const char* name : {"FIRST", "LAST"})
        WriteFile(WithExtension(Path(name), FileKind::MainStore), Bytes{});
    {
        TRecentPathsRecord recent;
        ASSERT_TRUE(recent.Read(ReadLock::Modify));
        // Each addition goes to the front, so the list reads FIRST, TEST, LAST. With TEST in the
        // middle, a rename that moved the entry to the front or the end would show.
        for (const char* name : {"LAST", "TEST", "FIRST"})
            ASSERT_TRUE(recent.AddRecentDatabase(directory_, name));
        ASSERT_TRUE(recent.Write());
    }
    ASSERT_TRUE(RenameDatabase(session_, directory_, "NEW"));
    EXPECT_THAT(Recent(), ElementsAre(RecentDatabase{directory_, "FIRST"}, RecentDatabase{directory_, "NEW"},
                                      RecentDatabase{directory_, "LAST"}));
}

TEST_F(Rename, GivesTheAlarmsOfTheDatabaseItsNewName)
{
    const TAlarmDesk desk;
    ASSERT_NE(AddEntry(EntryType::Schedule, "Call", On(March(14, kNoon)) + WithAlarm(kNoon)), 0U);
    // The alarm must exist under the old name first, or the check after the rename would have
    // nothing to look at.
    ASSERT_THAT(AlarmsOf("Public"), testing::SizeIs(1));
    ASSERT_TRUE(RenameDatabase(session_, directory_, "NEW"));
    // Still the same alarm, now with the new name, so it can find its database when it goes off.
    EXPECT_EQ(AlarmsOf("Public").at(0).databaseName.View(), "NEW");
}

class RenameNetwork : public TNetworkDatabaseTest {};

TEST_F(RenameNetwork, BelongsToTheManager)
{
    EXPECT_FALSE(RenameDatabase(session_, directory_, "NEW"));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("You do not have modify rights for this file"));
    EXPECT_TRUE(session_.isOpen);
    EXPECT_TRUE(FileExists(Path("TEST.STR")));
    EXPECT_FALSE(FileExists(Path("NEW.STR")));
}

TEST_F(Rename, TheSystemLocationMustHoldTheDatabasesOwnSystem)
{
    const std::string system = Path("User/");
    ASSERT_TRUE(MakeDirectories(Path("copy/")));
    // A copy of the database's own system file, which is therefore accepted from its new place.
    std::filesystem::copy_file(system + "QV21USR.DEF", Path("copy/QV21USR.DEF"));
    ASSERT_TRUE(MakeDirectories(Path("other/")));
    // Has the right file name but is not the database's system, so finding a file there is not
    // enough.
    WriteFile(Path("other/QV21USR.DEF"), Bytes(64, 0));

    EXPECT_FALSE(SetSystemLocation(session_, Path("nowhere/")));
    EXPECT_FALSE(SetSystemLocation(session_, Path("other")));
    EXPECT_FALSE(SetSystemLocation(session_, "relative/"));
    // None of the three refusals may have changed the header, not even in memory.
    EXPECT_EQ(session_.header.systemDirectory.View(), system);

    ASSERT_TRUE(SetSystemLocation(session_, Path("copy")));
    EXPECT_EQ(session_.header.systemDirectory.View(), Path("copy/"));
    // The new location must also be in the stored header, where the next opening finds it.
    EXPECT_EQ(ReadDatabaseHeader(session_.engine, LockType::Read)->systemDirectory.View(), Path("copy/"));
}

}  // namespace
}  // namespace qv
