/*
 * Turns the view font's sizes into the pixel layout of an open-time pane, and pointer positions
 * back into quarter-hour slots. RowBox comes first: the box it returns is what the column, slot
 * and hour-line methods measure from. SlotRect and SlotAtX are inverses around the same TimeLeft
 * origin, so a change to one needs the other. The free functions do the arithmetic for dragging,
 * scrolling and bars from their arguments alone.
 */
#include "views/scheduler/opentime/OpenTimeGeometry.h"

#include <algorithm>

namespace qv {

// The initializers build on one another, so the members must stay declared in this order. Rounding
// happens at the slot: an average width of 7 gives slots of 10 and hours of 40, not 42.
OpenTimeMetrics::OpenTimeMetrics(const OpenTimeFont& from)
    : font(from), slotWidth(3 * from.averageWidth / 2), hourWidth(4 * slotWidth),
      labelWidth(14 * from.averageWidth), rowHeight(from.height + from.externalLeading + 4),
      markerSize(std::min(rowHeight, 14))
{
}

QRect OpenTimeMetrics::RowBox(const QRect& client, int barWidth, int row) const
{
    const int top = font.height + row * RowPitch() + 4;
    const int left = client.left() + 2;
    // An exclusive edge, built from the width because QRect::right() is one pixel less.
    const int right = client.left() + client.width() - barWidth - 2;
    return {left, top, std::max(0, right - left), rowHeight};
}

QRect OpenTimeMetrics::LabelColumn(const QRect& box) const
{
    return {box.left() + markerSize + 5, box.top(), labelWidth, box.height()};
}

QRect OpenTimeMetrics::SlotRect(const QRect& box, int firstHour, int slot) const
{
    // The extra pixel steps over the hour line at TimeLeft.
    const int x = TimeLeft(box) + 1 + (slot - kSlotsPerHour * firstHour) * slotWidth;
    const int width = slot % kSlotsPerHour == kSlotsPerHour - 1 ? slotWidth - 1 : slotWidth;
    return {x, box.top(), width, box.height()};
}

int OpenTimeMetrics::HourLineX(const QRect& box, int firstHour, int hour) const
{
    return TimeLeft(box) + (hour - firstHour) * hourWidth;
}

int OpenTimeMetrics::SlotAtX(const QRect& box, int firstHour, int x) const
{
    const int timeLeft = TimeLeft(box);
    if (x < timeLeft || slotWidth <= 0)
        return -1;
    // The first hour line counts as the first slot; later ones fall to the quarter before them.
    // With slots of 10 from hour 8, 25 pixels in gives 32 + 24 / 10 = 34.
    const int slot = kSlotsPerHour * firstHour + std::max(0, x - timeLeft - 1) / slotWidth;
    return std::min(slot, kSlotsPerDay);
}

int OpenTimeMetrics::VisibleColumns(const QRect& box, const QRect& client, int barWidth) const
{
    if (hourWidth <= 0)
        return 0;
    const int right = client.left() + client.width() - 6 - barWidth;
    return std::max(0, (right - TimeLeft(box)) / hourWidth);
}

int OpenTimeMetrics::HourPage(int clientWidth) const
{
    if (hourWidth <= 0)
        return 1;
    return std::max(1, (clientWidth - labelWidth) / hourWidth);
}

int RowCount::PageRows() const
{
    return std::max(1, rows - (lastIsPartial ? 1 : 0));
}

RowCount RowsThatFit(const OpenTimeFont& font, int clientHeight, int horizontalBarHeight)
{
    const int pitch = font.height + 6;
    const int room = clientHeight - horizontalBarHeight - (font.height + 2);
    if (room <= 0 || pitch <= 0)
        return {};
    // A height of 14 in 200 pixels without a bar leaves 184: nine rows of 20 and a partial tenth.
    RowCount count{room / pitch, room % pitch != 0};
    if (count.lastIsPartial)
        ++count.rows;
    return count;
}

std::string HourLabel(int hour, bool twentyFourHour)
{
    hour = std::clamp(hour, 0, kLastHour);
    if (twentyFourHour) {
        std::string text = std::to_string(hour) + "00";
        return hour < 10 ? "0" + text : text;
    }
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(twelve) + (hour < 12 ? "am" : "pm");
}

SlotRange DragSelection(int anchor, int pointerSlot)
{
    pointerSlot = std::clamp(pointerSlot, -1, kSlotsPerDay);
    // From anchor 10, pointer 13 gives 10-12 and pointer 10 gives 10-9, which is empty.
    if (pointerSlot >= anchor)
        return {anchor, std::min(pointerSlot - 1, kLastSlot)};
    // Dragging back keeps the anchor: from 10 to pointer 7 gives 8-10.
    return {pointerSlot + 1, std::min(anchor, kLastSlot)};
}

SlotRange HourOfSlot(int slot)
{
    // Integer division rounds down to the hour: slot 35 gives 32-35.
    const int first = std::clamp(slot, 0, kLastSlot) / kSlotsPerHour * kSlotsPerHour;
    return {first, first + kSlotsPerHour - 1};
}

int UnionBarHeight(int rowHeight, int busy, int people)
{
    if (busy <= 0 || people <= 0)
        return 0;
    // Multiplying before dividing keeps the share: 1 of 3 in a row of 20 gives 6.
    return std::max(2, (rowHeight - 2) * std::min(busy, people) / people);
}

OpenTimeCursor TimeAreaCursor(bool slotBusy, int pointerY, int rowBottom, int barThreshold)
{
    return slotBusy && pointerY >= rowBottom - barThreshold ? OpenTimeCursor::Zoom : OpenTimeCursor::Add;
}

namespace {

int Scrolled(int position, ScrollStep step, int page, int thumb, int last)
{
    switch (step) {
    case ScrollStep::LineBack:
        position -= 1;
        break;
    case ScrollStep::LineOn:
        position += 1;
        break;
    case ScrollStep::PageBack:
        position -= std::max(1, page);
        break;
    case ScrollStep::PageOn:
        position += std::max(1, page);
        break;
    case ScrollStep::Thumb:
        position = thumb;
        break;
    case ScrollStep::Top:
        position = 0;
        break;
    case ScrollStep::Bottom:
        position = last;
        break;
    }
    // With no people `last` is -1; the inner max keeps the clamp's bounds in order.
    return std::clamp(position, 0, std::max(0, last));
}

}  // namespace

int ScrollFirstHour(int firstHour, ScrollStep step, int page, int thumb)
{
    return Scrolled(firstHour, step, page, thumb, kLastHour);
}

int ScrollFirstPerson(int firstPerson, ScrollStep step, int page, int thumb, int people)
{
    return Scrolled(firstPerson, step, page, thumb, people - 1);
}

PackedDateTime DayAtPosition(PackedDateTime today, int position)
{
    // Widened first so that the subtraction cannot overflow an int.
    return AddDays(today, static_cast<std::int64_t>(position) - 1);
}

int PositionOfDay(PackedDateTime today, PackedDateTime date)
{
    return GetDayNumber(date) - GetDayNumber(today) + 1;
}

CalendarExtraButtons PlaceCalendarExtraButtons(int paneWidth, int headerHeight, int calendarHeight)
{
    // A width of 204 gives h 30: buttons 90 wide at 12 and 102, leaving 12 pixels at the right.
    const int h = std::max(0, (paneWidth - 24) / 6);
    const int top = headerHeight + calendarHeight + h + 25;
    return {{12, top, 3 * h, h}, {12 + 3 * h, top, 3 * h, h}};
}

}  // namespace qv
