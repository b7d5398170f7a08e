#pragma once

#include <QRect>

#include <string>

namespace qv {

/// What the Scheduler's layout depends on: its client area, the calendar at its left (0 when hidden) and
/// the height of the caption font.
struct SchedulerFrame {
    QRect client;
    int calendarWidth = 0;
    int captionHeight = 0;
};

/// The area right of the calendar, which the double frame surrounds.
QRect SchedulerWorkArea(const SchedulerFrame& frame);

/// Where pane n (0 Used Time, 1 attendees) stands in zoom mode 0, 1 or 2; an empty rectangle for the pane
/// that the mode hides. Below each pane's caption strip, 6 pixels in from the frame; with both panes the
/// split is at the middle of the client area.
QRect SchedulerPaneRect(int pane, int zoomMode, const SchedulerFrame& frame);

/// The date caption: "Monday, January 3, 1994".
std::string SchedulerDateCaption(int year, int month, int day, int weekday);

/// The strip over pane n that holds its caption, as high as the caption font and 2 pixels more; empty for a
/// hidden pane. The Used Time caption stands 6 pixels below the top; the date caption 20 pixels below it when
/// the attendee pane is alone, else 12 below the middle.
QRect SchedulerCaptionRect(int pane, int zoomMode, const SchedulerFrame& frame);

/// The y of the horizontal divider: the middle less 10 with both panes, the top with the attendees alone,
/// the bottom less 20 with Used Time alone.
int SchedulerDividerY(int zoomMode, const SchedulerFrame& frame);

/// Where Tab (or Shift+Tab, `backward`) takes the keyboard from `current`: pane 0 or 1, or the calendar
/// (`kSchedulerCalendarTarget`). With both panes the round is Used Time, attendees, calendar, skipping the
/// calendar while it is hidden; with one pane Tab alternates between it and the calendar, hidden or not.
inline constexpr int kSchedulerCalendarTarget = 2;
int SchedulerTabTarget(int current, bool backward, int zoomMode, bool calendarShown);

}  // namespace qv
