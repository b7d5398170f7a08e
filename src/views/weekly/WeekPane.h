#pragma once

#include "views/calendar/CalPane.h"

namespace qv {

class TBitmapButton;
class TWeeklyView;

/// The Weekly Planner's calendar: the calendar pane with a second row of buttons, for fewer and more lines
/// per entry. Its day number is yellow while it has the keyboard (no day list is current). The view shows
/// the week of its date 250 ms after the last change.
class TWeekPane : public TCalPane {
    Q_OBJECT

public:
    TWeekPane(TWeeklyView& view, TDatabaseSession& session, PackedDateTime date, QWidget* parent);
    ~TWeekPane() override;

    int MeasureLayout(const QRect& area) override;

protected:
    void DateSettled() override;
    void PaintHeader(QPainter& painter) override;

private:
    TWeeklyView& view_;
    TBitmapButton* fewerLines_;
    TBitmapButton* moreLines_;
};

}  // namespace qv
