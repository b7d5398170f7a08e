#pragma once

#include "views/calendar/CalPane.h"

namespace qv {

class TBitmapButton;
class TOpenTimeHost;
class TViewWindow;

/// The Scheduler's calendar: the calendar pane with a second row of two wide buttons, Find Time (Find
/// Available Time) and Attendees (the search by assignee, as the Search menu runs it). Its day number is
/// yellow while the calendar has the keyboard (the view has no current pane). The view follows its date
/// 250 ms after the last change, so a pick within that time replaces the one before.
///
/// A click in it gives the keyboard to the view itself, with no current pane: the view passes its keys on to
/// the calendar, and Tab goes on to a pane as from anywhere else.
class TSchedulerCalendar : public TCalPane {
    Q_OBJECT

public:
    TSchedulerCalendar(TViewWindow& view, TOpenTimeHost& scheduler, TDatabaseSession& session,
                       PackedDateTime date, QWidget* parent);
    ~TSchedulerCalendar() override;

    /// The base's layout, then the two buttons below its row; answers the pane's width.
    int MeasureLayout(const QRect& area) override;

    TBitmapButton& FindTimeButton() const { return *findTime_; }
    TBitmapButton& AttendeesButton() const { return *attendees_; }

protected:
    void DateSettled() override;
    void PaintHeader(QPainter& painter) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeKeyboard();

    TViewWindow& view_;
    TOpenTimeHost& scheduler_;
    TBitmapButton* attendees_;
    TBitmapButton* findTime_;
};

}  // namespace qv
