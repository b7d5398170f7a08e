#pragma once

#include <optional>
#include <string_view>

namespace qv {

class TProfile;

/// What a planner view keeps in its section of the user's settings, besides what every view keeps.
struct PlannerSettings {
    int zoomMode = 0;  ///< one pane enlarged, or the mode that shows them all
    bool showCalendar = true;
    int linesPerEntry = 1;
    std::optional<int> timeSlice;  ///< minutes; kept by a view that divides its day (the Daily Planner)

    bool operator==(const PlannerSettings&) const = default;
};

/// How a stored "ZoomMode" is read: a number below `whole` enlarges that pane, or the pane `anyPaneAs` when
/// given (a stored day of the week belongs to a week long gone); a larger one means `whole`, all panes.
struct PlannerZoom {
    int whole = 0;
    std::optional<int> anyPaneAs;
};

/// Reads the keys of the section; "TimeSlice" only while settings.timeSlice has a value. A missing key, or a
/// lines count or slice out of its range, leaves the value as it was. ErrorCode is clear afterwards. False
/// when there is no such section.
bool ReadPlannerSettings(const TProfile& profile, std::string_view section, PlannerZoom zoom,
                         PlannerSettings& settings);

/// Writes them into the profile's current section: "ZoomMode", "ShowCalendar", "LinesPerEntry", then
/// "TimeSlice" when it has a value. False, with the first failure in ErrorCode, when a write failed.
bool WritePlannerSettings(TProfile& profile, const PlannerSettings& settings);

}  // namespace qv
