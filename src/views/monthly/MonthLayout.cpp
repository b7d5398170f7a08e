/*
 * Computes the rectangles of the month grid from the sizes in a MonthFrame and keeps no state.
 * Small helpers give the grid's edges and cell sizes, and CellRect builds on them. Hit testing
 * goes through CellRect too, so a click finds the cell as it was laid out.
 */
#include "views/monthly/MonthLayout.h"

#include "views/monthly/MonthGrid.h"

#include <algorithm>

namespace qv {

namespace {

int GridTop(const MonthFrame& frame)
{
    return frame.client.top() + frame.headerHeight + 3;
}
int GridRight(const MonthFrame& frame)
{
    return frame.client.right() - frame.scrollBarWidth - 4;
}
int RowHeight(const MonthFrame& frame)
{
    return (frame.client.bottom() - GridTop(frame)) / monthly::kRows;
}
int ColumnWidth(const MonthFrame& frame)
{
    return frame.columns > 0 ? (GridRight(frame) - frame.client.left()) / frame.columns : 0;
}

QRect Edges(int left, int top, int right, int bottom)
{
    QRect rect;
    rect.setCoords(left, top, right, bottom);
    return rect;
}

}  // namespace

QRect WeekdayStrip(const MonthFrame& frame)
{
    const int top = frame.client.top();
    return Edges(frame.client.left(), top + 2, GridRight(frame), top + frame.headerHeight + 4);
}

QRect WeekdayRect(const MonthFrame& frame, int column)
{
    const QRect strip = WeekdayStrip(frame);
    const QRect cell = CellRect(frame, column);
    return Edges(cell.left(), strip.top(), cell.right(), strip.bottom());
}

// Neighbours share a border line. With the left at 0, the grid's right at 696 and seven columns,
// the width is 99: cells run from 0 to 99, 99 to 198 and, with the rest of the division, 594 to
// 696. The column count must not be zero.
QRect CellRect(const MonthFrame& frame, int cell)
{
    const int column = cell % frame.columns;
    const int row = cell / frame.columns;
    const int left = frame.client.left() + column * ColumnWidth(frame);
    const int right = column == frame.columns - 1 ? GridRight(frame) : left + ColumnWidth(frame);
    const int top = GridTop(frame) + row * RowHeight(frame);
    const int bottom = row == monthly::kRows - 1 ? frame.client.bottom() - 1 : top + RowHeight(frame);
    return Edges(left, top, right, bottom);
}

QRect CellLinesRect(const MonthFrame& frame, const QRect& cell)
{
    const int top = cell.top() + frame.headerHeight + frame.headerLeading + 2;
    // In a very low cell the bottom stays at the top edge instead of rising above it.
    return Edges(cell.left() + 2, top, cell.right() - 2, std::max(top, cell.bottom() - 1));
}

// The first match wins, so a point on a shared border belongs to the cell to its left or above.
int CellAt(const MonthFrame& frame, QPoint point)
{
    for (int cell = 0; cell < frame.columns * monthly::kRows; ++cell)
        if (CellRect(frame, cell).contains(point))
            return cell;
    return -1;
}

bool OnDayNumber(const QRect& cell, int arrowHeight, QPoint point)
{
    return cell.contains(point) && point.y() <= cell.top() + arrowHeight + 3;
}

QColor DayNumberColour(PackedDateTime day, PackedDateTime monthStart, PackedDateTime today)
{
    // Tested first, so today is red in a neighbouring month too.
    if (CompareDates(day, today) == 0)
        return {255, 0, 0};
    if (day.Year() == monthStart.Year() && day.Month() == monthStart.Month())
        return {0, 0, 255};
    return {192, 192, 192};
}

QRect ZoomRect(const QRect& cell, const QRect& client, int scrollBarWidth)
{
    constexpr int kZoomHeight = 200;
    int left = cell.left();
    int top = cell.top();
    int right = cell.right() + cell.width() + 1 + scrollBarWidth;
    int bottom = cell.top() + kZoomHeight;
    const int rightLimit = client.right() - scrollBarWidth - 8;
    if (bottom > client.bottom()) {
        top = client.bottom() - kZoomHeight;
        bottom = client.bottom() - 1;
    }
    if (right > rightLimit) {
        // With the client's right at 720 and a bar of 20 the limit is 692. A last cell from 594 to
        // 696 asks for a right edge of 820, so the window moves 128 left and spans 466 to 691.
        left -= right - rightLimit;
        right = rightLimit - 1;
    }
    return Edges(std::max(left, client.left()), std::max(top, client.top()), right, bottom);
}

}  // namespace qv
