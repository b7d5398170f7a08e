/*
 * Checks how a repeating or multi-day entry turns into a RecurrenceBlock of 16-bit words and back
 * again. One half builds entries with Series, passes them to MakeRecurrenceBlock and compares the
 * non-zero words with a table. The other half fills blocks by hand or takes freshly made ones and
 * gives them to ReadRecurrenceBlock, which must return the same rule or refuse the block. The
 * exclusion dates travel apart from the block, which holds their count alone. The tests share the
 * constant dates below and no other state.
 */
#include "transfer/ilink/RecurrenceBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

using B = RecurrenceBlock;

// Inside the tests a plain kFirst or kLast is one of these dates, while B::kFirst and B::kLast are
// places in the block. The two dates are 301 days, or 43 whole weeks, apart, so the last one is a
// Monday too.
constexpr PackedDateTime kFirst{2031, 3, 3};  // a Monday
constexpr PackedDateTime kLast{2031, 12, 29};
// Months count from 1 here, and the other quarters follow in steps of three: 2, 5, 8, 11.
constexpr int kQuarterStart = 2;  // February, May, August, November

// Builds a series from kFirst to kLast. What selector and value mean depends on the kind: a weekly
// value is a mask of weekdays, while a monthly one is a day when the selector is 0 and a week when
// the selector names a weekday.
EntryBuffers Series(RecurrenceKind kind, int selector, int value, EntryType type = EntryType::Schedule)
{
    EntryBuffers entry;
    entry.header.SetType(type);
    entry.header.schedule.end = ScheduleFields::EndAfter(30);
    entry.recurrence = {RecurrencePattern(kind, selector, value), kFirst, kLast};
    return entry;
}

/// The words that differ from zero, apart from the dates and the "Date" label that every block has.
std::map<std::size_t, int> Words(const B& block)
{
    std::map<std::size_t, int> words;
    for (std::size_t at = 0; at < B::kWords; ++at) {
        // A date takes two words, so the range ends one word after B::kLast.
        const bool date = at >= B::kFirst && at <= B::kLast + 1;
        const bool label = at >= B::kDateLabel && at <= B::kDateLabel + 2;
        // A zero word is left out of the map, so a word the table does not expect shows up as an
        // extra key and fails the comparison.
        if (block.words[at] != 0 && !date && !label)
            words[at] = block.words[at];
    }
    return words;
}

// Gives count words in a row the value 1, as a pattern that applies to all months or all weeks has
// them.
std::map<std::size_t, int> Flags(std::size_t from, std::size_t count)
{
    std::map<std::size_t, int> flags;
    for (std::size_t at = from; at < from + count; ++at)
        flags[at] = 1;
    return flags;
}

// Joins the parts into one map. insert keeps the value already there when a key comes twice, so
// parts must not rely on a later one to override an earlier one.
std::map<std::size_t, int> Merged(std::initializer_list<std::map<std::size_t, int>> parts)
{
    std::map<std::size_t, int> all;
    for (const auto& part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

TEST(RecurrenceBlock, WritesEachPatternInItsWords)
{
    // In the mask bit 0 is Sunday, whereas the weekday word counts Sunday as 1. Monday is
    // therefore bit 1, flag 1 and weekday 2.
    constexpr int kMonday = 1 << 1;
    constexpr int kThursday = 1 << 4;
    // The month flags count from 0, so February, May, August and November are flags 1, 4, 7 and
    // 10.
    const std::map<std::size_t, int> quarterMonths = {
        {B::kMonthFlags + 1, 1}, {B::kMonthFlags + 4, 1}, {B::kMonthFlags + 7, 1}, {B::kMonthFlags + 10, 1}};
    // Word 0 tells the pattern: 1 every day, 2 one weekday, 3 a day of the month, 4 a weekday of
    // the month, 5 a date of the year, 6 a weekday in a month of the year, 7 a day of the quarter,
    // 8 a rule spelled out in flags. Word 5 is the interval and word 6 the span. Two weekdays need
    // pattern 8, and so does a bi-weekly rule for all seven days, which differs from every day by
    // interval 2.
    const struct {
        const char* name;
        // A yearly selector above 12 packs week * 16 + month, with the weekday as value: 5 * 16 +
        // 5 and 2 give the fifth, that is last, week of May, on Monday. A quarterly selector of 3
        // is Tuesday, hence weekday flag 2, and value 2 sets week flag 1.
        EntryBuffers entry;
        std::map<std::size_t, int> words;
    } cases[] = {
        {"every day", Series(RecurrenceKind::Weekly, 0, 0x7F),
         Merged({{{0, 1}, {5, 1}, {6, 1}}, Flags(B::kWeekdayFlags, 7)})},
        {"Mondays",
         Series(RecurrenceKind::Weekly, 0, kMonday),
         {{0, 2}, {5, 1}, {6, 1}, {B::kWeekday, 2}, {B::kWeekdayFlags + 1, 1}}},
        {"every other Monday",
         Series(RecurrenceKind::BiWeekly, 1, kMonday),
         {{0, 2}, {5, 2}, {6, 1}, {B::kWeekday, 2}, {B::kWeekdayFlags + 1, 1}}},
        {"Mondays and Thursdays", Series(RecurrenceKind::Weekly, 0, kMonday | kThursday),
         Merged({{{0, 8}, {5, 1}, {6, 1}, {B::kWeekdayFlags + 1, 1}, {B::kWeekdayFlags + 4, 1}},
                 Flags(B::kMonthFlags, 12),
                 Flags(B::kWeekFlags, 5)})},
        {"every other day of the week, bi-weekly", Series(RecurrenceKind::BiWeekly, 0, 0x7F),
         Merged({{{0, 8}, {5, 2}, {6, 1}},
                 Flags(B::kWeekdayFlags, 7),
                 Flags(B::kMonthFlags, 12),
                 Flags(B::kWeekFlags, 5)})},
        {"the 15th of each month",
         Series(RecurrenceKind::Monthly, 0, 15),
         {{0, 3}, {5, 1}, {6, 1}, {B::kDay, 15}}},
        {"the last Friday of each month",
         Series(RecurrenceKind::Monthly, 6, RecurrencePattern::kLast),
         {{0, 4}, {5, 1}, {6, 1}, {B::kWeekday, 6}, {B::kWeek, 5}}},
        {"the 10th day of each quarter", Series(RecurrenceKind::Quarterly, 0, 10),
         Merged({{{0, 7}, {5, 1}, {6, 1}, {B::kDay, 10}}, quarterMonths})},
        {"the second Tuesday of each quarter", Series(RecurrenceKind::Quarterly, 3, 2),
         Merged(
             {{{0, 8}, {5, 1}, {6, 1}, {B::kWeekdayFlags + 2, 1}, {B::kWeekFlags + 1, 1}}, quarterMonths})},
        // Five week flags: a later week of the quarter, or its last, sets none, and nothing goes past them.
        {"the ninth Tuesday of each quarter", Series(RecurrenceKind::Quarterly, 3, 9),
         Merged({{{0, 8}, {5, 1}, {6, 1}, {B::kWeekdayFlags + 2, 1}}, quarterMonths})},
        {"the last Tuesday of each quarter", Series(RecurrenceKind::Quarterly, 3, RecurrencePattern::kLast),
         Merged({{{0, 8}, {5, 1}, {6, 1}, {B::kWeekdayFlags + 2, 1}}, quarterMonths})},
        {"4 July",
         Series(RecurrenceKind::Yearly, 7, 4),
         {{0, 5}, {5, 1}, {6, 1}, {B::kMonth, 7}, {B::kDay, 4}}},
        {"the last Monday of May",
         Series(RecurrenceKind::Yearly, 5 * 16 + 5, 2),
         {{0, 6}, {5, 1}, {6, 1}, {B::kWeek, 5}, {B::kMonth, 5}, {B::kWeekday, 2}}},
    };
    for (const auto& [name, entry, words] : cases) {
        const auto block = MakeRecurrenceBlock(entry, kQuarterStart, 0);
        // ASSERT leaves the whole test at the first entry without a block, since the lines below
        // dereference it.
        ASSERT_TRUE(block) << name;
        EXPECT_EQ(Words(*block), words) << name;
        EXPECT_EQ(block->Long(B::kFirst), 47908U) << name;  // 3 March 2031 is day 47,908 after 1 January 1900
        EXPECT_EQ(block->Pack().size(), 142U);
    }
}

// An entry that runs over several days has pattern 0, which Words drops, and its length in word 6.
// Both ends count: from the first day to two days later makes 3, while the two dates differ by 2.
TEST(RecurrenceBlock, SpanOfAMultiDayEntryAndNoBlockForOthers)
{
    EntryBuffers span;
    span.header.SetType(EntryType::Schedule);
    span.header.schedule.end = 4;  // two days after the first
    span.recurrence = {RecurrencePattern::Daily(), kFirst, AddDays(kFirst, 2)};
    const auto block = MakeRecurrenceBlock(span, kQuarterStart, 0);
    ASSERT_TRUE(block);
    EXPECT_EQ(Words(*block), (std::map<std::size_t, int>{{5, 1}, {6, 3}}));
    EXPECT_EQ(block->Long(B::kLast) - block->Long(B::kFirst), 2U);

    // With a main date but no recurrence there is nothing to describe, so no block comes back.
    EntryBuffers single;
    single.header.SetType(EntryType::Schedule);
    single.header.mainDate = kFirst;
    EXPECT_FALSE(MakeRecurrenceBlock(single, kQuarterStart, 0));
}

TEST(RecurrenceBlock, CountsAtMost256Exclusions)
{
    // More days than the 256 that are kept. They lie after the series' last day, 48209, which does
    // not matter here because the block is given their number and not the days.
    std::vector<std::int32_t> days(300);
    for (std::size_t at = 0; at < days.size(); ++at)
        days[at] = 48274 + 7 * static_cast<std::int32_t>(at);
    const auto block = MakeRecurrenceBlock(Series(RecurrenceKind::Weekly, 0, 2), kQuarterStart, days.size());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->words[B::kExclusionCount], 256);
    // Each day takes four bytes, so 256 of them make 1024 and the other 44 are dropped.
    const Bytes packed = PackExclusions(days);
    EXPECT_EQ(packed.size(), 1024U);
    // A count beyond what the value holds, or beyond 256, reads only what is there.
    EXPECT_THAT(UnpackExclusions(packed, 2), testing::ElementsAre(48274U, 48281U));
    // Twelve bytes hold three days, whatever the count claims.
    EXPECT_EQ(UnpackExclusions(ByteView(packed).first(12), 65535).size(), 3U);
    EXPECT_EQ(UnpackExclusions(packed, 65535).size(), 256U);
}

// Sends entries through MakeRecurrenceBlock and ReadRecurrenceBlock and expects the same rule. A
// quarter's ninth Tuesday cannot be among them: it gives the same words as the last Tuesday, with
// no week flag set, and those read back as the last.
TEST(RecurrenceBlock, ReadsBackWhatItWrote)
{
    // The mask 0x2A is Monday, Wednesday and Friday. The bi-weekly selector must match the week of
    // kFirst, because the block has no word for it and the reader works it out from the first
    // date. The selector 1 * 16 + 11 with value 5 is the first Thursday of November, which shows
    // that the week is in the upper part.
    const EntryBuffers cases[] = {
        Series(RecurrenceKind::Weekly, 0, 0x7F),
        Series(RecurrenceKind::Weekly, 0, 1 << 3),
        Series(RecurrenceKind::Weekly, 0, 0x2A),
        Series(RecurrenceKind::BiWeekly, IsOddWeek(kFirst) ? 1 : 0, 1 << 1),
        Series(RecurrenceKind::BiWeekly, IsOddWeek(kFirst) ? 1 : 0, 0x7F),
        Series(RecurrenceKind::Monthly, 0, 31),
        Series(RecurrenceKind::Monthly, 0, RecurrencePattern::kLast),
        Series(RecurrenceKind::Monthly, 2, 3),
        Series(RecurrenceKind::Monthly, 6, RecurrencePattern::kLast),
        Series(RecurrenceKind::Quarterly, 0, 45),
        Series(RecurrenceKind::Quarterly, 3, 2),
        Series(RecurrenceKind::Quarterly, 3, RecurrencePattern::kLast),
        Series(RecurrenceKind::Yearly, 2, 29),
        Series(RecurrenceKind::Yearly, 5 * 16 + 5, 2),
        Series(RecurrenceKind::Yearly, 1 * 16 + 11, 5),
        Series(RecurrenceKind::Weekly, 0, 1 << 1, EntryType::Task),
    };
    for (const EntryBuffers& entry : cases) {
        const auto block = MakeRecurrenceBlock(entry, kQuarterStart, 0);
        ASSERT_TRUE(block);
        const auto read = ReadRecurrenceBlock(*block, entry.header.Type());
        ASSERT_TRUE(read) << static_cast<int>(entry.recurrence.pattern.Kind()) << " "
                          << entry.recurrence.pattern.Value();
        EXPECT_TRUE(read->info.pattern.SameRule(entry.recurrence.pattern))
            << static_cast<int>(entry.recurrence.pattern.Kind()) << " " << entry.recurrence.pattern.Selector()
            << " " << entry.recurrence.pattern.Value();
        EXPECT_EQ(read->info.first, kFirst);
        EXPECT_EQ(read->info.last, kLast.DateOnly());
        // A repeating entry has span word 1, which reads back as no span at all.
        EXPECT_EQ(read->spanDays, 0);
    }
}

TEST(RecurrenceBlock, BiWeeklyTakesTheParityOfTheFirstOccurrence)
{
    // The two first dates fall in neighbouring weeks, so the same pattern words must follow the
    // date and not a fixed selector.
    for (const PackedDateTime first : {kFirst, AddDays(kFirst, 7)}) {
        // Neither the span word nor the date label is filled in, and the block must still be
        // readable.
        B block;
        block.words[B::kPattern] = 2;
        block.words[B::kInterval] = 2;
        block.words[B::kWeekday] = 2;
        block.SetLong(B::kFirst, DaysSince1900(first));
        block.SetLong(B::kLast, DaysSince1900(kLast));
        const auto read = ReadRecurrenceBlock(block, EntryType::Schedule);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->info.pattern.Kind(), RecurrenceKind::BiWeekly);
        EXPECT_EQ(read->info.pattern.Selector(), IsOddWeek(first) ? 1 : 0) << first;
    }
}

TEST(RecurrenceBlock, RefusesWhatNoEntryOfTheTypeCanHave)
{
    // Starts from valid dates and interval 1, then lays the given words over them, so that a case
    // names little more than what is wrong with it.
    const auto made = [](std::initializer_list<std::pair<std::size_t, int>> words) {
        B block;
        block.SetLong(B::kFirst, DaysSince1900(kFirst));
        block.SetLong(B::kLast, DaysSince1900(kLast));
        // Has to come before the loop, or the case with {5, 3} would lose its interval.
        block.words[B::kInterval] = 1;
        for (const auto& [at, value] : words)
            block.words[at] = static_cast<std::uint16_t>(value);
        return block;
    };
    B endBeforeBegin = made({{0, 1}});
    endBeforeBegin.SetLong(B::kLast, DaysSince1900(kFirst) - 1);
    // A last date of 0xFFFFFFFF is the largest number the two words can hold.
    B pastTheLastDate = made({{0, 1}});
    pastTheLastDate.SetLong(B::kLast, 0xFFFFFFFF);

    // Days 227 and 129 need the range checked on the whole word. Cut to seven bits they become 227
    // - 128 = 99, which stands for the last day, and 129 - 128 = 1, and both would pass as valid
    // days.
    const struct {
        const char* name;
        B block;
        EntryType type;
    } cases[] = {
        {"weekly with interval 3", made({{0, 2}, {5, 3}, {B::kWeekday, 2}}), EntryType::Schedule},
        {"weekday 0", made({{0, 2}, {B::kWeekday, 0}}), EntryType::Schedule},
        {"weekday 8", made({{0, 4}, {B::kWeekday, 8}, {B::kWeek, 1}}), EntryType::Schedule},
        {"week 6", made({{0, 4}, {B::kWeekday, 2}, {B::kWeek, 6}}), EntryType::Schedule},
        {"day 32", made({{0, 3}, {B::kDay, 32}}), EntryType::Schedule},
        {"30 February", made({{0, 5}, {B::kMonth, 2}, {B::kDay, 30}}), EntryType::Schedule},
        {"month 13", made({{0, 6}, {B::kMonth, 13}, {B::kWeekday, 1}, {B::kWeek, 1}}), EntryType::Schedule},
        {"an unknown pattern", made({{0, 9}}), EntryType::Schedule},
        {"quarterly without quarter months", made({{0, 7}, {B::kDay, 3}}), EntryType::Schedule},
        {"day 91 of a quarter", made({{0, 7}, {B::kDay, 91}, {49, 1}, {52, 1}, {55, 1}, {58, 1}}),
         EntryType::Schedule},
        {"day 227 of a quarter, whose seven bits are the last day",
         made({{0, 7}, {B::kDay, 227}, {49, 1}, {52, 1}, {55, 1}, {58, 1}}), EntryType::Schedule},
        {"day 129 of a month, whose seven bits are day 1", made({{0, 3}, {B::kDay, 129}}),
         EntryType::Schedule},
        {"flags without weekdays", made({{0, 8}}), EntryType::Schedule},
        {"a span on a task", made({{0, 0}, {6, 3}}), EntryType::Task},
        {"a span of one day", made({{0, 0}, {6, 1}}), EntryType::Schedule},
        {"a span longer than the end word holds", made({{0, 0}, {6, 40000}}), EntryType::Schedule},
        {"an end before the begin", endBeforeBegin, EntryType::Schedule},
        {"a last date beyond 2099", pastTheLastDate, EntryType::Schedule},
    };
    for (const auto& [name, block, type] : cases)
        EXPECT_FALSE(ReadRecurrenceBlock(block, type)) << name;

    // The same words that a task may not have are good for a Schedule entry. The last day comes
    // from the span, 3 March plus two days, although the block's own last date says 29 December.
    const auto span = ReadRecurrenceBlock(made({{0, 0}, {6, 3}}), EntryType::Schedule);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->spanDays, 3);
    EXPECT_EQ(span->info.last, AddDays(kFirst, 2));
    // One byte less than the 142 of a packed block is refused.
    EXPECT_FALSE(B::Unpack(Bytes(141)));
}

}  // namespace
}  // namespace qv
