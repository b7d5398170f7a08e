#include "storage/storfmgr/IndexingQueue.h"

#include "storage/Error.h"
#include "storage/storfmgr/MapperIndex.h"
#include "storage/storfmgr/StoreSpace.h"

namespace qv {

namespace {

constexpr RecordId kIndexEntriesPerRead = 8191;

bool CutTo(FileHandle file, std::int64_t size)
{
    return gFileTable.Truncate(file, size) && gFileTable.Commit(file);
}

// Here and below the header goes first, so that it never describes what is no longer there.
bool ResetWordListMapper(TDatabase& database, TMapperHeaderLock& lock)
{
    const RecordId limit = lock.Header().recordLimit;
    lock.Header() = NewMapperHeader(Mapper::WordList);
    lock.Header().recordLimit = limit;

    TFileUndo undo;
    return lock.WriteHeader(undo) && lock.Keep(undo) &&
           CutTo(database.Descriptor(Mapper::WordList).file, MapperHeader::kStoredSize);
}

bool ResetStore(FileHandle file)
{
    TFileUndo undo;
    return WriteStoreHeader(undo, file, {}) && undo.Keep() && CutTo(file, stStoreHead::kStoredSize);
}

// The queue store is last: while it is longer than its header, an interrupted clearing is done again.
bool ResetQueueStores(const TDatabase& database)
{
    return ResetStore(database.StoreFile(Store::WordList)) && ResetStore(database.StoreFile(Store::Queue));
}

}  // namespace

std::optional<RecordId> GetQueueHead(const TDatabase& database)
{
    const auto header = ReadStoreHeader(database.StoreFile(Store::Queue));
    if (!header)
        return std::nullopt;
    return header->queueFirst;
}

std::optional<int> CountQueuedEntries(TDatabase& database)
{
    TMapperHeaderLock lock(database, Mapper::Entry);
    if (!lock)
        return std::nullopt;

    int count = 0;
    const RecordId last = lock.Header().entryCount;
    for (RecordId first = 1; first <= last; first += kIndexEntriesPerRead) {
        const auto entries = static_cast<std::size_t>(std::min(kIndexEntriesPerRead, last - first + 1));
        Bytes chunk(entries * MapperIndexEntry::kStoredSize);
        if (!gFileTable.ReadExactly(database.Descriptor(Mapper::Entry).file, IndexEntryOffset(first), chunk))
            return std::nullopt;
        for (TByteReader reader(chunk); !reader.Rest().empty();) {
            MapperIndexEntry entry;
            reader(entry);
            count += entry.IsQueued() ? 1 : 0;
        }
    }
    return count;
}

bool IsQueueStoreEmpty(const TDatabase& database)
{
    return gFileTable.Size(database.StoreFile(Store::Queue)) == std::int64_t{stStoreHead::kStoredSize};
}

bool ClearWordListFiles(TDatabase& database)
{
    if (IsQueueStoreEmpty(database))
        return true;

    const TMapperHeaderLock entries(database, Mapper::Entry);
    const auto waiting = entries ? CountQueuedEntries(database) : std::nullopt;
    if (!waiting)
        return false;
    if (*waiting != 0)
        return Fail(Error::FileCorrupted);

    TMapperHeaderLock wordLists(database, Mapper::WordList);
    return wordLists && ResetWordListMapper(database, wordLists) && ResetQueueStores(database);
}

}  // namespace qv
