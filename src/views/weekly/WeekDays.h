#pragma once

#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"

#include <optional>

// The Weekly Planner's week runs Monday to Sunday whatever day the user's weeks start on, and each of its
// seven day lists walks the main date index over one day.

namespace qv {

namespace weekly {
inline constexpr int kDayCount = 7;
/// The zoom mode that shows the whole week; modes 0-6 show only that day (0 Monday ... 6 Sunday).
inline constexpr int kWholeWeek = 7;
/// Stands for the week pane where a day number is expected: no day list is current.
inline constexpr int kWeekPane = -1;
}  // namespace weekly

/// 0 for Monday ... 6 for Sunday.
int WeekDayIndex(PackedDateTime date);

/// The Monday on or before the date, at minute 0.
PackedDateTime WeekStartOf(PackedDateTime date);

/// Whether a key of the main date index lies on the day, by the date alone.
bool KeyOnDay(const IndexKey& key, PackedDateTime day);

/// The date that the view itself gave its calendar, so that the calendar's answer with that date is not
/// applied a second time, while any other date the user picks meanwhile still moves the view.
class TDateEcho {
public:
    void Expect(PackedDateTime date) { expected_ = date.DateOnly(); }
    void Clear() { expected_.reset(); }
    bool IsExpecting() const { return expected_.has_value(); }

    /// True when the date is the one expected, which is then forgotten. Another date also ends the wait: the
    /// calendar has moved on from what the view set.
    bool Swallow(PackedDateTime date);

private:
    std::optional<PackedDateTime> expected_;
};

}  // namespace qv
