/*
 * Drives the global gFileTable through opening, reading, writing, committing and closing. Commit
 * marks a file for flushing, but the flush waits while the file has region locks or a batch is
 * open, so the tests count flushes step by step. A failure can show in the table's LastError, in
 * the global ErrorCode and in the boxes that user_ records; the answers queued there decide
 * whether a write is tried again.
 */
#include "storage/FileTable.h"

#include "platform/Faults.h"
#include "storage/RegionLock.h"
#include "support/Sandbox.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class FileTable : public TSandbox {
protected:
    // The table is global, so its handles and share mode would otherwise carry over into the next
    // test.
    ~FileTable() override { gFileTable = {}; }

    FileHandle Open(std::string_view name)
    {
        return gFileTable.Open(Path(name), OpenMode::OpenOrCreate).value();
    }

    /// Since the last call.
    long Flushes()
    {
        return CountFileActivity().flushes - std::exchange(flushes_, CountFileActivity().flushes);
    }

    // Members are initialised in the order of their declaration, so the count in flushes_ starts
    // after this open.
    const FileHandle file_ = Open("A");
    long flushes_ = CountFileActivity().flushes;
};

TEST_F(FileTable, HoldsTwentyFilesAndNeverRevivesAHandle)
{
    // With file_ these make twenty. Later C takes the one place that closing file_ freed, and the
    // old handle must not reach C through it.
    for (int i = 1; i < 20; ++i)
        Open("B");
    EXPECT_FALSE(gFileTable.Open(Path("A"), OpenMode::ReadOnly));
    EXPECT_EQ(gFileTable.LastError(), FileError::TooManyOpenFiles);
    EXPECT_EQ(ErrorCode, Error::None);

    EXPECT_TRUE(gFileTable.Close(file_));
    Open("C");
    EXPECT_FALSE(gFileTable.Write(file_, 0, AsBytes("x")));
    EXPECT_FALSE(gFileTable.IsOpen(FileHandle::Closed));
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(FileTable, OpensWithItsShareMode)
{
    gFileTable.shareMode = ShareMode::Exclusive;
    EXPECT_FALSE(gFileTable.Open(Path("A"), OpenMode::ReadWrite));
    EXPECT_EQ(gFileTable.LastError(), FileError::SharingViolation);
}

TEST_F(FileTable, OnlyAnExactReadMindsTheEndOfTheFile)
{
    // From offset 3 two of the five bytes are left, which Read accepts; from offset 2 there are
    // three, too few for ReadExactly.
    ASSERT_TRUE(gFileTable.Write(file_, 0, AsBytes("abcde")));
    Bytes buffer(4);
    EXPECT_EQ(gFileTable.Read(file_, 3, buffer), 2u);
    EXPECT_EQ(ErrorCode, Error::None);
    EXPECT_FALSE(gFileTable.ReadExactly(file_, 2, buffer));
    EXPECT_EQ(ErrorCode, Error::ReadFailed);
}

TEST_F(FileTable, RetryCompletesATornWriteEvenWhileMessagesAreHeldBack)
{
    // The write cannot go on without an answer, so the question is shown at once in spite of
    // Defer.
    gMessageQueue.Defer();
    InjectWriteFault(1, WriteFault::TearOnce);
    user_.answers = {Answer::Retry};
    EXPECT_TRUE(gFileTable.Write(file_, 0, AsBytes("abcdef")));
    EXPECT_EQ(AsText(ReadFile(Path("A"))), "abcdef");
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Disk full.  Delete unnecessary files, then press retry."));
}

TEST_F(FileTable, AFullDiskIsAskedAboutUntilTheUserGivesUp)
{
    InjectWriteFault(1, WriteFault::DiskFull);
    // Write and Truncate use up a Retry and a Cancel each, hence four boxes. Truncate to 100 would
    // lengthen the empty file, so it can meet a full disk too.
    user_.answers = {Answer::Retry, Answer::Cancel, Answer::Retry, Answer::Cancel};
    EXPECT_FALSE(gFileTable.Write(file_, 0, AsBytes("abc")));
    EXPECT_EQ(std::exchange(ErrorCode, Error::None), Error::WriteFailed);
    EXPECT_FALSE(gFileTable.Truncate(file_, 100));
    EXPECT_EQ(ErrorCode, Error::WriteFailed);
    EXPECT_EQ(user_.boxes.size(), 4u);
    EXPECT_EQ(gFileTable.Size(file_), 0);
}

TEST_F(FileTable, ACommitWaitsForTheFilesLastLock)
{
    ASSERT_TRUE(LockRegion(file_, 1, RegionKind::Modify) && LockRegion(file_, 2, RegionKind::Modify));
    // True here means accepted, not flushed: two locks are still held.
    EXPECT_TRUE(gFileTable.Commit(file_));
    UnlockRegion(file_, 1, RegionKind::Modify);
    EXPECT_EQ(Flushes(), 0);
    UnlockRegion(file_, 2, RegionKind::Modify);
    EXPECT_EQ(Flushes(), 1);
    gFileTable.CommitAll();
    EXPECT_EQ(Flushes(), 0);
}

TEST_F(FileTable, TheOutermostBatchFlushesEachCommittedFileOnceLockedOrNot)
{
    const FileHandle second = Open("B");
    ASSERT_TRUE(LockRegion(second, 1, RegionKind::Modify));
    Open("UNTOUCHED");
    {
        // The inner batch commits without a flush. When the outer one ends, A and B are flushed
        // once each, B in spite of its lock, and UNTOUCHED not at all.
        const TBatchWrite outer;
        gFileTable.Commit(file_);
        TBatchWrite inner;
        gFileTable.Commit(file_);
        gFileTable.Commit(second);
        EXPECT_TRUE(inner.Commit() && gFileTable.CommitAll());
        EXPECT_EQ(Flushes(), 0);
    }
    EXPECT_EQ(Flushes(), 2);
    EXPECT_FALSE(gBatchWrite);
}

TEST_F(FileTable, AFailedFlushIsReportedAndStaysPending)
{
    const auto expectReportedFailure = [&](bool succeeded) {
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(std::exchange(ErrorCode, Error::None), Error::WriteFailed);
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("disk write failed")));
    };
    SetFlushing(Flushing::Failing);
    // The failed flush stays pending, so CommitAll, a batch and Close each try it again. Close
    // reports the failure but gives up the handle all the same.
    expectReportedFailure(gFileTable.Commit(file_));
    expectReportedFailure(gFileTable.CommitAll());
    expectReportedFailure(TBatchWrite().Commit());
    expectReportedFailure(gFileTable.Close(file_));
    EXPECT_FALSE(gFileTable.IsOpen(file_));
}

TEST_F(FileTable, AFlushThatKeepsFailingAtUnlockIsReportedOnce)
{
    SetFlushing(Flushing::Failing);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(LockRegion(file_, 0, RegionKind::Header));
        gFileTable.Commit(file_);
        // The unlock succeeds even though the flush that it sets off fails.
        EXPECT_TRUE(UnlockRegion(file_, 0, RegionKind::Header));
    }
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("disk write failed")));
}

TEST_F(FileTable, ClosingFlushesWhatWasWrittenAndReportsForgottenLocks)
{
    // Closing an unwritten file flushes nothing; further down, a write without a Commit is enough
    // to cause a flush.
    ASSERT_TRUE(gFileTable.Close(Open("A")));
    EXPECT_EQ(Flushes(), 0);

    ASSERT_TRUE(gFileTable.Write(file_, 0, AsBytes("x")) && LockRegion(file_, 0, RegionKind::Header));
    EXPECT_TRUE(gFileTable.Close(file_));
    EXPECT_EQ(Flushes(), 1);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Error: 335-21-")));
}

}  // namespace
}  // namespace qv
