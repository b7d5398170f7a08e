#pragma once

#include "views/timeslots/TimeSlotPane.h"

namespace qv {

/// The pane of the Scheduler's zoom window: the time-slot pane, with a bar along the bottom of every empty
/// half-hour that the Scheduler's maps count as busy. That is how the user sees the time of entries that he
/// may not list, and why a double click there makes nothing.
class TSchedulerZoomPane : public TTimeSlotPane {
    Q_OBJECT

public:
    using TTimeSlotPane::TTimeSlotPane;

    /// The busy bar of a row's box: the lower third inside its frame.
    static QRect BusyBar(const QRect& box);

protected:
    void PaintEntries(QPainter& painter) override;
};

}  // namespace qv
