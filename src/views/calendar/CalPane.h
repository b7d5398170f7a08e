#pragma once

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/PackedDate.h"
#include "views/ViewWindow.h"
#include "views/pane/EntryBox.h"
#include "widgets/calendar/DateSelection.h"
#endif

#include <QColor>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace qv {

class PackedDateTime;
class TCalendarControl;
class TDatabaseSession;
struct CalendarButtons;
struct DragInfo;
enum class CalendarStep;

/// The calendar a planner view shows at its left: a large header of the pane's date (day number, weekday,
/// month, year), a month calendar, and a row of buttons (a month back, a week back, today, a week on, a month
/// on). The pane tells its view of a new date 250 ms after the last change, so that keys or a held button
/// move the view once. An entry dropped on a day moves to that day.
///
/// The Daily Planner, the Weekly Planner and the Scheduler derive their panes from it: each gives the date to
/// its view in DateSettled, and may add buttons below the base's (MeasureLayout) and colour the day number
/// (PaintHeader).
class TCalPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSettleMilliseconds = 250;

    /// The view that owns the pane gives it the session in which dropped entries are stored.
    TCalPane(TDatabaseSession& session, PackedDateTime date, QWidget* parent = nullptr);
    ~TCalPane() override;

    /// The pane's date, at minute 0.
    PackedDateTime Date() const;

    /// Shows the date in the calendar. The pane follows, and its view 250 ms later. Views call this from
    /// their GoToDate.
    void SetDate(PackedDateTime date);

    /// Moves the view at once to a date that is still settling, as a command does that goes to a date.
    void SettleNow();

    TCalendarControl& Calendar() const { return *calendar_; }

    void RedrawCalendar();
    void InvalidateHeader();

    /// Sizes and places the pane at the top-left corner of `area`, as tall as it, and returns its width.
    virtual int MeasureLayout(const QRect& area);

    /// Over the calendar's grid: Refuse for a Message, else Accept with the move cursor. Pass elsewhere.
    virtual DropAnswer QueryDrop(DragInfo& drag);

    /// Moves the dragged entry to the day under the point, keeping its time of day; a Task becomes
    /// unfinished. An occurrence of a series is split off it onto that day. False, with nothing saved, off
    /// the calendar, when the entry cannot be read or may not be changed, or when the save fails. Ask
    /// QueryDrop first.
    virtual bool DropEntry(DragInfo& drag);

    /// Whether a point of the screen lies over the calendar's grid.
    bool IsOverCalendar(QPoint globalPoint) const;

    int HeaderHeight() const { return headerHeight_; }
    int CalendarHeight() const { return calendarHeight_; }
    int ButtonAreaHeight() const { return buttonAreaHeight_; }
    int PaneWidth() const { return width_; }

    QSize sizeHint() const override;

protected:
    /// 250 ms after the last change: the derived pane moves its view to Date(). The base has no view to move,
    /// and says so with an internal error.
    virtual void DateSettled();

    /// The date header: the day number at the right, weekday, month and year down the left.
    virtual void PaintHeader(QPainter& painter);

    /// The colour of the header's day number; black unless a derived pane sets another.
    void SetDayColour(QColor colour) { dayColour_ = colour; }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DatePicked(bool withDate);
    void Step(CalendarStep step);
    void GoToToday();

    TDatabaseSession& session_;
    PackedDateTime date_;
    TCalendarControl* calendar_;
    std::unique_ptr<CalendarButtons> buttons_;
    QFont font_;
    bool stepping_ = false;
    bool ready_ = false;
    QTimer settle_;
    int headerHeight_ = 0;
    int calendarHeight_ = 0;
    int buttonAreaHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    QColor dayColour_ = Qt::black;
};

}  // namespace qv
