/*
 * Derives the list's column offsets and widths from the character width and border, reserving
 * space for the category only when it is shown.
 */
#include "views/global/GlobalLayout.h"

namespace qv {
namespace {

constexpr int kColumnGap = 16;

}  // namespace

std::vector<ListColumn> GlobalColumns(const ListColumnMetrics& metrics)
{
    const int cw = metrics.charWidth;
    const int edge = 2 * metrics.border;
    std::vector<ListColumn> columns;
    columns.push_back({field::kType, ColumnAlign::Left, edge, 12 * cw});
    if (metrics.showWho)
        columns.push_back({field::kWho, ColumnAlign::Left, edge + 12 * cw + kColumnGap, 12 * cw});
    AddCategoryColumn(columns, metrics);
    // The time of the change moves inward by the category's.
    const int right = edge + (metrics.showCategory ? 12 * cw + kColumnGap : 0);
    const int modified = DateColumnWidth(12, metrics);
    // The offset here includes the column's own width: with edge 4, character width 8 and a
    // category, it is 116 plus modified.
    columns.push_back({field::kModified, ColumnAlign::Right, right + modified, modified});
    return columns;
}

}  // namespace qv
