/*
 * Draws the time-slot pane as its base does, then lays a bar over each empty row that is not
 * flagged free.
 */
#include "views/scheduler/zoom/SchedulerZoomPane.h"

#include <QPainter>

namespace qv {

namespace {

/// The box's frame is three rings wide.
constexpr int kFrame = 3;

}  // namespace

QRect TSchedulerZoomPane::BusyBar(const QRect& box)
{
    const QRect inside = box.adjusted(kFrame, kFrame, -kFrame, -kFrame);
    // A box 26 high has 20 inside and gets a bar of 6; the minimum of 2 keeps it visible in low
    // rows.
    const int height = std::max(2, inside.height() / 3);
    return {inside.left(), inside.bottom() + 1 - height, inside.width(), height};
}

void TSchedulerZoomPane::PaintEntries(QPainter& painter)
{
    TTimeSlotPane::PaintEntries(painter);
    const TPaneColumn* column = CurrentColumn();
    if (column == nullptr)
        return;
    painter.save();
    // Set before the translate, so scrolling sideways moves the bars but not the clip.
    painter.setClipRect(column->rect.adjusted(0, HeaderHeight(), -BarWidth(), 0));
    painter.translate(-HorizontalOffset(), 0);
    const QColor busy = palette().color(QPalette::WindowText);
    for (const TEntryBox& box : column->boxes)
        if (IsSlotRow(box) && (box.state & TEntryBox::kFreeSlot) == 0)
            painter.fillRect(BusyBar(box.rect), busy);
    painter.restore();
}

}  // namespace qv
