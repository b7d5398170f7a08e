#pragma once

#include <string_view>

namespace qv {

class TProfile;

/// What the Daily Planner keeps in its section of the user's settings, besides what every view keeps.
struct DailySettings {
    int zoomMode = 4;  ///< 0-3 one pane enlarged, 4 all four
    bool showCalendar = true;
    int linesPerEntry = 1;
    int timeSlice = 30;

    bool operator==(const DailySettings&) const = default;
};

/// Reads the keys of the section. A missing key, or a lines count or slice out of its range, leaves the
/// value as it was; a zoom mode other than 0-3 means all four panes. ErrorCode is clear afterwards. False
/// when there is no such section.
bool ReadDailySettings(const TProfile& profile, std::string_view section, DailySettings& settings);

/// Writes them into the profile's current section. False, with the first failure in ErrorCode, when a write
/// failed.
bool WriteDailySettings(TProfile& profile, const DailySettings& settings);

}  // namespace qv
