/*
 * Keeps the number of day columns in a profile under one key; the caller passes its present count
 * in, so a missing or refused value leaves that count standing.
 */
#include "views/monthly/MonthlySettings.h"

#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "views/monthly/MonthGrid.h"

namespace qv {

namespace {
// Reader and writer share the key.
constexpr std::string_view kCalendarDays = "CalendarDays";
}  // namespace

bool ReadMonthlyColumns(const TProfile& profile, std::string_view section, int& columns)
{
    return ReadViewSettings(profile, section, [&](const TProfile& reader) {
        std::uint16_t number = 0;
        if (reader.ReadInt(kCalendarDays, number) &&
            (number == monthly::kFiveDays || number == monthly::kSevenDays))
            columns = number;
    });
}

bool WriteMonthlyColumns(TProfile& profile, int columns)
{
    return profile.WriteInt(kCalendarDays, columns);
}

}  // namespace qv
