/*
 * Translates between the zoom window's minutes, people and dates and the slots and rows of the
 * Scheduler's busy maps. With a person, the lookups use that person's row; without one, they use
 * the date's row in the union of all.
 */
#include "views/scheduler/zoom/ZoomMaps.h"

#include <algorithm>

namespace qv {

namespace {

/// The Used Time row of a date, if it is one of the rows.
std::optional<int> DayRowOf(const TBusyMaps& maps, PackedDateTime date)
{
    // The first day is row 0; a date before it gives a negative row and is rejected.
    const int row = GetDayNumber(date) - GetDayNumber(maps.FirstDay());
    if (row < 0 || row >= maps.DayRows())
        return std::nullopt;
    return row;
}

int SlotOfMinute(int minute)
{
    // Minutes outside the day land in its first or last slot, so the result is always a valid
    // index.
    return std::clamp(minute, 0, kEndOfDay - 1) / kMinutesPerSlot;
}

}  // namespace

// The position in People() doubles as the row number for Busy() and for an attendee selection.
std::optional<int> FindZoomPerson(const TBusyMaps& maps, const ZoomPerson& person)
{
    const auto people = maps.People();
    for (std::size_t n = 0; n < people.size(); ++n)
        if (people[n].kind == person.kind && people[n].item == person.item)
            return static_cast<int>(n);
    return std::nullopt;
}

bool IsZoomSlotBusy(const TBusyMaps& maps, int dayOffset, PackedDateTime zoomDate,
                    const std::optional<ZoomPerson>& person, int minute)
{
    const int slot = SlotOfMinute(minute);
    if (person) {
        // Here the day comes from dayOffset, and zoomDate is not consulted.
        const std::optional<int> row = FindZoomPerson(maps, *person);
        return row && maps.Busy(*row, dayOffset).IsSet(slot);
    }
    const std::optional<int> day = DayRowOf(maps, zoomDate);
    return day && maps.Union(*day).IsSet(slot);
}

std::optional<RangeSelection> ZoomNewEntrySelection(const TBusyMaps& maps, PackedDateTime zoomDate,
                                                    const std::optional<ZoomPerson>& person, int minute)
{
    RangeSelection selection;
    if (person) {
        const std::optional<int> row = FindZoomPerson(maps, *person);
        if (!row)
            return std::nullopt;
        selection.pane = scheduler::kAttendees;
        selection.row = *row;
    } else {
        const std::optional<int> day = DayRowOf(maps, zoomDate);
        if (!day)
            return std::nullopt;
        selection.pane = scheduler::kUsedTime;
        selection.row = *day;
    }
    // A half-hour is two slots, and the last one the maps hold is 95.
    selection.first = std::min(SlotOfMinute(minute), kSlotsPerDay - 2);
    // Minute 615 gives slots 41 and 42; minute 1425 lies in slot 95 and is pulled back to give 94
    // and 95.
    selection.last = selection.first + 1;
    return selection;
}

}  // namespace qv
