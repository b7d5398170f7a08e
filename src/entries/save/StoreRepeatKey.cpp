/*
 * Gives a recurring or multi-day entry its series in the repeat table. A key is built from the
 * entry and a starting date that depends on the active view. It is added if the transaction knows
 * no stored series; otherwise that series is adjusted, or replaced when its rule differs. The
 * series is then read back, so that the entry carries what the table holds.
 */
#include "entries/save/StoreRepeatKey.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/keys/EntryKeys.h"

namespace qv {
namespace {

constexpr int kAtReplaceSeries = 481;

/// Where the active view will look for the key. Lists of things to do start with what is overdue.
PackedDateTime DateForNewKey(const TViews& views, const EntryBuffers& entry)
{
    const auto view = views.Active();
    if (!view)
        return gNow;
    // In a daily planner a schedule entry starts at the date of the view, but an address at its
    // first occurrence. In a task list both start at the first occurrence.
    const bool listsOverdue =
        view->type == ViewType::TaskList ||
        (view->type == ViewType::DailyPlanner && entry.header.Type() != EntryType::Schedule);
    return listsOverdue ? entry.recurrence.first : view->date;
}

RepeatKey MakeRepeatKey(const EntryBuffers& entry, RecordId record, PackedDateTime date)
{
    const EntryHeader& header = entry.header;
    RepeatKey key{.current = date.WithMinute(RepeatKeyMinute(header.Type(), header.mainDate.Minute())),
                  .pattern = header.IsMultiDay() ? RecurrencePattern::Daily() : entry.recurrence.pattern,
                  .entry = static_cast<ShortId>(record),
                  .advance = RepeatKeyNotice(header.advanceNotice)};
    // Type and priority are part of the pattern, so they are set after it has been chosen. Entries
    // that are no tasks get kNoPriority.
    key.pattern.SetType(header.Type());
    key.pattern.SetPriority(IsTask(header.Type()) ? header.task.priority : kNoPriority);
    if (header.Type() == EntryType::Address) {
        key.orderNumber = header.address.personOrder;
        key.name.AssignCut(DayNameOf(entry.address));
    }
    return key;
}

std::optional<RepeatSlot> AddSeries(TEntryTransaction& transaction, const RepeatKey& key,
                                    const RecurrenceInfo& bounds)
{
    TRepeatTable& table = transaction.Session().repeatTable;
    const auto slot = table.AddRepeatKey(key, bounds.first, bounds.last);
    // If a later step of the save fails, this removes the new series again. The table is held by
    // reference, so it must outlive the undo log.
    if (slot)
        transaction.Undo().Add(
            [&table, id = SeriesId{*slot, key.entry}] { static_cast<void>(table.RemoveRepeatKey(id)); });
    return slot;
}

bool ChangeSeries(TEntryTransaction& transaction, RepeatKey key, const RecurrenceInfo& bounds,
                  ChangeFlags changes)
{
    TRepeatTable& table = transaction.Session().repeatTable;
    const Series& stored = *transaction.StoredSeries();
    // Noted before the table is touched, so that the transaction also knows of a change that fails
    // partway.
    transaction.NoteSeriesChange();
    if (changes.Has(ChangedRecurrence) || !key.pattern.SameRule(stored.key.pattern))
        return table.ReplaceSeries(stored.slot, key, bounds.first, bounds.last) ||
               ReportFailedStep(kAtReplaceSeries);

    const SeriesId id{stored.slot, key.entry};
    // The series keeps the date it had reached, and only the minute comes from the new key.
    key.current = stored.key.current.WithMinute(key.current.Minute());
    return table.SetFirstOccurrence(id, bounds.first) &&
           (!bounds.last.IsDated() || table.SetLastOccurrence(id, bounds.last)) &&
           table.UpdateRepeatKey(stored.slot, key);
}

}  // namespace

bool NeedsRepeatKey(const EntryBuffers& entry)
{
    // A multi-day entry needs no pattern of its own, as MakeRepeatKey gives it a daily one.
    return entry.recurrence.IsSeries() &&
           (entry.header.IsMultiDay() || entry.recurrence.pattern.Kind() != RecurrenceKind::None);
}

bool StoreRepeatKeyForEntry(TEntryTransaction& transaction, EntryBuffers& entry, ChangeFlags changes)
{
    TDatabaseSession& session = transaction.Session();
    const RecordId record = transaction.Record();
    const RepeatKey key = MakeRepeatKey(entry, record, DateForNewKey(*session.services.views, entry));

    std::optional<RepeatSlot> slot;
    if (!transaction.StoredSeries())
        slot = AddSeries(transaction, key, entry.recurrence);
    else if (ChangeSeries(transaction, key, entry.recurrence, changes))
        slot = transaction.StoredSeries()->slot;

    // An empty slot means that adding or changing failed, so one test below covers that and a
    // failed reading.
    const auto series = slot ? session.repeatTable.GetSeries({*slot, record}) : std::nullopt;
    if (!series)
        return false;
    entry.header.repeatSlot = *slot;
    entry.recurrence = series->Info();
    return true;
}

}  // namespace qv
