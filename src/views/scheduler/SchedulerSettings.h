#pragma once

#include <string_view>

namespace qv {

class TProfile;

/// What the Scheduler keeps in its section of the user's settings, besides what every view keeps.
struct SchedulerSettings {
    int zoomMode = 2;  ///< 0 the Used Time pane alone, 1 the attendee pane alone, 2 both
    bool showCalendar = true;

    bool operator==(const SchedulerSettings&) const = default;
};

/// Reads the keys of the section. A missing key, or a zoom mode other than 0-2, leaves the value as it was.
/// ErrorCode is clear afterwards. False when there is no such section.
bool ReadSchedulerSettings(const TProfile& profile, std::string_view section, SchedulerSettings& settings);

/// Writes them into the profile's current section. False, with the first failure in ErrorCode, when a write
/// failed.
bool WriteSchedulerSettings(TProfile& profile, const SchedulerSettings& settings);

}  // namespace qv
