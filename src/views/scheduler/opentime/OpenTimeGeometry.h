#pragma once

#include "editing/schedule/DayMap.h"
#include "storage/PackedDate.h"

#include <QRect>

#include <string>

namespace qv {

/// The last quarter-hour of the busy-time maps. A pane whose first hour is late goes on drawing empty slots
/// right of it, and SlotAtX calls them all kSlotsPerDay.
inline constexpr int kLastSlot = kSlotsPerDay - 1;
inline constexpr int kSlotsPerHour = 4;
inline constexpr int kLastHour = 23;

/// What the view font tells the open-time panes about their sizes.
struct OpenTimeFont {
    int height = 0;  ///< character height
    int externalLeading = 0;
    int averageWidth = 0;  ///< average character width
};

/// The sizes of an open-time pane, all in logical pixels, worked out from the view font: a quarter-hour slot
/// is one and a half characters wide, an hour four slots, the date or name column fourteen characters, and
/// the square mark at a row's left as high as the row but never above 14 pixels.
struct OpenTimeMetrics {
    explicit OpenTimeMetrics(const OpenTimeFont& font);

    OpenTimeFont font;
    int slotWidth = 0;
    int hourWidth = 0;
    int labelWidth = 0;
    int rowHeight = 0;
    int markerSize = 0;

    /// The distance from one row's top to the next.
    int RowPitch() const { return font.height + font.externalLeading + 6; }
    /// The height of the column header strip.
    int HeaderHeight() const { return font.height + 1; }

    /// The box of row `row` in a client area whose vertical bar is `barWidth` wide.
    QRect RowBox(const QRect& client, int barWidth, int row) const;
    /// The left edge of the time area of a row box: right of the mark and the label column.
    int TimeLeft(const QRect& box) const { return box.left() + markerSize + labelWidth + 4; }
    /// The label column of a row box.
    QRect LabelColumn(const QRect& box) const;
    /// Where slot `slot` is drawn in a row box when the pane starts at `firstHour`; the last quarter of each
    /// hour is a pixel narrower, leaving room for the hour line.
    QRect SlotRect(const QRect& box, int firstHour, int slot) const;
    /// The x of hour `hour`'s line.
    int HourLineX(const QRect& box, int firstHour, int hour) const;

    /// -1 left of the time area, else the slot under x, the leftmost visible one being 4 x firstHour;
    /// kSlotsPerDay for any point right of the last quarter-hour.
    int SlotAtX(const QRect& box, int firstHour, int x) const;
    /// The whole hour columns between the time area's start and the client's right edge, less 6 pixels and
    /// the vertical bar.
    int VisibleColumns(const QRect& box, const QRect& client, int barWidth) const;
    /// The hours that a sideways page moves: what fits right of the label column, at least one.
    int HourPage(int clientWidth) const;
};

/// How many rows a pane of that height shows; the last may fit only partly.
struct RowCount {
    int rows = 0;
    bool lastIsPartial = false;

    /// The rows that a page moves: the whole ones, and at least one, so that paging always advances.
    int PageRows() const;
};
RowCount RowsThatFit(const OpenTimeFont& font, int clientHeight, int horizontalBarHeight);

/// The text over an hour column: "0800" with the 24-hour display, else "8am"; 0 is 12am, 12 is 12pm.
std::string HourLabel(int hour, bool twentyFourHour);

/// A range of slots in the Scheduler's range selection. Empty when last < first.
struct SlotRange {
    int first = -1;
    int last = -1;

    bool IsEmpty() const { return last < first; }
    bool operator==(const SlotRange&) const = default;
};

/// The selection of a drag from the anchor slot to the slot under the pointer. The slot under the pointer is
/// never in it, so that with the pointer back on the anchor the selection is empty; it never reaches past
/// the last quarter-hour of the day. A pointer at -1 (left of every slot) leaves slot 0 in.
SlotRange DragSelection(int anchor, int pointerSlot);
/// The whole hour of a slot, as a drag over busy time snaps to it.
SlotRange HourOfSlot(int slot);
/// Whether a press on that slot starts a selection: the strip right of the last quarter-hour is no time.
constexpr bool StartsSelection(int slot)
{
    return slot >= 0 && slot <= kLastSlot;
}

/// The height of the Used Time bar of a slot in which `busy` of `people` included people are busy: a share of
/// the row less 2 pixels, but never under 2 when anyone is busy. 0 when no one is, or there is no one.
int UnionBarHeight(int rowHeight, int busy, int people);
/// The height of a person's busy bar in the attendee pane, from the height of the pane's first row.
constexpr int PersonBarHeight(int rowHeight)
{
    return 2 * (rowHeight / 3);
}

/// The cursor over an open-time row.
enum class OpenTimeCursor { Arrow, Zoom, Add };

/// The cursor over the time area of a row: Zoom when the slot is busy and the pointer lies inside its bar
/// (at or below the row's bottom less `barThreshold`), else Add. A slot right of the last quarter-hour
/// counts as free.
OpenTimeCursor TimeAreaCursor(bool slotBusy, int pointerY, int rowBottom, int barThreshold);
/// The threshold in the attendee pane.
constexpr int PersonBarThreshold(int rowHeight)
{
    return 2 * rowHeight / 3 + 1;
}

/// A sideways or up-and-down scroll of a pane.
enum class ScrollStep { LineBack, LineOn, PageBack, PageOn, Thumb, Top, Bottom };

/// The first hour after a sideways scroll, kept within 0 to 23.
int ScrollFirstHour(int firstHour, ScrollStep step, int page, int thumb);
/// The first person after a scroll of the attendee pane, kept within 0 to people - 1.
int ScrollFirstPerson(int firstPerson, ScrollStep step, int page, int thumb, int people);

/// The day scroll bar's positions run from 1, today, to 365; position p stands for today + (p - 1) days,
/// with today's minute carried along.
PackedDateTime DayAtPosition(PackedDateTime today, int position);
int PositionOfDay(PackedDateTime today, PackedDateTime date);

/// The buttons that the Scheduler's calendar adds below the base's row: h = (pane width - 24) / 6 high and
/// 3h wide, Find Time at x 12 and Attendees beside it, on a row `top` pixels from the pane's top.
struct CalendarExtraButtons {
    QRect findTime;
    QRect attendees;
};
CalendarExtraButtons PlaceCalendarExtraButtons(int paneWidth, int headerHeight, int calendarHeight);

}  // namespace qv
