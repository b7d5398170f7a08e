/*
 * Turns a SchedulerFrame and the zoom mode into the rectangles of the panes and their captions,
 * the height of the divider, the text of the date caption and the next target of Tab. The
 * functions keep no state, so pieces computed at different times from the same frame fit together.
 * Each caption strip ends exactly where its pane begins.
 */
#include "views/scheduler/SchedulerLayout.h"

#include "entries/format/DateText.h"
#include "storage/Text.h"
#include "views/scheduler/SchedulerView.h"

#include <array>

namespace qv {

namespace {

// The gaps depend on each other, because a strip is the caption height plus 2 pixels. So 6 + 2
// equals the padding of 8, 12 + 2 equals the lower gap of 14, and 20 + 2 equals 8 + 14.
constexpr int kMargin = 6;
constexpr int kCaptionPadding = 8;
constexpr int kSplitGap = 12;
constexpr int kLowerCaptionGap = 14;
constexpr int kSingleCaptionGap = 14;
constexpr int kUsedTimeCaptionTop = 6;
constexpr int kDateCaptionTop = 20;

}  // namespace

QRect SchedulerWorkArea(const SchedulerFrame& frame)
{
    return frame.client.adjusted(frame.calendarWidth, 0, 0, 0);
}

QRect SchedulerPaneRect(int pane, int zoomMode, const SchedulerFrame& frame)
{
    const QRect work = SchedulerWorkArea(frame);
    const QRect base = work.adjusted(kMargin, frame.captionHeight + kCaptionPadding, -kMargin, -kMargin);
    // With a client area from 0, 400 high, and a caption height of 16 the middle is 200: the upper
    // pane runs from 24 to 188, the lower one starts at 230.
    const int middle = frame.client.top() + frame.client.height() / 2;
    switch (zoomMode) {
    case scheduler::kUsedTimeOnly:
        return pane == scheduler::kUsedTime ? base.adjusted(0, 0, 0, -kSingleCaptionGap) : QRect();
    case scheduler::kAttendeesOnly:
        return pane == scheduler::kAttendees ? base.adjusted(0, kSingleCaptionGap, 0, 0) : QRect();
    default: {
        QRect rect = base;
        if (pane == scheduler::kUsedTime)
            rect.setBottom(middle - kSplitGap);
        else
            rect.setTop(middle + frame.captionHeight + kLowerCaptionGap);
        return rect;
    }
    }
}

QRect SchedulerCaptionRect(int pane, int zoomMode, const SchedulerFrame& frame)
{
    const QRect work = SchedulerWorkArea(frame);
    const int middle = frame.client.top() + frame.client.height() / 2;
    int top = 0;
    if (pane == scheduler::kUsedTime) {
        if (zoomMode == scheduler::kAttendeesOnly)
            return {};
        top = work.top() + kUsedTimeCaptionTop;
    } else {
        if (zoomMode == scheduler::kUsedTimeOnly)
            return {};
        top = zoomMode == scheduler::kAttendeesOnly ? work.top() + kDateCaptionTop : middle + kSplitGap;
    }
    return {work.left() + kMargin, top, work.width() - 2 * kMargin, frame.captionHeight + 2};
}

int SchedulerDividerY(int zoomMode, const SchedulerFrame& frame)
{
    switch (zoomMode) {
    case scheduler::kUsedTimeOnly:
        return frame.client.bottom() - 20;
    case scheduler::kAttendeesOnly:
        return frame.client.top();
    default:
        return frame.client.top() + frame.client.height() / 2 - 10;
    }
}

std::string SchedulerDateCaption(int year, int month, int day, int weekday)
{
    std::string monthName(MonthName(month));
    for (std::size_t i = 1; i < monthName.size(); ++i)
        monthName[i] = AsciiLower(monthName[i]);
    return std::string(WeekdayName(weekday)) + ", " + monthName + ' ' + std::to_string(day) + ", " +
           std::to_string(year);
}

int SchedulerTabTarget(int current, bool backward, int zoomMode, bool calendarShown)
{
    constexpr int kCalendar = kSchedulerCalendarTarget;
    if (zoomMode == 0 || zoomMode == 1)
        return current == kCalendar ? zoomMode : kCalendar;
    // The calendar stands last, so a count of 2 leaves it out.
    std::array<int, 3> round{0, 1, kCalendar};
    const int count = calendarShown ? 3 : 2;
    int at = 0;
    while (at < count && round[static_cast<std::size_t>(at)] != current)
        ++at;
    // A target outside the round, such as the calendar while it is hidden, leads to Used Time.
    if (at == count)
        return 0;
    // Adding count - 1 steps back without a negative remainder: from 0 of 3 it gives 2.
    at = backward ? (at + count - 1) % count : (at + 1) % count;
    return round[static_cast<std::size_t>(at)];
}

}  // namespace qv
