/*
 * Lays out the Task List's columns from left to right, with widths in multiples of the character
 * width. The flags choose the date field and the optional stopwatch columns, and the metrics
 * decide whether the who column appears.
 */
#include "views/tasks/TaskListLayout.h"

#include "views/ViewWindow.h"
#include "views/tasks/TaskListSettings.h"

namespace qv {
namespace {

constexpr int kColumnGap = 16;

}  // namespace

std::vector<ListColumn> TaskListColumns(std::uint32_t flags, const ListColumnMetrics& metrics)
{
    const int cw = metrics.charWidth;
    const int left = 2 * metrics.border;
    std::vector<ListColumn> columns;
    columns.push_back({field::kPriority, ColumnAlign::Left, left, 4 * cw});
    // With a border of 2 and characters 8 wide, priority starts at 4 and the next column at 4 + 32
    // + 16 = 52.
    int next = left + 4 * cw + kColumnGap;
    if (metrics.showWho) {
        columns.push_back({field::kWho, ColumnAlign::Left, next, 16 * cw});
        next += 16 * cw + kColumnGap;
    }
    const FieldCode date = flags & task_flag::kFinished ? field::kDateFinished : field::kDate;
    columns.push_back({date, ColumnAlign::Left, next, DateColumnWidth(13, metrics)});
    if (flags & view_flag::kTimer) {
        // The start is a short date and a time.
        const int start = metrics.widestShortDate + cw + metrics.widestTime;
        // Flexible columns are added with 0 for their left edge, so `next` is not advanced for
        // them.
        columns.push_back(
            {field::kStopwatchStart, ColumnAlign::Flexible, 0, ColumnWidth(15, start, metrics)});
        columns.push_back({field::kElapsed, ColumnAlign::Flexible, 0, 8 * cw});
    }
    AddTimeOnListColumns(columns, flags, metrics);
    AddCategoryColumn(columns, metrics);
    return columns;
}

}  // namespace qv
