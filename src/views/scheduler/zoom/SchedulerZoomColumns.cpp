/*
 * Builds the zoom pane's column list from left to right, scaling the widths with the font.
 */
#include "views/scheduler/zoom/SchedulerZoomColumns.h"

namespace qv {

std::vector<ColumnSlot> SchedulerZoomColumns(int charWidth, bool showWho)
{
    constexpr int kToTheEnd = -1;
    std::vector<ColumnSlot> columns;
    columns.push_back({field::kBeginTime, ColumnAlign::Left, 2, 7 * charWidth, false, true});
    columns.push_back({field::kEndTime, ColumnAlign::Left, 3, 8 * charWidth, false, true});
    if (showWho)
        columns.push_back({field::kWho, ColumnAlign::Left, 4, 12 * charWidth, false, true});
    // At charWidth 8 the text starts at 108, past names spanning 4 to 100; without names, at 3.
    columns.push_back(
        {field::kLineText, ColumnAlign::Left, showWho ? 13 * charWidth + 4 : 3, kToTheEnd, false, false});
    return columns;
}

}  // namespace qv
