/*
 * Turns dates, names, types and priorities into bytes that sort correctly when compared from the
 * first byte on. The date encoders rest on MakeRawDateKey: they adjust the minute before it or
 * append bytes behind it. Changing an encoder changes the order of the index that uses it, and
 * GetKeyDay must still be able to read the day back.
 */
#include "storage/keyindex/KeyEncoders.h"

#include "storage/Text.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::size_t kAfterDate = PackedDateTime::kStoredSize;
constexpr std::size_t kAfterOrderNumber = kKeyNameLength + sizeof(std::uint16_t);

constexpr std::uint8_t kHighestByte = 0xFF;
constexpr std::uint8_t kFinishedBit = 0x80;

/// Sorts an undated task behind every dated one.
constexpr int kUndatedTaskYear = 3000;

IndexKey TimeKeyOf(PackedDateTime time, EntryType type)
{
    return type == EntryType::Schedule ? MakeScheduleKey(time) : MakeDayKey(time);
}

IndexKey WithType(IndexKey key, EntryType type, PackedDateTime time)
{
    // The bit comes from the original time, since the key's own minute may have been cleared or
    // replaced. Type 3 gives 0x03, or 0x83 when finished.
    key[kAfterDate] = static_cast<std::uint8_t>(type) | (time.Minute() == kFinishedMinute ? kFinishedBit : 0);
    return key;
}

void PutName(IndexKey& key, std::size_t offset, std::string_view name, std::uint16_t orderNumber)
{
    // The cut comes before the search for a NUL, so no more than five characters are looked at.
    // "Al" becomes A, L and three zeros, which relies on the key being zero there, and sorts
    // before "Alan".
    std::ranges::transform(UpToNul(name.substr(0, kKeyNameLength)), key.begin() + offset, AsciiUpper);
    PutKeyNumber(key, offset + kKeyNameLength, orderNumber);
}

}  // namespace

PackedDateTime GetKeyDay(IndexKind index, const IndexKey& key)
{
    if (index != IndexKind::OpenTasks)
        return GetKeyDate(key).DateOnly();
    // In this index the date starts at the second byte, behind the one that MakeStatusKey puts in
    // front.
    return key[0] == kHighestByte ? GetKeyDate({key[1], key[2], key[3]}).DateOnly() : MinDate;
}

IndexKey MakeRawDateKey(PackedDateTime time)
{
    IndexKey key{};
    PutKeyNumber(key, 0, time.Bits());
    return key;
}

IndexKey MakeDayKey(PackedDateTime date)
{
    return MakeRawDateKey(date.DateOnly());
}

IndexKey MakeScheduleKey(PackedDateTime time)
{
    return MakeRawDateKey(time.WithMinute(time.Minute() == kNoTime ? 0 : time.Minute() + 1));
}

IndexKey MakeDateKey(PackedDateTime time, EntryType type)
{
    return WithType(TimeKeyOf(time, type), type, time);
}

IndexKey MakeDateKindKey(PackedDateTime time, EntryType type, std::uint8_t priority)
{
    if (type == EntryType::Schedule)
        return MakeDateKey(time, type);
    // kNoTime sorts behind the priorities, which puts the other types at the end of the day.
    return WithType(MakeRawDateKey(time.WithMinute(IsTask(type) ? priority : kNoTime)), type, time);
}

IndexKey MakeLastDateKindKey(PackedDateTime date)
{
    IndexKey key = MakeRawDateKey(date.WithMinute(kNoTime));
    key[kAfterDate] = kHighestByte;
    return key;
}

IndexKey MakeAdvanceNoticeKey(PackedDateTime time, AdvanceNotice notice, EntryType type)
{
    PackedDateTime firstDay = time.DateOnly();
    DateSubtract(firstDay, notice.Count(), notice.Unit());

    IndexKey key = TimeKeyOf(time, type);
    // An entry of 10 May with three days' notice has 10 May in front and 7 May here.
    PutKeyNumber(key, kAfterDate, firstDay.Bits());
    return key;
}

IndexKey MakeNameKey(std::string_view name, std::uint16_t orderNumber, PackedDateTime date)
{
    IndexKey key{};
    PutName(key, 0, name, orderNumber);
    key[kAfterOrderNumber] = date.IsDated() ? 1 : 0;
    return key;
}

IndexKey MakeDateNameKey(std::string_view name, std::uint16_t orderNumber, PackedDateTime date)
{
    IndexKey key = MakeDayKey(date);
    PutName(key, kAfterDate, name, orderNumber);
    return key;
}

IndexKey MakeStatusKey(PackedDateTime date, std::uint8_t priority)
{
    // Only the date's first three bytes are used, so the top three bits of its minute stay in the key.
    const bool dated = date.Year() != 0;
    const IndexKey day = MakeRawDateKey(dated ? date : date.WithYear(kUndatedTaskYear));
    // Priority 2 gives 02, the year 3000, FF when undated, and FF, the date, 02 when dated. An
    // undated task with priority FF starts with FF too, but its year puts it behind the dated
    // ones.
    return {dated ? kHighestByte : priority, day[0], day[1], day[2], dated ? priority : kHighestByte};
}

}  // namespace qv
