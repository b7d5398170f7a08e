#pragma once

#include <optional>

namespace qv {

/// What the Schedule pane's walk shows next.
struct SlotStep {
    enum class Kind { Entry, SlotRow, End };

    Kind kind = Kind::End;
    int minute = 0;         ///< of a slot row
    bool pushBack = false;  ///< the entry that the index gave is not shown yet: step the index back over it

    bool operator==(const SlotStep&) const = default;
};

/// Interleaves the timed entries of a day with a row for each time slot, in both directions.
///
/// The cursor is the minute of the next slot row. Going forward, an entry that starts before the end of the
/// cursor's slot is shown, and one that starts within that slot takes the slot's row; an entry further on,
/// or none, or one of another day, waits while the slot's row is shown instead. Going backward mirrors it:
/// an entry at or after the cursor is shown, and takes the slot's row when it starts within the slot.
/// Past midnight at the end of the day, or before its start, the walk ends.
class TSlotWalk {
public:
    explicit TSlotWalk(int slice) : slice_(slice) {}

    int Slice() const { return slice_; }
    int Cursor() const { return cursor_; }

    /// After the index was sought forward from a key whose minute field (the minute plus 1) is given; with
    /// a scroll pending, the page starts one slot further on.
    void StartForward(int keyMinute, bool scrollPending);
    /// After the index was sought backward from such a key; a pending line up starts one slot earlier.
    void StartBackward(int keyMinute, bool lineUpPending);

    /// Each receives the minute of the entry that the index gave, when it lies on the view's day.
    SlotStep Next(std::optional<int> entryMinute, bool entryFound);
    SlotStep Prev(std::optional<int> entryMinute, bool entryFound);

private:
    int slice_;
    int cursor_ = 0;
};

}  // namespace qv
