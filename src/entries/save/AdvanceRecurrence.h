#pragma once

#include "entries/Entry.h"

// Moving a stored series on without a full save. Both calls take the entry's modify lock unless the caller
// holds it, and release it whatever happens. They mark the entry as modified, move its alarms along and bring
// the object's header and RecurrenceInfo up to date. A failure changes nothing.

namespace qv {

/// Takes one occurrence out of the series; the others stay, the earlier ones too. With the last one the entry
/// is deleted. Error::RecordNotFound when the date is no live occurrence: one that the pattern does not name
/// fails like one outside the series or deleted before, so that the next real occurrence is never taken in
/// its place. False, with the series as it was, whenever excluding, deleting or rewriting fails.
[[nodiscard]] bool AdvanceRecurrence(TEntry& entry, PackedDateTime date);

/// Drops all occurrences before this one.
[[nodiscard]] bool StartSeriesAt(TEntry& entry, PackedDateTime occurrence);

}  // namespace qv
