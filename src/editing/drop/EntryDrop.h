#pragma once

#include "entries/people/WhoCatBitmap.h"
#include "storage/EntryType.h"
#include "storage/PackedDate.h"
#include "storage/storfmgr/RecordTypes.h"

#include <optional>

// What dropping an entry on a place in a view does to it. Every view's drop names its place and its day and
// calls DropEntryOn; the views differ only in where the mouse may land, and in which place that is.

namespace qv {

class TDatabaseSession;

/// The places in views that take a dropped entry.
enum class DropPlace : std::uint8_t {
    Calendar,  ///< a day of a calendar: the entry takes the day, a task reopens; no Messages
    TimeSlot,  ///< a time of the Daily Planner's schedule: a Schedule entry moves there, others give a
               ///< meeting
    ToDo,      ///< the Daily Planner's To Do list: no Schedule entries; a Message gives a task
    Upcoming,  ///< its Upcoming list: the day after, with at least a day's notice; a Message gives a task
    Overdue,   ///< takes nothing
    Day,       ///< a day of the Weekly or Monthly Planner or its zoom; a Message gives a task
    FinishedTasks,    ///< a Task List of finished tasks: finishes a Task
    UnfinishedTasks,  ///< a Task List of open tasks: reopens a Task
    SchedulerTime,    ///< a time of the Scheduler: a Schedule entry moves there and takes the target's
                      ///< assignees; others give a meeting of those assignees
};

/// What a drop does, which decides the cursor and the rights that it needs.
enum class DropEffect : std::uint8_t {
    Refused,
    NewEntry,  ///< makes a new entry from the dragged one, which stays as it is: viewing it is enough
    Change,    ///< changes the dragged entry, or splits the dragged occurrence off its series: it must be
               ///< modifiable
};

DropEffect EffectOf(DropPlace place, EntryType type);

/// The entry as the dragged box shows it.
struct DroppedEntry {
    RecordId record = 0;
    EntryType type = EntryType::Schedule;
    bool occurrence = false;  ///< one occurrence of a series; `date` is its own
    PackedDateTime date;      ///< as the box shows it
};

struct DropTarget {
    DropPlace place = DropPlace::Day;
    PackedDateTime day;     ///< its minute is ignored
    int minute = 0;         ///< TimeSlot: the slot's start
    int slotLength = 0;     ///< TimeSlot: minutes per slot; with 0 a moved entry keeps its time
    AssigneeSet assignees;  ///< SchedulerTime: whom the entry is for afterwards
};

/// Stores the drop. An entry that it changes is read under its modify lock and refused with
/// Error::AccessFailure unless the user may modify it. A dragged occurrence becomes an entry of its own and
/// leaves the series only once that is saved: either both happen or neither. False when refused or failed;
/// then nothing has changed and no lock is held.
[[nodiscard]] bool DropEntryOn(TDatabaseSession& session, const DroppedEntry& dropped,
                               const DropTarget& target);

}  // namespace qv
