/*
 * Reports which entries wait for indexing and, once none does, cuts the word list files and the
 * queue store down to their headers. The head is read from the queue store, while the list and the
 * count go by the entry mapper's index. Clearing checks the count under the entry mapper's header
 * lock and keeps that lock until the last file is cut.
 */
#include "storage/storfmgr/IndexingQueue.h"

#include "storage/Error.h"
#include "storage/storfmgr/QueueChain.h"

namespace qv {

namespace {

bool CutTo(FileHandle file, std::int64_t size)
{
    return gFileTable.Truncate(file, size) && gFileTable.Commit(file);
}

// Here and below the header goes first, so that it never describes what is no longer there.
bool ResetWordListMapper(TDatabase& database, TMapperHeaderLock& lock)
{
    // The record limit outlives the reset; the other fields return to those of a new mapper.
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

// An empty result means that the header could not be read, which is not the same as 0.
std::optional<RecordId> GetQueueHead(const TDatabase& database)
{
    const auto header = ReadStoreHeader(database.StoreFile(Store::Queue));
    if (!header)
        return std::nullopt;
    return header->queueFirst;
}

std::optional<std::vector<RecordId>> ListQueuedEntries(TDatabase& database)
{
    TMapperHeaderLock lock(database, Mapper::Entry);
    // The lock brings entryCount up to date, so the search from record 1 also covers entries added
    // since the header was last read.
    const auto places = lock ? LocateQueuedEntries(database, 1, lock.Header().entryCount) : std::nullopt;
    if (!places)
        return std::nullopt;
    std::vector<RecordId> records(places->size());
    std::ranges::transform(*places, records.begin(), &RecordPlace::record);
    return records;
}

std::optional<int> CountQueuedEntries(TDatabase& database)
{
    const auto records = ListQueuedEntries(database);
    return records ? std::optional(static_cast<int>(records->size())) : std::nullopt;
}

// A queue that is drained but not yet cut back does not count as empty.
bool IsQueueStoreEmpty(const TDatabase& database)
{
    return gFileTable.Size(database.StoreFile(Store::Queue)) == std::int64_t{stStoreHead::kStoredSize};
}

bool ClearWordListFiles(TDatabase& database)
{
    if (IsQueueStoreEmpty(database))
        return true;

    // CountQueuedEntries takes this lock again for itself. Holding it out here as well keeps it
    // beyond the count.
    const TMapperHeaderLock entries(database, Mapper::Entry);
    const auto waiting = entries ? CountQueuedEntries(database) : std::nullopt;
    if (!waiting)
        return false;
    // The count comes from the index, so an entry that a broken chain no longer reaches still
    // stops the clearing.
    if (*waiting != 0)
        return Fail(Error::FileCorrupted);

    TMapperHeaderLock wordLists(database, Mapper::WordList);
    return wordLists && ResetWordListMapper(database, wordLists) && ResetQueueStores(database);
}

}  // namespace qv
