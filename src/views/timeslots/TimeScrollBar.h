#pragma once

#include "views/pane/IndexScrollBar.h"

namespace qv {

class TTimeSlots;

/// The scroll bar of a time-slot pane. While the view has a time slice its thumb stands for the time of day
/// rather than for a place in the key index: position n is minute slice x n, from 0 to the row of midnight
/// at the day's end (TimeThumb.h), and the tip beside the dragged thumb tells that time. Without a slice it
/// is a plain index scroll bar.
///
/// It reads nothing of the index in time mode, so it needs no pane access there.
class TTimeScrollBar : public TIndexScrollBar {
    Q_OBJECT

public:
    TTimeScrollBar(TViewPane& pane, TTimeSlots& slots);

    /// Whether the thumb stands for the time of day: while the view has a slice.
    bool InTimeMode() const;

    /// The range of the day: 0 to 1440 / slice.
    void Sync() override;
    /// The key at which the pane opens for the thumb: that of the slot's minute.
    std::optional<IndexPosition> ThumbToIndex() override;
    std::optional<int> IndexToThumb(const IndexKey& key) override;
    /// Always worth scrolling; the thumb goes to keyA's slot.
    void SetIndexRange(const IndexKey& keyA, const IndexKey& keyB, int pageSize) override;
    /// The thumb follows the drag and the tip tells the time under it.
    void Track(int position) override;

protected:
    bool DrawTip(const IndexPosition& at) override;
    void PlaceTip() override;

private:
    TTimeSlots& slots_;
};

}  // namespace qv
