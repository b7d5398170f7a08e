/*
 * Builds a new occurrence list for each series from its pattern, its old list and, for a multiday
 * entry, its header, and places it in an emptied map. The old map is copied first, since the keys
 * still point into it while the new one fills up. Each key is detached from its old list, given a
 * rebuilt one and pointed at the new place. It all happens in the store in memory, and nothing
 * here writes it to the database.
 */
#include "entries/recurrence/Rebuild.h"

#include "entries/EntryRecord.h"
#include "entries/Now.h"
#include "storage/Scoped.h"

namespace qv {

namespace {

bool HasValidYear(PackedDateTime date)
{
    return date.Year() >= MinDate.Year() && date.Year() <= MaxDate.Year();
}

// MinDate as the first day and MaxDate as the last are accepted as they are. Any other bound must
// be a day on which the rule occurs.
bool HasSoundBounds(const RecurrenceRule& rule, const OccurrenceList& list)
{
    return !list.IsEmpty() && (list.first == MinDate || IsOccurrenceDate(rule, list.first)) &&
           (list.last == MaxDate.DateOnly() || IsOccurrenceDate(rule, list.last));
}

// The exclusions must be in order, not empty and without overlap, and must end by the last day. A
// range may start on the day on which the one before it ends, but not earlier.
bool HasSoundExclusions(const RecurrenceRule& rule, const OccurrenceList& list)
{
    PackedDateTime reached = list.first;
    for (const auto& [start, end] : list.exclusions) {
        if (start < reached || start >= end || !IsOccurrenceDate(rule, start) || !IsOccurrenceDate(rule, end))
            return false;
        reached = end;
    }
    return reached <= list.last;
}

OccurrenceList RebuiltMultiDayList(const EntryHeader& header, const RecurrenceRule& rule,
                                   const std::optional<OccurrenceList>& old)
{
    const auto startingOn = [&](PackedDateTime date) {
        return OccurrenceList{date.DateOnly(), AddDays(date.DateOnly(), header.schedule.Length())};
    };
    // The alarm field carries the entry's first day, also when no alarm is set.
    if (HasValidYear(header.mainDate) && HasValidYear(header.alarm))
        return startingOn(header.alarm);
    // The old days serve only if they span exactly the length that the header gives now.
    if (old && HasSoundBounds(rule, *old) && *old == startingOn(old->first))
        return *old;
    return startingOn(gNow);
}

OccurrenceList RebuiltRecurringList(const RecurrenceRule& rule, std::optional<OccurrenceList> old)
{
    // With unsound bounds the exclusions go too, as they were made for another run of days.
    if (!old || !HasSoundBounds(rule, *old))
        return OccurrenceList::Between(rule, gNow, OccurrenceNearestToLimit(rule, Direction::Forward));
    if (!HasSoundExclusions(rule, *old))
        old->exclusions.clear();
    return *old;
}

/// An entry that cannot be read just now keeps its list by the rules for recurring ones.
OccurrenceList RebuiltList(TDatabase& database, const RepeatKey& key, const RecurrenceRule& rule,
                           const std::optional<OccurrenceList>& old)
{
    // Whoever holds the entry may be waiting for the table.
    const TScopedValue patience(gLockMode, LockMode::FewTries);
    const TKeepError keep;
    const auto entry = ReadStoredEntry(database, key.entry, EntryExtent::Header, LockType::Read);
    if (entry && entry->header.IsMultiDay())
        return RebuiltMultiDayList(entry->header, rule, old);
    return RebuiltRecurringList(rule, old);
}

/// A series whose exclusions find no room anywhere goes without them.
std::optional<ListLocation> Place(TOccurrenceMap& map, const OccurrenceList& list, std::uint16_t page)
{
    {
        const TKeepError keep;
        if (const auto location = map.AddOccurrenceList(list, page))
            return location;
    }
    // Only this second failure counts, so it happens outside the scope that keeps the error.
    // Without exclusions the list needs room for just its head.
    return map.AddOccurrenceList({list.first, list.last}, page);
}

}  // namespace

bool RebuildAllOccurrences(TDatabase& database, RepeatStore& store, int quarterStart,
                           const RebuildProgress& progress)
{
    const TOccurrenceMap oldMap = store.map;
    // Lists on unreadable pages are lost here. The copy has none for them either, so their series
    // are rebuilt as if they had no old list.
    store.map.EmptyPages();

    int done = 0;
    for (RepeatKey& key : store.table.slots) {
        const ListLocation old = std::exchange(key.list, {});
        if (key.IsFree())
            continue;
        const OccurrenceList list = RebuiltList(database, key, {key.pattern, quarterStart}, oldMap.List(old));
        // Asking for the old page first leaves lists where they were as far as room allows.
        const auto location = Place(store.map, list, old.page);
        // The store is then half rebuilt: this key has no list, and the keys after it still hold
        // places in the old map.
        if (!location)
            return false;
        key.list = *location;
        if (progress)
            progress(++done, static_cast<int>(store.table.order.size()));
    }
    return true;
}

}  // namespace qv
