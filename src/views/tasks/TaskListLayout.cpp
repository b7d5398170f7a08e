#include "views/tasks/TaskListLayout.h"

#include "views/ViewWindow.h"
#include "views/tasks/TaskListSettings.h"

namespace qv {
namespace {

constexpr int kColumnGap = 16;
constexpr int kLeftMargin = 20;
constexpr int kMargin = 6;
constexpr int kAboveEditor = 2;

}  // namespace

std::vector<TaskColumn> TaskListColumns(std::uint32_t flags, const TaskColumnMetrics& metrics)
{
    const int cw = metrics.charWidth;
    const int left = 2 * metrics.border;
    std::vector<TaskColumn> columns;
    columns.push_back({field::kPriority, ColumnAlign::Left, left, 4 * cw});
    int next = left + 4 * cw + kColumnGap;
    if (metrics.showWho) {
        columns.push_back({field::kWho, ColumnAlign::Left, next, 16 * cw});
        next += 16 * cw + kColumnGap;
    }
    const FieldCode date = flags & task_flag::kFinished ? field::kDateFinished : field::kDate;
    columns.push_back({date, ColumnAlign::Left, next, 13 * cw});
    if (flags & view_flag::kTimer) {
        columns.push_back({field::kStopwatchStart, ColumnAlign::Flexible, 0, 15 * cw});
        columns.push_back({field::kElapsed, ColumnAlign::Flexible, 0, 8 * cw});
    }
    if (flags & view_flag::kShowTimeOnList) {
        columns.push_back({field::kModified, ColumnAlign::Flexible, 0, 12 * cw});
        columns.push_back({field::kOnList, ColumnAlign::Flexible, 0, 12 * cw});
    }
    if (metrics.showCategory)
        columns.push_back({field::kCategory, ColumnAlign::Right, left + 12 * cw, 12 * cw});
    return columns;
}

QRect TaskPaneRect(const QRect& client, std::optional<int> editorTop)
{
    QRect pane = client.adjusted(kLeftMargin, kMargin, -kMargin, -kMargin);
    if (editorTop)
        pane.setBottom(*editorTop - kAboveEditor);
    return pane;
}

}  // namespace qv
