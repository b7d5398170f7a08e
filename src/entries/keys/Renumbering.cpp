/*
 * Moves the numbered keys of neighbouring notes or addresses apart to free a number beside them.
 * FindRun walks the index from one key and collects those that follow without a gap; SpreadRun
 * then hands them to Renumber, one by one. Renumber locks the neighbour, moves its key, writes the
 * same number into its header and logs the way back, so that key and header agree when it
 * succeeds. A failure part way leaves the earlier moves in place until the undo log is rolled
 * back.
 */
#include "entries/keys/Renumbering.h"

#include "entries/DatabaseSession.h"
#include "entries/EntryRecord.h"
#include "entries/keys/EntryKeys.h"
#include "entries/keys/KeyChanges.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"

namespace qv {
namespace {

TRecordLock LockNeighbour(TDatabase& engine, RecordId record)
{
    // The returned lock is built before this goes out of scope, so it is tried in the impatient
    // mode, and the former mode is back afterwards.
    const TScopedValue patience(gLockMode, LockMode::FewTries);
    return {engine, Mapper::Entry, record, LockType::Modify};
}

/// An editor of our own would go on with the old number, and a write would end its lock.
bool IsOpenHere(const TDatabase& engine, RecordId record)
{
    return GetRecordLockState(engine, Mapper::Entry, record) != LockType::None;
}

bool WriteHeader(TDatabase& engine, RecordId record, const EntryHeader& header, int location)
{
    return WriteStoredHeader(engine, record, header) ||
           ReportFailure(kDataIntegrityError, location, Module::EntrySave);
}

bool RenumberSeries(TRepeatTable& table, SeriesId id, std::uint16_t number, TUndoLog& undo)
{
    const auto series = table.ReadSeries(id);
    if (!series)
        return false;
    RepeatKey key = series->key;
    key.orderNumber = number;
    if (!table.UpdateRepeatKey(id.slot, key))
        return false;
    // The log keeps the old key by value but the table by reference, so the table must outlive the
    // log.
    undo.Add([&table, series] { std::ignore = table.UpdateRepeatKey(series->slot, series->key); });
    return true;
}

bool RemoveKey(TKeyIndex& keys, IndexKind index, const IndexItem& item, TUndoLog& undo)
{
    if (!keys.Delete(index, item.key, item.entry))
        return false;
    undo.Add([&keys, index, item] { keys.Reinsert(index, item); });
    return true;
}

bool MoveKeys(TDatabaseSession& session, IndexKind index, const IndexItem& item, const EntryBuffers& stored,
              const EntryBuffers& moved, TUndoLog& undo)
{
    TKeyChanges changes(session, item.entry, undo);
    if (!RemoveKey(session.keyIndex, index, item, undo) || !changes.AddIndexKey(moved, index))
        return false;
    if (index != IndexKind::Person)
        return true;
    // With a repeat key, the number is changed in the repeat table and DayAndPerson is left alone.
    // Otherwise the old DayAndPerson key is made from the stored version, which still has the old
    // number, so both versions are needed.
    if (stored.header.hasRepeatKey != 0)
        return RenumberSeries(session.repeatTable, {stored.header.repeatSlot, item.entry},
                              moved.header.address.personOrder, undo);
    return changes.RemoveIndexKey(stored, IndexKind::DayAndPerson) &&
           changes.AddIndexKey(moved, IndexKind::DayAndPerson);
}

/// Gives a neighbour another number: in its key, its header, and whatever else holds the number.
bool Renumber(TDatabaseSession& session, const Numbering& numbering, const IndexItem& item,
              std::uint64_t number, TUndoLog& undo)
{
    TDatabase& engine = session.engine;
    if (IsOpenHere(engine, item.entry))
        return Fail(Error::LockFailed);
    const TRecordLock lock = LockNeighbour(engine, item.entry);
    if (!lock)
        return false;
    // The key of an entry that was never written is what a crash has left of a save.
    if (IsRecordUnwritten(engine, Mapper::Entry, item.entry))
        return RemoveKey(session.keyIndex, numbering.index, item, undo);
    // No further lock is asked for, because the modify lock above is held until this function
    // returns.
    const auto stored = ReadStoredEntry(engine, item.entry, EntryExtent::FixedPart, LockType::None);
    if (!stored)
        return false;

    EntryBuffers moved = *stored;
    numbering.assign(moved.header, number);
    if (!MoveKeys(session, numbering.index, item, *stored, moved, undo) ||
        !WriteHeader(engine, item.entry, moved.header, numbering.location))
        return false;

    // Logged only once the write has succeeded. It puts back just the address and note parts, in
    // the header as stored at rollback, so that other changes to the entry survive. It takes a
    // lock of its own, since the one held here is gone by then.
    undo.Add([&engine, record = item.entry, location = numbering.location, earlier = stored->header] {
        RewriteNeighbourHeader(engine, record, location, [&](EntryHeader& header) {
            header.address = earlier.address;
            header.note = earlier.note;
        });
    });
    return true;
}

}  // namespace

bool StepKey(TKeyIndex& keys, Towards direction, std::optional<IndexItem>& item)
{
    const TErrorScope scope;
    item = direction == Towards::Higher ? keys.Next(Skip::Nothing) : keys.Prev(Skip::Nothing);
    return item || ClearEndOfIndex();
}

bool SeekKey(TKeyIndex& keys, const IndexKey& key, std::optional<IndexItem>& item)
{
    const TErrorScope scope;
    item = keys.Find(key, Skip::Nothing);
    return item || ClearEndOfIndex();
}

std::optional<Run> FindRun(TKeyIndex& keys, const Numbering& numbering, const IndexKey& start,
                           Towards direction)
{
    if (!keys.Select(numbering.index))
        return std::nullopt;
    auto item = keys.FindFirstEqual(start);
    if (!item)
        return std::nullopt;

    // Beginning with the start's own number as the one beyond lets the loop treat the first member
    // like the rest, so the start must have a number under numberOf. For 5, 6, 7 and 20 with unit
    // 1, going higher gives three members, last 7 and beyond 20.
    Run run{.direction = direction, .beyond = numbering.numberOf(start)};
    const auto follows = [&] {
        // Subtracting in the direction of the walk keeps the unsigned difference from wrapping.
        // Two equal numbers differ by 0, which also ends the run.
        return run.beyond && (direction == Towards::Higher ? *run.beyond - run.last
                                                           : run.last - *run.beyond) == numbering.unit;
    };
    do {
        run.members.push_back(*item);
        run.last = *run.beyond;
        if (!StepKey(keys, direction, item))
            return std::nullopt;
        run.beyond = item ? numbering.numberOf(item->key) : std::nullopt;
    } while (follows());
    return run;
}

std::optional<std::uint64_t> SpreadRun(TDatabaseSession& session, const Numbering& numbering, const Run& run,
                                       std::uint64_t edge, std::uint64_t step, TUndoLog& undo)
{
    // The farthest goes first, so that each moves to a number that is free.
    std::uint64_t number = edge;
    // With edge 20 and step 4, going higher, 7 moves to 16, 6 to 12 and 5 to 8, and 8 is returned.
    // The caller picks a step with which all members fit before the edge.
    for (auto member = run.members.rbegin(); member != run.members.rend(); ++member) {
        number = run.direction == Towards::Higher ? number - step : number + step;
        if (!Renumber(session, numbering, *member, number, undo))
            return std::nullopt;
    }
    return number;
}

bool RewriteNeighbourHeader(TDatabase& engine, RecordId record, int location,
                            const std::function<void(EntryHeader&)>& change)
{
    if (IsOpenHere(engine, record))
        return Fail(Error::LockFailed);
    const TRecordLock lock = LockNeighbour(engine, record);
    // The header is read only once the lock is held, so that the change is applied to its current
    // state and not to an older copy.
    auto entry = lock ? ReadStoredEntry(engine, record, EntryExtent::Header, LockType::None) : std::nullopt;
    if (!entry)
        return false;
    change(entry->header);
    return WriteHeader(engine, record, entry->header, location);
}

}  // namespace qv
