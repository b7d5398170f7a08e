/*
 * Converts an entry's recurrence to a block of 71 words and back. MakeRecurrenceBlock writes the
 * dates, interval and length, then FillPattern picks a pattern word and fills the day, week and
 * month words or the flags that go with it. ReadRecurrenceBlock checks the dates, then hands the
 * rest to PatternOf, which leaves patterns kept as flags to FlagPattern. Pack and Unpack turn the
 * words into bytes, and the exclusion functions do the same for the separate list of dates.
 * Writing and reading must change together: a pattern survives the round trip only when both sides
 * use the same words.
 */
#include "transfer/ilink/RecurrenceBlock.h"

#include "entries/recurrence/PatternCheck.h"

#include <algorithm>
#include <bit>

namespace qv {
namespace {

constexpr PackedDateTime kDayZero{1900, 1, 1};
constexpr std::uint16_t kOn = 1;

using B = RecurrenceBlock;

std::uint16_t Word(int value)
{
    return static_cast<std::uint16_t>(value);
}

void SetAll(B& block, std::size_t from, std::size_t count)
{
    std::fill_n(block.words.begin() + static_cast<std::ptrdiff_t>(from), count, kOn);
}

void SetWeekdayFlags(B& block, int mask)
{
    // Bit 0 of the mask is weekday 1, so 0b0100010 sets the second and the sixth flag. WeekdayMask
    // reverses this.
    for (int day = 0; day < kDaysPerWeek; ++day)
        block.words[B::kWeekdayFlags + static_cast<std::size_t>(day)] = (mask >> day & 1) != 0 ? kOn : 0;
}

void SetQuarterMonths(B& block, int quarterStartMonth)
{
    // Clamping keeps the index below within the twelve flags. A start month of 11 gives index 10,
    // then 13, 16 and 19 wrap to 1, 4 and 7: November, February, May and August.
    const int start = std::clamp(quarterStartMonth, 1, kMonthsPerYear) - 1;
    for (int quarter = 0; quarter < 4; ++quarter)
        block.words[B::kMonthFlags + static_cast<std::size_t>((start + 3 * quarter) % kMonthsPerYear)] = kOn;
}

void FillWeekly(B& block, const RecurrencePattern& pattern)
{
    const int mask = pattern.Value() & RecurrencePattern::kEveryWeekday;
    const bool biWeekly = pattern.Kind() == RecurrenceKind::BiWeekly;
    SetWeekdayFlags(block, mask);
    block.words[B::kInterval] = biWeekly ? 2 : 1;
    // A single weekday has a pattern of its own and needs no flags: mask 0b0000100 has two
    // trailing zeros, so the weekday is 3.
    if (std::popcount(static_cast<unsigned>(mask)) == 1) {
        block.words[B::kPattern] = Word(static_cast<int>(ILinkPattern::WeeklyOnWeekday));
        block.words[B::kWeekday] = Word(std::countr_zero(static_cast<unsigned>(mask)) + 1);
    } else if (mask == RecurrencePattern::kEveryWeekday && !biWeekly) {
        // Only for interval 1, because PatternOf accepts Daily with no other; every weekday of
        // every second week goes out as flags.
        block.words[B::kPattern] = Word(static_cast<int>(ILinkPattern::Daily));
    } else {
        block.words[B::kPattern] = Word(static_cast<int>(ILinkPattern::ByFlags));
        // FlagPattern knows a weekly pattern by its full set of month and week flags. With any of
        // them left out it would refuse the block or take it for a quarterly one.
        SetAll(block, B::kMonthFlags, kMonthsPerYear);
        SetAll(block, B::kWeekFlags, B::kWeekFlagCount);
    }
}

// Expects a zeroed block whose interval is already 1: words that a pattern does not use are left
// alone, and only FillWeekly changes the interval.
void FillPattern(B& block, const RecurrencePattern& pattern, int quarterStartMonth)
{
    const int selector = pattern.Selector();
    const int value = pattern.Value();
    const auto set = [&block](ILinkPattern kind) { block.words[B::kPattern] = Word(static_cast<int>(kind)); };
    switch (pattern.Kind()) {
    case RecurrenceKind::Weekly:
    case RecurrenceKind::BiWeekly:
        return FillWeekly(block, pattern);
    case RecurrenceKind::Monthly:
        // With a selector, it is the weekday and the value is the week of the month; with none,
        // the value is the day of the month.
        if (selector != 0) {
            set(ILinkPattern::MonthlyOnWeekday);
            block.words[B::kWeekday] = Word(selector);
            // The last week has one code in a pattern and another in the block, so it is mapped
            // here and mapped back in PatternOf.
            block.words[B::kWeek] = value == RecurrencePattern::kLast ? B::kLastWeek : Word(value);
        } else {
            set(ILinkPattern::MonthlyOnDay);
            block.words[B::kDay] = Word(value);
        }
        return;
    case RecurrenceKind::Quarterly:
        // Both quarterly forms need the month flags, since reading either one back requires
        // exactly four of them.
        SetQuarterMonths(block, quarterStartMonth);
        if (selector != 0) {
            // Five week flags: an occurrence in a later week of the quarter, or in its last, sets none.
            set(ILinkPattern::ByFlags);
            if (value >= 1 && value <= static_cast<int>(B::kWeekFlagCount))
                block.words[B::kWeekFlags + static_cast<std::size_t>(value - 1)] = kOn;
            if (selector <= kDaysPerWeek)
                block.words[B::kWeekdayFlags + static_cast<std::size_t>(selector - 1)] = kOn;
        } else {
            set(ILinkPattern::QuarterlyOnDay);
            block.words[B::kDay] = Word(value);
        }
        return;
    case RecurrenceKind::Yearly:
        // A selector up to 12 is a plain month. A larger one is week * 16 + month: 35 is 0x23,
        // week 2 of March. The smallest of these, 0x11 or 17, is already above 12, so the two
        // forms cannot be confused.
        if (selector > kMonthsPerYear) {
            set(ILinkPattern::YearlyOnWeekday);
            block.words[B::kWeek] = Word(selector >> 4);
            block.words[B::kMonth] = Word(selector & 0xF);
            block.words[B::kWeekday] = Word(value);
        } else {
            set(ILinkPattern::YearlyOnDate);
            block.words[B::kMonth] = Word(selector);
            block.words[B::kDay] = Word(value);
        }
        return;
    case RecurrenceKind::None:
        return;
    }
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

/// Month flags that leave out no more than two months in a row, as every-month and quarterly ones do.
bool MonthFlagsAreRegular(const B& block)
{
    // Counts the unset months since the last set one. Flags on months 2, 5, 8 and 11 never leave
    // more than two unset in a row and pass; flags on January to April alone fail at July, the
    // third unset month.
    int run = 0;
    for (std::size_t month = 0; month < kMonthsPerYear; ++month) {
        run = block.words[B::kMonthFlags + month] != 0 ? 0 : run + 1;
        if (run > 2)
            return false;
    }
    return true;
}

// Counts every nonzero word as set, not just the value 1 that the writing side uses.
int CountFlags(const B& block, std::size_t from, std::size_t count)
{
    return static_cast<int>(std::count_if(block.words.begin() + static_cast<std::ptrdiff_t>(from),
                                          block.words.begin() + static_cast<std::ptrdiff_t>(from + count),
                                          [](std::uint16_t word) { return word != 0; }));
}

int WeekdayMask(const B& block)
{
    int mask = 0;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        if (block.words[B::kWeekdayFlags + static_cast<std::size_t>(day)] != 0)
            mask |= 1 << day;
    }
    return mask;
}

// Tells two kinds apart by the number of flags: all months and all weeks make a weekly or
// bi-weekly pattern, four months with at most one week a quarterly one. Other combinations are
// refused.
std::optional<RecurrencePattern> FlagPattern(const B& block, int interval, PackedDateTime first)
{
    if (!MonthFlagsAreRegular(block))
        return std::nullopt;
    const int months = CountFlags(block, B::kMonthFlags, kMonthsPerYear);
    const int weeks = CountFlags(block, B::kWeekFlags, B::kWeekFlagCount);
    const int mask = WeekdayMask(block);
    // The quarterly branch derives its weekday from the lowest set bit, which an empty mask does
    // not have.
    if (mask == 0)
        return std::nullopt;
    if (months == kMonthsPerYear && weeks == static_cast<int>(B::kWeekFlagCount)) {
        if (interval != 1 && interval != 2)
            return std::nullopt;
        // The interval alone does not say which weeks a bi-weekly series uses, so the selector
        // takes the parity of the first occurrence's week: 1 for odd, 0 for even.
        return interval == 1 ? RecurrencePattern(RecurrenceKind::Weekly, 0, mask)
                             : RecurrencePattern(RecurrenceKind::BiWeekly, IsOddWeek(first) ? 1 : 0, mask);
    }
    // Our own export writes a quarterly pattern in the last week, or a week after the fifth, without a week
    // flag; it comes back as the last week.
    if (months != 4 || interval != 1 || weeks > 1)
        return std::nullopt;
    const int weekday = std::countr_zero(static_cast<unsigned>(mask)) + 1;
    int week = RecurrencePattern::kLast;
    for (std::size_t flag = 0; flag < B::kWeekFlagCount; ++flag) {
        if (block.words[B::kWeekFlags + flag] != 0)
            week = static_cast<int>(flag) + 1;
    }
    return RecurrencePattern(RecurrenceKind::Quarterly, weekday, week);
}

bool IsDayOfMonth(int day)
{
    return InRange(day, 1, 31) || day == RecurrencePattern::kLast;
}

// Each case returns only when the words it uses are in range. A failed check breaks out to the
// shared empty result at the end, where a pattern number without a case arrives too.
std::optional<RecurrencePattern> PatternOf(const B& block, PackedDateTime first)
{
    const auto& w = block.words;
    const int interval = w[B::kInterval];
    const int day = w[B::kDay];
    const int month = w[B::kMonth];
    const int weekday = w[B::kWeekday];
    const int week = w[B::kWeek];
    const bool once = interval == 1;
    switch (static_cast<ILinkPattern>(w[B::kPattern])) {
    case ILinkPattern::Daily:
        if (once)
            return RecurrencePattern::Daily();
        break;
    case ILinkPattern::WeeklyOnWeekday:
        // The range check must come before the shift: weekday 0 would shift by -1.
        if (InRange(weekday, 1, kDaysPerWeek) && (interval == 1 || interval == 2)) {
            // A bi-weekly series falls in the weeks of its first occurrence's parity.
            return once ? RecurrencePattern(RecurrenceKind::Weekly, 0, 1 << (weekday - 1))
                        : RecurrencePattern(RecurrenceKind::BiWeekly, IsOddWeek(first) ? 1 : 0,
                                            1 << (weekday - 1));
        }
        break;
    case ILinkPattern::MonthlyOnDay:
        if (once && IsDayOfMonth(day))
            return RecurrencePattern(RecurrenceKind::Monthly, 0, day);
        break;
    case ILinkPattern::MonthlyOnWeekday:
        if (once && InRange(weekday, 1, kDaysPerWeek) && InRange(week, 1, B::kLastWeek)) {
            return RecurrencePattern(RecurrenceKind::Monthly, weekday,
                                     week == B::kLastWeek ? RecurrencePattern::kLast : week);
        }
        break;
    case ILinkPattern::YearlyOnDate:
        // The year 2000 is a leap year, so 29 February is accepted as a yearly date while 30
        // February is not.
        if (once && InRange(month, 1, kMonthsPerYear) && InRange(day, 1, MonthLength(2000, month)))
            return RecurrencePattern(RecurrenceKind::Yearly, month, day);
        break;
    case ILinkPattern::YearlyOnWeekday:
        // Only the low three bits of the week word count. Week 2 and month 3 make 2 * 16 + 3 = 35,
        // the selector that FillPattern takes apart.
        if (once && InRange(week & 7, 1, B::kLastWeek) && InRange(month, 1, kMonthsPerYear) &&
            InRange(weekday, 1, kDaysPerWeek))
            return RecurrencePattern(RecurrenceKind::Yearly, (week & 7) * 16 + month, weekday);
        break;
    case ILinkPattern::QuarterlyOnDay:
        // A pattern keeps seven bits of the day; which of them make a day of the quarter is checked below.
        if (once && MonthFlagsAreRegular(block) && CountFlags(block, B::kMonthFlags, kMonthsPerYear) == 4 &&
            InRange(day, 1, RecurrencePattern::kLast))
            return RecurrencePattern(RecurrenceKind::Quarterly, 0, day);
        break;
    case ILinkPattern::ByFlags:
        // No check of the interval here, because flags may also carry a bi-weekly pattern with
        // interval 2.
        return FlagPattern(block, interval, first);
    case ILinkPattern::Span:
        break;
    }
    return std::nullopt;
}

}  // namespace

Bytes RecurrenceBlock::Pack() const
{
    Bytes bytes(kStoredSize);
    for (std::size_t at = 0; at < kWords; ++at) {
        // Low byte first, written out by hand so that the stored form does not depend on the
        // machine's byte order.
        bytes[2 * at] = static_cast<std::uint8_t>(words[at]);
        bytes[2 * at + 1] = static_cast<std::uint8_t>(words[at] >> 8);
    }
    return bytes;
}

std::optional<RecurrenceBlock> RecurrenceBlock::Unpack(ByteView bytes)
{
    if (bytes.size() != kStoredSize)
        return std::nullopt;
    RecurrenceBlock block;
    for (std::size_t at = 0; at < kWords; ++at)
        block.words[at] = static_cast<std::uint16_t>(bytes[2 * at] | bytes[2 * at + 1] << 8);
    return block;
}

std::uint32_t DaysSince1900(PackedDateTime date)
{
    // 1 January 1900 is day 0. An earlier date would wrap to a huge number, which DateOf1900Days
    // refuses.
    return static_cast<std::uint32_t>(GetDayNumber(date) - GetDayNumber(kDayZero));
}

std::optional<PackedDateTime> DateOf1900Days(std::uint32_t days)
{
    // Kept in 64 bits so that the comparison with an unsigned day count involves no sign
    // conversion.
    const std::int64_t last = GetDayNumber(MaxDate) - GetDayNumber(kDayZero);
    if (days > last)
        return std::nullopt;
    return AddDays(kDayZero, days);
}

std::optional<RecurrenceBlock> MakeRecurrenceBlock(const EntryBuffers& entry, int quarterStartMonth,
                                                   std::size_t exclusionCount)
{
    const RecurrenceInfo& recurrence = entry.recurrence;
    if (!recurrence.IsSeries())
        return std::nullopt;
    const EntryHeader& header = entry.header;

    RecurrenceBlock block;
    block.SetLong(B::kFirst, DaysSince1900(recurrence.first));
    // A series without an end date is written as ending on MaxDate, and reads back with that date
    // as its last.
    block.SetLong(B::kLast, DaysSince1900(recurrence.last.IsDated() ? recurrence.last : MaxDate));
    // Two characters to a word, the first in the low byte, so that Pack puts the letters out in
    // reading order. The third word of the label stays zero and ends the text.
    block.words[B::kDateLabel] = 'D' | 'a' << 8;
    block.words[B::kDateLabel + 1] = 't' | 'e' << 8;
    // Tested before the pattern, so a multi-day entry is written as a span whatever its pattern
    // says, and with an exclusion count of 0.
    if (header.IsMultiDay()) {
        block.words[B::kPattern] = Word(static_cast<int>(ILinkPattern::Span));
        block.words[B::kInterval] = 1;
        // The block counts days, the first included: a schedule length of 2 is written as 3, and
        // ReadRecurrenceBlock takes the 1 off again.
        block.words[B::kLength] = Word(header.schedule.Length() + 1);
        return block;
    }
    if (recurrence.pattern.Kind() == RecurrenceKind::None)
        return std::nullopt;
    block.words[B::kInterval] = 1;
    block.words[B::kLength] = 1;
    FillPattern(block, recurrence.pattern, quarterStartMonth);
    // Capped like the list in PackExclusions, so that the count never promises more dates than the
    // list holds.
    block.words[B::kExclusionCount] = Word(static_cast<int>(std::min(exclusionCount, B::kMaxExclusions)));
    return block;
}

Bytes PackExclusions(std::span<const std::int32_t> days)
{
    // Dates beyond the limit are dropped from the end. Each kept one takes four bytes, low byte
    // first: day 36524, or 0x8EAC, becomes AC 8E 00 00.
    const std::size_t count = std::min(days.size(), B::kMaxExclusions);
    Bytes bytes(4 * count);
    for (std::size_t at = 0; at < count; ++at) {
        const auto day = static_cast<std::uint32_t>(days[at]);
        for (std::size_t byte = 0; byte < 4; ++byte)
            bytes[4 * at + byte] = static_cast<std::uint8_t>(day >> (8 * byte));
    }
    return bytes;
}

std::vector<std::uint32_t> UnpackExclusions(ByteView bytes, std::size_t count)
{
    // The count comes from another field than the bytes, so the shortest of the three limits wins:
    // a count of 5 with 10 bytes gives two dates, and the odd bytes are ignored.
    count = std::min({count, B::kMaxExclusions, bytes.size() / 4});
    std::vector<std::uint32_t> days(count);
    for (std::size_t at = 0; at < count; ++at) {
        days[at] = bytes[4 * at] | bytes[4 * at + 1] << 8 | bytes[4 * at + 2] << 16 |
                   static_cast<std::uint32_t>(bytes[4 * at + 3]) << 24;
    }
    return days;
}

std::optional<ILinkRecurrence> ReadRecurrenceBlock(const RecurrenceBlock& block, EntryType type)
{
    const auto first = DateOf1900Days(block.Long(B::kFirst));
    const auto last = DateOf1900Days(block.Long(B::kLast));
    // The two empty checks must stay first, as the comparisons after them read the dates.
    if (!first || !last || *last < *first || *first < MinDate)
        return std::nullopt;

    ILinkRecurrence result;
    if (static_cast<ILinkPattern>(block.words[B::kPattern]) == ILinkPattern::Span) {
        const int days = block.words[B::kLength];
        // The end word holds twice the days after the first, and no more fits in it.
        if (type != EntryType::Schedule || block.words[B::kInterval] != 1 || days < 2 ||
            2 * (days - 1) > 0xFFFE)
            return std::nullopt;
        // The end is counted from the first day and the length; the block's own last date has been
        // checked but is not used for a span.
        PackedDateTime end = *first;
        if (DateAdd(end, days - 1, DateUnit::Days))
            return std::nullopt;
        // A span has no pattern words to decode, so it always gets a daily pattern with priority
        // 0xFF and the type of the entry.
        RecurrencePattern pattern = RecurrencePattern::Daily();
        pattern.SetPriority(0xFF);
        pattern.SetType(type);
        result.info = {pattern, *first, end};
        result.spanDays = days;
        return result;
    }
    // Whatever the words made, it must be a pattern that the series can step through.
    const auto pattern = PatternOf(block, *first);
    if (!pattern || !IsValidRepeatPattern(*pattern))
        return std::nullopt;
    result.info = {*pattern, *first, *last};
    return result;
}

}  // namespace qv
