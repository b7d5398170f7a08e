/*
 * Shows a month as day cells, each a pane column whose boxes hold entry lines, and turns keys,
 * mouse and scrolling into moves of the view date. The TMonthGrid holds the dates; the pane holds
 * the current cell, the pressed state and the more flags. A move changes the grid first, then
 * ScrollGridWeek or Reread brings boxes and text cache in line, then SelectDate picks cell and
 * line, and DateMoved goes out. Filling writes a cache row for each box in cell order, and
 * painting reads the rows back in the same order.
 */
#include "views/monthly/MonthlyPane.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/selection/EntrySelection.h"
#include "views/monthly/DayCells.h"
#include "views/monthly/MonthGrid.h"
#include "views/monthly/MonthScrollBar.h"
#include "views/pane/PaneHost.h"
#include "views/pane/SelectionMenus.h"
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

// The more marker: a downward arrow in the cell's top right corner.
constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 14;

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

// Built afresh at each call, so layout, hit testing and painting use the present size, font and
// column count with no stored copy to keep in step.
MonthFrame TMonthlyPane::Frame() const
{
    const QFontMetrics header(View().HeaderFont());
    MonthFrame frame;
    frame.client = rect();
    frame.columns = grid_.Columns();
    frame.headerHeight = header.height();
    frame.headerLeading = header.leading();
    frame.scrollBarWidth = BarWidth();
    return frame;
}

// The flags are sized by a fill, so before the first one no cell has a marker.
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

// Makes the date the view date and its cell the current one. If the grid does not show it,
// `rebuild` decides: true builds the grid around its month, false leaves the grid alone and sets
// no current cell. The result says whether the date was off the grid at the start, even if a
// rebuild has since brought it on.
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
    return {grid_.CellDate(currentCell_), std::max(CurrentLine(), 0)};
}

// Finds the line by the address of the current box, so it gives -1 when that box is in another
// cell or there is none.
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

// Months go to VerticalScroll, which selects the first working day itself, so `line` has no effect
// for them. For the other kinds MoveByKey changes the dates and reports how the grid followed; the
// boxes must be brought in line before SelectDate looks through the day's lines.
void TMonthlyPane::MoveDate(MonthMove kind, int line)
{
    if (kind == MonthMove::MonthsOn || kind == MonthMove::MonthsBack) {
        VerticalScroll(kind == MonthMove::MonthsOn ? ScrollAction::PageDown : ScrollAction::PageUp);
        return;
    }
    switch (const GridShift shift = grid_.MoveByKey(kind, gNow)) {
    case GridShift::None:
        break;
    case GridShift::WeekOn:
    case GridShift::WeekBack:
        ScrollGridWeek(shift == GridShift::WeekOn);
        break;
    case GridShift::Rebuild:
        Reread();
        break;
    }
    (void)SelectDate(grid_.ViewDate(), line, false);
    Q_EMIT DateMoved();
}

void TMonthlyPane::SelectCurrentLine()
{
    if (const TEntryBox* box = CurrentBox(); box != nullptr && !box->IsEmpty())
        SelectBoxOnly(*box);
    RedrawFrames();
}

// The cells are laid out for the grid's present columns before they are filled. Fill runs only if
// Refresh left the cache invalid.
void TMonthlyPane::Reread()
{
    Resize();
    Refresh(true, true);
    if (!IsCacheValid())
        (void)Fill();
}

void TMonthlyPane::Resize()
{
    // Both are read before the base class lays out the cells, because the line is found by a box
    // address, which a new layout may change.
    const int cell = currentCell_;
    const int line = CurrentLine();
    TViewPane::Resize();
    // The first layout makes today's cell current, or cell 0 when the grid does not show today.
    if (!positioned_) {
        const int today = grid_.CellOf(gNow);
        currentCell_ = today >= 0 ? today : 0;
        positioned_ = true;
        if (static_cast<std::size_t>(currentCell_) < Columns().size()) {
            std::vector<TEntryBox>& boxes = Columns()[static_cast<std::size_t>(currentCell_)].boxes;
            SetCurrentBox(boxes.empty() ? nullptr : &boxes.front());
        }
        return;
    }
    // The cell's number is kept, not its date: cell 35 of 42 becomes -1 when five columns leave
    // 30, and cell 8 stays 8 though it may now be another day. The moves below call SelectDate
    // afterwards to set the right cell.
    currentCell_ = cell < grid_.CellCount() ? cell : -1;
    if (currentCell_ < 0 || static_cast<std::size_t>(currentCell_) >= Columns().size())
        return;
    std::vector<TEntryBox>& boxes = Columns()[static_cast<std::size_t>(currentCell_)].boxes;
    if (!boxes.empty() && line >= 0)
        SetCurrentBox(&boxes[std::min(static_cast<std::size_t>(line), boxes.size() - 1)]);
}

void TMonthlyPane::VerticalScroll(ScrollAction action, int position)
{
    const int line = std::max(CurrentLine(), 0);
    const auto selectMonthStart = [this] {
        PackedDateTime start = grid_.MonthStart();
        grid_.Move(start, MonthMove::Settle);
        (void)SelectDate(start, 0, false);
    };
    switch (action) {
    case ScrollAction::LineUp:
    case ScrollAction::LineDown:
        // The grid moves first, because ScrollGridWeek takes the dates of the incoming row from
        // it. View date and grid start both move a week, so the same cell stays current.
        grid_.SetMonth(action == ScrollAction::LineDown ? MonthMove::WeeksOn : MonthMove::WeeksBack);
        ScrollGridWeek(action == ScrollAction::LineDown);
        (void)SelectDate(grid_.ViewDate(), line, false);
        Q_EMIT DateMoved();
        break;
    case ScrollAction::PageUp:
    case ScrollAction::PageDown:
        // Always the month next to the one shown: its first working day becomes the view date.
        grid_.SetMonth(action == ScrollAction::PageDown ? MonthMove::MonthsOn : MonthMove::MonthsBack);
        Reread();
        selectMonthStart();
        Q_EMIT DateMoved();
        break;
    case ScrollAction::ThumbPosition:
        // The month comes from the bar's thumb; `position` is not used.
        grid_.GoToDate(monthBar_->PositionToDate());
        Reread();
        selectMonthStart();
        Q_EMIT DateMoved();
        break;
    case ScrollAction::Bottom:
        grid_.GoToDate(MaxDate);
        Reread();
        (void)SelectDate(grid_.ViewDate(), 0, false);
        Q_EMIT DateMoved();
        break;
    default:
        (void)position;
        break;
    }
}

// Keys that move the day or line end in SelectCurrentLine, so the selection follows to the line
// reached. Ctrl+Enter and the keys given to the base class return before that.
void TMonthlyPane::HandleKey(QKeyEvent* event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const int line = std::max(CurrentLine(), 0);
    const TDeferSelectionMenus defer;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl || currentCell_ < 0) {
            TViewPane::HandleKey(event);
            return;
        }
        Q_EMIT ZoomRequested(currentCell_);
        event->accept();
        return;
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
    case Qt::Key_PageDown:
        gSelection.Clear(false, true);
        MoveDate(event->key() == Qt::Key_PageDown ? MonthMove::MonthsOn : MonthMove::MonthsBack, 0);
        break;
    case Qt::Key_Up:
        gSelection.Clear(false, true);
        // Up goes through the day's lines first. From the top line, or with Ctrl, it goes a week
        // back, where SelectDate brings kLastLine down to the last line in use.
        if (!ctrl && line > 0)
            (void)SelectDate(grid_.ViewDate(), line - 1, false);
        else
            MoveDate(MonthMove::WeeksBack, kLastLine);
        break;
    case Qt::Key_Down: {
        gSelection.Clear(false, true);
        // Null without a current cell, and Down then moves a week on. An empty next line also
        // counts as the end of the day.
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
    SelectCurrentLine();
    event->accept();
}

bool TMonthlyPane::PressLine(QPoint point, Qt::KeyboardModifiers modifiers, bool arm)
{
    const int cell = CellAt(Frame(), point);
    if (cell < 0 || static_cast<std::size_t>(cell) >= Columns().size())
        return false;
    TPaneColumn& column = Columns()[static_cast<std::size_t>(cell)];
    TEntryBox* box = column.BoxAtPoint(point);
    if (box != nullptr && box->IsContinuation())
        box = nullptr;
    int line = 0;
    for (std::size_t k = 0; box != nullptr && k < column.boxes.size(); ++k)
        if (&column.boxes[k] == box)
            line = static_cast<int>(k);
    if (box == nullptr || box->IsEmpty())
        gSelection.Clear(false, true);
    else if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0)
        ToggleBoxSelection(*box);
    else
        SelectBoxOnly(*box);
    (void)SelectDate(grid_.CellDate(cell), line, false);
    // SelectDate passes over empty lines, so the pressed box is set once more to be current even
    // when it is empty.
    if (box != nullptr) {
        SetCurrentBox(box);
        if (arm && !box->IsEmpty() && (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) == 0)
            ArmDrag(*box, point);
    }
    RedrawFrames();
    Q_EMIT DateMoved();
    return box != nullptr && !box->IsEmpty();
}

bool TMonthlyPane::OverDayNumber(QPoint point) const
{
    const int cell = CellAt(Frame(), point);
    return cell >= 0 && static_cast<std::size_t>(cell) < Cells().size() &&
           OnDayNumber(Cells()[static_cast<std::size_t>(cell)].rect, kArrowHeight, point);
}

void TMonthlyPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        TViewPane::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const TDeferSelectionMenus defer;
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Q_EMIT ZoomDismissed();
        // While this is set, mouseMoveEvent follows the cells and mouseReleaseEvent may ask for
        // the zoom window.
        zoomPressed_ = OverDayNumber(point);
        (void)PressLine(point, event->modifiers(), true);
    } else if (PressLine(point, event->modifiers(), false)) {
        // The entry menu for the line's entry.
        ContextMenu(event->globalPosition().toPoint());
    }
    event->accept();
}

void TMonthlyPane::mouseMoveEvent(QMouseEvent* event)
{
    if (IsDragging() || !zoomPressed_) {
        const bool wasDragging = IsDragging();
        TViewPane::mouseMoveEvent(event);
        // Over a day number, where a click shows the day in full, the pointer says so.
        if (!wasDragging && !IsDragging() && OverDayNumber(event->position().toPoint()))
            setCursor(Qt::CrossCursor);
        return;
    }
    // A pressed day number follows the mouse from cell to cell.
    const int cell = CellAt(Frame(), event->position().toPoint());
    // Only a change of cell counts, so moving within one day emits no further DateMoved.
    if (cell >= 0 && cell != currentCell_) {
        (void)SelectDate(grid_.CellDate(cell), 0, false);
        Q_EMIT DateMoved();
    }
}

// The button must go down and come up on a day number, though not the same one, since dragging
// makes the cell under the mouse current. The condition is taken before zoomPressed_ is cleared,
// and the signal goes out last, after the base class has handled the release.
void TMonthlyPane::mouseReleaseEvent(QMouseEvent* event)
{
    const bool zoom = event->button() == Qt::LeftButton && zoomPressed_ &&
                      OverDayNumber(event->position().toPoint()) && currentCell_ >= 0;
    zoomPressed_ = false;
    update();
    TViewPane::mouseReleaseEvent(event);
    if (zoom)
        Q_EMIT ZoomRequested(currentCell_);
}

void TMonthlyPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // A second click on a day number only shows the day again.
    if (OverDayNumber(point))
        return;
    setFocus(Qt::MouseFocusReason);
    gSelection.Clear(false, true);
    // Makes the pressed day and line current before either command below runs, and arms no drag.
    const bool entry = PressLine(point, event->modifiers(), false);
    if (currentCell_ < 0)
        return;
    if (entry)
        View().RunCommand(CommandId::ModifyEntry);
    else
        View().NewEntry(*this, std::nullopt);
    event->accept();
}

// To the base class each day is a column, 42 or 30 of them.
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
    return CellLinesRect(Frame(), column.rect);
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
    // -1 means that no cell has been counted yet. Cells with 5, 6 and 5 whole lines give 5; no
    // cells give 0.
    for (const TPaneColumn& column : Cells()) {
        const int whole =
            static_cast<int>(std::count_if(column.boxes.begin(), column.boxes.end(),
                                           [](const TEntryBox& box) { return !box.IsContinuation(); }));
        lines = lines < 0 ? whole : std::min(lines, whole);
    }
    return std::max(lines, 0);
}

// Reads the entries of the cells from `first` up to but not including `last` and appends their
// rows to the cache, which the caller opens and closes. The more flags change only for these
// cells, and only after the walk has succeeded. On false the caller must not mark the cache
// filled.
bool TMonthlyPane::RecordCells(std::size_t first, std::size_t last)
{
    std::vector<TPaneColumn>& cells = Columns();
    TTextCache& cache = Cache();
    const int lines = LinesPerCell();
    std::vector<DayCell> days(last - first);
    for (std::size_t n = first; n < last; ++n)
        days[n - first].day = grid_.CellDate(static_cast<int>(n));

    // The cache holds a row for every box, cell after cell: the boxes a walk leaves over are recorded empty.
    const RowContext context = RowContextOf();
    std::vector<std::size_t> used(days.size(), 0);
    std::size_t complete = 0;
    bool recorded = true;
    // Closes the cells before `upTo`: with six boxes and two entries, boxes 2 to 5 are cleared and
    // recorded empty. `complete` keeps the progress, so no cell is closed twice and days without
    // entries are made up for when a later day arrives or at the end.
    const auto finishCells = [&](std::size_t upTo) {
        for (; complete < upTo; ++complete)
            for (std::size_t i = used[complete]; i < cells[first + complete].boxes.size(); ++i) {
                TEntryBox& box = cells[first + complete].boxes[i];
                ClearBox(box);
                // The call stands before `&& recorded`, so the remaining rows are still recorded
                // after one has failed.
                recorded = RecordEmptyRow(box, cache) && recorded;
            }
    };
    // `cell` counts from `first`. Lines must come in ascending cell order, because the rows of a
    // closed cell are already in the cache.
    const auto recordLine = [&](const TEntry& entry, std::size_t cell) {
        finishCells(cell);
        std::vector<TEntryBox>& boxes = cells[first + cell].boxes;
        if (used[cell] >= boxes.size())
            return false;
        return RecordRow(entry, boxes[used[cell]++], context);
    };
    if (!ReadDayCells(View(), *this, days, lines, recordLine))
        return false;
    finishCells(days.size());
    for (std::size_t n = first; n < last; ++n)
        more_[n] = days[n - first].more;
    return recorded;
}

bool TMonthlyPane::FillFromDatabase()
{
    const std::size_t count = Columns().size();
    // After a change of columns the grid can have 30 cells while the pane still has 42 laid out;
    // nothing is filled until the two agree.
    if (count == 0 || static_cast<int>(count) != grid_.CellCount())
        return false;
    const QFontMetrics metrics(View().ViewFont());
    TTextCache& cache = Cache();
    if (!cache.Open(width(), height(), metrics.averageCharWidth(), metrics.height()))
        return false;
    more_.assign(count, false);
    const bool filled = RecordCells(0, count);
    if (filled)
        MarkCacheFilled();
    cache.Close();
    if (!filled)
        return false;  // the page is read again at the next fill
    monthBar_->Sync();
    monthBar_->SetDate(grid_.MonthStart());
    return true;
}

// Scrolls by a week without reading the five rows that stay: their boxes and recorded texts move
// one row, and only the incoming row is read. The grid must have moved already, while boxes and
// cache still hold the old week. False asks the caller to read the whole page; true asks for
// nothing more, even where a failed write led to Refresh.
bool TMonthlyPane::ShiftWeek(bool forward)
{
    std::vector<TPaneColumn>& cells = Columns();
    const std::size_t count = cells.size();
    const auto columns = static_cast<std::size_t>(grid_.Columns());
    if (!IsCacheValid() || count != static_cast<std::size_t>(grid_.CellCount()) || more_.size() != count)
        return false;
    const QFontMetrics metrics(View().ViewFont());
    TTextCache& cache = Cache();

    // The texts of every line as the last fill recorded them, cell by cell.
    if (!cache.Open(width(), height(), metrics.averageCharWidth(), metrics.height()))
        return false;
    std::vector<std::vector<std::vector<std::string>>> texts(count);
    bool read = true;
    for (std::size_t n = 0; n < count && read; ++n)
        for (const TEntryBox& box : cells[n].boxes) {
            auto row = ReadRowTexts(box, cache);
            if (!row) {
                read = false;
                break;
            }
            texts[n].push_back(std::move(*row));
        }
    cache.Close();
    if (!read)
        return false;

    // Five rows move up (or down) by one; their lines and texts go with them. The row that comes in is
    // read from the index; the lines of a cell past those that every cell holds are always empty.
    const std::size_t kept = count - columns;
    // With seven columns, forward gives cell 0 the content of cell 7, and back gives cell 41 that
    // of cell 34.
    const auto from = [&](std::size_t n) { return forward ? n + columns : n - columns; };
    const auto moveCell = [&](std::size_t n) {
        std::vector<TEntryBox>& to = cells[n].boxes;
        const std::vector<TEntryBox>& source = cells[from(n)].boxes;
        for (std::size_t i = 0; i < to.size(); ++i) {
            if (i < source.size())
                to[i].TakeContent(source[i]);
            else
                ClearBox(to[i]);
        }
        texts[n] = std::move(texts[from(n)]);
        more_[n] = more_[from(n)];
    };
    // Forward runs up and back runs down, so that a cell's content is taken before the cell is
    // overwritten. The backward loop ends after n == columns, which leaves the first row for the
    // incoming week.
    if (forward)
        for (std::size_t n = 0; n < kept; ++n)
            moveCell(n);
    else
        for (std::size_t n = count; n-- > columns;)
            moveCell(n);

    if (!cache.Open(width(), height(), metrics.averageCharWidth(), metrics.height()))
        return false;
    // A row is its texts followed by a marker; boxes beyond the saved texts get an empty row.
    const auto writeKept = [&](std::size_t first, std::size_t last) {
        for (std::size_t n = first; n < last; ++n)
            for (std::size_t i = 0; i < cells[n].boxes.size(); ++i) {
                if (i >= texts[n].size()) {
                    if (!RecordEmptyRow(cells[n].boxes[i], cache))
                        return false;
                    continue;
                }
                for (const std::string& text : texts[n][i])
                    if (!cache.Append(text))
                        return false;
                if (!cache.AppendMarker())
                    return false;
            }
        return true;
    };
    // Both ways write the cache from the first cell to the last: going forward the incoming row is
    // at the foot and follows the kept ones, going back it is at the top and comes before them.
    const bool written = forward ? writeKept(0, kept) && RecordCells(kept, count)
                                 : RecordCells(0, columns) && writeKept(columns, count);
    if (written)
        MarkCacheFilled();
    cache.Close();
    if (!written) {
        Refresh(true, true);
        return true;  // the boxes are the new week's; the page was read whole
    }
    monthBar_->SetDate(grid_.MonthStart());
    update();
    return true;
}

void TMonthlyPane::ScrollGridWeek(bool forward)
{
    if (!ShiftWeek(forward))
        Reread();
}

void TMonthlyPane::PaintHeader(QPainter& painter)
{
    const MonthFrame frame = Frame();
    const QFont font = View().HeaderFont();
    const QFontMetrics metrics(font);
    const int columnWidth = CellRect(frame, 0).width();
    // The grid's top line overlaps the strip's foot: the names are centred in what stays of the strip above
    // it.
    const int textBottom = CellRect(frame, 0).top() - 1;
    // One choice for all columns: in a cell 100 wide a "Wednesday" of 80 or more shortens the
    // names, and one of 79 leaves them whole.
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
        QRect text = area.adjusted(1, 1, -1, 0);
        text.setBottom(std::max(text.top(), textBottom));
        painter.drawText(text, Qt::AlignCenter,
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
        // The area ends 16 pixels before the cell's right edge and the more arrow begins 14 before
        // it, so the highlight of a pressed number does not touch the arrow.
        number.setCoords(cell.left() + 1, cell.top() + 1, cell.right() - (kArrowWidth + 4),
                         cell.top() + frame.headerHeight + 2);
        painter.setClipRect(number);
        // A day number pressed for the zoom window shows so while the button is down.
        if (zoomPressed_ && n == currentCell_)
            painter.fillRect(number, palette().color(QPalette::Highlight));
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
    // A shaft and a head, 12 by 14.
    const QPolygon arrow({QPoint(4, 0), QPoint(7, 0), QPoint(7, 7), QPoint(11, 7), QPoint(6, 13),
                          QPoint(5, 13), QPoint(0, 7), QPoint(4, 7)});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPolygon(arrow.translated(left, top));
    painter.restore();
}

// Background, borders and numbers are painted before the cache is opened, so the empty grid still
// shows if that fails.
void TMonthlyPane::PaintEntries(QPainter& painter)
{
    const QColor window = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::WindowText);
    std::vector<TPaneColumn>& cells = Columns();

    // The cells share their borders: one pixel wide at any scale, so that neighbours draw the same line.
    const QPen border(text, 1);
    const auto drawBorders = [&] {
        painter.save();
        painter.setPen(border);
        for (const TPaneColumn& cell : cells) {
            const QRect& r = cell.rect;
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
        painter.restore();
    };
    for (const TPaneColumn& cell : cells)
        painter.fillRect(cell.rect, window);
    drawBorders();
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
            // Rows come from the cache in the order in which RecordCells wrote them. When one
            // cannot be painted, the loop ends for the later cells too.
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
    // Also lifts the clip to the last cell, which would otherwise cut off the borders drawn next.
    painter.restore();
    cache.Close();

    // A line cut off at a cell's foot reaches over the border, which is drawn again, as are the numbers.
    drawBorders();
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
    // An unselected box gets its ring in the background colour, which wipes out the mark of an
    // earlier selection.
    const QColor colour = selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base);
    // An outline drawn by drawRect reaches one pixel past the rectangle's width and height, so
    // right and bottom are pulled in. In a box 100 wide the two rings span pixels 0 to 99 and 1 to
    // 98, and the dotted frame of the current entry 2 to 97.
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
