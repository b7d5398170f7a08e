/*
 * Carries the planner's three settings between its profile section and WeeklySettings, with the
 * same keys both ways.
 */
#include "views/weekly/WeeklySettings.h"

#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "views/pane/ViewPane.h"
#include "views/weekly/WeekDays.h"

namespace qv {

namespace {

constexpr std::string_view kZoomMode = "ZoomMode";
constexpr std::string_view kShowCalendar = "ShowCalendar";
constexpr std::string_view kLinesPerEntry = "LinesPerEntry";

}  // namespace

bool ReadWeeklySettings(const TProfile& profile, std::string_view section, int viewDay,
                        WeeklySettings& settings)
{
    // A reader of its own opens the section, so the caller's profile is not moved to it.
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section)) {
        ErrorCode = Error::None;
        return false;
    }
    std::uint16_t number = 0;
    // With viewDay 5, a stored 3 becomes 5, while a stored 7 or 9 becomes 7.
    if (reader.ReadInt(kZoomMode, number))
        settings.zoomMode = number < weekly::kDayCount ? viewDay : weekly::kWholeWeek;
    reader.ReadBool(kShowCalendar, settings.showCalendar);
    // The range is tested only after a successful read, since number is shared with the zoom
    // above.
    if (reader.ReadInt(kLinesPerEntry, number) && number >= TViewPane::kMinLines &&
        number <= TViewPane::kMaxLines)
        settings.linesPerEntry = number;
    ErrorCode = Error::None;
    return true;
}

bool WriteWeeklySettings(TProfile& profile, const WeeklySettings& settings)
{
    // The first failed write ends the chain, leaving the later keys unwritten.
    return profile.WriteInt(kZoomMode, settings.zoomMode) &&
           profile.WriteBool(kShowCalendar, settings.showCalendar) &&
           profile.WriteInt(kLinesPerEntry, settings.linesPerEntry);
}

}  // namespace qv
