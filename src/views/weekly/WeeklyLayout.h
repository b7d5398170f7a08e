#pragma once

#include <QRect>

#include <array>

// Where the Weekly Planner puts its seven day lists, their captions and its zoom buttons, laid out like a
// paper week planner: Monday to Wednesday one above the other in the left half, Thursday and Friday in the
// upper two thirds of the right half, Saturday and Sunday sharing its last third. Or one day fills the view.

namespace qv {

/// What the layout depends on.
struct WeeklyFrame {
    QRect client;           ///< the view's whole client area
    int weekPaneWidth = 0;  ///< 0 while the week pane is hidden
    int headerHeight = 0;   ///< of the header font's text

    /// The client area beside the week pane.
    QRect Area() const { return client.adjusted(weekPaneWidth, 0, 0, 0); }
};

/// The day's list; an empty rectangle for a day that the zoom mode hides.
QRect WeekDayListRect(int day, int zoomMode, const WeeklyFrame& frame);

/// The caption strip above a day's list, which holds its date; empty when the mode hides the day.
QRect WeekCaptionRect(int day, int zoomMode, const WeeklyFrame& frame);

/// The x of the divider between the halves, or beside the zoomed day.
int WeekDividerX(int zoomMode, const WeeklyFrame& frame);

/// The buttons that zoom to each day (0-6), and the one that shows the whole week again (7). A hidden one
/// has an empty rectangle: the left half's day buttons when they would lie left of the area.
std::array<QRect, 8> WeekZoomButtons(int zoomMode, const WeeklyFrame& frame);

/// The week pane's second row of buttons, fewer and more lines per entry, below the calendar's own.
std::array<QRect, 2> WeekPaneLineButtons(int paneWidth, int headerHeight, int calendarHeight);

/// Where Tab (or Shift+Tab) goes from a day, or from the week pane (weekly::kWeekPane). While zoomed it
/// passes between the day and the week pane, which takes the keys even while hidden; in the whole week a
/// hidden week pane is passed over.
int WeekTabTarget(int current, bool backward, int zoomMode, bool weekPaneShown);

}  // namespace qv
