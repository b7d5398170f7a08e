/*
 * Measures reading records through ReadRecord against bare system calls for the same work.
 * FillDatabase writes 60,000 scratch records into a cached directory; the constructor opens those
 * files both as a database and as plain descriptors, and draws one list of 20,000 record numbers
 * that both sides read in the same order. The reference locks a record, reads its index entry,
 * reads the block that the entry points to, and unlocks.
 */
#include "Bench.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/storfmgr/MapperIndex.h"
#include "storage/storfmgr/Records.h"

#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace qv {
namespace {

constexpr int kRecords = 60'000;
constexpr int kReadsPerRound = 20'000;
// order_ adds 0 to 59,999 to this, so the records that FillDatabase allocates must be numbered
// consecutively from here.
constexpr RecordId kFirstRecord = misc::kLastPermanent + 2;
constexpr std::size_t kShortestRecord = 100;
constexpr std::size_t kLongestRecord = 600;

void FillDatabase(const std::string& directory)
{
    TDatabase database;
    Require(CreateDatabaseFiles(database, directory + "BENCH") &&
            OpenDatabaseFiles(database, directory + "BENCH"));
    const TBatchWrite batch;
    std::mt19937 random;
    for (int i = 0; i < kRecords; ++i) {
        // Lengths run from 100 to 599 bytes, as the remainder stays below 500.
        const Bytes data(kShortestRecord + random() % (kLongestRecord - kShortestRecord), 'x');
        const auto record = AllocateRecord(database, RecordTypeCode::Scratch);
        Require(record && WriteRecord(database, *record, RecordTypeCode::Scratch, data));
    }
}

/// Reading a record under its read lock, against the four system calls without which it cannot be done.
class TRecordBench : public TComparison {
public:
    TRecordBench()
    {
        const std::string path = CachedDirectory("records-1", FillDatabase) + "BENCH";
        Require(OpenDatabaseFiles(database_, path));
        // Opened for writing although it is only read, because F_WRLCK needs a writable
        // descriptor.
        mapper_ = open(WithExtension(path, FileKind::MiscMapper).c_str(), O_RDWR);
        store_ = open(WithExtension(path, FileKind::MainStore).c_str(), O_RDONLY);

        std::mt19937 random;
        for (RecordId& record : order_)
            record = kFirstRecord + static_cast<RecordId>(random() % kRecords);
    }

    ~TRecordBench() override
    {
        close(mapper_);
        close(store_);
    }

    void Ours() override
    {
        for (const RecordId record : order_)
            Require(ReadRecord(database_, Mapper::Misc, record, buffer_, LockType::Read) >= kShortestRecord);
    }

    void Reference() override
    {
        for (const RecordId record : order_) {
            SetLock(record, F_WRLCK);
            StoredImage<MapperIndexEntry> image;
            // pread takes its own offset, so no lseek adds a fifth call; an error or a short read
            // fails the check.
            Require(pread(mapper_, image.data(), image.size(), IndexEntryOffset(record)) ==
                    std::ssize(image));
            const StoreBlock block = Decode<MapperIndexEntry>(image)->Block();
            Require(pread(store_, buffer_.data(), block.size, block.offset) == block.size);
            SetLock(record, F_UNLCK);
        }
    }

private:
    void SetLock(RecordId record, short type) const
    {
        // l_pid stays zero, as F_OFD_SETLK demands. The call does not wait, so a conflicting lock
        // held through another open file description fails the check.
        const struct flock range = {.l_type = type,
                                    .l_whence = SEEK_SET,
                                    .l_start = kFirstLockRange + kLockRangeSize * record,
                                    .l_len = 1};
        Require(fcntl(mapper_, F_OFD_SETLK, &range) == 0);
    }

    TDatabase database_;
    int mapper_ = -1;
    int store_ = -1;
    std::vector<RecordId> order_ = std::vector<RecordId>(kReadsPerRound);
    Bytes buffer_ = Bytes(2 * kLongestRecord);
};

const TBenchmark kRecord = TBenchmark::Of<TRecordBench>("record", 1.5);

}  // namespace
}  // namespace qv
