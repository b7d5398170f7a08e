#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/zoom/ZoomView.h"
#endif

namespace qv {

/// The Monthly Planner's zoom window: one pane with every entry of its day, from the first key of the day
/// to the last, untimed entries included. A new entry lands on that day, whatever cell the grid now shows
/// there; a drop gives the dropped entry that day by the rules of a planner's day.
class TMonthlyZoomView : public TZoomView {
    Q_OBJECT

public:
    /// Makes its pane; the owner then places it and gives it its day (ShowDay).
    explicit TMonthlyZoomView(TViewWindow& owner);

    IndexKey InitStartKey(const TViewPane& pane) const override;
    IndexKey InitEndKey(const TViewPane& pane) const override;

    /// A Schedule entry of the zoom window's day with no time, given the assignees that the owner's search
    /// looks for; nothing when the user may not add entries.
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

    /// Passes what is outside the window, refuses what is outside its pane.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    /// False when refused, failed or outside the pane; then nothing changed.
    bool DropEntry(DragInfo& drag) override;
};

}  // namespace qv
