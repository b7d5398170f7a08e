/*
 * Checks TFile on real files in a sandbox: what each open mode does, how opens and byte locks
 * exclude one another, which permissions new files get, and how failed writes leave the contents.
 * Conflicts are tried between two TFile objects of one process as well as between processes. Child
 * processes also take whatever would harm the test process itself, such as a file size limit or a
 * fault that ends the writer.
 */
#include "platform/File.h"

#include "platform/Faults.h"
#include "support/ChildProcess.h"
#include "support/Sandbox.h"

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

using namespace std::chrono_literals;

class File : public TSandbox {
protected:
    // Hands the open file to the caller, who keeps its share and locks for as long as the object
    // lives. A failed open is reported as a test failure, but the object is returned all the same.
    TFile Opened(OpenMode mode = OpenMode::OpenOrCreate, ShareMode share = ShareMode::DenyNone)
    {
        TFile file;
        EXPECT_EQ(file.Open(path_, mode, share), FileError::None);
        return file;
    }

    std::string Contents() const { return std::string(AsText(ReadFile(path_))); }

    const std::string path_ = Path("DATA.STR");
};

struct stat StatusOf(const std::string& path)
{
    struct stat status = {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

TEST_F(File, EachModeTreatsMissingAndExistingFilesInAnyCase)
{
    // The last column is what an existing file that held "old" contains after the open, so only
    // CreateOrEmpty may lose it.
    const struct {
        OpenMode mode;
        FileError missing;
        FileError existing;
        const char* left;
    } cases[] = {
        {OpenMode::ReadOnly, FileError::FileNotFound, FileError::None, "old"},
        {OpenMode::ReadWrite, FileError::FileNotFound, FileError::None, "old"},
        {OpenMode::OpenOrCreate, FileError::None, FileError::None, "old"},
        {OpenMode::CreateOrEmpty, FileError::None, FileError::None, ""},
        {OpenMode::CreateNew, FileError::None, FileError::AlreadyExists, "old"},
    };
    for (const auto& [mode, missing, existing, left] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::filesystem::remove(path_);
        // The temporary closes at the end of the statement, so it does not stand in the way of the
        // next open.
        EXPECT_EQ(TFile().Open(path_, mode), missing);
        EXPECT_EQ(std::filesystem::exists(path_), missing == FileError::None);

        WriteFile(path_, AsBytes("old"));
        // Asks in another case than the stored DATA.STR. The existing file must be found, and no
        // second one made beside it.
        EXPECT_EQ(TFile().Open(Path("Data.str"), mode), existing);
        EXPECT_EQ(Contents(), left);
        EXPECT_FALSE(std::filesystem::exists(Path("Data.str")));

        // A missing directory has an error of its own, also for the modes that would create the
        // file.
        EXPECT_EQ(TFile().Open(Path("nowhere/DATA.STR"), mode), FileError::PathNotFound);
    }
    EXPECT_EQ(TFile().Open(directory_, OpenMode::ReadOnly), FileError::AccessDenied);
}

TEST_F(File, AnExclusiveOpenAndAnyOtherRefuseEachOther)
{
    WriteFile(path_, AsBytes("old"));
    for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
        TFile first = Opened(mode);
        EXPECT_EQ(TFile().Open(path_, mode), FileError::None);
        EXPECT_EQ(TFile().Open(path_, mode, ShareMode::Exclusive), FileError::SharingViolation);

        // Needed before the assignment: its right side is evaluated first, and the exclusive open
        // would be refused while the old handle is still open.
        first.Close();
        first = Opened(mode, ShareMode::Exclusive);
        // This mode empties the file if it succeeds, so the contents checked below also show that
        // the refusal came before the emptying.
        TChildProcess other(
            [&] { return TFile().Open(path_, OpenMode::CreateOrEmpty) == FileError::SharingViolation; });
        EXPECT_TRUE(other.Succeeds());
        EXPECT_EQ(Contents(), "old");
    }
}

TEST_F(File, ANewFileIsAsOpenToColleaguesAsItsDirectory)
{
    // Root can give the directory to a group that is not its own, which makes an inherited group
    // visible. Others can be sure only of their own.
    const gid_t group = geteuid() == 0 ? 4242 : getegid();
    ASSERT_EQ(chown(directory_.c_str(), geteuid(), group), 0);
    // A file takes the read and write bits of its directory. With the sticky bit, as in 01777, it
    // follows the mask instead: 0666 without 027 is 0640.
    const struct {
        mode_t directory;
        mode_t file;
    } cases[] = {{0770, 0660}, {0755, 0644}, {0700, 0600}, {01777, 0640}};

    // With this mask a plain creation would give 0640 in a 0770 directory, so the expected 0660
    // can come only from the directory. The mask belongs to the whole process and is put back at
    // the end.
    const mode_t earlierMask = umask(027);
    for (const auto& [directory, file] : cases) {
        chmod(directory_.c_str(), directory);
        Opened(OpenMode::CreateNew);
        EXPECT_EQ(StatusOf(path_).st_mode & ALLPERMS, file) << std::oct << directory;
        EXPECT_EQ(StatusOf(path_).st_gid, directory & S_ISVTX ? getegid() : group);
        std::filesystem::remove(path_);
    }
    umask(earlierMask);
}

TEST_F(File, GrowingReservesTheSpaceOrLeavesTheOldLength)
{
    constexpr std::int64_t kSize = 1 << 20;
    SetFlushing(Flushing::Real);
    TFile file = Opened();
    ASSERT_TRUE(file.Resize(kSize));
    EXPECT_TRUE(file.Flush());
    // st_blocks counts units of 512 bytes that are really allocated, so a file that was merely
    // lengthened, with a hole in it, would fall short.
    EXPECT_GE(StatusOf(path_).st_blocks * 512, kSize);

    TChildProcess limited([&] {
        // By default this signal ends the process at the limit; ignored, it lets the call fail
        // with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Two bytes above the present size: doubling the file must fail and leave its length
        // alone, and of the five bytes written at the end exactly two find room.
        const rlimit limit{kSize + 2, kSize + 2};
        setrlimit(RLIMIT_FSIZE, &limit);
        TFile own = Opened();
        return !own.Resize(2 * kSize) && own.Size() == kSize && own.Write(kSize, AsBytes("12345")) == 2;
    });
    EXPECT_TRUE(limited.Succeeds());
}

TEST_F(File, LocksAreKeptApartThoughTheSystemMergesThem)
{
    TFile file = Opened();
    TFile other = Opened();
    ASSERT_EQ(file.Lock({100, 10}), LockResult::Granted);
    // Bytes 100 to 109 and byte 110 touch, so the system holds them as one range, while TFile must
    // still know them as two.
    ASSERT_EQ(file.Lock({110, 1}), LockResult::Granted);
    EXPECT_EQ(file.Lock({109, 1}), LockResult::AlreadyHeld);
    // Only a range exactly as it was granted can be released, not the merged one, a part of one,
    // or one held through another TFile.
    EXPECT_FALSE(file.Unlock({100, 11}));
    EXPECT_FALSE(file.Unlock({105, 1}));
    EXPECT_FALSE(other.Unlock({110, 1}));

    Opened().Close();  // frees nothing of the first
    EXPECT_EQ(other.Lock({105, 1}), LockResult::Conflict);
    // Frees 100 to 109 and must leave byte 110 locked, as the next two attempts of the other file
    // show.
    EXPECT_TRUE(file.Unlock({100, 10}));
    EXPECT_EQ(other.Lock({105, 1}), LockResult::Granted);
    EXPECT_EQ(other.Lock({110, 1}), LockResult::Conflict);
    file.Close();
    EXPECT_EQ(other.Lock({110, 1}), LockResult::Granted);
}

TEST_F(File, ALockByDegreesThatIsRefusedHoldsNothing)
{
    TFile reader = Opened();
    TFile writer = Opened();
    ASSERT_EQ(reader.Lock({150, 1}), LockResult::Granted);
    // Byte 150 lies in the middle of the range 100 to 199, so the writer is refused. The reader
    // then gets both sides of it, which shows that the writer kept no part.
    EXPECT_EQ(writer.LockByDegrees({100, 100}, 1ms), LockResult::Conflict);
    EXPECT_EQ(reader.Lock({100, 50}), LockResult::Granted);
    EXPECT_EQ(reader.Lock({151, 49}), LockResult::Granted);
}

TEST_F(File, AKilledProcessLeavesNoLock)
{
    TChildProcess holder([&](const TProcessLink& parent) {
        TFile file = Opened();
        EXPECT_EQ(file.Lock({7, 1}), LockResult::Granted);
        // Sent only once the lock is held, so that the parent does not try for it too early.
        parent.Signal();
        // The parent never answers, so the child keeps the file open and locked until it is ended.
        return parent.AwaitSignal();
    });
    ASSERT_TRUE(holder.AwaitSignal());
    TFile file = Opened();
    EXPECT_EQ(file.Lock({7, 1}), LockResult::Conflict);
    // The wait runs out and the child is ended with it; the lock must be free by the time this
    // returns.
    EXPECT_EQ(holder.Wait(1ms), TChildProcess::Outcome::TimedOut);
    EXPECT_EQ(file.Lock({7, 1}), LockResult::Granted);
}

TEST_F(File, InjectedFaultsStrikeTheChosenWrite)
{
    // Writes 1 and 3 put "aaaa" and "cc" at the start, so FailOnce loses only the b's. TearOnce
    // keeps four of the eight, and "dd" then covers two of them. With DiskFull "cc" still fits
    // into existing space, but "dd" would lengthen the file and fails. EndProcess stops after
    // "aaaa".
    const struct {
        WriteFault fault;
        const char* left;
    } cases[] = {
        {WriteFault::FailOnce, "ccaadd"},
        {WriteFault::TearOnce, "ccaaddbb"},
        {WriteFault::DiskFull, "ccaa"},
        {WriteFault::EndProcess, "aaaa"},
    };
    for (const auto& [fault, left] : cases) {
        TChildProcess writer([&, fault = fault] {
            TFile file = Opened(OpenMode::CreateOrEmpty);
            InjectWriteFault(2, fault);
            const bool onlySecondFailed = file.Write(0, AsBytes("aaaa")) == 4 &&
                                          file.Write(4, AsBytes("bbbbbbbb")) < 8 &&
                                          file.Write(0, AsBytes("cc")) == 2;
            // The result differs from row to row, so it is judged by the contents afterwards.
            static_cast<void>(file.Write(4, AsBytes("dd")));
            return onlySecondFailed && ClearWriteFault();
        });
        using enum TChildProcess::Outcome;
        EXPECT_EQ(writer.Wait(), fault == WriteFault::EndProcess ? Killed : Succeeded);
        EXPECT_EQ(Contents(), left);
    }
}

}  // namespace
}  // namespace qv
