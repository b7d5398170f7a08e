#pragma once

#include "entries/recurrence/OccurrenceMap.h"
#include "entries/recurrence/RepeatTableRecord.h"
#include "entries/recurrence/Series.h"
#include "storage/storfmgr/RecordLocks.h"

namespace qv {

/// Locks the repeat table and then the occurrence map. Test it before use; a refusal has been reported.
class TRepeatStoreLock {
public:
    TRepeatStoreLock(TDatabase& database, LockType type);
    explicit operator bool() const { return map_ && *map_; }

private:
    TRecordLock table_;
    std::optional<TRecordLock> map_;
};

/// The repeat table and the occurrence map as they stood at one moment. Read and Write need a
/// TRepeatStoreLock, and report their failures.
struct RepeatStore {
    RepeatTableRecord table;
    TOccurrenceMap map;

    static std::optional<RepeatStore> Read(TDatabase& database);

    /// Replaces `stored` and raises the change counter. A failure leaves the files as they were.
    [[nodiscard]] bool Write(TDatabase& database, const RepeatStore& stored);

    bool Holds(SeriesId id) const;

    /// Unbounded when the map has lost it.
    OccurrenceList ListOf(RepeatSlot slot) const
    {
        return map.List(table.slots[slot].list).value_or(OccurrenceList{});
    }

    /// Gives a slot, free or not, this key. The slot keeps its list, and the order is left unsorted.
    void PutRepeatKey(RepeatSlot slot, RepeatKey key);

    [[nodiscard]] bool PutList(RepeatSlot slot, const OccurrenceList& list);
    void Remove(RepeatSlot slot);
};

/// The stored table's change counter, under a read lock of its own.
std::optional<std::uint32_t> ReadRepeatChangeCounter(TDatabase& database);

[[nodiscard]] bool SaveRepeatTable(TDatabase& database, const RepeatTableRecord& table);

}  // namespace qv
