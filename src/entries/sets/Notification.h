#pragma once

#include "entries/Entry.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

/// Who is to hear of an entry once it is saved.
struct Notification {
    MemberSet members;
    std::vector<std::string> externalAddresses;
    MemberSet mailed;  ///< the recipients whom those addresses reach, taken off the entry
};

/// Settles the recipients of an entry that is about to be saved. Groups give way to their members, those who
/// are reached by outside mail leave (unless `mailOutside` is false), new recipients keep the entry, and a
/// meeting that has moved is open for answers again.
std::optional<Notification> PrepareNotification(TEntry& entry, bool mailOutside = true);

/// Marks the members as having new messages and sends them a notice. The entry is saved by then, so a failure
/// here is not the caller's, and ErrorCode stays as it is.
void NotifyEntryUsers(const TEntry& entry, const Notification& notification);

}  // namespace qv
