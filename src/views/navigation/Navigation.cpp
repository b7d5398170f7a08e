/*
 * Turns days into index keys and works out where a scan for days with entries begins, which
 * entries end it and which day it reports. The functions keep no state and depend only on their
 * arguments. A scan takes its start day from ScanStart, turns it into a key with DayKey, and reads
 * the day to report from the entry met with ScanAnswer.
 */
#include "views/navigation/Navigation.h"

#include "entries/Entry.h"
#include "storage/keyindex/KeyEncoders.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::uint8_t kLowFiller = 0x00;
constexpr std::uint8_t kHighFiller = 0xFF;

/// Before every name of its day: the name that an Address entry without one stores.
constexpr std::string_view kLowestName = "\x1F\x1F\x1F\x1F";

/// The maker's significant bytes over a key that is all filler.
IndexKey Over(IndexKey key, const IndexKey& made, std::size_t length)
{
    // Bytes past `length` keep the filler, so the key sorts before (0x00) or after (0xFF) the keys
    // that share its leading bytes.
    std::copy_n(made.begin(), length, key.begin());
    return key;
}

}  // namespace

std::optional<IndexKey> DayKey(IndexKind index, PackedDateTime day, bool descending)
{
    IndexKey key;
    key.fill(descending ? kHighFiller : kLowFiller);
    const PackedDateTime time = day.WithMinute(descending ? kNoTime : 0);
    constexpr std::size_t kDateBytes = 4;
    switch (index) {
    case IndexKind::MainDate:
    case IndexKind::Modified:
    case IndexKind::ScheduleDate:
    case IndexKind::AdvanceNotice:
    case IndexKind::NoteDay:
    case IndexKind::DateAndKind:
    case IndexKind::Sent:
        return Over(key, MakeRawDateKey(time), kDateBytes);
    case IndexKind::DayAndPerson:
        return Over(key, MakeDateNameKey(kLowestName, 0, time), KeyLengthOf(index));
    case IndexKind::OpenTasks:
        return Over(key, MakeStatusKey(time, kLowFiller), KeyLengthOf(index));
    case IndexKind::FinishedTasks:
        return Over(key, MakeStatusKey(time, kHighFiller), KeyLengthOf(index));
    case IndexKind::ListOrder:
    case IndexKind::Person:
    case IndexKind::Organization:
    case IndexKind::Zip:
    case IndexKind::CreationStamp:
        break;
    }
    return std::nullopt;
}

PackedDateTime ScanStart(ViewType view, PackedDateTime shown, bool backward)
{
    PackedDateTime day = shown.DateOnly();
    switch (view) {
    case ViewType::WeeklyPlanner: {
        // The planner's weeks run Monday to Sunday.
        const int sinceMonday = (GetWeekday(day) + 5) % 7;
        // sinceMonday is 0 for weekday number 2 and 6 for number 1. A Wednesday, number 4, gives
        // 2: backward goes 3 days to Sunday, forward 5 days to Monday.
        day = AddDays(day, backward ? -sinceMonday - 1 : 7 - sinceMonday);
        break;
    }
    case ViewType::MonthlyPlanner:
        if (backward) {
            // From 15 March this takes 1 March less one day, which gets the length of February
            // right. January of the first year has no month before it and stops at MinDate.
            day = day.Year() == MinDate.Year() && day.Month() == 1
                      ? MinDate
                      : AddDays(PackedDateTime(day.Year(), day.Month(), 1), -1);
        } else {
            day = day.Month() == 12 ? (day.Year() >= MaxDate.Year() ? MaxDate.DateOnly()
                                                                    : PackedDateTime(day.Year() + 1, 1, 1))
                                    : PackedDateTime(day.Year(), day.Month() + 1, 1);
        }
        break;
    default:
        day = AddDays(day, backward ? -1 : 1);
        break;
    }
    return day.WithMinute(backward ? kNoTime : 0);
}

PackedDateTime ScanAnswer(const TEntry& entry)
{
    const EntryHeader& header = entry.Header();
    const bool finished = IsTask(entry.Type()) && header.IsFinished();
    return (finished ? header.task.finished : header.mainDate).DateOnly();
}

bool DailyScanStopsAt(const TEntry& entry)
{
    // As finished tasks are passed over here, ScanAnswer gives the main date for an entry that
    // stops the daily scan.
    return entry.Header().mainDate.IsDated() && !(IsTask(entry.Type()) && entry.Header().IsFinished());
}

}  // namespace qv
