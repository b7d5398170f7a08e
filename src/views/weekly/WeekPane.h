#pragma once

#include "views/planner/PlannerCalPane.h"

namespace qv {

class TWeeklyView;

/// The Weekly Planner's calendar: its second row holds the lines buttons alone. The view shows the week of
/// its date 250 ms after the last change.
class TWeekPane : public TPlannerCalPane {
    Q_OBJECT

public:
    TWeekPane(TWeeklyView& view, TDatabaseSession& session, PackedDateTime date, QWidget* parent);

protected:
    void DateSettled() override;
    std::vector<QRect> SecondRowPlaces(int width) const override;

private:
    TWeeklyView& view_;
};

}  // namespace qv
