#pragma once

#include "views/planner/PlannerCalPane.h"

namespace qv {

class TDailyView;

/// The Daily Planner's calendar: its second row of buttons goes on with coarser and finer time slices. The
/// view follows its date 250 ms after the last change.
class TDailyCalPane : public TPlannerCalPane {
    Q_OBJECT

public:
    TDailyCalPane(TDailyView& view, TDatabaseSession& session, PackedDateTime date, QWidget* parent);

protected:
    void DateSettled() override;
    /// One button wide each, from the second place on.
    std::vector<QRect> SecondRowPlaces(int width) const override;

private:
    TDailyView& view_;
};

}  // namespace qv
