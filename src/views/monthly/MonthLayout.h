#pragma once

#include "storage/PackedDate.h"

#include <QColor>
#include <QRect>

// Where the Monthly Planner's grid puts its weekday names, its cells and their lines, and where its zoom
// window opens over a cell. All rectangles are in the pane's client coordinates, their edges inclusive.

namespace qv {

struct MonthFrame {
    QRect client;
    int columns = 7;
    int headerHeight = 0;  ///< of the header font's text
    int headerLeading = 0;
    int scrollBarWidth = 0;
};

/// The strip of weekday names over the columns.
QRect WeekdayStrip(const MonthFrame& frame);
/// Its part over one column.
QRect WeekdayRect(const MonthFrame& frame, int column);

/// Cell n, row by row; the last column reaches the grid's right edge and the last row the client's foot.
QRect CellRect(const MonthFrame& frame, int cell);

/// Where a cell's entry lines lie: below its day number, down to its foot. The pane lays its lines out from
/// the top of this rectangle, each as high as its font asks.
QRect CellLinesRect(const MonthFrame& frame, const QRect& cell);

/// The cell under the point, or -1.
int CellAt(const MonthFrame& frame, QPoint point);

/// Whether the point is on the strip of a cell's day number, where a click opens the zoom window.
bool OnDayNumber(const QRect& cell, int arrowHeight, QPoint point);

/// The colour of a cell's day number: red for today, blue for a day of the month shown, light grey for the
/// days of the months around it.
QColor DayNumberColour(PackedDateTime day, PackedDateTime monthStart, PackedDateTime today);

/// The zoom window over a cell: from the cell's corner, two cells and a scroll bar wide and 200 high, kept
/// inside the client area less a scroll bar and a margin on the right.
QRect ZoomRect(const QRect& cell, const QRect& client, int scrollBarWidth);

}  // namespace qv
