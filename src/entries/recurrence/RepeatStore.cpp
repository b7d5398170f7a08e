/*
 * Reads, edits and writes the repeat table and the occurrence map as a pair. A caller takes a
 * TRepeatStoreLock, reads a RepeatStore, edits a copy of it, and gives Write the unedited one as
 * well, for the undo steps. Each Write raises the counter that ReadRepeatChangeCounter fetches
 * without reading the whole table.
 */
#include "entries/recurrence/RepeatStore.h"

#include "storage/Layout.h"
#include "storage/Messages.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

enum Location { kHeaderUnreadable = 1651, kTableUnreadable = 1659, kTableUnwritable = 2531 };

Failure Report(Location location)
{
    return ReportFailure(kDataIntegrityError, location, Module::RepeatTable);
}

std::optional<RepeatTableRecord> ReadTable(TDatabase& database)
{
    const auto record = ReadRecord(database, Mapper::Misc, misc::kRepeatTable, LockType::None);
    if (!record)
        return std::nullopt;
    auto table = DecodeRepeatTable(*record);
    if (!table)
        return Fail(Error::FileCorrupted);
    return table;
}

}  // namespace

TRepeatStoreLock::TRepeatStoreLock(TDatabase& database, LockType type)
    : table_(database, Mapper::Misc, misc::kRepeatTable, type)
{
    if (table_)
        map_.emplace(database, Mapper::Misc, misc::kOccurrenceMapHeader, type);
    // When the map's lock is refused, the table's is given back too, so a failed constructor holds
    // neither.
    if (!*this) {
        table_.Release();
        Report(kHeaderUnreadable);
    }
}

std::optional<RepeatStore> RepeatStore::Read(TDatabase& database)
{
    auto table = ReadTable(database);
    auto map = table ? TOccurrenceMap::Read(database) : std::nullopt;
    if (!map)
        return Report(kTableUnreadable);
    return RepeatStore{std::move(*table), std::move(*map)};
}

bool RepeatStore::Write(TDatabase& database, const RepeatStore& stored)
{
    TBatchWrite batch;
    TUndoLog undo;
    table.changeCounter = stored.table.changeCounter + 1;
    if (!map.Write(database, stored.map, undo) || !SaveRepeatTable(database, table))
        return false;
    // From here on, a failed commit has to put back the old table as well as the old map.
    undo.Add([&] { static_cast<void>(SaveRepeatTable(database, stored.table)); });
    if (!batch.Commit())
        return false;
    undo.Commit();
    return true;
}

bool RepeatStore::Holds(SeriesId id) const
{
    return id.slot < table.slots.size() && !table.slots[id.slot].IsFree() &&
           table.slots[id.slot].entry == id.entry;
}

void RepeatStore::PutRepeatKey(RepeatSlot slot, RepeatKey key)
{
    if (slot >= table.slots.size())
        table.slots.resize(slot + 1U);
    RepeatKey& old = table.slots[slot];
    // A free slot can still carry the location of a list that Remove gave up, so its new key
    // starts without one.
    key.list = old.IsFree() ? ListLocation{} : old.list;
    key.flags = old.flags;
    old = key;
}

bool RepeatStore::PutList(RepeatSlot slot, const OccurrenceList& list)
{
    return map.StoreOccurrenceList(table.slots, slot, list);
}

void RepeatStore::Remove(RepeatSlot slot)
{
    map.RemoveOccurrenceList(table.slots, slot);
    // The slot stays in the vector, so the slots after it keep their numbers and the SeriesIds
    // made from them still hold.
    table.slots[slot].entry = kNoShortId;
}

std::optional<std::uint32_t> ReadRepeatChangeCounter(TDatabase& database)
{
    StoredImage<RepeatTableHeader> image;
    const auto count = ReadRecordPart(database, Mapper::Misc, misc::kRepeatTable, 0, image, LockType::Read);
    // A failed read has no count, which also differs from the size; only a short read sets the
    // error code below.
    if (count == image.size())
        return Decode<RepeatTableHeader>(image)->changeCounter;
    if (count)
        ErrorCode = Error::FileCorrupted;
    return Report(kHeaderUnreadable);
}

bool SaveRepeatTable(TDatabase& database, const RepeatTableRecord& table)
{
    if (!WriteRecord(database, misc::kRepeatTable, RecordTypeCode::RepeatTable, EncodeRepeatTable(table)))
        return Report(kTableUnwritable);
    return true;
}

}  // namespace qv
