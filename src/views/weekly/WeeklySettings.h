#pragma once

#include <string_view>

namespace qv {

class TProfile;

/// What the Weekly Planner keeps in its section of the user's settings, besides what every view keeps.
struct WeeklySettings {
    int zoomMode = 7;  ///< 0-6 one day alone (0 Monday), 7 the whole week
    bool showCalendar = true;
    int linesPerEntry = 1;

    bool operator==(const WeeklySettings&) const = default;
};

/// Reads the keys of the section. A stored zoom of one day zooms to `viewDay` (the weekday of the day the
/// view opens on, 0 Monday), since the stored day belongs to a week long gone; a larger value means the
/// whole week. A missing key, or a lines count out of its range, leaves the value as it was. ErrorCode is
/// clear afterwards. False when there is no such section.
bool ReadWeeklySettings(const TProfile& profile, std::string_view section, int viewDay,
                        WeeklySettings& settings);

/// Writes them into the profile's current section. False, with the first failure in ErrorCode, when a write
/// failed.
bool WriteWeeklySettings(TProfile& profile, const WeeklySettings& settings);

}  // namespace qv
