#pragma once

#include "entries/Entry.h"
#include "entries/people/WhoCatBitmap.h"

#include <optional>
#include <vector>

// Whether a Schedule entry's time overlaps other Schedule entries of the same people. The answer is only a
// potential conflict: the tests of patterns are quick and approximate by design, and the last minute of an
// entry is not busy, so that one meeting may start when the one before it ends.

namespace qv {

class TWhoCatLists;

/// Whether the entry is to be checked at all: the member's "Find Conflicts" preference is on, it is a
/// Schedule entry, and it has a time of day or spans several days.
bool WantsConflictCheck(const TEntry& entry);

/// The Schedule entries that may collide with the entry, each once, in record order. The entry itself (by
/// record number) never counts, nor does `splitFrom`: the series from which the entry is being split off,
/// which still holds the occurrence until the entry is saved. Candidates are the entries that share an
/// assignee with it, its groups widened by one step: a name brings its groups, a group its names. Candidates
/// that cannot be read are passed over. Nothing on failure, with ErrorCode set; the views' searches and
/// positions are as before whatever happens.
std::optional<std::vector<RecordId>> FindConflicts(TEntry& entry, RecordId splitFrom = 0);

/// The assignees through which the entry finds its candidates.
AssigneeSet WidenedAssignees(const TWhoCatLists& lists, const AssigneeSet& assignees);

/// The time test of two timed entries on one day: `first` starts no later than `second`. The first is busy
/// from its start up to the minute before its end's last minute; one without an end only at its start.
bool TimesOverlap(int firstStart, std::uint16_t firstEnd, int secondStart);

/// Whether two patterns may meet on some day. `ours` is the pattern of the entry under test; the rules are
/// not symmetric. `year` is the one in which a yearly date's week parity is taken.
bool PatternsMayMeet(const RecurrencePattern& ours, const RecurrencePattern& theirs, int quarterStart,
                     int year);

}  // namespace qv
