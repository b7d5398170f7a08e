#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/PackedDate.h"
#endif
#include "views/pane/IndexScrollBar.h"

namespace qv {

/// The scroll bar of the Monthly Planner's grid. Its thumb stands for a month rather than for a place in the
/// key index: position p is the month p - 1 months after January of this year, from 1 to 72, so it covers
/// six years. Its arrows scroll a week and its page area a month; those the grid handles. While the thumb is
/// dragged the tip beside the bar names the month, as in "June 1994".
///
/// It reads nothing of the index, so it needs no pane access.
class TMonthScrollBar : public TIndexScrollBar {
    Q_OBJECT

public:
    /// `thisYear` is the year of the first position; the grid gives the current one.
    TMonthScrollBar(TViewPane& pane, int thisYear);

    /// The thumb at the date's month. A month outside the six years leaves the thumb at the nearest end.
    void SetDate(PackedDateTime date);
    /// The first day of the thumb's month.
    PackedDateTime PositionToDate() const;

    /// The range 1 to 72.
    void Sync() override;
    /// No key stands for a month; the grid takes the date with PositionToDate.
    std::optional<IndexPosition> ThumbToIndex() override { return std::nullopt; }
    std::optional<int> IndexToThumb(const IndexKey&) override { return std::nullopt; }
    /// Always worth scrolling; the thumb stays where SetDate put it.
    void SetIndexRange(const IndexKey& keyA, const IndexKey& keyB, int pageSize) override;
    /// The thumb follows the drag and the tip names its month.
    void Track(int position) override;

protected:
    void PlaceTip() override;

private:
    int thisYear_;
};

}  // namespace qv
