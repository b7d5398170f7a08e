#pragma once

#include "entries/recurrence/RecurrencePattern.h"

#include <string>

namespace qv {

/// "Daily", "Wkly Mon Wed", "2nd Tue Of Mth", "Yearly Dec 25"; "Undefined" for a pattern of no kind.
std::string FormatRecurrence(const RecurrencePattern& pattern);

}  // namespace qv
