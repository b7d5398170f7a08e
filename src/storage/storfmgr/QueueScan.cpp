#include "storage/storfmgr/QueueScan.h"

#include "storage/Rotation.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "storage/storfmgr/QueueChain.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

/// Earlier versions handed out one number more than an entry bitmap has bits.
constexpr RecordId kHighestNumber = kMaxEntryId + 1;

constexpr RecordId kNumbersPerStretch = 4096;

/// Small enough to stay in the processor's cache while its entries are looked at.
constexpr std::int64_t kMaxChunkSize = 128 * 1024;

/// Reading past so many bytes costs less than another read.
constexpr std::int64_t kMaxGap = 8 * 1024;

/// How many of the entries, which are in the order of their blocks, are to be fetched with the first.
std::size_t CountInChunk(std::span<const RecordPlace> entries)
{
    const std::int64_t start = entries.front().index.Block().offset;
    std::size_t count = 1;
    for (; count < entries.size(); ++count) {
        const StoreBlock block = entries[count].index.Block();
        const std::int64_t gap = block.offset - entries[count - 1].index.Block().End();
        if (gap < 0 || gap > kMaxGap || block.End() - start > kMaxChunkSize)
            break;
    }
    return count;
}

}  // namespace

TQueueScan::TQueueScan(TDatabase& database, QueuePart part)
    : database_(database), part_(part), total_(IsQueueStoreEmpty(database) ? 0 : kHighestNumber)
{
}

bool TQueueScan::ReadNext(const Visitor& visit)
{
    TMapperHeaderLock lock(database_, Mapper::Entry);
    if (!lock)
        return false;
    total_ = std::min(lock.Header().entryCount, kHighestNumber);
    const RecordId last = std::min(done_ + kNumbersPerStretch, total_);
    auto entries = LocateQueuedEntries(database_, done_ + 1, last);
    if (!entries)
        return false;

    std::erase_if(*entries, [](const RecordPlace& entry) { return !entry.index.Block().IsPossible(); });
    const auto offsetOf = [](const RecordPlace& entry) { return entry.index.storeOffset; };
    if (!std::ranges::is_sorted(*entries, {}, offsetOf))
        std::ranges::sort(*entries, {}, offsetOf);
    for (std::span<const RecordPlace> rest = *entries; !rest.empty();) {
        const std::size_t count = CountInChunk(rest);
        if (!ReadChunk(rest.first(count), visit))
            return false;
        rest = rest.subspan(count);
    }
    done_ = last;
    return true;
}

bool TQueueScan::ReadChunk(std::span<const RecordPlace> entries, const Visitor& visit)
{
    const std::uint32_t start = entries.front().index.Block().offset;
    chunk_.resize(static_cast<std::size_t>(entries.back().index.Block().End() - start));
    if (!gFileTable.ReadExactly(database_.StoreFile(Store::Queue), start, chunk_))
        return false;

    for (const RecordPlace& entry : entries) {
        const ByteSpan block =
            ByteSpan(chunk_).subspan(entry.index.Block().offset - start, entry.index.blockSize);
        if (const auto length = RecordLengthIn(block, entry)) {
            const ByteSpan stored = block.subspan(StoreBlockHeader::kStoredSize, *length);
            if (part_ == QueuePart::Header) {
                visit(entry.record, stored.first(std::min(stored.size(), kEntryHeaderSize)));
            } else {
                RotateBytesLeft(RotatedPart(Mapper::Entry, 0, stored));
                visit(entry.record, stored);
            }
        }
    }
    return true;
}

}  // namespace qv
