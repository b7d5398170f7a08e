#pragma once

#include "views/calendar/CalPane.h"

namespace qv {

class TBitmapButton;
class TDailyView;

/// The Daily Planner's calendar: the calendar pane with a second row of buttons, for fewer and more lines
/// per entry and for coarser and finer time slices. Its day number is yellow while the calendar has the
/// keyboard (the view has no current pane). The view follows its date 250 ms after the last change.
class TDailyCalPane : public TCalPane {
    Q_OBJECT

public:
    TDailyCalPane(TDailyView& view, TDatabaseSession& session, PackedDateTime date, QWidget* parent);
    ~TDailyCalPane() override;

    int MeasureLayout(const QRect& area) override;

protected:
    void DateSettled() override;
    void PaintHeader(QPainter& painter) override;

private:
    TDailyView& view_;
    TBitmapButton* fewerLines_;
    TBitmapButton* moreLines_;
    TBitmapButton* coarserSlices_;
    TBitmapButton* finerSlices_;
};

}  // namespace qv
