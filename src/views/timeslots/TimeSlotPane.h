#pragma once

#include "views/pane/ViewPane.h"

namespace qv {

/// What a pane that shows a day as a column of times needs of its view, besides what every pane needs.
class TTimeSlots {
public:
    virtual ~TTimeSlots() = default;

    /// Minutes per slot; with 0 the pane and its bar behave as plain ones.
    virtual int SlotMinutes() const = 0;
    /// The day that the pane shows.
    virtual PackedDateTime SlotDay() const = 0;
    /// The width of the hour column in the view font.
    virtual int HourColumnWidth() const = 0;
    /// Whether no appointment of the day covers the slot that starts at the minute.
    virtual bool IsSlotFree(int minute) const = 0;
};

/// A pane with an hour column at the left of its boxes, whose rows are the day's timed entries interleaved
/// with a row for each time slot that no entry takes (the view's walk makes those rows: new, unsaved entries
/// at the slot's minute). Every box carries the minute of its row; a slot row that no appointment covers is
/// marked free, and Enter or a double click on it makes a new entry there.
///
/// Its scroll bar stands for the time of day (TTimeScrollBar): dragging the thumb shows the time in a tip and
/// opens the pane at that slot.
class TTimeSlotPane : public TViewPane {
    Q_OBJECT

public:
    TTimeSlotPane(TPaneHost& host, TTimeSlots& slots, int number, QWidget* parent);
    ~TTimeSlotPane() override;

    /// Whether a box is the row of a slot rather than of a stored entry.
    static bool IsSlotRow(const TEntryBox& box)
    {
        return box.IsEmpty() && box.timeOfDay != TEntryBox::kNoTime;
    }

protected:
    QRect GetBoxTextRect(const TPaneColumn& column) const override;
    void PaintEntries(QPainter& painter) override;
    bool RecordRow(const TEntry& entry, TEntryBox& box, const RowContext& context) override;
    void HandleKey(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintHourColumn(QPainter& painter, const TPaneColumn& column);
    /// Enter or a double click on a row that is no stored entry: a free slot gets a new entry.
    void OpenSlot(const TEntryBox* box);

    TTimeSlots& slots_;
};

}  // namespace qv
