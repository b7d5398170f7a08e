/*
 * Moves the daily settings between a struct and a profile section, checking each number on the way
 * in so that a bad stored value cannot reach the view.
 */
#include "views/daily/DailySettings.h"

#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/TimeSlice.h"
#include "views/pane/ViewPane.h"

namespace qv {

namespace {

constexpr std::string_view kZoomMode = "ZoomMode";
constexpr std::string_view kShowCalendar = "ShowCalendar";
constexpr std::string_view kLinesPerEntry = "LinesPerEntry";
constexpr std::string_view kTimeSlice = "TimeSlice";

}  // namespace

bool ReadDailySettings(const TProfile& profile, std::string_view section, DailySettings& settings)
{
    // The caller's profile is const, so the section is opened in a second one on the same file.
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section)) {
        ErrorCode = Error::None;
        return false;
    }
    std::uint16_t number = 0;
    // A stored 0 to 3 is kept, while 4 or 9 both become 4, all panes.
    if (reader.ReadInt(kZoomMode, number))
        settings.zoomMode = number < daily::kPaneCount ? number : daily::kAllPanes;
    reader.ReadBool(kShowCalendar, settings.showCalendar);
    if (reader.ReadInt(kLinesPerEntry, number) && number >= TViewPane::kMinLines &&
        number <= TViewPane::kMaxLines)
        settings.linesPerEntry = number;
    if (reader.ReadInt(kTimeSlice, number) && IsTimeSlice(number))
        settings.timeSlice = number;
    // A key that could not be read is no failure here, as its setting keeps the value it had.
    ErrorCode = Error::None;
    return true;
}

bool WriteDailySettings(TProfile& profile, const DailySettings& settings)
{
    // The chain stops at the first write that fails, so the later keys are then not written.
    return profile.WriteInt(kZoomMode, settings.zoomMode) &&
           profile.WriteBool(kShowCalendar, settings.showCalendar) &&
           profile.WriteInt(kLinesPerEntry, settings.linesPerEntry) &&
           profile.WriteInt(kTimeSlice, settings.timeSlice);
}

}  // namespace qv
