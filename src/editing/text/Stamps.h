#pragma once

#include "storage/PackedDate.h"

#include <string>
#include <string_view>

// The texts that the editor's commands put into a text: the date and the time of Insert Date, Insert Time and
// Calendar, and the number that the Phone Dialer is given.

namespace qv {

/// The date with its year, "Jan 5, 1994": a blank follows the comma before the year.
std::string DateStampText(PackedDateTime date);

/// The time of day without a leading blank.
std::string TimeStampText(PackedDateTime time);

/// The first 39 characters of a selection, up to its first line end.
std::string DialerNumber(std::string_view selected);

}  // namespace qv
