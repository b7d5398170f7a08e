#pragma once

#include "storage/PackedDate.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

class QFont;
class QPaintDevice;
class QPainter;

// The six-week month grid, measured and drawn apart from any window, so that the calendar control on screen
// and the monthly reports on paper share one geometry. The right and bottom edges of a grid rectangle lie
// just outside it: right = left + width.

namespace qv {

/// The colour of a day number. The screen greys the days of the neighbouring months; paper drops them.
class TDayColors {
public:
    virtual ~TDayColors() = default;
    virtual QColor DayTextColor(bool inMonth) const;
};

class TPrintDayColors : public TDayColors {
public:
    QColor DayTextColor(bool inMonth) const override;
};

/// What the grid is measured by: a font's metrics on the device it is drawn on.
struct TextMetrics {
    int height = 0;  ///< ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  ///< the part of the height above the font's em
    int externalLeading = 0;  ///< the gap the font asks for between lines
    int averageWidth = 0;
    int digitPairWidth = 0;  ///< the widest digit plus the widest of '1', '2' and '3'

    static TextMetrics Of(const QFont& font, const QPaintDevice* device = nullptr);
};

/// Where the parts of a month calendar lie: a header line of weekday names, then six rows of seven day cells.
struct MonthGrid {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    QRect ToRect() const { return QRect(left, top, Width(), Height()); }
};

/// Measures and draws the grid. Layout must run before any drawing.
class TMonthPainter {
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = kDaysPerWeek;

    /// The units a painter draws in: a screen's logical pixels, or tenths of a millimetre on a page.
    enum class Units : std::uint8_t { Pixels, TenthsOfMillimetre };

    virtual ~TMonthPainter() = default;

    /// Measures the grid for a font's metrics with its top-left corner at `origin`, on a device of
    /// `pixelsPerInch` in `units`. Returns a third of the cell height, the gap above and below the rows.
    int Layout(const TextMetrics& metrics, QPoint origin, Units units = Units::Pixels,
               int pixelsPerInch = 96);

    /// The day names along the top and the frame around the calendar, in the painter's font.
    virtual void PaintDayHeader(QPainter& painter) const;

    /// The seven days of row `row`, starting at `weekStart`. A day of the selected month in the selected
    /// day's place records its cell as the selected one and, unless the selection is hidden, gets the mark.
    void PaintWeek(QPainter& painter, PackedDateTime weekStart, int row, const TDayColors& colours);

    /// The mark around the selected day's number.
    virtual void DrawSelection(QPainter& painter) const;

    // --- Geometry, valid after Layout
    // -----------------------------------------------------------------------

    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int MarkHeight() const { return markHeight_; }
    int DigitPairWidth() const { return digitPairWidth_; }
    int TextHeight() const { return textHeight_; }
    const MonthGrid& Grid() const { return grid_; }
    const MonthGrid& Outer() const { return outer_; }

    /// The cell of a column 0-6 and a row 0-5.
    QRect CellRect(int column, int row) const;
    /// The rectangle of a whole row, the grid's width.
    QRect RowRect(int row) const;
    /// The column and row under a point, or false when it lies outside the grid.
    bool CellAt(QPoint point, int& column, int& row) const;

    // --- What is shown ----------------------------------------------------------------------------------

    /// A minute of kNoTime hides the selection mark.
    PackedDateTime selectedDate;
    /// The day in row 0, column 0.
    PackedDateTime firstShown;
    /// Where the selected day was drawn last: column 0-6 and row 0-5.
    int selectedColumn = 0;
    int selectedRow = 0;

protected:
    Units Unit() const { return units_; }
    int PixelsPerInch() const { return pixelsPerInch_; }

private:
    int cellHeight_ = 0;
    int cellWidth_ = 0;
    int markHeight_ = 0;
    int digitPairWidth_ = 0;
    int textHeight_ = 0;
    int pixelsPerInch_ = 96;
    Units units_ = Units::Pixels;
    MonthGrid grid_;
    MonthGrid outer_;
};

/// The same grid on paper: a black outline and a line under the day names instead of bevels, and a plain
/// black frame around the selected day.
class TPrintMonthPainter : public TMonthPainter {
public:
    void PaintDayHeader(QPainter& painter) const override;
    void DrawSelection(QPainter& painter) const override;
};

/// The weekday name of a header column 0-6, "Su" to "Sa", starting on the user's first day of the week.
QString DayHeaderName(int column);

/// The day in the top-left cell of the grid that shows `date`'s month: the first day of the week in which the
/// month begins, by the user's first day of the week. The minute is `date`'s. The monthly reports place their
/// grids with it as the calendar control does.
PackedDateTime GridStart(PackedDateTime date);

/// The day `days` after `start`, or nothing when it lies beyond the last valid date (such cells stay blank).
std::optional<PackedDateTime> DayInGrid(PackedDateTime start, int days);

}  // namespace qv
