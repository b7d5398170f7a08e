/*
 * Brings a version 2.0 database to the present store version while its files are open. The stored
 * index keys are first gathered per entry, then the key that an entry's header now calls for is
 * put beside them, and last the index is changed where the two differ. Because stored and wanted
 * keys are compared, a second run also finishes what an interrupted one left half done.
 */
#include "session/Conversion.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"

#include <map>

namespace qv {

namespace {

constexpr IndexKind kIndex = IndexKind::DateAndKind;

struct KeyChange {
    std::vector<IndexKey> stored;    ///< more than one after an interrupted conversion
    std::optional<IndexKey> wanted;  ///< nothing when the entry no longer exists
};
using KeyChanges = std::map<RecordId, KeyChange>;

// Zeroes the bytes past the index's own key length, so that a key read from the index can equal
// one built by PresentKey.
IndexKey WithoutSerial(IndexKey key)
{
    std::fill(key.begin() + KeyLengthOf(kIndex), key.end(), 0);
    return key;
}

bool ListStoredKeys(TKeyIndex& index, KeyChanges& changes)
{
    const TErrorScope scope;
    for (auto item = index.Next({}, Skip::Nothing); item; item = index.Next(Skip::Nothing))
        changes[item->entry].stored.push_back(WithoutSerial(item->key));
    return ClearEndOfIndex();
}

IndexKey PresentKey(const EntryHeader& header)
{
    // The priority of an entry that is no task reads as 0.
    return MakeDateKindKey(header.mainDate, header.Type(), header.task.priority);
}

bool BuildKeys(TDatabaseSession& session, KeyChanges& changes)
{
    const TErrorScope scope;
    const TScopedValue impatient(gLockMode, LockMode::FewTries);
    for (auto& [record, change] : changes) {
        if (TEntry entry(session); entry.Read(record, ReadMode::Header, LockType::Modify)) {
            change.wanted = PresentKey(entry.Header());
            UnlockRecord(session.engine, Mapper::Entry, record);
        } else if (ErrorCode != Error::RecordDeleted) {
            return false;
        }
    }
    // A deleted entry leaves RecordDeleted behind, which is no failure here: its `wanted` stays
    // empty and Apply removes its keys.
    ErrorCode = Error::None;
    return true;
}

bool Apply(TKeyIndex& index, RecordId record, KeyChange& change)
{
    // With the old and the new key both stored, the new one leaves the list and just the old is
    // deleted; with the old alone, the new is inserted before that. An empty `wanted` equals no
    // stored key, so all of them are deleted.
    if (const auto present = std::ranges::find(change.stored, change.wanted); present != change.stored.end())
        change.stored.erase(present);
    else if (change.wanted && !index.Insert(*change.wanted, record))
        return false;
    return std::ranges::all_of(change.stored,
                               [&](const IndexKey& key) { return index.Delete(key, record).has_value(); });
}

bool ConvertKeys(TDatabaseSession& session)
{
    TBatchWrite batch;
    TIndexLock lock(session.keyIndex, kIndex, LockType::Write);
    KeyChanges changes;
    if (!lock || !ListStoredKeys(session.keyIndex, changes) || !BuildKeys(session, changes))
        return false;
    for (auto& [record, change] : changes)
        if (!Apply(session.keyIndex, record, change))
            return false;
    return lock.Release() && batch.Commit();
}

}  // namespace

bool ConvertVersion20Database(TDatabaseSession& session)
{
    const TBusyScope busy(*session.services.frame);
    const TScopedValue everything(gCurrentSearch, nullptr);
    return RestoreStoreFromMaster(session.engine) && ConvertKeys(session) &&
           WriteStoreVersion(session.engine, kStoreVersion);
}

}  // namespace qv
