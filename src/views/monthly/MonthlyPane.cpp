#include "views/monthly/MonthlyPane.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/selection/EntrySelection.h"
#include "views/monthly/DayCells.h"
#include "views/monthly/MonthGrid.h"
#include "views/monthly/MonthScrollBar.h"
#include "views/pane/PaneHost.h"
#include "views/rows/RowPainter.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <string>

namespace qv {

namespace {

constexpr int kArrowWidth = 9;
constexpr int kArrowHeight = 6;

}  // namespace

TMonthlyPane::TMonthlyPane(TPaneHost& view, TMonthGrid& grid, QWidget* parent)
    : TViewPane(view, 0, parent), grid_(grid)
{
    // The grid draws its own weekday strip and has no line or editor buttons.
    SetOptions(0);
    SetLinesPerEntry(1);
    monthBar_ = new TMonthScrollBar(*this, gNow.Year());
    SetVerticalBar(monthBar_);
}

TMonthlyPane::~TMonthlyPane() = default;

MonthFrame TMonthlyPane::Frame() const
{
    const QFontMetrics header(View().HeaderFont());
    const QFontMetrics font(View().ViewFont());
    MonthFrame frame;
    frame.client = rect();
    frame.columns = grid_.Columns();
    frame.headerHeight = header.height();
    frame.headerLeading = header.leading();
    frame.scrollBarWidth = BarWidth();
    frame.lineHeight = font.height() + 4;
    return frame;
}

bool TMonthlyPane::CellHasMore(int cell) const
{
    return cell >= 0 && static_cast<std::size_t>(cell) < more_.size() &&
           more_[static_cast<std::size_t>(cell)];
}

void TMonthlyPane::SetCurrentCell(int cell)
{
    currentCell_ = cell >= 0 && cell < grid_.CellCount() ? cell : -1;
    update();
}

void TMonthlyPane::SetLineColumn()
{
    ClearColumns();
    AddColumn(field::kLineText, ColumnAlign::Left, 2, -1);
}

bool TMonthlyPane::SelectDate(PackedDateTime date, int line, bool rebuild)
{
    const bool monthChanged = grid_.SetViewDate(date);
    int cell = grid_.CellOf(date);
    const bool missing = cell < 0;
    if (missing && rebuild) {
        grid_.SetMonth(MonthMove::Settle);
        Resize();  // the cells stand for other days now
        cell = grid_.CellOf(date);
    }
    if (missing && !rebuild) {
        currentCell_ = -1;
    } else if (cell >= 0 && static_cast<std::size_t>(cell) < Columns().size()) {
        currentCell_ = cell;
        std::vector<TEntryBox>& boxes = Columns()[static_cast<std::size_t>(cell)].boxes;
        TEntryBox* chosen = boxes.empty() ? nullptr : &boxes.front();
        const int last = std::min(line, static_cast<int>(boxes.size()) - 1);
        for (int k = last; k >= 0; --k)
            if (!boxes[static_cast<std::size_t>(k)].IsEmpty()) {
                chosen = &boxes[static_cast<std::size_t>(k)];
                break;
            }
        SetCurrentBox(chosen);
    }
    if (monthChanged)
        Q_EMIT MonthChanged();
    update();
    return missing;
}

std::pair<PackedDateTime, int> TMonthlyPane::CurrentPosition() const
{
    if (currentCell_ < 0 || static_cast<std::size_t>(currentCell_) >= Cells().size())
        return {grid_.ViewDate(), 0};
    const std::vector<TEntryBox>& boxes = Cells()[static_cast<std::size_t>(currentCell_)].boxes;
    int position = 0;
    for (std::size_t k = 0; k < boxes.size(); ++k)
        if (&boxes[k] == CurrentBox())
            position = static_cast<int>(k);
    return {grid_.CellDate(currentCell_), position};
}

int TMonthlyPane::CurrentLine() const
{
    if (currentCell_ < 0 || static_cast<std::size_t>(currentCell_) >= Cells().size())
        return -1;
    const std::vector<TEntryBox>& boxes = Cells()[static_cast<std::size_t>(currentCell_)].boxes;
    for (std::size_t k = 0; k < boxes.size(); ++k)
        if (&boxes[k] == CurrentBox())
            return static_cast<int>(k);
    return -1;
}

void TMonthlyPane::MoveDate(MonthMove kind, int line)
{
    GridShift shift = GridShift::None;
    if (kind == MonthMove::MonthsOn || kind == MonthMove::MonthsBack) {
        grid_.SetMonth(kind);
        shift = GridShift::Rebuild;
    } else {
        shift = grid_.MoveByKey(kind, gNow);
    }
    if (shift != GridShift::None)
        Reread();
    (void)SelectDate(grid_.ViewDate(), line, false);
    Q_EMIT DateMoved();
}

void TMonthlyPane::Reread()
{
    Resize();
    Refresh(true, true);
    if (!IsCacheValid())
        (void)Fill();
}

void TMonthlyPane::VerticalScroll(ScrollAction action, int position)
{
    const int line = std::max(CurrentLine(), 0);
    switch (action) {
    case ScrollAction::LineUp:
    case ScrollAction::LineDown:
        grid_.SetMonth(action == ScrollAction::LineDown ? MonthMove::WeeksOn : MonthMove::WeeksBack);
        Reread();
        (void)SelectDate(grid_.ViewDate(), line, false);
        Q_EMIT DateMoved();
        break;
    case ScrollAction::PageUp:
    case ScrollAction::PageDown:
        MoveDate(action == ScrollAction::PageDown ? MonthMove::MonthsOn : MonthMove::MonthsBack, 0);
        break;
    case ScrollAction::ThumbPosition:
        grid_.GoToDate(monthBar_->PositionToDate());
        Reread();
        (void)SelectDate(grid_.ViewDate(), 0, false);
        Q_EMIT DateMoved();
        break;
    default:
        (void)position;
        break;
    }
}

void TMonthlyPane::HandleKey(QKeyEvent* event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const int line = std::max(CurrentLine(), 0);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl || currentCell_ < 0) {
            TViewPane::HandleKey(event);
            return;
        }
        Q_EMIT ZoomRequested(currentCell_);
        break;
    case Qt::Key_Home:
        MoveDate(MonthMove::Today, 0);
        break;
    case Qt::Key_End:
        MoveDate(MonthMove::MonthEnd, 0);
        break;
    case Qt::Key_Left:
        MoveDate(MonthMove::DaysBack, line);
        break;
    case Qt::Key_Right:
        MoveDate(MonthMove::DaysOn, line);
        break;
    case Qt::Key_PageUp:
        MoveDate(MonthMove::MonthsBack, 0);
        break;
    case Qt::Key_PageDown:
        MoveDate(MonthMove::MonthsOn, 0);
        break;
    case Qt::Key_Up:
        if (!ctrl && line > 0)
            (void)SelectDate(grid_.ViewDate(), line - 1, false);
        else
            MoveDate(MonthMove::WeeksBack, kLastLine);
        break;
    case Qt::Key_Down: {
        const std::vector<TEntryBox>* boxes =
            currentCell_ >= 0 ? &Cells()[static_cast<std::size_t>(currentCell_)].boxes : nullptr;
        const auto next = static_cast<std::size_t>(line + 1);
        if (!ctrl && boxes != nullptr && next < boxes->size() && !(*boxes)[next].IsEmpty())
            (void)SelectDate(grid_.ViewDate(), line + 1, false);
        else
            MoveDate(MonthMove::WeeksOn, 0);
        break;
    }
    default:
        TViewPane::HandleKey(event);
        return;
    }
    event->accept();
}

void TMonthlyPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        TViewPane::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const int cell = CellAt(Frame(), point);
    if (cell < 0 || static_cast<std::size_t>(cell) >= Columns().size())
        return;
    TPaneColumn& column = Columns()[static_cast<std::size_t>(cell)];
    if (event->button() == Qt::RightButton) {
        // The entry menu for the line's entry, which joins no selection it is not part of.
        TEntryBox* line = column.BoxAtPoint(point);
        if (line == nullptr || line->IsEmpty() || line->IsContinuation())
            return;
        if (!View().IsSelected(*line))
            SelectBoxOnly(*line);
        SetCurrentBox(line);
        RedrawFrames();
        ContextMenu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (OnDayNumber(column.rect, kArrowHeight, point)) {
        (void)SelectDate(grid_.CellDate(cell), 0, false);
        Q_EMIT DateMoved();
        Q_EMIT ZoomRequested(cell);
        event->accept();
        return;
    }
    Q_EMIT ZoomDismissed();
    TEntryBox* box = column.BoxAtPoint(point);
    if (box != nullptr && box->IsContinuation())
        box = nullptr;
    int line = 0;
    for (std::size_t k = 0; box != nullptr && k < column.boxes.size(); ++k)
        if (&column.boxes[k] == box)
            line = static_cast<int>(k);
    if (box == nullptr || box->IsEmpty())
        gSelection.Clear(false, true);
    else if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0)
        ToggleBoxSelection(*box);
    else
        SelectBoxOnly(*box);
    (void)SelectDate(grid_.CellDate(cell), line, false);
    if (box != nullptr)
        SetCurrentBox(box);
    RedrawFrames();
    Q_EMIT DateMoved();
    event->accept();
}

int TMonthlyPane::GetColumnCount() const
{
    return grid_.CellCount();
}

void TMonthlyPane::GetClientLayout(TPaneColumn& column, int number)
{
    column.rect = CellRect(Frame(), number);
    column.number = number;
}

QRect TMonthlyPane::GetBoxTextRect(const TPaneColumn& column) const
{
    return FirstLineRect(Frame(), column.rect);
}

const std::vector<TPaneColumn>& TMonthlyPane::Cells() const
{
    // The base hands out its columns for changing only; reading them changes nothing.
    return const_cast<TMonthlyPane*>(this)->Columns();
}

int TMonthlyPane::LinesPerCell() const
{
    // The rows differ by a pixel at most; every cell shows as many lines as the smallest.
    int lines = -1;
    for (const TPaneColumn& column : Cells()) {
        const int whole =
            static_cast<int>(std::count_if(column.boxes.begin(), column.boxes.end(),
                                           [](const TEntryBox& box) { return !box.IsContinuation(); }));
        lines = lines < 0 ? whole : std::min(lines, whole);
    }
    return std::max(lines, 0);
}

bool TMonthlyPane::FillFromDatabase()
{
    std::vector<TPaneColumn>& cells = Columns();
    const std::size_t count = cells.size();
    if (count == 0 || static_cast<int>(count) != grid_.CellCount())
        return false;
    const int lines = LinesPerCell();
    const QFontMetrics metrics(View().ViewFont());
    TTextCache& cache = Cache();
    if (!cache.Open(width(), height(), metrics.averageCharWidth(), metrics.height()))
        return false;

    std::vector<DayCell> days(count);
    for (std::size_t n = 0; n < count; ++n)
        days[n].day = grid_.CellDate(static_cast<int>(n));

    // The cache holds a row for every box, cell after cell: the boxes a walk leaves over are recorded empty.
    const RowContext context = RowContextOf();
    std::vector<std::size_t> used(count, 0);
    std::size_t complete = 0;
    bool recorded = true;
    const auto finishCells = [&](std::size_t upTo) {
        for (; complete < upTo; ++complete)
            for (std::size_t i = used[complete]; i < cells[complete].boxes.size(); ++i) {
                TEntryBox& box = cells[complete].boxes[i];
                ClearBox(box);
                recorded = RecordEmptyRow(box, cache) && recorded;
            }
    };
    const auto recordLine = [&](const TEntry& entry, std::size_t cell) {
        finishCells(cell);
        std::vector<TEntryBox>& boxes = cells[cell].boxes;
        if (used[cell] >= boxes.size())
            return false;
        return RecordRow(entry, boxes[used[cell]++], context);
    };
    const bool read = ReadDayCells(View(), *this, days, lines, recordLine);
    if (!read) {
        cache.Close();
        return false;  // the page stays as it was painted last
    }
    finishCells(count);
    more_.assign(count, false);
    for (std::size_t n = 0; n < count; ++n)
        more_[n] = days[n].more;
    if (!recorded) {
        cache.Close();
        return false;
    }
    MarkCacheFilled();
    cache.Close();
    monthBar_->Sync();
    monthBar_->SetDate(grid_.MonthStart());
    return true;
}

void TMonthlyPane::PaintHeader(QPainter& painter)
{
    const MonthFrame frame = Frame();
    const QFont font = View().HeaderFont();
    const QFontMetrics metrics(font);
    const int columnWidth = CellRect(frame, 0).width();
    const bool shortNames =
        ShortDayNames(metrics.horizontalAdvance(QStringLiteral("Wednesday")), columnWidth);
    painter.save();
    painter.setFont(font);
    for (int column = 0; column < frame.columns; ++column) {
        const QRect area = WeekdayRect(frame, column);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Background());
        painter.drawRect(area);
        const int weekday = grid_.ColumnWeekday(column);
        const std::string_view name = shortNames ? WeekdayAbbreviation(weekday) : WeekdayName(weekday);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignCenter,
                         QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    }
    painter.restore();
}

void TMonthlyPane::PaintDayNumbers(QPainter& painter)
{
    const MonthFrame frame = Frame();
    const QFont font = View().HeaderFont();
    painter.save();
    painter.setFont(font);
    for (int n = 0; n < grid_.CellCount(); ++n) {
        const QRect cell = CellRect(frame, n);
        const PackedDateTime day = grid_.CellDate(n);
        QRect number;
        number.setCoords(cell.left() + 1, cell.top() + 1, cell.right() - (kArrowWidth + 4),
                         cell.top() + frame.headerHeight + 2);
        painter.setClipRect(number);
        painter.setPen(DayNumberColour(day, grid_.MonthStart(), gNow));
        painter.drawText(QRect(cell.left() + 2, cell.top() + 2, number.width(), frame.headerHeight),
                         Qt::AlignLeft | Qt::AlignTop, QString::number(day.Day()));
    }
    painter.restore();
}

void TMonthlyPane::PaintMoreArrow(QPainter& painter, const QRect& cell)
{
    const int left = cell.right() - kArrowWidth - 2;
    const int top = cell.top() + 2;
    const QPolygon arrow({QPoint(left, top), QPoint(left + kArrowWidth - 1, top),
                          QPoint(left + kArrowWidth / 2, top + kArrowHeight - 1)});
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPolygon(arrow);
    painter.restore();
}

void TMonthlyPane::PaintEntries(QPainter& painter)
{
    const QColor window = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::WindowText);
    std::vector<TPaneColumn>& cells = Columns();

    painter.save();
    painter.setPen(QPen(text, 0));
    painter.setBrush(window);
    for (const TPaneColumn& cell : cells)
        painter.drawRect(cell.rect);
    painter.restore();
    PaintDayNumbers(painter);

    const QFontMetrics metrics(View().ViewFont());
    TTextCache& cache = Cache();
    if (!cache.Open(width(), height(), metrics.averageCharWidth(), metrics.height()))
        return;
    const RowContext context = RowContextOf();
    painter.save();
    painter.setFont(context.font);
    bool rows = true;
    for (std::size_t n = 0; n < cells.size() && rows; ++n) {
        const TPaneColumn& cell = cells[n];
        painter.setClipRect(cell.rect.adjusted(1, 1, -1, -1));
        for (const TEntryBox& box : cell.boxes) {
            if (!PaintBox(painter, box, context)) {
                rows = false;
                break;
            }
            if (!box.IsEmpty())
                DrawBoxFrame(painter, box);
        }
        if (CellHasMore(static_cast<int>(n)))
            PaintMoreArrow(painter, cell.rect);
    }
    painter.restore();
    cache.Close();

    // A line cut off at a cell's foot reaches over the border, which is drawn again, as are the numbers.
    painter.save();
    painter.setPen(QPen(text, 0));
    painter.setBrush(Qt::NoBrush);
    for (const TPaneColumn& cell : cells)
        painter.drawRect(cell.rect);
    painter.restore();
    PaintDayNumbers(painter);

    // The current cell's day number strip carries the keyboard's frame.
    if (currentCell_ >= 0 && static_cast<std::size_t>(currentCell_) < cells.size()) {
        const QRect& cell = cells[static_cast<std::size_t>(currentCell_)].rect;
        painter.save();
        painter.setPen(QPen(text, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
        painter.restore();
    }
}

void TMonthlyPane::DrawBoxFrame(QPainter& painter, const TEntryBox& box)
{
    const bool selected = View().IsSelected(box);
    const QColor colour = selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base);
    QRect ring = box.rect.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(QPen(colour, 0));
        painter.drawRect(ring);
        ring.adjust(1, 1, -1, -1);
    }
    if (View().IsCurrentEntry(*this, box)) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 0, Qt::DotLine));
        painter.drawRect(ring);
    }
    painter.restore();
}

}  // namespace qv
