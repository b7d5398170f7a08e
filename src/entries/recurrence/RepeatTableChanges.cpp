/*
 * Carries out the changes to the series, with Change as the one path to the files. Under a write
 * lock it reads the stored table afresh, lets a callback edit a copy, sorts and writes that copy,
 * and only then installs it in memory. ChangeSeries adds the check that the slot still belongs to
 * the entry, and ChangeList first tries an edit in memory to see whether it needs writing at all.
 * PutSeries is the step that stores a key together with its list.
 */
#include "entries/recurrence/RepeatTable.h"
#include "storage/Messages.h"

namespace qv {

namespace {

enum Location { kNoRoomForQuarterlyList = 777, kSlotBeyondTable = 1473 };

}  // namespace

bool TRepeatTable::Change(const StoreEdit& edit, BadIndex badIndex)
{
    // A modify lock would let others read the keys after their lists have moved and before that is noted.
    const TRepeatStoreLock lock(database_, LockType::Write);
    auto stored = lock ? RepeatStore::Read(database_) : std::nullopt;
    if (!stored)
        return false;
    // RebuildOccurrenceMap passes Mend to get past this check, as it has to work on a damaged
    // table too.
    if (badIndex == BadIndex::Refuse && !stored->table.CheckRepeatIndex()) {
        ErrorCode = Error::FileCorrupted;
        return ReportFailure(kInternalError, kSlotBeyondTable, Module::RepeatTable);
    }
    // This takes a copy, because Write below still needs the table exactly as it was read, for its
    // counter and its undo steps.
    TakeOver(*stored);

    // The edit works on a copy, so when it or the write fails, store_ still matches the files
    // apart from where the keys stand.
    RepeatStore changed = store_;
    if (!edit(changed))
        return false;
    changed.table.SortRepeatTable();
    if (!changed.Write(database_, *stored))
        return false;
    Install(std::move(changed));
    return true;
}

RepeatKey TRepeatTable::AtNextOccurrence(RepeatKey key, const OccurrenceList& list) const
{
    // Inclusive leaves a key alone that already stands at a live occurrence; one whose date was
    // just excluded moves forward.
    key.current =
        list.SeekOccurrence(RuleOf(key.pattern), key.current, Direction::Forward, Bound::Inclusive).date;
    return key;
}

bool TRepeatTable::PutSeries(RepeatStore& store, RepeatSlot slot, const RepeatKey& key,
                             const OccurrenceList& list) const
{
    // The slot is checked before PutRepeatKey, which would otherwise grow the table to fit
    // whatever number it is given.
    if (key.IsFree() || slot >= kMaxRepeatKeys)
        return Fail(Error::InternalCorruption);
    // The key goes first: this creates a slot that is new and clears a stale list location, and
    // PutList then works on that slot.
    store.PutRepeatKey(slot, AtNextOccurrence(key, list));
    return store.PutList(slot, list);
}

OccurrenceList TRepeatTable::NewList(const RepeatKey& key, PackedDateTime first, PackedDateTime last) const
{
    return OccurrenceList::Between(RuleOf(key.pattern), first == PackedDateTime{} ? key.current : first,
                                   last);
}

std::optional<RepeatSlot> TRepeatTable::AddRepeatKey(const RepeatKey& key, PackedDateTime first,
                                                     PackedDateTime last)
{
    std::optional<RepeatSlot> slot;
    const bool added = Change([&](RepeatStore& store) -> bool {
        slot = store.table.FindFreeSlot();
        if (!slot)
            return Fail(Error::RecordTooBig);
        return PutSeries(store, *slot, key, NewList(key, first, last));
    });
    // The slot is set before the write, so it may hold a number even though the change failed.
    return added ? slot : std::nullopt;
}

bool TRepeatTable::ChangeSeries(SeriesId id, const StoreEdit& edit)
{
    return Change([&](RepeatStore& store) -> bool {
        // The check runs under the lock on the table just read, so an id that went out of date
        // since the caller's last load is caught here.
        if (!store.Holds(id))
            return Fail(Error::RecordNotFound);
        return edit(store);
    });
}

bool TRepeatTable::ReplaceSeries(RepeatSlot slot, const RepeatKey& key, PackedDateTime first,
                                 PackedDateTime last)
{
    return ChangeSeries({slot, key.entry}, [&](RepeatStore& store) {
        return PutSeries(store, slot, key, NewList(key, first, last));
    });
}

bool TRepeatTable::UpdateRepeatKey(RepeatSlot slot, const RepeatKey& key)
{
    return ChangeSeries({slot, key.entry}, [&](RepeatStore& store) {
        // The slot keeps its list location, so only the key is put. A new pattern may no longer
        // fall on the old date, hence the seek.
        store.PutRepeatKey(slot, AtNextOccurrence(key, store.ListOf(slot)));
        return true;
    });
}

bool TRepeatTable::RemoveRepeatKey(SeriesId id)
{
    return ChangeSeries(id, [&](RepeatStore& store) {
        store.Remove(id.slot);
        return true;
    });
}

bool TRepeatTable::RestoreSeries(const Series& series)
{
    return Change([&](RepeatStore& store) -> bool {
        const auto& slots = store.table.slots;
        // ChangeSeries would refuse a removed series, so this accepts a free slot as well. A slot
        // past the end counts as free, and PutSeries grows the table to reach it.
        const bool isFree = series.slot >= slots.size() || slots[series.slot].IsFree();
        if (!isFree && !store.Holds({series.slot, series.key.entry}))
            return Fail(Error::RecordNotFound);
        return PutSeries(store, series.slot, series.key, series.list);
    });
}

std::optional<Remaining> TRepeatTable::ChangeList(SeriesId id, const ListEdit& edit)
{
    const auto edited = [&](const RepeatStore& store) -> std::optional<OccurrenceList> {
        if (!store.Holds(id))
            return Fail(Error::RecordNotFound);
        const RepeatKey& key = store.table.slots[id.slot];
        auto list = store.map.List(key.list);
        // RepeatStore::ListOf would give an unbounded list here, and writing that back would
        // replace the lost bounds and exclusions for good.
        if (!list)
            return Fail(Error::FileCorrupted);
        edit(*list, RuleOf(key.pattern));
        return list;
    };
    const auto write = [&](RepeatStore& store) {
        const auto list = edited(store);
        return list && PutSeries(store, id.slot, store.table.slots[id.slot], *list);
    };

    // Every save of a series sets its bounds, mostly to what they are: that is worth no lock and no write.
    const auto wanted = LoadRepeatTable() ? edited(store_) : std::nullopt;
    // The trial result only decides whether to write. Setting a last date that is already the
    // bound gives an equal list and stops here; otherwise the edit runs again inside Change, on
    // what is stored by then.
    if (!wanted || (*wanted != lists_[id.slot] && !Change(write)))
        return std::nullopt;
    return lists_[id.slot].IsEmpty() ? Remaining::None : Remaining::Some;
}

std::optional<Remaining> TRepeatTable::ExcludeOccurrence(SeriesId id, PackedDateTime date)
{
    return ChangeList(id, [&](auto& list, auto& rule) { list.ExcludeOccurrenceAt(rule, date); });
}

bool TRepeatTable::AddExclusionRange(SeriesId id, OccurrenceRange range)
{
    // A series left with no occurrence is still a success here, since Remaining::None is a value
    // too.
    return ChangeList(id, [&](auto& list, auto&) { list.InsertExclusionRange(range); }).has_value();
}

bool TRepeatTable::RestoreOccurrenceRanges(SeriesId id, const std::vector<OccurrenceRange>& ranges)
{
    return ChangeList(id, [&](auto& list, auto&) { list.ReplaceExclusionRanges(ranges); }).has_value();
}

bool TRepeatTable::SetFirstOccurrence(SeriesId id, PackedDateTime date)
{
    return ChangeList(id, [&](auto& list, auto& rule) { list.SetFirstOccurrence(rule, date); }).has_value();
}

bool TRepeatTable::SetLastOccurrence(SeriesId id, PackedDateTime date)
{
    return ChangeList(id, [&](auto& list, auto& rule) { list.SetLastOccurrence(rule, date); }).has_value();
}

bool TRepeatTable::RebuildQuarterlyRanges()
{
    return Change([&](RepeatStore& store) -> bool {
        for (const RepeatSlot slot : store.table.order) {
            // A copy is needed, because PutSeries overwrites the slot that this was read from.
            const RepeatKey key = store.table.slots[slot];
            if (key.pattern.Kind() != RecurrenceKind::Quarterly)
                continue;
            const OccurrenceList old = store.ListOf(slot);
            // One list that does not fit gives up the whole change, so the quarterly series never
            // end up split between two quarter starts.
            if (!PutSeries(store, slot, key, NewList(key, old.first, old.last)))
                return ReportFailure(kDataIntegrityError, kNoRoomForQuarterlyList, Module::RecurrenceRanges);
        }
        return true;
    });
}

bool TRepeatTable::RebuildOccurrenceMap(const RebuildProgress& progress)
{
    const auto rebuild = [&](RepeatStore& store) {
        if (!RebuildAllOccurrences(database_, store, header_.quarterStart, progress))
            return false;
        // The new lists may have dropped the dates where keys stood, so each key seeks again
        // before Change sorts the table.
        for (const RepeatSlot slot : store.table.order)
            store.PutRepeatKey(slot, AtNextOccurrence(store.table.slots[slot], store.ListOf(slot)));
        return true;
    };
    return Change(rebuild, BadIndex::Mend);
}

}  // namespace qv
