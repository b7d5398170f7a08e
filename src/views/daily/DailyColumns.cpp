/*
 * Builds the column list of a pane from the font width, the priority column's width and whether
 * assignees are shown, and feeds that list to a pane. The list is a plain value, so it can be
 * compared without a window. Widths are multiples of the average character width and so follow the
 * view font.
 */
#include "views/daily/DailyColumns.h"

#include "views/daily/DailyLayout.h"

namespace qv {

namespace {

/// Not quite black, so that the cell keeps its own colour when the row's is another.
const QColor kPriorityText(0, 0, 1);
const QColor kOverdueDate(255, 0, 0);

}  // namespace

bool DailyBarOnLeft(int pane)
{
    return pane == daily::kSchedule || pane == daily::kUpcoming;
}

std::vector<DailyColumn> DailyPaneColumns(int pane, const DailyColumnMetrics& metrics)
{
    const int W = metrics.charWidth;
    const int T = metrics.timeColumnWidth;
    const bool who = metrics.showWho;
    // To Do and Overdue share this column: full height, in the pane's own background, with the
    // other positions counted from its width T.
    const DailyColumn priority{field::kPriority, 0, T, true, false, metrics.paneBackground, kPriorityText};

    switch (pane) {
    case daily::kSchedule: {
        std::vector<DailyColumn> columns = {{field::kBeginTime, 2, 7 * W, false, true},
                                            {field::kEndTime, 3, 8 * W, false, true}};
        if (who) {
            columns.push_back({field::kWho, 3, 12 * W, false, true});
            // With W = 8 the Who column runs from 3 to 99 and the text starts at 107, one
            // character further on.
            columns.push_back({field::kLineText, 13 * W + 3, -1});
        } else {
            columns.push_back({field::kLineText, 3, -1});
        }
        return columns;
    }
    case daily::kToDo:
        // With T = 20 and W = 8, Who runs from 28 to 124 and the text starts at 132.
        if (who)
            return {priority, {field::kWho, T + W, 12 * W, false, true}, {field::kLineText, T + 14 * W, -1}};
        return {priority, {field::kLineText, T + W, -1}};
    case daily::kUpcoming:
        if (who)
            return {{field::kDate, 2, 7 * W, false, true},
                    {field::kWho, 3, 12 * W, false, true},
                    {field::kLineText, 4, -1}};
        return {{field::kDate, 2, 7 * W, false, true}, {field::kLineText, 3, -1}};
    case daily::kOverdue: {
        const DailyColumn date{field::kDate, T + W, 7 * W, false, true, {}, kOverdueDate};
        if (who)
            return {priority,
                    date,
                    {field::kWho, T + W + 1, 12 * W, false, true},
                    {field::kLineText, T + W + 2, -1}};
        return {priority, date, {field::kLineText, T + W + 1, -1}};
    }
    default:
        // Another pane number gets no columns, so AddDailyColumns then adds nothing.
        return {};
    }
}

void AddDailyColumns(TViewPane& pane, int kind, const DailyColumnMetrics& metrics)
{
    for (const DailyColumn& column : DailyPaneColumns(kind, metrics))
        pane.AddColumn(column.field, ColumnAlign::Left, column.position, column.width, column.fullHeight,
                       column.flowing, column.background, column.text);
}

}  // namespace qv
