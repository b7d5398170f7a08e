/*
 * Turns a zoom mode and a WeeklyFrame into rectangles, keeping no state between calls. For lists
 * and captions IsShown first settles whether the day has a place. Edges then measures the area,
 * and lists, captions, divider and zoom buttons take their offsets from it, so moving one of them
 * can call for the same move in its neighbours. The lines buttons depend on the pane's sizes
 * alone, and WeekTabTarget is arithmetic on day numbers.
 */
#include "views/weekly/WeeklyLayout.h"

#include "views/planner/PlannerLayout.h"
#include "views/weekly/WeekDays.h"

namespace qv {

namespace {

bool IsLeftHalf(int day)
{
    return day <= 2;
}

// The range check matters for day 7 in mode 7, which zoomMode == day would otherwise lay out as a
// zoomed day.
bool IsShown(int day, int zoomMode)
{
    return day >= 0 && day < weekly::kDayCount && (zoomMode == weekly::kWholeWeek || zoomMode == day);
}

/// The edges of the area, and the tops of its thirds and of its last sixth.
struct Edges {
    int left, top, right, bottom, mid, third, twoThirds, fiveSixths;

    explicit Edges(const WeeklyFrame& frame)
    {
        const QRect area = frame.Area();
        left = area.left();
        top = area.top();
        // Adding the width gives the edge just past the area, one more than QRect::right().
        right = left + area.width();
        bottom = top + area.height();
        mid = left + area.width() / 2;
        // Multiplying before dividing keeps rounding errors from adding up: a height of 101 gives
        // offsets of 33, 67 and 84.
        third = top + area.height() / 3;
        twoThirds = top + 2 * area.height() / 3;
        fiveSixths = top + 5 * area.height() / 6;
    }

    /// The top of a day's caption strip in the whole week.
    int CaptionTop(int day) const
    {
        switch (day) {
        case 1:
        case 4:
            return third;
        case 2:
        case 5:
            return twoThirds;
        case 6:
            return fiveSixths;
        default:
            return top + 6;
        }
    }

    /// Where a day's list ends in the whole week.
    int ListBottom(int day) const
    {
        switch (day) {
        case 0:
        case 3:
            return third - 2;
        case 1:
        case 4:
            return twoThirds - 2;
        case 5:
            return fiveSixths - 2;
        default:
            return bottom - 6;
        }
    }
};

}  // namespace

QRect WeekDayListRect(int day, int zoomMode, const WeeklyFrame& frame)
{
    if (!IsShown(day, zoomMode))
        return {};
    const Edges e(frame);
    const int c = frame.headerHeight;
    if (zoomMode == day)
        return IsLeftHalf(day) ? FromEdges(e.left + 6, e.top + c + 8, e.right - 18, e.bottom - 6)
                               : FromEdges(e.left + 22, e.top + c + 8, e.right - 6, e.bottom - 6);
    // Both branches give the end of the caption strip, which is c + 2 high. With c = 16 and an
    // area from 0 to 600, Monday's list starts at 24 and Tuesday's at 200 + 18 = 218.
    const int top = day == 0 || day == 3 ? e.top + c + 8 : e.CaptionTop(day) + c + 2;
    return IsLeftHalf(day) ? FromEdges(e.left + 6, top, e.mid - 10, e.ListBottom(day))
                           : FromEdges(e.mid + 10, top, e.right - 6, e.ListBottom(day));
}

QRect WeekCaptionRect(int day, int zoomMode, const WeeklyFrame& frame)
{
    if (!IsShown(day, zoomMode))
        return {};
    const Edges e(frame);
    const int height = frame.headerHeight + 2;
    if (zoomMode == day)
        return IsLeftHalf(day) ? FromEdges(e.left + 6, e.top + 6, e.right - 22, e.top + 6 + height)
                               : FromEdges(e.left + 22, e.top + 6, e.right - 6, e.top + 6 + height);
    const int top = e.CaptionTop(day);
    return IsLeftHalf(day) ? FromEdges(e.left + 6, top, e.mid - 12, top + height)
                           : FromEdges(e.mid + 12, top, e.right - 6, top + height);
}

int WeekDividerX(int zoomMode, const WeeklyFrame& frame)
{
    const Edges e(frame);
    if (zoomMode == weekly::kWholeWeek)
        return e.mid - 10;
    if (IsLeftHalf(zoomMode))
        return e.right - 20;
    return e.left;
}

std::array<QRect, 8> WeekZoomButtons(int zoomMode, const WeeklyFrame& frame)
{
    const Edges e(frame);
    const int size = frame.headerHeight + 2;
    const auto square = [size](int x, int y) { return QRect(x, y, size, size); };

    std::array<QRect, 8> buttons{};
    if (zoomMode == weekly::kWholeWeek) {
        // The square covers the inner end of the day's caption strip, which stops at mid - 12 and
        // is just as high.
        const int leftX = e.mid - size - 12;
        for (int day = 0; day < weekly::kDayCount; ++day) {
            if (!IsLeftHalf(day))
                buttons[day] = square(e.mid + 12, e.CaptionTop(day));
            else if (leftX >= e.left)
                buttons[day] = square(leftX, e.CaptionTop(day));
        }
    } else if (!IsLeftHalf(zoomMode)) {
        buttons[weekly::kWholeWeek] = square(e.left + 22, e.top + 6);
    } else if (const int x = e.right - size - 22; x >= e.left) {
        buttons[weekly::kWholeWeek] = square(x, e.top + 6);
    }
    return buttons;
}

std::array<QRect, 2> WeekPaneLineButtons(int paneWidth, int headerHeight, int calendarHeight)
{
    const int side = (paneWidth - 24) / 6;
    // A pane narrower than 30 pixels leaves no side. At 174 the side is 25, and the buttons start
    // at x 62 and 87.
    if (side <= 0)
        return {};
    const int y = headerHeight + calendarHeight + side + 25;
    return {QRect(2 * side + 12, y, side, side), QRect(3 * side + 12, y, side, side)};
}

int WeekTabTarget(int current, bool backward, int zoomMode, bool weekPaneShown)
{
    using namespace weekly;
    // Zoomed, there are just two stops, so Tab and Shift+Tab do the same.
    if (zoomMode != kWholeWeek)
        return current == kWeekPane ? zoomMode : kWeekPane;
    if (current == kWeekPane)
        return backward ? kDayCount - 1 : 0;
    // From Sunday, Tab goes to the week pane (-1), or to Monday (0) when that is hidden.
    if (!backward)
        return current < kDayCount - 1 ? current + 1 : (weekPaneShown ? kWeekPane : 0);
    return current > 0 ? current - 1 : (weekPaneShown ? kWeekPane : kDayCount - 1);
}

}  // namespace qv
