/*
 * Runs a table of write operations against one prepared scene and breaks them at every single
 * write in turn. A failed write or flush must leave the files exactly as they were, and a process
 * killed midway must leave records old or new, as far as the operation's AfterCrash value
 * promises. TFileSetImage brings the scene back between rounds, and a loop ends when the operation
 * gets through before its fault strikes.
 */
#include "EngineTest.h"
#include "support/ChildProcess.h"

namespace qv {
namespace {

constexpr std::string_view kDiskFullQuestion = "Disk full.  Delete unnecessary files, then press retry.";

// The miscellaneous records of the scene. Those that are left out are deleted, and leave free blocks.
constexpr RecordId kSmall = 59;
constexpr RecordId kLarge = 62;
constexpr RecordId kLast = 64;
// These become records 58 to 64 in this order. SetUp then deletes 58, 60 and 63, so kSmall has a
// freed neighbour on both sides and kLarge has one behind it.
constexpr std::size_t kSceneLengths[] = {100, 200, 3000, 10, 5000, 40, 10};

// What a crash may leave behind, from the strictest promise to the weakest.
enum class AfterCrash {
    Sound,
    RecordsWhole,  ///< but the queue's links may disagree
    OthersWhole,   ///< the only copy is being overwritten, and may be unreadable but not wrong
};

struct Operation {
    const char* name;
    AfterCrash afterCrash;
    std::function<bool(TDatabase&)> run;
};

// The test framework also builds the test names from this output, so the names in the table must
// be unique and made of letters and digits.
void PrintTo(const Operation& operation, std::ostream* out)
{
    *out << operation.name;
}

// Seed 9 differs from the scene's seed 1, so old and new contents can be told apart. The arguments
// are captured by value, because the function outlives this call in the table.
auto Rewrite(RecordId record, std::size_t length)
{
    return [=](TDatabase& database) { return WriteRecord(database, record, kScratch, Pattern(length, 9)); };
}

auto RewriteEntry(RecordId record, std::string text, Queued queued)
{
    return [=](TDatabase& database) { return TestEntry(text, queued).WriteAs(database, record); };
}

auto Delete(Mapper mapper, RecordId record)
{
    return [=](TDatabase& database) { return DeleteRecord(database, mapper, record); };
}

auto Allocate(RecordTypeCode type)
{
    return [=](TDatabase& database) { return AllocateRecord(database, type).has_value(); };
}

// The lengths are chosen against the scene: 199 still fits the 200 bytes of kSmall, 300 fits the
// 3000 freed beside it, and 9000 exceeds all freed space and has to go to the end. Record 1 is one
// of the numbers present from the start that the scene has not written.
const Operation kOperations[] = {
    {"FirstWrite", AfterCrash::Sound, Rewrite(1, 50)},
    {"RewriteInPlace", AfterCrash::Sound, Rewrite(kSmall, 199)},
    {"GrowIntoAFreeBlock", AfterCrash::Sound, Rewrite(kSmall, 300)},
    {"GrowAtTheEnd", AfterCrash::Sound, Rewrite(kSmall, 9000)},
    {"ShrinkIntoAnotherBlock", AfterCrash::Sound, Rewrite(kLarge, 50)},
    {"ShrinkOverItself", AfterCrash::OthersWhole, Rewrite(kLarge, 3000)},
    {"OverwriteAPart", AfterCrash::Sound,
     [](TDatabase& database) { return WriteRecordPart(database, kLarge, kScratch, 7, Pattern(90, 9)); }},
    {"ChangeAFirstLineInPlace", AfterCrash::Sound, RewriteEntry(4, "\next", Queued::No)},
    {"MoveWithinTheQueue", AfterCrash::Sound, RewriteEntry(2, std::string(99, 'x'), Queued::Yes)},
    {"JoinTheQueue", AfterCrash::RecordsWhole, RewriteEntry(4, "joined", Queued::Yes)},
    {"LeaveTheQueue", AfterCrash::RecordsWhole, RewriteEntry(2, "left", Queued::No)},
    {"DeleteBetweenFreeBlocks", AfterCrash::Sound, Delete(Mapper::Misc, kSmall)},
    {"DeleteFromTheQueue", AfterCrash::RecordsWhole, Delete(Mapper::Entry, 2)},
    {"ReuseANumber", AfterCrash::Sound, Allocate(kScratch)},
    {"StartABatch", AfterCrash::Sound, Allocate(RecordTypeCode::NewWordList)},
};

class FailedWrite : public TEngineTest, public testing::WithParamInterface<Operation> {
protected:
    using Contents = std::vector<std::optional<Bytes>>;

    void SetUp() override
    {
        TEngineTest::SetUp();
        for (const std::size_t length : kSceneLengths)
            Add(Pattern(length));
        // Entries 1 to 3 are queued and 4 is not, so entry 2 has a neighbour on either side and
        // entry 4 can still join.
        for (const Queued queued : {Queued::Yes, Queued::Yes, Queued::Yes, Queued::No})
            AddEntry({"text", queued});
        for (const RecordId record : {kSmall - 1, kSmall + 1, kLarge + 1})
            ASSERT_TRUE(DeleteRecord(database_, Mapper::Misc, record));
    }

    /// Without the queue links. A deleted record is empty, one that cannot be read is nothing.
    Contents ReadAll()
    {
        // Holds 64 miscellaneous records and then 4 entries, so index 58 in a failure message is
        // record 59, and index 65 is entry 2.
        Contents contents;
        for (const auto& [mapper, last] : {std::pair{Mapper::Misc, kLast}, {Mapper::Entry, 4}}) {
            for (RecordId record = 1; record <= last; ++record) {
                auto& bytes = contents.emplace_back(ReadRecord(database_, mapper, record, LockType::Read));
                // The first four bytes change when a neighbour joins or leaves the queue, which
                // would make an untouched entry look modified.
                if (bytes && mapper == Mapper::Entry)
                    std::fill_n(bytes->begin(), 4, 0);
                if (!bytes && ErrorCode == Error::RecordDeleted)
                    bytes.emplace();
            }
        }
        return contents;
    }
};

TEST_P(FailedWrite, LeavesEveryByteAsItWasAndAsksOnce)
{
    const TFileSetImage before(path_);
    for (const WriteFault fault : {WriteFault::FailOnce, WriteFault::TearOnce, WriteFault::DiskFull}) {
        for (int write = 1;; ++write) {
            SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(fault) << ", write " << write);
            InjectWriteFault(write, fault);
            const bool succeeded = GetParam().run(database_);
            // Clearing tells whether the fault struck. The operation must fail exactly when it
            // did, so an ignored write error is caught here.
            ASSERT_NE(succeeded, ClearWriteFault());
            if (succeeded) {
                // Success at the first write would mean that nothing was tested. Only a full disk
                // may let an operation pass at once.
                EXPECT_TRUE(write > 1 || fault == WriteFault::DiskFull);
                break;
            }
            EXPECT_THAT(ErrorCode, testing::AnyOf(Error::WriteFailed, Error::FileCorrupted));
            // One question, then one different message: the user is not asked again after
            // declining.
            EXPECT_THAT(user_.TakeTexts(),
                        testing::ElementsAre(kDiskFullQuestion, testing::Ne(kDiskFullQuestion)));
            ASSERT_TRUE(before.IsUnchanged());
        }
        EXPECT_TRUE(IsFileSetSound(path_));
        // The operation has succeeded by now, so the next kind of fault needs the scene back.
        before.Restore();
    }
}

TEST_P(FailedWrite, AFailedFlushFailsItAndLeavesEveryByte)
{
    const TFileSetImage before(path_);
    SetFlushing(Flushing::Failing);
    EXPECT_FALSE(GetParam().run(database_));
    EXPECT_EQ(ErrorCode, Error::WriteFailed);
    EXPECT_TRUE(before.IsUnchanged());
    SetFlushing(Flushing::Skipped);
}

TEST_P(FailedWrite, NoFlushWaitsForTheLockOfAnEditor)
{
    // Neither record is rewritten by an operation in the table, but entry 1 is the queue neighbour
    // of entry 2, which several of them change.
    TRecordLock entry(database_, Mapper::Entry, 1, LockType::Modify);
    TRecordLock other(database_, Mapper::Misc, kLast, LockType::Modify);
    ASSERT_TRUE(entry && other && GetParam().run(database_));

    // Counted after the operation, so its own flushes do not matter. Only one that was put off
    // until the locks are released would show.
    const long flushes = CountFileActivity().flushes;
    entry.Release();
    other.Release();
    EXPECT_EQ(CountFileActivity().flushes, flushes);
}

TEST_P(FailedWrite, ACrashLeavesEachRecordOldOrNew)
{
    const TFileSetImage start(path_);
    const Contents before = ReadAll();
    ASSERT_TRUE(GetParam().run(database_));
    const Contents after = ReadAll();

    for (int write = 1;; ++write) {
        SCOPED_TRACE(write);
        start.Restore();
        TChildProcess child([&] {
            // The child opens the files for itself, and the fault is armed before that, so writes
            // made while opening would count too.
            TDatabase database;
            InjectWriteFault(write, WriteFault::EndProcess);
            return OpenDatabaseFiles(database, path_) && GetParam().run(database);
        });
        // A child that was not killed made fewer writes than the fault's number. It must have
        // succeeded, and at least one earlier child must have been killed.
        if (const auto outcome = child.Wait(); outcome != TChildProcess::Outcome::Killed) {
            EXPECT_TRUE(outcome == TChildProcess::Outcome::Succeeded && write > 1);
            break;
        }

        const Contents now = ReadAll();
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] != before[i] && now[i] != after[i]) {
                EXPECT_EQ(GetParam().afterCrash, AfterCrash::OthersWhole) << i;
                // Only a record that the operation changes may be damaged, and then it must be
                // unreadable. For a bystander, before and after are equal, so this fails.
                EXPECT_TRUE(before[i] != after[i] && !now[i]) << i;
            }
        }
        if (GetParam().afterCrash == AfterCrash::Sound) {
            // The killed process had no chance to give back what it had taken, so unused leftovers
            // are tolerated here.
            EXPECT_TRUE(IsFileSetSound(path_, Leaks::Allowed));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Of, FailedWrite, testing::ValuesIn(kOperations), testing::PrintToStringParamName());

using FullDisk = TEngineTest;

TEST_F(FullDisk, RetryCompletesTheWriteAndCancelSaysWhy)
{
    const RecordId record = Add(Pattern(10));
    InjectWriteFault(1, WriteFault::DiskFull);
    EXPECT_FALSE(WriteRecord(database_, record, kScratch, Pattern(500)));
    EXPECT_EQ(ErrorCode, Error::WriteFailed);
    EXPECT_EQ(user_.TakeTexts().back(), "Disk Full.  Unable to complete operation.");

    // The second write tears only once, so repeating the operation after the Retry answer gets
    // through.
    InjectWriteFault(2, WriteFault::TearOnce);
    user_.answers = {Answer::Retry};
    EXPECT_TRUE(WriteRecord(database_, record, kScratch, Pattern(500)));
    EXPECT_EQ(ReadMisc(record), Pattern(500));
}

}  // namespace
}  // namespace qv
