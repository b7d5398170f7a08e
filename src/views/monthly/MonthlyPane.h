#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/monthly/MonthGrid.h"
#include "views/monthly/MonthLayout.h"
#include "views/pane/ViewPane.h"
#endif

#include <utility>
#include <vector>

namespace qv {

class TMonthScrollBar;

/// The Monthly Planner's grid: six rows of five or seven day cells under a strip of weekday names. Each cell
/// is a column of the pane and its entry lines are the column's boxes, one line per entry; a cell shows its
/// day number, and an arrow in its corner when more entries of its day follow than it can show.
///
/// The fill reads every cell's day from the main date index (series and multi-day entries merged in by the
/// view's walk) and records each line's text in the cache, cell after cell and line after line; the paint
/// draws the grid, the day numbers and the cached lines only. A week scroll keeps the lines and texts of the
/// five rows that stay and reads only the row that comes in. The grid's dates belong to the view.
///
/// A line pressed with the mouse can be dragged to any view that takes it.
class TMonthlyPane : public TViewPane {
    Q_OBJECT

public:
    TMonthlyPane(TPaneHost& view, TMonthGrid& grid, QWidget* parent);
    ~TMonthlyPane() override;

    /// Where the strip, the cells and their lines lie in the pane, for its size and the view's fonts.
    MonthFrame Frame() const;
    /// Whether the cell's day holds more entries than the cell shows, as the last fill found.
    bool CellHasMore(int cell) const;
    /// The cell whose day number and lines have the keyboard, or -1.
    int CurrentCell() const { return currentCell_; }
    void SetCurrentCell(int cell);
    /// Stands for "the last line" in SelectDate.
    static constexpr int kLastLine = 1000;

    /// The view date becomes the date and its cell the current one, with line k of it current: k when that
    /// line holds an entry, else the last line before it that does, else the first (kLastLine ends on the
    /// last one holding an entry). When the grid has no cell for the date, with `rebuild` the grid is built
    /// again around it; without, no cell is current and the current line stays. True when the date had no
    /// cell. The lines are those of the last fill.
    bool SelectDate(PackedDateTime date, int line, bool rebuild);
    /// The current cell's date and the position of the current line in it (0 without one).
    std::pair<PackedDateTime, int> CurrentPosition() const;

    /// The cells are laid out again for the pane's size; the current cell and the line at the same position
    /// stay current. The first time, today's cell (or the first one) becomes current.
    void Resize() override;

    /// The month bar: its arrows scroll the grid a week, its page area a month (showing it from its first
    /// working day), its thumb to a month, and its end to the last month there is.
    void VerticalScroll(ScrollAction action, int position = 0) override;

    /// The grid's one column: an entry's text, from the line's start to its end. The view sets it whenever
    /// it places the pane.
    void SetLineColumn();

Q_SIGNALS:
    /// The view date moved into another month: the caption and the day numbers follow.
    void MonthChanged();
    /// A key moved the view date; the grid may show other days since.
    void DateMoved();
    /// Ctrl+Enter or a click on a cell's day number asks for the day in full.
    void ZoomRequested(int cell);
    /// A click elsewhere in the grid closes the day shown in full.
    void ZoomDismissed();

protected:
    bool FillFromDatabase() override;
    int GetColumnCount() const override;
    void GetClientLayout(TPaneColumn& column, int number) override;
    QRect GetBoxTextRect(const TPaneColumn& column) const override;
    void DrawBoxFrame(QPainter& painter, const TEntryBox& box) override;
    void PaintHeader(QPainter& painter) override;
    void PaintEntries(QPainter& painter) override;
    /// Home today, End the month's last day, Left and Right a day, Up and Down a line or (at the cell's
    /// edge, or with Ctrl) a week, Page Up and Page Down a month; the grid follows the date.
    void HandleKey(QKeyEvent* event) override;
    /// The cell and line under the pointer become current and the view date the cell's day. The line's
    /// entry alone is selected, ready to be dragged; with Shift or Ctrl it is toggled. A line without an
    /// entry clears the selection. The right button does the same without a drag and opens the entry menu
    /// for the line's entry. A press closes the zoom window.
    void mousePressEvent(QMouseEvent* event) override;
    /// Over a day number the pointer shows that a click zooms; a pressed day number follows the mouse.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// A click on a day number shows that day in full; a drag ends with its drop.
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// Opens the line's entry, or makes a new one on the cell's day on an empty line.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const std::vector<TPaneColumn>& Cells() const;
    /// How many whole lines every cell holds.
    int LinesPerCell() const;
    void PaintDayNumbers(QPainter& painter);
    void PaintMoreArrow(QPainter& painter, const QRect& cell);
    /// The line position of the current box in the current cell, or -1.
    int CurrentLine() const;
    /// Moves the view date; a grid that now shows other days is read again. The cell is then selected at
    /// the line.
    void MoveDate(MonthMove kind, int line);
    /// The grid shows other days: its boxes are built again and read.
    void Reread();
    /// The grid moved by a week: the five rows that stay keep their lines and recorded texts, and only the
    /// row that comes in is read. A page not filled yet is read whole.
    void ScrollGridWeek(bool forward);
    /// False, changing nothing, when the cache holds no filled page to move.
    bool ShiftWeek(bool forward);
    /// Reads the days of cells [first, last) and records their lines at the cache's cursor.
    bool RecordCells(std::size_t first, std::size_t last);
    /// A press on a line: it becomes current, its cell's day the view date, and its entry is selected as a
    /// click selects (and with `arm` ready to be dragged). True when the line holds an entry.
    bool PressLine(QPoint point, Qt::KeyboardModifiers modifiers, bool arm);
    bool OverDayNumber(QPoint point) const;
    /// After a key moved the current line: its entry alone is selected when it has one.
    void SelectCurrentLine();

    TMonthGrid& grid_;
    TMonthScrollBar* monthBar_ = nullptr;
    std::vector<bool> more_;
    int currentCell_ = -1;
    bool positioned_ = false;   ///< the first current cell was chosen
    bool zoomPressed_ = false;  ///< the left button went down on a day number
};

}  // namespace qv
