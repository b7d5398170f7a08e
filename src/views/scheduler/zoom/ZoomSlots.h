#pragma once

#include "storage/PackedDate.h"

#include <optional>

namespace qv {

/// The Scheduler's zoom lists one date in half-hour slots. Between the entries that the index walk finds it
/// puts an empty slot for every half-hour that no entry starts in, so that the user sees the whole day and
/// can make a new entry in any free half-hour.
inline constexpr int kZoomSlotMinutes = 30;

/// What the walk found for the zoom to place: the entry's date, its start minute and whether it spans days
/// (a multi-day entry counts as starting at 0:00 and is shown with no time of day).
struct ZoomCandidate {
    PackedDateTime date;
    bool multiDay = false;

    int StartMinute() const { return multiDay ? 0 : date.Minute(); }
};

/// The zoom's answer to one step of the walk.
struct ZoomSlot {
    enum class Kind {
        Entry,      ///< show the entry that was found
        EmptySlot,  ///< show an empty slot at `minute`; the entry found, if any, must come again next time
        End,        ///< the walk is past the date's last slot and has nothing more
    };
    Kind kind = Kind::End;
    int minute = 0;         ///< the empty slot's minute
    bool pushBack = false;  ///< step the walk back over the entry that was found, so it is not lost

    bool operator==(const ZoomSlot&) const = default;
};

/// Counts the half-hours while the zoom's pane pages through its date, forwards or backwards. The pane takes
/// a key to start at; each step then gives the entry found, or none, and the counter decides whether that
/// entry or an empty slot comes first.
class TZoomSlotCounter {
public:
    /// Before a forward walk from a key's minute. A scroll that is pending begins one slot further on.
    void StartForward(int keyMinute, bool scrollPending);
    /// Before a backward walk. A pending scroll by a line up begins one slot earlier.
    void StartBackward(int keyMinute, bool scrollPending, bool lineUp);

    /// The next row forwards on `date`, given the entry that the walk found at or after the counter.
    ZoomSlot Forward(PackedDateTime date, const std::optional<ZoomCandidate>& found);
    /// The next row backwards on `date`, given the entry that the walk found at or before the counter.
    ZoomSlot Backward(PackedDateTime date, const std::optional<ZoomCandidate>& found);

    int Counter() const { return counter_; }

private:
    int counter_ = 0;
};

/// The minute that a zoom row shows for an entry: none for a multi-day entry.
constexpr int ZoomShownMinute(const ZoomCandidate& entry)
{
    return entry.multiDay ? kNoTime : entry.date.Minute();
}

}  // namespace qv
