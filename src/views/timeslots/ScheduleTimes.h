#pragma once

#include "entries/EntryHeader.h"
#include "entries/kinds/FieldCode.h"

#include <optional>
#include <string>

// The begin and end times of Schedule entries as their columns show them: short, without the am/pm suffix
// unless asked for, and for an entry over several days its first and last day.

namespace qv {

class TEntry;

/// The minute of the day at which a Schedule entry ends: 0 for one without a time, kNoTime for one that
/// lasts more than a day, else the start plus the duration, taken round the clock.
int EntryEndMinute(const EntryHeader& header);

/// Whether the entry spans several days (an even end word above 1).
bool SpansDays(const EntryHeader& header);

/// "9:30" or " 9:30am" with `keepSuffix`; for an entry over several days its first day, as "Jan 5". An
/// entry that recurs on days other than its own first shows no time. "None" when there is no time.
std::string StartText(const TEntry& entry, bool keepSuffix);

/// The end time, or the last day of an entry over several days; empty when the entry has no end.
std::string EndText(const TEntry& entry, bool keepSuffix);

/// A day as a narrow column shows it: the weekday or the year dropped from FormatDate's text.
std::string ShortDayText(PackedDateTime date);

/// The texts of the begin and end columns, in which "None" shows as nothing. The begin time is shown only
/// for an entry with a text or a duration.
std::string BeginColumnText(const TEntry& entry);
std::string EndColumnText(const TEntry& entry);

/// The begin or end column's text of a Schedule entry; nothing for another type or field, which keep the
/// view's own text.
std::optional<std::string> ScheduleTimeCellText(const TEntry& entry, FieldCode field);

}  // namespace qv
