#pragma once

#include <string_view>

namespace qv {

class TProfile;

/// The number of day columns from "CalendarDays" in the section; 5 and 7 are taken, any other value or a
/// missing key leaves `columns` alone. ErrorCode is clear afterwards. False when there is no such section.
bool ReadMonthlyColumns(const TProfile& profile, std::string_view section, int& columns);

/// Writes "CalendarDays" into the profile's current section. False, with the failure in ErrorCode.
bool WriteMonthlyColumns(TProfile& profile, int columns);

}  // namespace qv
