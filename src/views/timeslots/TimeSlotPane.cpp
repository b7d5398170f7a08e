/*
 * Extends the common pane with rows for time slots and an hour column at their left. RecordRow
 * stores each slot's minute and whether it is free in its box; painting later reads the minutes
 * for the hour labels, and Enter or a double click reads both to make a new entry at that time.
 * With a slice of 0 the methods leave the work to TViewPane.
 */
#include "views/timeslots/TimeSlotPane.h"

#include "entries/Entry.h"
#include "entries/selection/EntrySelection.h"
#include "storage/userdef/Preferences.h"
#include "views/pane/PaneHost.h"
#include "views/rows/RowPainter.h"
#include "views/timeslots/HourColumn.h"
#include "views/timeslots/TimeScrollBar.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

TTimeSlotPane::TTimeSlotPane(TPaneHost& host, TTimeSlots& slots, int number, QWidget* parent)
    : TViewPane(host, number, parent), slots_(slots)
{
    SetVerticalBar(new TTimeScrollBar(*this, slots));
}

TTimeSlotPane::~TTimeSlotPane() = default;

QRect TTimeSlotPane::GetBoxTextRect(const TPaneColumn& column) const
{
    QRect rect = TViewPane::GetBoxTextRect(column);
    // Makes room for the hour column. The width and margin must match those in PaintHourColumn, or
    // the texts would run under the hours.
    if (slots_.SlotMinutes() != 0)
        rect.setLeft(rect.left() + slots_.HourColumnWidth() + SideMargin());
    return rect;
}

bool TTimeSlotPane::RecordRow(const TEntry& entry, TEntryBox& box, const RowContext& context)
{
    // Record number 0 marks a slot's row; stored entries take the common path.
    if (slots_.SlotMinutes() == 0 || entry.recordId != 0)
        return TViewPane::RecordRow(entry, box, context);

    // The row of a slot: nothing stored, only its time, and whether an appointment covers it.
    const int minute = entry.Header().mainDate.Minute();
    // The box is cleared before it is filled, so that the free bit is added to a fresh state and
    // not to that of an earlier row.
    box.Clear(EntryType::Schedule);
    box.dateTime = entry.Header().mainDate;
    // This minute serves twice: it places the hour labels and becomes the time of a new entry.
    box.timeOfDay = static_cast<std::int16_t>(minute);
    box.key = entry.currentKey;
    box.SetIndex(Index());
    // Without this bit OpenSlot does nothing, so a busy slot is shown but cannot be opened.
    if (slots_.IsSlotFree(minute))
        box.state |= TEntryBox::kFreeSlot;
    return RecordEmptyRow(box, Cache());
}

void TTimeSlotPane::PaintEntries(QPainter& painter)
{
    // The rows come first, because the hour column fills its own background and would otherwise be
    // painted over.
    TViewPane::PaintEntries(painter);
    if (slots_.SlotMinutes() == 0)
        return;
    for (const TPaneColumn& column : Columns())
        PaintHourColumn(painter, column);
}

void TTimeSlotPane::PaintHourColumn(QPainter& painter, const TPaneColumn& column)
{
    if (column.boxes.empty())
        return;
    QRect r = column.rect.translated(SideMargin(), TopMargin());
    // A scroll bar on the left takes up space there, so the hour column moves right by its width.
    if ((Options() & kBarOnLeft) != 0)
        r.translate(BarWidth(), 0);
    r.setWidth(slots_.HourColumnWidth());

    painter.save();
    const QFont font = View().ViewFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.fillRect(r, Background());
    // The clip is one pixel wider than the column to let through the white line drawn at right +
    // 1.
    painter.setClipRect(r.adjusted(0, 0, 1, 0));

    const bool military = gDisplayOptions.Has(DisplayOption::MilitaryTime);
    // The half goes on a second line below the hour. There is room when a row has several lines,
    // or when slots under an hour give the hour more than one row.
    const bool halves = LinesPerEntry() > 1 || slots_.SlotMinutes() < kMinutesPerHour;
    std::vector<int> minutes;
    minutes.reserve(column.boxes.size());
    // Every box adds a minute, even one without a time, so that a label's row is also the index of
    // its box.
    for (const TEntryBox& box : column.boxes)
        minutes.push_back(box.timeOfDay);
    for (const HourLabel& label : HourColumnLabels(minutes, military, halves)) {
        const int top = column.boxes[label.row].rect.top();
        painter.drawLine(r.left(), top, r.right(), top);
        const QRect line(r.left() + SideMargin(), top + TextTop(), r.width() - SideMargin(),
                         metrics.height());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(label.hour.c_str()));
        if (!label.half.empty())
            painter.drawText(line.translated(0, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromLatin1(label.half.c_str()));
    }
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    // White is for the last line only; restore then brings back the painter's former pen, font and
    // clip.
    painter.setPen(Qt::white);
    painter.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom());
    painter.restore();
}

void TTimeSlotPane::HandleKey(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is taken over only in time mode with no current box or an empty one. On a filled box
    // it keeps its common meaning.
    if (!enter || slots_.SlotMinutes() == 0 || (CurrentBox() != nullptr && !CurrentBox()->IsEmpty())) {
        TViewPane::HandleKey(event);
        return;
    }
    OpenSlot(CurrentBox());
    RedrawFrames();
}

void TTimeSlotPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    TPaneColumn* column = CurrentColumn();
    // The mouse position is relative to the widget, while the boxes lie in the scrolled contents,
    // so the horizontal offset is added.
    TEntryBox* box = column == nullptr
                         ? nullptr
                         : column->BoxAtPoint(event->position().toPoint() + QPoint(HorizontalOffset(), 0));
    if (event->button() != Qt::LeftButton || slots_.SlotMinutes() == 0 ||
        (box != nullptr && !box->IsEmpty())) {
        TViewPane::mouseDoubleClickEvent(event);
        return;
    }
    // Beside the rows, or on a busy slot, a double click makes nothing: an entry here needs a time.
    gSelection.Clear(false, true);
    if (box == nullptr)
        return;
    // The slot becomes the current box before the new entry is made, and it does so even when it
    // is busy and OpenSlot then makes nothing.
    SetCurrentBox(box);
    OpenSlot(box);
}

void TTimeSlotPane::OpenSlot(const TEntryBox* box)
{
    // A busy slot, or a box that is not a slot's row, makes nothing.
    if (box == nullptr || !IsSlotRow(*box) || (box->state & TEntryBox::kFreeSlot) == 0)
        return;
    View().NewEntry(*this, box->timeOfDay);
}

}  // namespace qv
