#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/scheduler/opentime/OpenTimeGeometry.h"
#include "views/scheduler/opentime/OpenTimeHost.h"
#endif
#include "views/pane/ViewPane.h"

#include <optional>
#include <string>

class QFont;

namespace qv {

/// The font of the hour names over the hour columns: the view font, made smaller until the widest name
/// leaves at least a blank's width (and 3 pixels) free in a column `hourWidth` wide, so that neighbours never
/// run together. Down to 6 pixels; no name is shortened.
QFont HourCaptionFont(const QFont& viewFont, int hourWidth, bool twentyFourHour);

/// A pane of the Scheduler that draws its busy-time maps as a grid: one row a day (the Used Time pane) or
/// one row a person (the attendee pane), one column a quarter-hour, grouped in hour columns that scroll
/// sideways. It reads nothing from the database: it paints the view's maps.
///
/// A drag over free time becomes the view's range selection, which on release makes a Schedule entry; a
/// press inside a busy bar opens the zoom window on that hour. Presses and keys on a row's mark or label
/// choose the attendee pane's date, or whom the Used Time union counts.
class TOpenTimePane : public TViewPane {
    Q_OBJECT

public:
    TOpenTimePane(TPaneHost& view, TOpenTimeHost& scheduler, int number, QWidget* parent);
    ~TOpenTimePane() override;

    int FirstHour() const { return firstHour_; }
    /// The rows the pane shows now; the last may be partly visible.
    const RowCount& Rows() const { return rows_; }
    /// The sizes worked out at the last layout.
    const OpenTimeMetrics& Metrics() const { return metrics_; }
    /// The slot under a point of the pane, -1 left of the time area; and the row, or nothing.
    int SlotAt(QPoint point) const;
    std::optional<int> RowAt(QPoint point) const;
    /// The row's box, as laid out.
    QRect RowRect(int row) const;
    /// Whole hours that fit in the time area.
    int VisibleColumns() const;

    void HorizontalScrollTo(ScrollStep step, int thumb = 0);
    void VerticalScroll(ScrollAction action, int position = 0) override;

protected:
    TOpenTimeHost& Scheduler() const { return scheduler_; }
    /// Whether the view's keyboard is in this pane.
    bool IsViewsCurrentPane() const;

    // What a derived pane tells about its rows.
    /// Whether the row stands for something (a day always; a person only while there is one).
    virtual bool IsRowShown(int row) const = 0;
    virtual std::string RowLabel(int row) const = 0;
    virtual bool IsRowExcluded(int /*row*/) const { return false; }
    /// Whether the slot of the row is busy, for the cursor and the zoom.
    virtual bool IsSlotBusy(int row, int slot) const = 0;
    /// The height of the slot's bar in a row `rowHeight` high, and whether it is a clash; 0 when free.
    virtual int BarHeight(int row, int slot, int rowHeight) const = 0;
    virtual bool IsClash(int /*row*/, int /*slot*/) const { return false; }
    /// The pointer's height from the row's bottom at which a busy slot's bar begins.
    virtual int BarThreshold(int row, int slot, int rowHeight) const = 0;
    /// The mark at the row's left: filled or crossed.
    virtual bool IsMarkOn(int row) const = 0;
    virtual void DrawMark(QPainter& painter, const QRect& mark, bool on) const = 0;
    /// A press or Space on the mark or the label.
    virtual void ChooseRow(int row) = 0;
    /// The first visible person, for the view's range operations; 0 for the days.
    virtual int FirstRowOffset() const { return 0; }
    /// The title over the label column.
    virtual QString ColumnTitle() const = 0;
    /// Keys that only one of the panes knows; true when taken.
    virtual bool HandleOwnKey(QKeyEvent* /*event*/) { return false; }
    /// Moves the rows one line or one page; the Used Time pane moves days, the attendee pane people.
    virtual void ScrollRows(ScrollStep step, int thumb) = 0;
    /// Sets the vertical bar to what the rows show now.
    virtual void SyncVerticalBar() = 0;
    /// Keeps the current row on a row that stands for something.
    virtual void KeepCurrentRowShown() {}

    int GetColumnCount() const override;
    void GetClientLayout(TPaneColumn& column, int number) override;
    void BuildColumns() override;
    void LayoutBoxes(TPaneColumn&) override {}
    void PaintHeader(QPainter& painter) override;
    void PaintEntries(QPainter& painter) override;
    void HandleKey(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    /// Paints the view's maps as they are: the pane keeps no page of entries, so nothing waits for a fill.
    void paintEvent(QPaintEvent* event) override;

    int CurrentRow() const;
    void SetCurrentRow(int row);
    /// Whether Home or End was pressed twice in a row.
    bool IsRepeatedKey(int key) const { return lastKey_ == key && keyRepeated_; }

private:
    void PaintRow(QPainter& painter, int row);
    void UpdateMetrics();
    void ChooseCursor(QPoint point);
    void FollowDrag(QPoint point, bool snapToHour);
    void OpenZoomAtFirstHour(int row);

    TOpenTimeHost& scheduler_;
    OpenTimeMetrics metrics_{OpenTimeFont{}};
    RowCount rows_;
    int firstHour_ = 0;
    OpenTimeCursor cursor_ = OpenTimeCursor::Arrow;
    int lastKey_ = 0;
    bool keyRepeated_ = false;
};

/// The upper pane: the days from the view's first day, with how many of the included people are busy in
/// each quarter-hour. The filled circle marks the day that the attendee pane shows.
class TUsedTimePane : public TOpenTimePane {
    Q_OBJECT

public:
    TUsedTimePane(TPaneHost& view, TOpenTimeHost& scheduler, QWidget* parent);

protected:
    bool IsRowShown(int row) const override;
    std::string RowLabel(int row) const override;
    bool IsSlotBusy(int row, int slot) const override;
    int BarHeight(int row, int slot, int rowHeight) const override;
    int BarThreshold(int row, int slot, int rowHeight) const override;
    bool IsMarkOn(int row) const override;
    void DrawMark(QPainter& painter, const QRect& mark, bool on) const override;
    void ChooseRow(int row) override;
    QString ColumnTitle() const override;
    bool HandleOwnKey(QKeyEvent* event) override;
    void ScrollRows(ScrollStep step, int thumb) override;
    void SyncVerticalBar() override;

private:
    int BusyPeople(int row, int slot) const;
};

/// The lower pane: the chosen people, shared names first, each with their busy time on the attendee date.
/// A crossed box marks the people the Used Time union counts; an excluded person is grey and shows no bars.
class TAttendeeTimePane : public TOpenTimePane {
    Q_OBJECT

public:
    TAttendeeTimePane(TPaneHost& view, TOpenTimeHost& scheduler, QWidget* parent);

    int FirstPerson() const { return firstPerson_; }
    /// Back to the first person, as after an assignee search.
    void ResetFirstPerson() { firstPerson_ = 0; }
    /// The 12-character name of a chosen person, or nothing past the last.
    std::string PersonName(int person) const;

protected:
    bool IsRowShown(int row) const override;
    std::string RowLabel(int row) const override;
    bool IsRowExcluded(int row) const override;
    bool IsSlotBusy(int row, int slot) const override;
    int BarHeight(int row, int slot, int rowHeight) const override;
    bool IsClash(int row, int slot) const override;
    int BarThreshold(int row, int slot, int rowHeight) const override;
    bool IsMarkOn(int row) const override;
    void DrawMark(QPainter& painter, const QRect& mark, bool on) const override;
    void ChooseRow(int row) override;
    int FirstRowOffset() const override { return firstPerson_; }
    QString ColumnTitle() const override;
    bool HandleOwnKey(QKeyEvent* event) override;
    void ScrollRows(ScrollStep step, int thumb) override;
    void SyncVerticalBar() override;
    void KeepCurrentRowShown() override;

private:
    int PersonOf(int row) const { return firstPerson_ + row; }

    int firstPerson_ = 0;
};

}  // namespace qv
