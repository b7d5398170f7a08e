/*
 * Keeps the stored series in memory and decides when they must be read again. LoadRepeatTable
 * compares change counters; when they differ, TakeOver gives the stored keys dates of this
 * workstation's own and sorts them, and Install swaps them in. The readers check a SeriesId
 * against store_ and take its list from lists_, which Install makes as long as the slots.
 */
#include "entries/recurrence/RepeatTable.h"

#include "entries/Now.h"

#include <algorithm>

// Loading the table and reading series from it.

namespace qv {

TRepeatTable::TRepeatTable(TDatabase& database, const DatabaseHeader& header)
    : database_(database), header_(header)
{
}

bool TRepeatTable::ClearRepeatTable()
{
    Forget();
    return SaveRepeatTable(database_, {}) && TOccurrenceMap::ClearOccurrenceMap(database_);
}

bool TRepeatTable::ResetRepeatTable()
{
    // Forget resets the cursor, so the walking mode is carried across it. It also empties store_,
    // so that no key finds its old date in the reload.
    const bool advancing = cursor_.advancing;
    Forget();
    cursor_.advancing = advancing;
    if (!LoadRepeatTable())
        return Fail(Error::ReadFailed);
    return true;
}

void TRepeatTable::Forget()
{
    store_ = {};
    lists_.clear();
    loaded_ = false;
    cursor_ = {};
    servedStamp_ = 0;
    refresh_ = {};
}

bool TRepeatTable::LoadRepeatTable()
{
    // A page that could not be read last time gets another chance.
    if (loaded_ && !store_.map.HasLostPages()) {
        const auto counter = ReadRepeatChangeCounter(database_);
        if (!counter || counter == ChangeCounter())
            return counter.has_value();
    }
    const TRepeatStoreLock lock(database_, LockType::Read);
    auto stored = lock ? RepeatStore::Read(database_) : std::nullopt;
    if (!stored)
        return false;
    TakeOver(std::move(*stored));
    return true;
}

/// The stored dates are wherever the last writer's walk left them, so none of them is used.
void TRepeatTable::TakeOver(RepeatStore stored)
{
    for (RepeatSlot slot = 0; slot < stored.table.slots.size(); ++slot)
        if (RepeatKey& key = stored.table.slots[slot]; !key.IsFree())
            key.current = DateAfterReload(slot, key, stored.ListOf(slot));
    // Sorting follows the new dates because RankOf starts with the current occurrence, and Install
    // needs a sorted order for its binary search.
    stored.table.SortRepeatTable();
    Install(std::move(stored));
}

PackedDateTime TRepeatTable::DateAfterReload(RepeatSlot slot, const RepeatKey& key,
                                             const OccurrenceList& list) const
{
    const auto seek = [&](PackedDateTime from, Direction direction) {
        from = from.WithMinute(key.current.Minute());
        return list.SeekOccurrence(RuleOf(key.pattern), from, direction, Bound::Inclusive).date;
    };
    // With rule and list unchanged, a key keeps its day and takes only the new minute: from minute
    // 540, with 600 stored, it moves to 600 of the same day. After a change, an advancing walk
    // seeks on from the old date; otherwise the key starts afresh, as a new one does.
    if (store_.Holds({slot, key.entry})) {
        const RepeatKey& known = store_.table.slots[slot];
        if (known.pattern.SameRule(key.pattern) && lists_[slot] == list)
            return known.current.WithMinute(key.current.Minute());
        if (cursor_.advancing)
            return seek(known.current, cursor_.order);
    }
    return seek(StartingDate(key, refresh_.date.value_or(gNow), refresh_.overdue),
                cursor_.advancing ? cursor_.order : refresh_.direction);
}

void TRepeatTable::Install(RepeatStore store)
{
    // This comes before store_ is replaced, since it looks up the cursor's key in the old table.
    cursor_.position = CursorPositionIn(store.table);
    store_ = std::move(store);
    lists_.resize(store_.table.slots.size());
    for (RepeatSlot slot = 0; slot < lists_.size(); ++slot)
        lists_[slot] = store_.ListOf(slot);
    loaded_ = true;
}

/// Where the key under the cursor stands in another table, or else the one that the walk reads in its place.
int TRepeatTable::CursorPositionIn(const RepeatTableRecord& table) const
{
    const int position = cursor_.position;
    // A cursor past the end keeps its distance from it: position 5 of 5 keys becomes 7 when the
    // new table has 7.
    if (!IsPosition(position))
        return position <= 0 ? position : position - Count() + static_cast<int>(table.order.size());

    const auto& order = table.order;
    const auto rank = RankOf(KeyAt(position));
    const auto rankOf = [&](RepeatSlot slot) { return RankOf(table.slots[slot]); };
    // If the key is gone, its neighbour takes over: with the cursor on rank 20 and only ranks 10
    // and 30 left, a forward walk gets position 1, and a backward one 1 - 1 = 0.
    if (WalkDirection() == Direction::Forward)
        return static_cast<int>(std::ranges::lower_bound(order, rank, {}, rankOf) - order.begin());
    return static_cast<int>(std::ranges::upper_bound(order, rank, {}, rankOf) - order.begin()) - 1;
}

std::optional<Series> TRepeatTable::ReadSeries(SeriesId id)
{
    // An open batch spares the load only for a series already in memory; for an unknown id the
    // table is still loaded.
    if ((openBatches_ == 0 || !store_.Holds(id)) && !LoadRepeatTable())
        return std::nullopt;
    auto series = GetSeries(id);
    if (!series)
        return Fail(Error::RecordNotFound);
    return series;
}

std::optional<Series> TRepeatTable::GetSeries(SeriesId id) const
{
    if (!store_.Holds(id))
        return std::nullopt;
    const RepeatKey& key = store_.table.slots[id.slot];
    return Series{id.slot, key, lists_[id.slot], RuleOf(key.pattern)};
}

std::optional<RepeatKey> TRepeatTable::GetRepeatKey(RepeatSlot slot) const
{
    if (slot >= store_.table.slots.size())
        return std::nullopt;
    return store_.table.slots[slot];
}

std::optional<Series> TRepeatTable::GetSeriesAt(int position) const
{
    if (!IsPosition(position))
        return std::nullopt;
    return GetSeries({store_.table.order[position], KeyAt(position).entry});
}

bool TRepeatTable::IsLiveOccurrence(SeriesId id, PackedDateTime date)
{
    const auto series = ReadSeries(id);
    return series && series->OccursOn(date);
}

}  // namespace qv
