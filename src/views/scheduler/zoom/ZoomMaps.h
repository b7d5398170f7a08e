#pragma once

#include "editing/schedule/BusyMaps.h"
#include "views/scheduler/SchedulerView.h"

#include <optional>

namespace qv {

/// The one person a zoom window shows, opened from the attendee pane; without one the zoom shows every
/// chosen person (opened from the Used Time pane).
struct ZoomPerson {
    WhoCatKind kind = WhoCatKind::SharedAssigneeNames;
    int item = 0;

    bool operator==(const ZoomPerson&) const = default;
};

/// The row of the Scheduler's people that is the zoom's person: the kind decides as much as the number, so
/// shared name 3 and personal name 3 are different people. Nothing when the person is no longer chosen.
std::optional<int> FindZoomPerson(const TBusyMaps& maps, const ZoomPerson& person);

/// Whether an empty half-hour of the zoom at `minute` carries the busy mark: its first quarter-hour is busy
/// for the zoom's person on the attendee pane's day (`dayOffset`), or, for everyone, in the union of the
/// Used Time row of the zoom's date. False when that date is not among the rows or the person not among the
/// people.
bool IsZoomSlotBusy(const TBusyMaps& maps, int dayOffset, PackedDateTime zoomDate,
                    const std::optional<ZoomPerson>& person, int minute);

/// The Scheduler's range selection for a new entry made in the zoom at `minute`: one half-hour, in the Used
/// Time row of the zoom's date, or in the person's attendee row counted from the first person. Nothing when
/// that row does not exist, so nothing is made.
std::optional<RangeSelection> ZoomNewEntrySelection(const TBusyMaps& maps, PackedDateTime zoomDate,
                                                    const std::optional<ZoomPerson>& person, int minute);

}  // namespace qv
