/*
 * Looks for free time by adding up free slots of the union maps within business hours, row by row
 * and page by page, until a long enough run is closed by a busy slot or the end of the business
 * day. The row and slot reached are kept between calls, so the next FindNext goes on behind the
 * last stretch. The remaining functions read the asked length from text and put lengths and found
 * stretches into words.
 */
#include "editing/schedule/FreeTimeSearch.h"

#include "entries/format/DateText.h"
#include "entries/parse/Grammars.h"
#include "resources/Strings.h"
#include "storage/Text.h"

#include <algorithm>
#include <utility>

namespace qv {

TFreeTimeSearch::TFreeTimeSearch(FreeTimeRules rules)
    : rules_(std::move(rules)), scanSlot_(rules_.businessStart / kMinutesPerSlot)
{
    // Calling an empty std::function throws, so without a rule no day counts as a day off.
    if (!rules_.isDayOff)
        rules_.isDayOff = [](PackedDateTime) { return false; };
}

bool TFreeTimeSearch::IsValidLength(MeetingLength length)
{
    const int minutes = length.Minutes();
    return length.count > 0 && minutes > 0 && minutes <= kSlotsPerDay * kMinutesPerSlot;
}

FreeTimeAnswer TFreeTimeSearch::FindNext(MeetingLength length, bool includeWeekends, TFreeTimeRows& rows)
{
    const int startSlot = rules_.businessStart / kMinutesPerSlot;
    const int endSlot = std::min(rules_.businessEnd / kMinutesPerSlot, kSlotsPerDay);
    if (WouldRestart(length)) {
        // The first search starts where the rows stand; a later one with a new length goes back there.
        if (std::exchange(length_, length))
            rows.Rewind();
        row_ = 0;
        scanSlot_ = startSlot;
    }
    found_.reset();
    const int need = length.Minutes();
    if (!IsValidLength(length) || rules_.businessEnd - rules_.businessStart < need)
        return FreeTimeAnswer::NoneFound;

    // A resumed scan begins at the busy slot that ended the last stretch, or at the end of the
    // day, so no earlier run carries over.
    freeRun_ = 0;
    for (;;) {
        const int pageRows = std::max(rows.PageRows(), 1);
        // The step also runs on continue: each further row starts at the opening slot with no run,
        // so a stretch cannot span two days.
        for (; row_ < pageRows; ++row_, freeRun_ = 0, scanSlot_ = startSlot) {
            const PackedDateTime date = rows.DateOf(row_);
            if (date.DateOnly() >= kLastDay)
                return FreeTimeAnswer::NoneFound;
            if (!includeWeekends && rules_.isDayOff(date))
                continue;
            const TDayMap& busy = rows.UnionOf(row_);
            for (int slot = scanSlot_; slot < endSlot; ++slot) {
                if (!busy.IsSet(slot)) {
                    if (freeRun_ == 0)
                        start_ = slot;
                    // The length is tested only when the run ends, so the whole stretch is
                    // reported. For 30 minutes, with hours 8:00 to 17:00 and 10:00-11:00 busy, the
                    // first call gives slots 32-39 (120 minutes) and the next one 44-67 (360
                    // minutes).
                    freeRun_ += kMinutesPerSlot;
                } else if (freeRun_ >= need) {
                    found_ = FreeStretch{row_, start_, slot - 1, freeRun_};
                    scanSlot_ = slot;
                    return FreeTimeAnswer::Found;
                } else {
                    freeRun_ = 0;
                }
            }
            if (freeRun_ >= need) {
                found_ = FreeStretch{row_, start_, endSlot - 1, freeRun_};
                // Nothing is left to scan in this row, so the next call passes straight to the
                // following one.
                scanSlot_ = endSlot;
                return FreeTimeAnswer::Found;
            }
        }
        // Set before paging, so that a search the user stopped resumes at the top row of the page.
        row_ = 0;
        if (!rows.NextPage())
            return FreeTimeAnswer::Stopped;
    }
}

std::optional<FreeStretch> TFreeTimeSearch::MeetingSlots() const
{
    if (!found_ || !length_)
        return std::nullopt;
    FreeStretch meeting = *found_;
    // 50 minutes make 3 slots and a run of 45; 10 minutes still make one slot.
    const int slots = std::max(length_->Minutes() / kMinutesPerSlot, 1);
    meeting.last = meeting.first + slots - 1;
    meeting.run = slots * kMinutesPerSlot;
    return meeting;
}

namespace {

constexpr std::size_t kDateLength = 20;

std::string Lowered(StringId id)
{
    std::string text = LoadString(id);
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

}  // namespace

std::optional<MeetingLength> ReadMeetingLength(std::string_view text)
{
    const std::optional<Interval> interval = ParseIntervalText(FieldKind::TimeInterval, text);
    if (!interval || !interval->unit)
        return std::nullopt;
    const MeetingLength length{interval->count, *interval->unit == DurationUnit::Hours};
    if (!TFreeTimeSearch::IsValidLength(length))
        return std::nullopt;
    return length;
}

std::string MeetingLengthText(MeetingLength length)
{
    const StringId unit = !length.hours       ? StringId::FindTimeMins
                          : length.count == 1 ? StringId::FindTimeHour
                                              : StringId::FindTimeHrs;
    return std::to_string(length.count) + ' ' + LoadString(unit);
}

std::string FreeTimeText(const FreeStretch& stretch, PackedDateTime date)
{
    // A run of 150 gives 2 hours and 30 minutes; a run of 120 drops the minutes and the space
    // before them.
    const int hours = stretch.run / 60;
    const int minutes = stretch.run % 60;
    std::string text;
    if (hours > 0) {
        text += std::to_string(hours) + ' ' + LoadString(StringId::FindTimeHour) + (hours == 1 ? "" : "s");
        if (minutes > 0)
            text += ' ';
    }
    if (minutes > 0)
        text +=
            std::to_string(minutes) + ' ' + LoadString(StringId::FindTimeMinute) + (minutes == 1 ? "" : "s");
    text +=
        ' ' + Lowered(StringId::FindTimeFoundOn) + ' ' + FormatDate(date, DateStyle::Weekday, kDateLength);
    // The slot number becomes a minute of the day: slot 41 is 615, or 10:15.
    text += ' ' + Lowered(StringId::FindTimeAt) + ' ' +
            FormatTime(stretch.first * kMinutesPerSlot, TimePadding::None);
    return text;
}

}  // namespace qv
