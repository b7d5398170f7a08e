#pragma once

#include "storage/PackedDate.h"

// What an import reads of the mark that the last own-format export left.
namespace qv {

class TProfile;

/// The moment before which an entry counts as unchanged since the last export.
inline constexpr PackedDateTime kNoExportYet{1753, 1, 1, 0};

/// The "Date" list of the profile's [Export] section: its first item as a date of the delimited text files,
/// its second as their time. Without a date that can be read the date stays the earliest; an empty second
/// item, or "No", gives the moment no time, and one that cannot be read makes it midnight. A date alone is
/// at midnight. Clears what reading
/// left in ErrorCode.
PackedDateTime ReadLastExportDate(const TProfile& profile);

}  // namespace qv
