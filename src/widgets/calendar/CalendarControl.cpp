/*
 * Runs a calendar on top of a TMonthPainter, which holds the shared state: selectedDate, and
 * firstShown, the date of the top-left cell. Keys and clicks work out a new date and the rectangle
 * it affects, then pass both to SetDate(), which stores the date, asks for a repaint and emits
 * dateChanged. CellOf() turns a date into a cell by counting days from firstShown, and DayInGrid()
 * turns a cell back into a date. Moves by month, End and Home realign the grid; other moves leave
 * it in place or scroll it one week at its edge.
 */
#include "widgets/calendar/CalendarControl.h"

#include "entries/Now.h"
#include "widgets/pictures/Drawing.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace qv {
namespace {

/// The cell of a date counted from the grid's first day; false when it is not in the six weeks shown.
bool CellOf(PackedDateTime first, PackedDateTime date, int& column, int& row)
{
    // A date 17 days after the first lies in column 3 of row 2. On false, column and row keep the
    // values they came with.
    const int days = GetDayNumber(date) - GetDayNumber(first);
    if (days < 0 || days >= TMonthPainter::kRows * kDaysPerWeek)
        return false;
    column = days % kDaysPerWeek;
    row = days / kDaysPerWeek;
    return true;
}

bool SameMonth(PackedDateTime a, PackedDateTime b)
{
    return a.Month() == b.Month() && a.Year() == b.Year();
}

}  // namespace

TCalendarControl::TCalendarControl(QWidget* parent, std::optional<QFont> font)
    : QWidget(parent), painter_(std::make_unique<TMonthPainter>()), ownFont_(std::move(font))
{
    setObjectName(QStringLiteral("calendar"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background of such a widget, so paintEvent() has to fill all of the
    // area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The selection comes first, because SetFirstShown() aligns the grid on it.
    painter_->selectedDate = GetPackedNow().DateOnly();
    SetFirstShown();
    MeasureGrid();
}

TCalendarControl::~TCalendarControl() = default;

PackedDateTime TCalendarControl::SelectedDate() const
{
    return painter_->selectedDate;
}

PackedDateTime TCalendarControl::FirstShown() const
{
    return painter_->firstShown;
}

QFont TCalendarControl::CalendarFont() const
{
    if (ownFont_)
        return *ownFont_;
    // The parent's font is looked up at each call, so a later change of it is followed; its weight
    // is dropped, so a bold parent does not make the grid bold.
    QFont font = parentWidget() ? parentWidget()->font() : this->font();
    font.setWeight(QFont::Normal);
    return font;
}

void TCalendarControl::MeasureGrid()
{
    painter_->Layout(TextMetrics::Of(CalendarFont(), this), QPoint(0, 0), TMonthPainter::Units::Pixels,
                     logicalDpiY());
    // The size hint comes from the painter's measurements, so the surrounding layout has to ask
    // for it again.
    updateGeometry();
}

QSize TCalendarControl::sizeHint() const
{
    const MonthGrid& outer = painter_->Outer();
    return {outer.Width() + 1, outer.Height() + 1};
}

QRect TCalendarControl::WholeGrid() const
{
    QRect grid = painter_->Grid().ToRect();
    grid.setRight(painter_->Outer().right - 2);  // up to the frame, which stays
    return grid;
}

void TCalendarControl::SetDate(PackedDateTime date)
{
    painter_->selectedDate = date;
    SetFirstShown();
    update(WholeGrid());
    // Emitted last, so that a receiver reads the new date and the realigned grid.
    Q_EMIT dateChanged();
}

void TCalendarControl::SetDate(PackedDateTime date, const QRect& invalid)
{
    painter_->selectedDate = date;
    if (!invalid.isEmpty())
        update(invalid);
    Q_EMIT dateChanged();
}

void TCalendarControl::SetFirstShown(std::optional<PackedDateTime> date)
{
    if (date) {
        // Taken as it is, without aligning it to the start of a week.
        painter_->firstShown = *date;
        return;
    }
    // The date is aligned with the minutes of the old firstShown, not with those of the selection.
    painter_->firstShown = GridStart(painter_->selectedDate.WithMinute(painter_->firstShown.Minute()));
}

void TCalendarControl::ScrollRows(Scroll direction)
{
    int column = 0;
    int row = 0;
    if (direction == Scroll::None || !CellOf(FirstShown(), SelectedDate(), column, row))
        return;
    // A copy is moved, so that a step beyond the range of dates leaves the grid as it was. With
    // the selection in row 0, Earlier takes the start back seven days and the selection then lies
    // in row 1, with a free row above it.
    PackedDateTime first = FirstShown();
    if (direction == Scroll::Earlier && row == 0) {
        if (DateSubtract(first, kDaysPerWeek, DateUnit::Days))
            return;  // the first dates cannot move further down
    } else if (direction == Scroll::Later && row == TMonthPainter::kRows - 1) {
        if (DateAdd(first, kDaysPerWeek, DateUnit::Days))
            return;
    } else {
        return;
    }
    painter_->firstShown = first;
    update(WholeGrid());
}

std::optional<PackedDateTime> TCalendarControl::DateAtPoint(QPoint point) const
{
    int column = 0;
    int row = 0;
    if (!painter_->CellAt(point, column, row))
        return std::nullopt;
    // The inverse of CellOf(): column 3 of row 2 is 3 + 7 * 2 = 17 days after the first. The
    // result may still be empty, for a cell that has no date.
    return DayInGrid(FirstShown(), column + kDaysPerWeek * row);
}

void TCalendarControl::EnsureLayout()
{
    if (laidOut_)
        return;
    // The constructor's measuring does not set laidOut_, so the first paint measures once more,
    // with the font that holds by then.
    MeasureGrid();
    laidOut_ = true;
}

void TCalendarControl::paintEvent(QPaintEvent* event)
{
    EnsureLayout();
    QPainter painter(this);
    painter.setFont(CalendarFont());
    painter.setBackground(kFaceGrey);
    const QRect update = event->rect();
    painter.fillRect(update, kFaceGrey);

    const QRect outer = painter_->Outer().ToRect();
    // Only a repaint that reaches the outer edge draws the header and checks the alignment; one
    // that covers a few inner cells skips both. Scrolling by whole weeks keeps the start on day 1,
    // but a start set to another weekday is realigned here.
    if (update.left() <= outer.left() || update.top() <= outer.top() || update.right() >= outer.right() - 1 ||
        update.bottom() >= outer.bottom() - 1) {
        painter_->PaintDayHeader(painter);
        if (GetDayOfWeek(FirstShown()) != 1)
            SetFirstShown();  // the first day of the week has changed since the grid was aligned
    }
    static const TDayColors kColours;
    for (int row = 0; row < TMonthPainter::kRows; ++row) {
        if (!painter_->RowRect(row).intersects(update))
            continue;
        const auto weekStart = DayInGrid(FirstShown(), kDaysPerWeek * row);
        // Once a week has no first date, the weeks after it have none either.
        if (!weekStart)
            break;
        painter_->PaintWeek(painter, *weekStart, row, kColours);
    }
}

void TCalendarControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();  // help and the focus belong to the dialog
        return;
    }
    const PackedDateTime before = SelectedDate();
    PackedDateTime date = before;
    int column = 0;
    int row = 0;
    const bool shown = CellOf(FirstShown(), before, column, row);
    const int lastRow = TMonthPainter::kRows - 1;
    // A key that sets no narrower rectangle repaints the whole grid.
    QRect invalid = WholeGrid();
    Scroll scroll = Scroll::None;
    bool realign = false;

    // The selected row, and the rows next to it that the move may reach.
    const auto rows = [&](int from, int to) {
        // Up from row 0 asks for rows -1 to 0 and gets row 0 alone; Down from the last row is cut
        // in the same way.
        from = std::max(from, 0);
        to = std::min(to, lastRow);
        return painter_->RowRect(from).united(painter_->RowRect(to));
    };
    switch (event->key()) {
    case Qt::Key_PageUp:
        DateSubtract(date, 1, DateUnit::Months);
        realign = true;
        break;
    case Qt::Key_PageDown:
        DateAdd(date, 1, DateUnit::Months);
        realign = true;
        break;
    case Qt::Key_End:
        date = {date.Year(), date.Month(), MonthLength(date.Year(), date.Month()), date.Minute()};
        realign = true;
        break;
    case Qt::Key_Home:
        // gNow goes before the clock when it holds a date. The selection's minutes are kept, so
        // only the day changes.
        date = (gNow.IsDated() ? gNow : GetPackedNow()).WithMinute(date.Minute());
        realign = true;
        break;
    case Qt::Key_Left:
        DateSubtract(date, 1, DateUnit::Days);
        // From column 0 the selection goes to the end of the row above, so both rows are
        // repainted; in row 0 there is no row above and the grid has to scroll.
        invalid = rows(column == 0 ? row - 1 : row, row);
        if (shown && column == 0 && row == 0)
            scroll = Scroll::Earlier;
        break;
    case Qt::Key_Right:
        DateAdd(date, 1, DateUnit::Days);
        invalid = rows(row, column == kDaysPerWeek - 1 ? row + 1 : row);
        if (shown && column == kDaysPerWeek - 1 && row == lastRow)
            scroll = Scroll::Later;
        break;
    case Qt::Key_Up:
        DateSubtract(date, kDaysPerWeek, DateUnit::Days);
        invalid = rows(row - 1, row);
        if (shown && row == 0)
            scroll = Scroll::Earlier;
        break;
    case Qt::Key_Down:
        DateAdd(date, kDaysPerWeek, DateUnit::Days);
        invalid = rows(row, row + 1);
        if (shown && row == lastRow)
            scroll = Scroll::Later;
        break;
    default:
        break;  // the date stays, and the grid is drawn again
    }
    // Going from the 31st to the 1st repaints everything, even when both days lie in the same row.
    if (!SameMonth(date, before))
        invalid = WholeGrid();
    // This has to come before SetDate(), because ScrollRows() checks the row of the old selection.
    // For Up in row 0 the grid goes back a week, the old day moves to row 1 and the new one takes
    // row 0.
    if (scroll != Scroll::None)
        ScrollRows(scroll);
    if (realign)
        SetDate(date);
    else
        SetDate(date, invalid);
    event->accept();
    // Esc has also passed through the default case, so dateChanged comes before escaped.
    if (event->key() == Qt::Key_Escape)
        Q_EMIT escaped();
}

void TCalendarControl::keyReleaseEvent(QKeyEvent* event)
{
    // A key held down can send releases marked as auto-repeat; only the real one chooses the date.
    // The press before it was accepted in keyPressEvent(), so it does not set off the dialog's
    // default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        Q_EMIT dateChosen();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TCalendarControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    int column = 0;
    int row = 0;
    if (!painter_->CellAt(event->position().toPoint(), column, row))
        return;
    const auto date = DayInGrid(FirstShown(), column + kDaysPerWeek * row);
    if (!date)
        return;
    setFocus(Qt::MouseFocusReason);
    // Set only by a press on a cell with a date, so that a release that follows some other press
    // chooses nothing.
    pressed_ = true;
    const PackedDateTime before = SelectedDate();
    QRect invalid = WholeGrid();
    int oldColumn = 0;
    int oldRow = 0;
    // Within one month it is enough to repaint the rectangle that spans the old cell and the new
    // one. If the old day is out of view or in another month, the whole grid is repainted.
    if (SameMonth(*date, before) && CellOf(FirstShown(), before, oldColumn, oldRow))
        invalid = painter_->CellRect(oldColumn, oldRow).united(painter_->CellRect(column, row));
    // The grid stays where it is, so that a day of a neighbouring month is selected where it was clicked.
    SetDate(date->WithMinute(before.Minute()), invalid);
}

void TCalendarControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before the cell is looked at: a press on one day, dragged and released on another,
    // chooses nothing and leaves no press pending.
    pressed_ = false;
    int column = 0;
    int row = 0;
    int selectedColumn = 0;
    int selectedRow = 0;
    if (painter_->CellAt(event->position().toPoint(), column, row) &&
        CellOf(FirstShown(), SelectedDate(), selectedColumn, selectedRow) && column == selectedColumn &&
        row == selectedRow)
        Q_EMIT dateChosen();
}

void TCalendarControl::changeEvent(QEvent* event)
{
    // A new parent can mean a new font as well. Measuring at once gives layouts the right size
    // hint, and clearing laidOut_ makes the next paint measure again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        laidOut_ = false;
        MeasureGrid();
    }
    QWidget::changeEvent(event);
}

}  // namespace qv
