/*
 * Follows the database's set of files through creation, opening, discarding and the renaming of an
 * old store. The fixture hands over a set that is already created and open, so tests close or
 * discard it before they damage files. Several tests switch the global file table to exclusive
 * sharing, which turns a handle left open by a failed attempt into a visible error in the next
 * one.
 */
#include "EngineTest.h"
#include "storage/Scoped.h"

#include <filesystem>

namespace qv {
namespace {

namespace fs = std::filesystem;

using DatabaseFiles = TEngineTest;

TEST_F(DatabaseFiles, AreCreatedEmpty)
{
    // Builds an expected mapper file: a 30-byte header followed by one 8-byte slot of unit 1 for
    // each number in use from the start. The miscellaneous mapper thus has 30 + 57 * 8 = 486
    // bytes.
    const auto mapper = [](std::uint8_t count, std::uint32_t limit, std::uint8_t mode, std::uint8_t stamp) {
        Bytes file(30);
        file[4] = count;
        std::ranges::copy(Long(limit), file.begin() + 16);
        file[26] = mode;
        file[28] = stamp;
        for (int i = 0; i < count; ++i)
            file.insert(file.end(), {0, 0, 0, 0, 0, 0, 0, 1});
        return file;
    };
    Bytes store(656);
    store[0] = 2;
    store[650] = 0x20;
    store[651] = 0x08;

    const std::pair<const char*, Bytes> files[] = {
        {".EMP", mapper(0, 65488, 1, 0)},
        {".MMP", mapper(57, 65488, 0, 1)},
        {".WMP", mapper(1, 650000, 3, 2)},
        {".LMP", mapper(0, 130976, 3, 3)},
        {".STR", store},
        {".UST", store},
        {".WST", store},
        {".LST", store},
        {".BKT", Bytes(2048)},
    };
    for (const auto& [extension, contents] : files)
        EXPECT_EQ(ReadFile(path_ + extension), contents) << extension;

    // Discarding is also part of cleaning up after a failure, so it must not replace the error
    // that is already set.
    ErrorCode = Error::DatabaseInUse;
    EXPECT_TRUE(DiscardDatabaseFiles(database_, path_));
    EXPECT_EQ(ErrorCode, Error::DatabaseInUse);
    EXPECT_TRUE(fs::is_empty(directory_));
}

TEST_F(DatabaseFiles, FailedCreationRemovesItsOwnFilesOnly)
{
    ASSERT_TRUE(DiscardDatabaseFiles(database_, path_));
    const TScopedValue exclusive(gFileTable.shareMode, ShareMode::Exclusive);

    // The obstacle is a file that was there before, and it must survive with its contents. The
    // lower-case name has to collide with the upper-case one as well.
    for (const char* extension : {".EMP", ".LMP", ".lst", ".BKT"}) {
        WriteFile(path_ + extension, Bytes{7});
        EXPECT_FALSE(CreateDatabaseFiles(database_, path_));
        EXPECT_EQ(ErrorCode, Error::FileExists);
        EXPECT_EQ(ReadFile(path_ + extension), Bytes{7});
        fs::remove(path_ + extension);
        EXPECT_TRUE(fs::is_empty(directory_)) << extension;
    }

    EXPECT_FALSE(CreateDatabaseFiles(database_, Path("missing/TEST")));
    EXPECT_EQ(ErrorCode, Error::CreateFailed);

    int write = 1;
    // Arms the fault before every attempt and moves it one write further, until creation needs
    // fewer writes than that. Nine files with at least one write apiece mean that at least nine
    // attempts fail.
    for (; InjectWriteFault(write, WriteFault::DiskFull), !CreateDatabaseFiles(database_, path_); ++write) {
        EXPECT_EQ(ErrorCode, Error::WriteFailed);
        ASSERT_TRUE(fs::is_empty(directory_)) << write;
    }
    EXPECT_GT(write, 9);
    EXPECT_TRUE(OpenDatabaseFiles(database_, path_));
}

TEST_F(DatabaseFiles, FailedOpenLeavesNothingOpen)
{
    CloseDatabaseFiles(database_);
    const TFileSetImage intact(path_);
    // The entry mapper carries stamp 0 where the miscellaneous one needs 1, and 29 bytes are one
    // short of a header.
    const std::pair<Error, std::function<void()>> cases[] = {
        {Error::WrongFileStamp, [&] { WriteFile(path_ + ".MMP", ReadFile(path_ + ".EMP")); }},
        {Error::ReadFailed, [&] { fs::resize_file(path_ + ".LMP", 29); }},
        {Error::OpenFailed, [&] { fs::remove(path_ + ".LMP"); }},
        {Error::OpenFailed, [&] { fs::remove(path_ + ".STR"); }},
        {Error::OpenFailed, [&] { fs::remove(path_ + ".WST"); }},
    };
    // An exclusive open succeeds only when the attempts before it have closed their files.
    const TScopedValue exclusive(gFileTable.shareMode, ShareMode::Exclusive);
    for (const auto& [error, damage] : cases) {
        damage();
        EXPECT_FALSE(OpenDatabaseFiles(database_, path_));
        EXPECT_EQ(ErrorCode, error);
        intact.Restore();
        // Goes out of scope before the next round, which needs the files free again.
        TDatabase other;
        EXPECT_TRUE(OpenDatabaseFiles(other, path_));
    }
}

TEST_F(DatabaseFiles, OnlyAMissingFileIsDoneWithoutOrReplaced)
{
    CloseDatabaseFiles(database_);
    // Gives the store a stand-by under its old extension, so that removing .STR still leaves
    // something to open.
    fs::copy(path_ + ".STR", path_ + ".MST");
    for (const char* extension : {".WMP", ".STR"}) {
        // Exclusive only while this one handle is opened. The failure that follows must come from
        // the file being in use, and must not be taken for a missing file.
        gFileTable.shareMode = ShareMode::Exclusive;
        const auto inUse = gFileTable.Open(path_ + extension, OpenMode::ReadWrite);
        gFileTable.shareMode = ShareMode::DenyNone;
        EXPECT_FALSE(OpenDatabaseFiles(database_, path_)) << extension;
        EXPECT_EQ(gFileTable.LastError(), FileError::SharingViolation);
        gFileTable.Close(inUse.value());

        fs::remove(path_ + extension);
        EXPECT_TRUE(OpenDatabaseFiles(database_, path_)) << extension;
        // Holds in both rounds, because the word mapper removed in the first is not put back.
        EXPECT_FALSE(AllocateRecord(database_, RecordTypeCode::WordBitmap));
        CloseDatabaseFiles(database_);
    }
}

TEST_F(DatabaseFiles, AnOldStoreIsRenamedAndGetsItsVersionApart)
{
    const RecordId record = Add(Pattern(20));
    CloseDatabaseFiles(database_);
    Patch(".STR", 0, Word(1));
    fs::rename(path_ + ".STR", path_ + ".MST");
    ASSERT_TRUE(OpenDatabaseFiles(database_, path_));

    // With a .STR in the way the rename is refused. That file keeps its contents, and the records
    // stay readable from the .MST that is open.
    WriteFile(path_ + ".STR", Bytes{7});
    EXPECT_FALSE(RestoreStoreFromMaster(database_));
    EXPECT_EQ(ErrorCode, Error::FileExists);
    EXPECT_EQ(ReadFile(path_ + ".STR"), Bytes{7});
    EXPECT_EQ(ReadMisc(record), Pattern(20));

    fs::remove(path_ + ".STR");
    EXPECT_TRUE(RestoreStoreFromMaster(database_));
    EXPECT_FALSE(fs::exists(path_ + ".MST"));
    // Renaming does not touch the version, which stays 1 until WriteStoreVersion is called. An
    // interruption between the two steps therefore leaves a store that is still marked as old.
    EXPECT_EQ(ReadStoreVersion(database_), 1);

    // A conversion that was interrupted here starts again.
    ASSERT_TRUE(OpenDatabaseFiles(database_, path_));
    // There is no .MST left to rename, and the call still succeeds, so it can be repeated.
    EXPECT_TRUE(RestoreStoreFromMaster(database_));
    EXPECT_TRUE(WriteStoreVersion(database_, kStoreVersion));
    EXPECT_EQ(NumberAt(".STR", 0, 2), 2U);
    EXPECT_EQ(ReadMisc(record), Pattern(20));
}

}  // namespace
}  // namespace qv
