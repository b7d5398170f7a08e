/*
 * Computes the rectangles of panes, captions, divider and zoom buttons from a DailyFrame and the
 * zoom mode, and the order in which Tab visits the panes. The functions keep no state, so the same
 * frame gives the same places. Their margins depend on each other: a pane starts where its caption
 * ends, and a zoom button fills one end of a caption, so a changed margin has to be changed in
 * each of them.
 */
#include "views/daily/DailyLayout.h"

#include "views/planner/PlannerLayout.h"

namespace qv {

namespace {

int Mid(const QRect& area)
{
    return area.left() + area.width() / 2;
}

bool IsLeftColumn(int pane)
{
    return pane == daily::kSchedule || pane == daily::kUpcoming;
}

bool IsShown(int pane, int zoomMode)
{
    return zoomMode == daily::kAllPanes || zoomMode == pane;
}

}  // namespace

QRect DailyFrame::Area() const
{
    return client.adjusted(calendarWidth, 0, 0, 0);
}

QRect DailyPaneRect(int pane, int zoomMode, const DailyFrame& frame)
{
    // The range check comes first, so that the default case below can stand for Overdue alone.
    if (pane < 0 || pane >= daily::kPaneCount || !IsShown(pane, zoomMode))
        return {};
    const QRect area = frame.Area();
    const int left = area.left();
    const int top = area.top();
    const int right = left + area.width();
    const int bottom = top + area.height();
    const int H = frame.headerHeight;
    const int half = area.width() / 2;

    // The wider margin, 18 or 22, lies on the side where the divider is drawn.
    if (zoomMode == pane)
        return IsLeftColumn(pane) ? FromEdges(left + 6, top + H + 8, right - 18, bottom - 6)
                                  : FromEdges(left + 22, top + H + 8, right - 6, bottom - 6);
    // In an area of 800 by 600 at the origin, with H = 20 and both splits at 400, Schedule spans x
    // 6 to 390 and y 28 to 398, and Upcoming y 422 to 594.
    switch (pane) {
    case daily::kSchedule:
        return FromEdges(left + 6, top + H + 8, left + half - 10, frame.leftSplit - 2);
    case daily::kToDo:
        return FromEdges(left + half + 10, top + H + 8, right - 6, frame.rightSplit - 2);
    case daily::kUpcoming:
        return FromEdges(left + 6, frame.leftSplit + H + 2, left + half - 10, bottom - 6);
    default:
        return FromEdges(left + half + 10, frame.rightSplit + H + 2, right - 6, bottom - 6);
    }
}

QRect DailyCaptionRect(int pane, int zoomMode, const DailyFrame& frame)
{
    if (pane < 0 || pane >= daily::kPaneCount || !IsShown(pane, zoomMode))
        return {};
    const QRect area = frame.Area();
    const int left = area.left();
    const int right = left + area.width();
    const int mid = Mid(area);
    const bool all = zoomMode == daily::kAllPanes;
    const int height = frame.headerHeight + 2;

    // The strip is H + 2 high: from top + 6 it ends at top + H + 8, and from a split at split + H
    // + 2, which are the tops that DailyPaneRect uses.
    int top = area.top() + 6;
    if (all && pane == daily::kUpcoming)
        top = frame.leftSplit;
    else if (all && pane == daily::kOverdue)
        top = frame.rightSplit;
    if (IsLeftColumn(pane))
        return FromEdges(left + 6, top, all ? mid - 12 : right - 22, top + height);
    return FromEdges(all ? mid + 12 : left + 22, top, right - 6, top + height);
}

int DailyDividerX(int zoomMode, const DailyFrame& frame)
{
    const QRect area = frame.Area();
    if (zoomMode == daily::kAllPanes)
        return Mid(area) - 10;
    // An enlarged left pane has the divider at its right, an enlarged right pane at its left.
    if (IsLeftColumn(zoomMode))
        return area.left() + area.width() - 20;
    return area.left();
}

std::array<QRect, 5> DailyZoomButtons(int zoomMode, const DailyFrame& frame)
{
    const QRect area = frame.Area();
    const int size = frame.headerHeight + 2;
    const int left = area.left();
    const int right = left + area.width();
    const int top = area.top();
    const int mid = Mid(area);
    const auto square = [size](int x, int y) { return QRect(x, y, size, size); };

    std::array<QRect, 5> buttons{};
    if (zoomMode == daily::kAllPanes) {
        // Ends at mid - 12, the right end of the left column's captions; when the area is too
        // narrow for it, both left buttons keep their empty rectangles.
        const int leftX = mid - size - 12;
        if (leftX >= left) {
            buttons[daily::kSchedule] = square(leftX, top + 6);
            buttons[daily::kUpcoming] = square(leftX, frame.leftSplit);
        }
        buttons[daily::kToDo] = square(mid + 12, top + 6);
        buttons[daily::kOverdue] = square(mid + 12, frame.rightSplit);
    } else if (!IsLeftColumn(zoomMode)) {
        buttons[daily::kAllPanes] = square(left + 22, top + 6);
    } else if (const int x = right - size - 22; x >= left) {
        buttons[daily::kAllPanes] = square(x, top + 6);
    }
    return buttons;
}

int DailyTabTarget(int current, bool backward, int zoomMode, bool calendarShown)
{
    using namespace daily;
    // An enlarged pane and the calendar simply take turns, in both directions.
    if (zoomMode != kAllPanes)
        return current == kCalendar ? zoomMode : kCalendar;
    if (current == kCalendar)
        return backward ? kOverdue : kSchedule;
    // Goes by pane number, Schedule, To Do, Upcoming, Overdue, then the calendar; with the
    // calendar hidden, Tab on Overdue (3) goes round to Schedule (0).
    if (!backward)
        return current < kOverdue ? current + 1 : (calendarShown ? kCalendar : kSchedule);
    return current > kSchedule ? current - 1 : (calendarShown ? kCalendar : kOverdue);
}

}  // namespace qv
