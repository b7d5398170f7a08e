#pragma once

#include "entries/recurrence/RecurrencePattern.h"

namespace qv {

/// Whether the pattern names days that a series can have: a weekly pattern at least one weekday, a
/// fortnightly one a week parity of 0 or 1, a monthly, quarterly or yearly one a day, weekday, week or month
/// within its period. A pattern of kind None is always valid: it is the mark of an entry that only spans
/// several days. Patterns that come from outside, such as from an export file, pass this before they are
/// stored, because the stepping code would otherwise never find a day or find one that does not exist.
bool IsValidRepeatPattern(const RecurrencePattern& pattern);

}  // namespace qv
