/*
 * Reads and writes the Scheduler's own two keys through the profile, in the section the caller
 * names or has made current.
 */
#include "views/scheduler/SchedulerSettings.h"

#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"

namespace qv {

namespace {

constexpr std::string_view kZoomMode = "ZoomMode";
constexpr std::string_view kShowCalendar = "ShowCalendar";
constexpr int kZoomModes = 3;

}  // namespace

bool ReadSchedulerSettings(const TProfile& profile, std::string_view section, SchedulerSettings& settings)
{
    return ReadViewSettings(profile, section, [&](const TProfile& reader) {
        std::uint16_t number = 0;
        // The number goes through a local, so a value such as 7 never reaches the settings; being
        // unsigned, it needs only the upper bound.
        if (reader.ReadInt(kZoomMode, number) && number < kZoomModes)
            settings.zoomMode = number;
        reader.ReadBool(kShowCalendar, settings.showCalendar);
    });
}

bool WriteSchedulerSettings(TProfile& profile, const SchedulerSettings& settings)
{
    return profile.WriteInt(kZoomMode, settings.zoomMode) &&
           profile.WriteBool(kShowCalendar, settings.showCalendar);
}

}  // namespace qv
