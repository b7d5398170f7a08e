/*
 * Moves a planner's settings between its profile section and a PlannerSettings. Reading overwrites
 * only the fields whose keys are found and accepted, so the caller fills in its present values
 * first and they serve as defaults.
 */
#include "views/planner/PlannerSettings.h"

#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "views/pane/LinesSetting.h"
#include "views/planner/TimeSlice.h"

namespace qv {
namespace {

constexpr std::string_view kZoomMode = "ZoomMode";
constexpr std::string_view kShowCalendar = "ShowCalendar";
constexpr std::string_view kTimeSlice = "TimeSlice";

}  // namespace

bool ReadPlannerSettings(const TProfile& profile, std::string_view section, PlannerZoom zoom,
                         PlannerSettings& settings)
{
    return ReadViewSettings(profile, section, [&](const TProfile& reader) {
        std::uint16_t number = 0;
        // With whole 7, a stored 3 gives 3, or 0 when anyPaneAs is 0; a stored 9 gives 7.
        if (reader.ReadInt(kZoomMode, number))
            settings.zoomMode = number < zoom.whole ? zoom.anyPaneAs.value_or(number) : zoom.whole;
        reader.ReadBool(kShowCalendar, settings.showCalendar);
        ReadLinesPerEntry(reader, settings.linesPerEntry);
        if (settings.timeSlice && reader.ReadInt(kTimeSlice, number) && IsTimeSlice(number))
            settings.timeSlice = number;
    });
}

bool WritePlannerSettings(TProfile& profile, const PlannerSettings& settings)
{
    // The chain stops at the first failure: keys before it are already written, later ones are not
    // attempted.
    return profile.WriteInt(kZoomMode, settings.zoomMode) &&
           profile.WriteBool(kShowCalendar, settings.showCalendar) &&
           WriteLinesPerEntry(profile, settings.linesPerEntry) &&
           (!settings.timeSlice || profile.WriteInt(kTimeSlice, *settings.timeSlice));
}

}  // namespace qv
