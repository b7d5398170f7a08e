/*
 * Lays out one line of the zoom list, in widths that grow with the font.
 */
#include "views/zoom/ZoomColumns.h"

namespace qv {

std::vector<ColumnSlot> ZoomColumns(int charWidth, bool showWho)
{
    constexpr int kToTheEnd = -1;
    std::vector<ColumnSlot> columns;
    columns.push_back({field::kBeginTime, ColumnAlign::Left, 2, 7 * charWidth, false, true});
    if (showWho)
        columns.push_back({field::kWho, ColumnAlign::Left, 3, 12 * charWidth, false, true});
    // The text clears the assignees by one character: at width 8 their column ends at 3 + 96 = 99
    // and the text starts at 107.
    columns.push_back(
        {field::kLineText, ColumnAlign::Left, showWho ? 13 * charWidth + 3 : 3, kToTheEnd, false, false});
    return columns;
}

}  // namespace qv
