/*
 * Measures a six-week month grid from a font's metrics and paints it, on screen or on paper.
 * Layout() turns the metrics into cell sizes and two rectangles, the outer frame and the rows
 * within it, and all drawing and hit testing read those. The painter must therefore carry the font
 * that was measured. PaintWeek() is then called once for each row, beginning at the date
 * GridStart() gives or a later week's; it compares the days with selectedDate and records the cell
 * where it finds the selected one. The paper variant replaces just the header and the mark.
 */
#include "widgets/calendar/MonthPainter.h"

#include "storage/userdef/Preferences.h"
#include "widgets/pictures/Drawing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

/// Two device pixels, the least of the gaps around a day number.
int MinimumGap(TMonthPainter::Units units, int pixelsPerInch)
{
    constexpr int kTwoPixelsInTenthsOfMillimetre = 508;  // 2 x 25.4 mm per inch x 10
    // At 96 pixels per inch this is 508 / 96 = 5 units. At 600 the division gives 0, which is
    // raised to 1 so that a gap remains.
    if (units == TMonthPainter::Units::TenthsOfMillimetre && pixelsPerInch > 0)
        return std::max(1, kTwoPixelsInTenthsOfMillimetre / pixelsPerInch);
    return 2;
}

constexpr int kNumberInset = 2;  ///< the day number stands this far in from the cell's left

}  // namespace

// --- Colours
// --------------------------------------------------------------------------------------------------

QColor TDayColors::DayTextColor(bool inMonth) const
{
    return inMonth ? QColor(Qt::black) : kShadowGrey;
}

QColor TPrintDayColors::DayTextColor(bool inMonth) const
{
    // On a white page the neighbouring months' numbers vanish, so PaintWeek needs no special case
    // for paper.
    return inMonth ? QColor(Qt::black) : QColor(Qt::white);
}

// --- Metrics
// ----------------------------------------------------------------------------------------------------

TextMetrics TextMetrics::Of(const QFont& font, const QPaintDevice* device)
{
    // QFontMetrics has no internal leading: it is what the height holds beyond the em.
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    const QFontInfo info(font);
    TextMetrics text;
    text.height = metrics.height();
    text.ascent = metrics.ascent();
    text.descent = metrics.descent();
    // A height of 15 with an em of 12 leaves 3. A font whose em exceeds its height counts as
    // having none.
    text.internalLeading = std::max(0, metrics.height() - info.pixelSize());
    text.externalLeading = std::max(0, metrics.leading());
    // At least 1, since the cell width is a multiple of it and CellAt divides by that width.
    text.averageWidth = std::max(1, metrics.averageCharWidth());
    int widestDigit = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(QLatin1Char(digit)));
    // The tens digit of a day is 1, 2 or 3, so wider digits above 3 need no room there.
    int widestTens = 0;
    for (char digit = '1'; digit <= '3'; ++digit)
        widestTens = std::max(widestTens, metrics.horizontalAdvance(QLatin1Char(digit)));
    text.digitPairWidth = widestDigit + widestTens;
    return text;
}

// --- Layout
// -----------------------------------------------------------------------------------------------------

int TMonthPainter::Layout(const TextMetrics& metrics, QPoint origin, Units units, int pixelsPerInch)
{
    // Example in pixels, from origin 0,0: average width 6, height 15, ascent 12, descent 3,
    // internal leading 3, no external leading. Cells are 24 wide and 3 + 3 + 9 = 15 high, and a
    // third is 5. The outer rectangle ends at 174,115 and the grid runs from 6,20 to 171,110.
    units_ = units;
    pixelsPerInch_ = pixelsPerInch;
    const int gap = MinimumGap(units, pixelsPerInch);
    const int average = metrics.averageWidth;

    digitPairWidth_ = metrics.digitPairWidth;
    textHeight_ = metrics.height;
    cellWidth_ = 4 * average;
    // Leading above, descent below, and the digits' own height between them. Either space is
    // widened to the minimum gap when the font gives less.
    cellHeight_ = std::max(metrics.internalLeading + metrics.externalLeading, gap) +
                  std::max(metrics.descent, gap) + metrics.ascent - metrics.internalLeading;
    markHeight_ = cellHeight_ - gap / 2;
    const int third = cellHeight_ / 3;

    outer_.left = origin.x();
    outer_.top = origin.y();
    outer_.right = origin.x() + kColumns * cellWidth_ + average;
    // Seven lines are the header and six rows; the two thirds are the gaps above and below the
    // rows.
    outer_.bottom = origin.y() + 7 * cellHeight_ + 2 * third;

    grid_.left = origin.x() + average;
    grid_.top = origin.y() + cellHeight_ + third;
    // The grid is half an average width narrower than seven cells, so the last column's CellRect
    // reaches past this edge.
    grid_.right = outer_.right - average / 2;
    grid_.bottom = outer_.bottom - third;
    return third;
}

QRect TMonthPainter::CellRect(int column, int row) const
{
    return {grid_.left + column * cellWidth_, grid_.top + row * cellHeight_, cellWidth_, cellHeight_};
}

QRect TMonthPainter::RowRect(int row) const
{
    return {grid_.left, grid_.top + row * cellHeight_, grid_.Width(), cellHeight_};
}

bool TMonthPainter::CellAt(QPoint point, int& column, int& row) const
{
    // The sizes are 0 until Layout has run, and the test keeps the divisions below from dividing
    // by zero. The right and bottom edges lie outside the grid. On false, column and row are left
    // untouched.
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || point.x() < grid_.left || point.y() < grid_.top ||
        point.x() >= grid_.right || point.y() >= grid_.bottom)
        return false;
    column = std::min((point.x() - grid_.left) / cellWidth_, kColumns - 1);
    row = std::min((point.y() - grid_.top) / cellHeight_, kRows - 1);
    return true;
}

// --- Drawing
// ----------------------------------------------------------------------------------------------------

QString DayHeaderName(int column)
{
    // Each name takes three characters with its tab. The second "Su" serves weeks that start on
    // Monday: column 6 then reads at 3 * 6 + 3 = 21.
    static const char kNames[] = "Su\tMo\tTu\tWe\tTh\tFr\tSa\tSu";
    if (column < 0 || column >= kDaysPerWeek)
        return {};
    const int offset = 3 * column + (gDisplayOptions.Has(DisplayOption::WeekStartsMonday) ? 3 : 0);
    return QString::fromLatin1(kNames + offset, 2);
}

PackedDateTime GridStart(PackedDateTime date)
{
    PackedDateTime first{date.Year(), date.Month(), 1, date.Minute()};
    // GetDayOfWeek counts from 1, so a month that begins on the first day of the week steps back 0
    // days. 1 March 2024 is a Friday: with weeks from Sunday the grid starts 5 days earlier, on 25
    // February.
    DateSubtract(first, GetDayOfWeek(first) - 1, DateUnit::Days);
    return first;
}

std::optional<PackedDateTime> DayInGrid(PackedDateTime start, int days)
{
    PackedDateTime day = start;
    // DateAdd returns true when it fails.
    if (DateAdd(day, days, DateUnit::Days))
        return std::nullopt;
    return day;
}

void TMonthPainter::PaintDayHeader(QPainter& painter) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(Qt::black);
    for (int column = 0; column < kColumns; ++column)
        painter.drawText(QPoint(grid_.left + column * cellWidth_, outer_.top + metrics.ascent()),
                         DayHeaderName(column));
    QRect frame = outer_.ToRect();
    // Lowers only the top edge, so the bevel starts beneath the names and still ends at the outer
    // bottom.
    frame.setTop(frame.top() + textHeight_);
    DrawBevel(painter, frame, false);
}

void TMonthPainter::PaintWeek(QPainter& painter, PackedDateTime weekStart, int row, const TDayColors& colours)
{
    const QPen before = painter.pen();
    const QFontMetrics metrics = painter.fontMetrics();
    const QBrush background = painter.background();
    for (int column = 0; column < kColumns; ++column) {
        const QRect cell = CellRect(column, row);
        // Filling first wipes the old number and mark, also in cells that then stay blank.
        painter.fillRect(cell, background);
        const auto day = DayInGrid(weekStart, column);
        if (!day)
            continue;  // beyond the last date there is nothing to show
        const bool inMonth = day->Month() == selectedDate.Month() && day->Year() == selectedDate.Year();
        const QColor colour = colours.DayTextColor(inMonth);
        // The painter's current pen is compared, so a colour left behind by DrawSelection is put
        // right for the next day.
        if (painter.pen().color() != colour)
            painter.setPen(colour);
        painter.drawText(QPoint(cell.left() + kNumberInset, cell.top() + metrics.ascent()),
                         QString::asprintf("%2d", day->Day()));
        // Both tests are needed: with 2 March selected, 2 April can stand in the same grid and
        // must not be marked. The cell is recorded even when the mark is hidden.
        if (inMonth && day->Day() == selectedDate.Day()) {
            selectedColumn = column;
            selectedRow = row;
            if (selectedDate.Minute() != kNoTime)
                DrawSelection(painter);
        }
    }
    painter.setPen(before);
}

void TMonthPainter::DrawSelection(QPainter& painter) const
{
    const QRect cell = CellRect(selectedColumn, selectedRow);
    // The number stands 2 in from the left, so 4 extra leaves 2 on either side of it.
    DrawBevel(painter, QRect(cell.left(), cell.top(), digitPairWidth_ + 4, markHeight_), false);
}

void TPrintMonthPainter::PaintDayHeader(QPainter& painter) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    const MonthGrid& outer = Outer();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // With a pen, drawRect covers one unit more than the rectangle's size, so the last column and
    // row are taken off.
    painter.drawRect(outer.ToRect().adjusted(0, 0, -1, -1));
    const int underHeader = outer.top + TextHeight();
    painter.drawLine(outer.left, underHeader, outer.right - 1, underHeader);
    for (int column = 0; column < kColumns; ++column)
        painter.drawText(QPoint(Grid().left + column * CellWidth(), outer.top + metrics.ascent()),
                         DayHeaderName(column));
}

void TPrintMonthPainter::DrawSelection(QPainter& painter) const
{
    // One device pixel wider on each side than the number's box.
    const int pixel =
        Unit() == Units::TenthsOfMillimetre && PixelsPerInch() > 0 ? std::max(1, 254 / PixelsPerInch()) : 1;
    const QRect cell = CellRect(selectedColumn, selectedRow);
    const QRect box(cell.left() - pixel, cell.top(), DigitPairWidth() + 4 + 2 * pixel, MarkHeight());
    // PaintWeek goes on drawing days with this painter, so pen and brush are put back.
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace qv
