#pragma once

#include <QRect>

#include <array>

// Where the Daily Planner puts its four panes, their captions and its zoom buttons. The panes sit in two
// columns, Schedule over Upcoming on the left and To Do over Overdue on the right, both divided at two
// thirds of the height; or one of them fills the view.

namespace qv {

namespace daily {
inline constexpr int kSchedule = 0;
inline constexpr int kToDo = 1;
inline constexpr int kUpcoming = 2;
inline constexpr int kOverdue = 3;
inline constexpr int kPaneCount = 4;
/// The zoom mode that shows all four; modes 0-3 enlarge that pane.
inline constexpr int kAllPanes = 4;
/// Stands for the calendar where a pane number is expected.
inline constexpr int kCalendar = -1;
}  // namespace daily

/// What the layout depends on.
struct DailyFrame {
    QRect client;           ///< the view's whole client area
    int calendarWidth = 0;  ///< 0 while the calendar is hidden
    int headerHeight = 0;   ///< of the header font's text
    int leftSplit = 0;
    int rightSplit = 0;

    /// The client area beside the calendar.
    QRect Area() const;
    /// Both columns divide at two thirds of the client's height.
    static int SplitOf(int clientHeight) { return clientHeight / 3 * 2; }
};

/// An empty rectangle for a pane that the mode hides.
QRect DailyPaneRect(int pane, int zoomMode, const DailyFrame& frame);

/// The caption strip above a pane; empty when the mode hides it.
QRect DailyCaptionRect(int pane, int zoomMode, const DailyFrame& frame);

/// The x of the divider between the columns, or beside the enlarged pane.
int DailyDividerX(int zoomMode, const DailyFrame& frame);

/// The buttons that enlarge each pane (0-3), and the one that shows all four again (4). A hidden one has an
/// empty rectangle.
std::array<QRect, 5> DailyZoomButtons(int zoomMode, const DailyFrame& frame);

/// Where Tab (or Shift+Tab) goes from a pane, or from the calendar (daily::kCalendar).
int DailyTabTarget(int current, bool backward, int zoomMode, bool calendarShown);

}  // namespace qv
