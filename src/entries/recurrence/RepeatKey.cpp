/*
 * Converts between an entry's values and the form that repeat keys hold, and derives from a key
 * both its rank and the sort key that it would have in each index. The minute is the delicate
 * part: RepeatKeyMinute shifts it for Schedule entries, and EntryTimeOf undoes that before an
 * index key is built. RepeatKeyMatchesKind and BuildSortKeyForRepeat must cover the same kinds of
 * index, since a kind missing from the second gets an empty key.
 */
#include "entries/recurrence/RepeatKey.h"

#include "storage/keyindex/KeyEncoders.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kMinuteValues = kNoTime + 1;

/// The current occurrence with the minute that a Schedule entry itself has.
PackedDateTime EntryTimeOf(const RepeatKey& key)
{
    if (key.Type() != EntryType::Schedule)
        return key.current;
    // Adding kMinuteValues - 1 steps back by one without going below zero: 541 becomes 540, and 0
    // becomes kNoTime.
    return key.current.WithMinute((key.current.Minute() + kMinuteValues - 1) % kMinuteValues);
}

/// Appends numbers to the bytes that an index compares.
template <class... Number>
IndexKey WithTrailer(IndexKey key, std::size_t offset, Number... numbers)
{
    ((PutKeyNumber(key, offset, numbers), offset += sizeof numbers), ...);
    return key;
}

}  // namespace

int RepeatKeyMinute(EntryType type, int minute)
{
    // The shift by one makes kNoTime wrap to 0, so a Schedule entry without a time comes before
    // those with one on the same day. Minute 540 is held as 541.
    return type == EntryType::Schedule ? (minute + 1) % kMinuteValues : kNoTime;
}

AdvanceNotice RepeatKeyNotice(AdvanceNotice notice)
{
    // The table is indexed by the unit's number, so its order must follow DateUnit.
    constexpr int kDaysPerUnit[] = {1, 7, 30, 365};
    constexpr int kMostDays = 0x3FFF;
    // A count of 2 in the unit of 7 days gives 14. A count of 45 in the unit of 365 days gives
    // 16425, which is cut to 16383.
    const int days = notice.Count() * kDaysPerUnit[static_cast<int>(notice.Unit())];
    return {std::min(days, kMostDays), DateUnit::Days};
}

RepeatKeyRank RankOf(const RepeatKey& key)
{
    // The notice counts as a signed number, and the largest comes first.
    const std::uint64_t notice = key.advance.Bits() ^ 0x7FFFU;
    const std::uint64_t date = key.current.Bits();
    const auto type = static_cast<std::uint64_t>(key.Type());
    const std::uint64_t priority = key.pattern.Priority();
    // The date weighs most, then type, priority and notice, each in bits of its own. The entry
    // decides between keys that are otherwise equal.
    return {date << 32 | type << 24 | priority << 16 | notice, key.entry};
}

bool RepeatKeyMatchesKind(const RepeatKey& key, IndexKind index)
{
    switch (index) {
    case IndexKind::MainDate:
        return true;
    case IndexKind::ScheduleDate:
        return key.Type() == EntryType::Schedule;
    case IndexKind::AdvanceNotice:
        return key.advance.Count() > 0;
    case IndexKind::NoteDay:
        return key.Type() == EntryType::Note;
    case IndexKind::DayAndPerson:
        return key.Type() == EntryType::Address;
    case IndexKind::OpenTasks:
        return IsTask(key.Type());
    case IndexKind::DateAndKind:
        // Schedule entries with a time are left out of this index. The minute must be shifted back
        // first, because the key holds "no time" as 0.
        return key.Type() != EntryType::Schedule || EntryTimeOf(key).Minute() == kNoTime;
    default:
        return false;
    }
}

IndexKey BuildSortKeyForRepeat(const RepeatKey& key, IndexKind index)
{
    const PackedDateTime time = EntryTimeOf(key);
    const EntryType type = key.Type();
    const std::uint8_t priority = key.pattern.Priority();
    // The complement puts larger notices first in a rising order: 14 becomes 0xFFF1 and 7 becomes
    // 0xFFF8.
    const auto longerFirst = static_cast<std::uint16_t>(~key.advance.Bits());
    // The trailer starts behind the bytes that the index compares, so it leaves them as they are
    // and only tells apart keys that agree in them.
    const std::size_t compared = KeyLengthOf(index);

    switch (index) {
    case IndexKind::MainDate:
        return WithTrailer(MakeDateKey(time, type), compared, priority, longerFirst, key.entry);
    case IndexKind::ScheduleDate:
        // The type stays, although this index does not compare it.
        return WithTrailer(MakeDateKey(time, type), compared + 1, longerFirst, key.entry);
    case IndexKind::AdvanceNotice:
        return WithTrailer(MakeAdvanceNoticeKey(time, key.advance, type), compared, key.entry);
    case IndexKind::NoteDay:
        return WithTrailer(MakeDayKey(time), compared, longerFirst, key.entry);
    case IndexKind::DayAndPerson:
        return MakeDateNameKey(key.name.View(), key.orderNumber, time);
    case IndexKind::OpenTasks:
        return WithTrailer(MakeStatusKey(time, priority), compared, longerFirst, key.entry);
    case IndexKind::DateAndKind:
        // In the compared part only tasks have their priority, and other types have 0. The trailer
        // carries it for every type.
        return WithTrailer(MakeDateKindKey(time, type, IsTask(type) ? priority : 0), compared, priority,
                           longerFirst, key.entry);
    default:
        return {};
    }
}

}  // namespace qv
