#pragma once

#include <string>
#include <vector>

namespace qv {

/// The label of a row of the hour column: where an hour begins, its number, and under it "am", "pm" or "M"
/// (midnight at the end of the day) when there is room and the clock has twelve hours.
struct HourLabel {
    std::size_t row = 0;
    std::string hour;  ///< "%2d"
    std::string half;  ///< empty when not shown

    bool operator==(const HourLabel&) const = default;
};

/// The labels for rows at the given minutes, top down. A row is labelled when its hour differs from the row
/// above; a column that starts within an hour leaves that hour unlabelled. Rows past the day's last hour, 24,
/// and empty rows (kNoTime) get none.
std::vector<HourLabel> HourColumnLabels(const std::vector<int>& rowMinutes, bool military, bool halves);

}  // namespace qv
