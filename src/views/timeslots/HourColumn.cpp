/*
 * Turns the minutes of a column's rows into hour labels by walking down once and remembering the
 * last hour seen.
 */
#include "views/timeslots/HourColumn.h"

#include "storage/PackedDate.h"
#include "storage/Text.h"

namespace qv {

namespace {

constexpr int kLastHour = 24;

}  // namespace

std::vector<HourLabel> HourColumnLabels(const std::vector<int>& rowMinutes, bool military, bool halves)
{
    std::vector<HourLabel> labels;
    if (rowMinutes.empty())
        return labels;
    // Rows from 570 start with hour 9 as already shown, so 600 gets the first label, 10; rows from
    // 540 start with -1 and label 9 at once.
    int shown = rowMinutes.front() % kMinutesPerHour != 0 ? rowMinutes.front() / kMinutesPerHour : -1;
    for (std::size_t row = 0; row < rowMinutes.size(); ++row) {
        const int hour = rowMinutes[row] / kMinutesPerHour;
        if (hour == shown)
            continue;
        shown = hour;
        if (hour > kLastHour)
            continue;
        HourLabel label{row, Printf("%2d", military ? hour : (hour % 12 == 0 ? 12 : hour % 12)), {}};
        if (!military && halves)
            label.half = hour < 12 ? "am" : hour < kLastHour ? "pm" : "M";
        labels.push_back(std::move(label));
    }
    return labels;
}

}  // namespace qv
