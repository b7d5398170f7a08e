#pragma once

#include "editing/schedule/DayMap.h"
#include "storage/PackedDate.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// The Used Time rows as the search for free time walks them: a page of days whose union maps it reads, and
/// the step to the next page.
class TFreeTimeRows {
public:
    virtual ~TFreeTimeRows() = default;

    /// Rows of the page that the pane shows whole; a page counts at least one day.
    virtual int PageRows() const = 0;
    virtual PackedDateTime DateOf(int row) const = 0;
    virtual const TDayMap& UnionOf(int row) const = 0;
    /// Moves the rows one page on and gathers them. False when the user stopped the search (Esc).
    virtual bool NextPage() = 0;
    /// Moves the rows back to the page on which the search began, and gathers them.
    virtual void Rewind() = 0;
};

/// How long the meeting is to be: a number of minutes or hours.
struct MeetingLength {
    int count = 30;
    bool hours = false;

    int Minutes() const { return hours ? count * 60 : count; }
    bool operator==(const MeetingLength&) const = default;
};

/// The working time the search keeps to.
struct FreeTimeRules {
    int businessStart = 8 * 60;  ///< minute of the day
    int businessEnd = 17 * 60;
    bool includeWeekends = false;
    std::function<bool(PackedDateTime)> isDayOff = IsDayOff;
};

/// A free stretch: on `row` of the Used Time rows, slots first to last inclusive, `run` minutes long.
struct FreeStretch {
    int row = 0;
    int first = 0;
    int last = 0;
    int run = 0;

    bool operator==(const FreeStretch&) const = default;
};

enum class FreeTimeAnswer : std::uint8_t {
    Found,
    NoneFound,  ///< "No available times found.": the calendar ends, or the business day is too short
    Stopped,    ///< the user stopped it
};

/// The search for the first stretch of business hours, on a working day, in which nobody included is busy
/// for at least the asked length. Each FindNext goes on after the stretch it found last, unless the length
/// changed, which starts over from the first row. The stretch reported is the whole free one, which may be
/// longer than asked.
class TFreeTimeSearch {
public:
    explicit TFreeTimeSearch(FreeTimeRules rules);

    /// False for a length that no meeting can have (none, negative or beyond a day).
    static bool IsValidLength(MeetingLength length);

    /// Runs on from where the last one stopped. The first starts on the page the rows show; a changed length
    /// rewinds them to that page and starts over. Whether weekends count may change between calls without a
    /// restart. A business day shorter than the length finds nothing, at every call.
    FreeTimeAnswer FindNext(MeetingLength length, bool includeWeekends, TFreeTimeRows& rows);

    /// Whether the coming FindNext with this length starts over.
    bool WouldRestart(MeetingLength length) const { return !length_ || *length_ != length; }

    const std::optional<FreeStretch>& Found() const { return found_; }

    /// The slots a meeting of the asked length takes at the found stretch: the length cut down to whole
    /// quarter-hours, but at least one. Nothing when nothing was found.
    std::optional<FreeStretch> MeetingSlots() const;

    /// The last day the search looks at: it never goes on to 31 Dec 2099.
    static constexpr PackedDateTime kLastDay{2099, 12, 31};

private:
    FreeTimeRules rules_;
    std::optional<MeetingLength> length_;
    int row_ = 0;
    int scanSlot_ = 0;
    int freeRun_ = 0;
    int start_ = 0;
    std::optional<FreeStretch> found_;
};

}  // namespace qv

namespace qv {

/// The length typed in Find Available Time's field: "30 Mins", "2 Hrs", "90 min". Nothing for text it
/// cannot read and for a length no meeting can have (empty, none or 0).
std::optional<MeetingLength> ReadMeetingLength(std::string_view text);

/// The field's text for a length: "30 Mins", "1 Hour", "2 Hrs".
std::string MeetingLengthText(MeetingLength length);

/// What Find Available Time says of a stretch on `date`: "2 Hours 30 Minutes found on Mon-Jan 3 at
/// 10:15am". The length is that of the whole free stretch.
std::string FreeTimeText(const FreeStretch& stretch, PackedDateTime date);

}  // namespace qv
