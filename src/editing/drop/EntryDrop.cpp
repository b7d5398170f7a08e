#include "editing/drop/EntryDrop.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "entries/save/AdvanceRecurrence.h"
#include "entries/save/SaveEntry.h"
#include "storage/Error.h"

#include <algorithm>

namespace qv {
namespace {

constexpr int kSlotLimit = 1440;

/// The rules of one place: what it does with each kind of entry.
struct PlaceRule {
    DropPlace place;
    DropEffect schedule;
    DropEffect message;
    DropEffect other;  ///< tasks, addresses and notes
};

constexpr PlaceRule kRules[] = {
    {DropPlace::Calendar, DropEffect::Change, DropEffect::Refused, DropEffect::Change},
    {DropPlace::TimeSlot, DropEffect::Change, DropEffect::NewEntry, DropEffect::NewEntry},
    {DropPlace::ToDo, DropEffect::Refused, DropEffect::NewEntry, DropEffect::Change},
    {DropPlace::Upcoming, DropEffect::Change, DropEffect::NewEntry, DropEffect::Change},
    {DropPlace::Overdue, DropEffect::Refused, DropEffect::Refused, DropEffect::Refused},
    {DropPlace::Day, DropEffect::Change, DropEffect::NewEntry, DropEffect::Change},
    {DropPlace::FinishedTasks, DropEffect::Refused, DropEffect::Refused, DropEffect::Refused},
    {DropPlace::UnfinishedTasks, DropEffect::Refused, DropEffect::Refused, DropEffect::Refused},
    {DropPlace::SchedulerTime, DropEffect::Change, DropEffect::NewEntry, DropEffect::NewEntry},
};

void Reopen(EntryHeader& header)
{
    header.typeByte.Clear(TypeFlag::Finished);
    header.task.finished = {};
}

/// Gives the entry the target's day, and on a time slot its start; the alarm moves with the start.
void Redate(TEntry& entry, const DropTarget& target)
{
    EntryHeader& header = entry.Header();
    const int minute = header.mainDate.Minute();
    header.mainDate = target.day.WithMinute(minute);
    if ((target.place != DropPlace::TimeSlot && target.place != DropPlace::SchedulerTime) ||
        target.slotLength <= 0)
        return;
    const int start = std::clamp(target.minute, 0, kSlotLimit);
    if (header.HasAlarm() && minute <= kSlotLimit) {
        const int alarm = header.alarm.Minute() + (start - minute);
        header.alarm = header.alarm.WithMinute(std::clamp(alarm, 0, kSlotLimit));
    }
    header.mainDate = header.mainDate.WithMinute(start);
}

/// What a place does to an entry that it changes.
void ApplyChange(TEntry& entry, const DropTarget& target)
{
    EntryHeader& header = entry.Header();
    const bool task = entry.Type() == EntryType::Task;
    switch (target.place) {
    case DropPlace::Upcoming:
        if (header.advanceNotice.Count() == 0)
            header.advanceNotice = AdvanceNotice(1, DateUnit::Days);
        [[fallthrough]];
    case DropPlace::Calendar:
    case DropPlace::ToDo:
        if (task)
            Reopen(header);
        Redate(entry, target);
        break;
    case DropPlace::TimeSlot:
        Redate(entry, target);
        break;
    case DropPlace::SchedulerTime:
        Redate(entry, target);
        entry.buffers.whoCat.items.assignees = target.assignees;
        break;
    case DropPlace::Day:
        // A finished task dropped on a past day only says that it was finished then.
        if (task && header.IsFinished() && CompareDates(target.day, gNow) < 0) {
            header.task.finished = target.day.WithMinute(header.task.finished.Minute());
            break;
        }
        if (task)
            Reopen(header);
        Redate(entry, target);
        break;
    case DropPlace::UnfinishedTasks:
        Reopen(header);
        break;
    case DropPlace::Overdue:
    case DropPlace::FinishedTasks:
        break;
    }
}

/// Holds the modify lock that a read took until the end of the scope, unless it was handed on.
class THeldEntryLock {
public:
    explicit THeldEntryLock(const TEntry& entry) : entry_(entry) {}
    ~THeldEntryLock()
    {
        if (held_)
            UnlockRecordIfHeld(entry_.Session().engine, Mapper::Entry, entry_.recordId);
    }
    THeldEntryLock(const THeldEntryLock&) = delete;
    THeldEntryLock& operator=(const THeldEntryLock&) = delete;

    void HandOn() { held_ = false; }

private:
    const TEntry& entry_;
    bool held_ = true;
};

/// Reads the dragged entry for a change, and refuses one that the user may not modify.
bool ReadForChange(TEntry& entry, RecordId record)
{
    if (!entry.Read(record, ReadMode::Full, LockType::Modify))
        return false;
    if (entry.CanModify())
        return true;
    UnlockRecordIfHeld(entry.Session().engine, Mapper::Entry, record);
    return Fail(Error::AccessFailure);
}

bool MakeNewEntry(TDatabaseSession& session, const DroppedEntry& dropped, const DropTarget& target)
{
    TEntry source(session);
    if (!source.Read(dropped.record, ReadMode::Full, LockType::Read))
        return false;
    if (target.place == DropPlace::SchedulerTime) {
        source.buffers.whoCat.items.assignees = target.assignees;
        // A Message's meeting is for its addressees: here they are the shared names of the target.
        if (source.Type() == EntryType::Message)
            source.buffers.whoCat.recipients.members = target.assignees.sharedNames;
    }
    // On a time slot every kind of entry gives a meeting, a Message too; elsewhere a Message gives a task.
    if (source.Type() == EntryType::Message && target.place != DropPlace::TimeSlot &&
        target.place != DropPlace::SchedulerTime) {
        // The Daily Planner's lists give the task a day's notice; a planner's day gives it the message's.
        if (target.place == DropPlace::ToDo || target.place == DropPlace::Upcoming)
            source.Header().advanceNotice = AdvanceNotice(1, DateUnit::Days);
        return source.MakeTask(target.day.WithMinute(kNoTime)).has_value();
    }
    return source.MakeMeeting(target.day, std::clamp(target.minute, 0, kSlotLimit), target.slotLength)
        .has_value();
}

/// The occurrence becomes an entry of its own, saved before the series lets it go; the series' modify lock
/// is held from the read to the end, so that no one else changes the series in between.
bool SplitOccurrence(TEntry& series, const DroppedEntry& dropped, const DropTarget& target)
{
    THeldEntryLock lock(series);
    TEntry single = series;
    single.DetachFromRecord();
    single.buffers.recurrence = {};
    single.Header().mainDate = dropped.date.WithMinute(series.Header().mainDate.Minute());
    ApplyChange(single, target);

    const PackedDateTime occurrence = dropped.date;
    bool advanced = false;
    const auto saved = SaveNewEntryAnd(single, [&] {
        // It releases the series' lock whatever happens.
        lock.HandOn();
        advanced = AdvanceRecurrence(series, occurrence);
        return advanced;
    });
    return saved.has_value() && advanced;
}

bool ChangeEntry(TDatabaseSession& session, const DroppedEntry& dropped, const DropTarget& target)
{
    TEntry entry(session);
    if (!ReadForChange(entry, dropped.record))
        return false;

    if (target.place == DropPlace::FinishedTasks) {
        if (entry.Header().IsFinished()) {
            UnlockRecordIfHeld(session.engine, Mapper::Entry, entry.recordId);
            return true;
        }
        return entry.Finish();
    }
    // Only a drop that moves the entry to another day splits a series; reopening keeps it whole.
    if (dropped.occurrence && entry.Header().HasRepeatSlot() && target.place != DropPlace::UnfinishedTasks)
        return SplitOccurrence(entry, dropped, target);

    entry.SaveOriginal();
    ApplyChange(entry, target);
    entry.ComputeChanges();
    return SaveEntry(entry).has_value();
}

}  // namespace

DropEffect EffectOf(DropPlace place, EntryType type)
{
    if (place == DropPlace::FinishedTasks || place == DropPlace::UnfinishedTasks)
        return type == EntryType::Task ? DropEffect::Change : DropEffect::Refused;
    for (const PlaceRule& rule : kRules) {
        if (rule.place != place)
            continue;
        switch (type) {
        case EntryType::Schedule:
            return rule.schedule;
        case EntryType::Message:
            return rule.message;
        default:
            return rule.other;
        }
    }
    return DropEffect::Refused;
}

bool DropEntryOn(TDatabaseSession& session, const DroppedEntry& dropped, const DropTarget& target)
{
    switch (EffectOf(target.place, dropped.type)) {
    case DropEffect::Refused:
        return Fail(Error::AccessFailure);
    case DropEffect::NewEntry:
        return MakeNewEntry(session, dropped, target);
    case DropEffect::Change:
        return ChangeEntry(session, dropped, target);
    }
    return false;
}

}  // namespace qv
