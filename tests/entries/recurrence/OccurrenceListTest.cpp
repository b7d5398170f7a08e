/*
 * Builds occurrence lists from a recurrence rule, cuts days out of them, and compares the result
 * with lists written out by hand or with a plain set of days. A list holds a first and a last day
 * plus ranges of excluded days; a range covers the days strictly between its ends. An exclusion
 * that crosses a bound moves that bound and leaves no range there. The later tests take lists
 * through a byte image and through the export of excluded days.
 */
#include "entries/recurrence/Series.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

namespace qv {
namespace {

using enum Direction;
using enum Bound;

const RecurrenceRule kDaily{RecurrencePattern::Daily()};
const RecurrenceRule kMondays{{RecurrenceKind::Weekly, 0, 0x02}};

constexpr PackedDateTime Jan(int day)
{
    return {2001, 1, day};  // the 1st is a Monday
}

TEST(OccurrenceList, StartsAndEndsOnOccurrences)
{
    // The Mondays from 2 to 28 January are 8, 15 and 22, so the bounds move inwards to 8 and 22. A
    // span without a Monday, 2 to 3 January, still gives one occurrence, the next Monday. A
    // missing last day becomes 31 December 2099, although that is no Monday.
    const struct {
        PackedDateTime first, last;
        OccurrenceList expected;
    } cases[] = {
        {Jan(2).WithMinute(600), Jan(28), {Jan(8), Jan(22)}},
        {Jan(2), Jan(3), {Jan(8), Jan(8)}},
        {Jan(8), {}, {Jan(8), {2099, 12, 31}}},
        {MinDate, MaxDate, {}},
    };
    for (const auto& [first, last, expected] : cases)
        EXPECT_EQ(OccurrenceList::Between(kMondays, first, last), expected) << first << " to " << last;
}

TEST(OccurrenceList, JoinsOverlappingRangesAndMovesTheBoundsThatOneCrosses)
{
    const OccurrenceRange a{Jan(8), Jan(12)};
    const OccurrenceRange b{Jan(16), Jan(20)};
    // A range from 12 to 16 touches both a and b but joins neither, since days 12 and 16 still
    // occur; 11 to 17 overlaps both and makes one range from 8 to 20. From 4 to 9 joins a into 4
    // to 12, which crosses the first bound, so the list now starts on 12. From 4 to 26 crosses
    // both bounds and leaves the first after the last, which is an empty list.
    const struct {
        OccurrenceRange range;
        OccurrenceList expected;
    } cases[] = {
        {{Jan(9), Jan(11)}, {Jan(5), Jan(25), {a, b}}},
        {{Jan(12), Jan(16)}, {Jan(5), Jan(25), {a, {Jan(12), Jan(16)}, b}}},
        {{Jan(11), Jan(17)}, {Jan(5), Jan(25), {{Jan(8), Jan(20)}}}},
        {{Jan(7), Jan(14)}, {Jan(5), Jan(25), {{Jan(7), Jan(14)}, b}}},
        {{Jan(5), Jan(25)}, {Jan(5), Jan(25), {{Jan(5), Jan(25)}}}},
        {{Jan(4), Jan(9)}, {Jan(12), Jan(25), {b}}},
        {{Jan(19), Jan(26)}, {Jan(5), Jan(16), {a}}},
        {{Jan(1), Jan(3)}, {Jan(5), Jan(25), {a, b}}},
        {{Jan(27), Jan(29)}, {Jan(5), Jan(25), {a, b}}},
        {{Jan(4), Jan(26)}, {Jan(26), Jan(25)}},
    };
    for (const auto& [range, expected] : cases) {
        OccurrenceList list{Jan(5), Jan(25), {a, b}};
        list.InsertExclusionRange(range);
        EXPECT_EQ(list, expected) << range.start << " to " << range.end;
    }
}

TEST(OccurrenceList, ExcludesOccurrencesAtTheLimits)
{
    OccurrenceList list;
    list.ExcludeOccurrenceAt(kMondays, MinDate);
    list.ExcludeOccurrenceAt(kMondays, {2099, 12, 28});
    EXPECT_EQ(list, (OccurrenceList{{1753, 1, 8}, {2099, 12, 21}}));

    list = OccurrenceList::Between(kMondays, {2099, 12, 28}, MaxDate);
    EXPECT_EQ(list.SeekOccurrence(kMondays, {2099, 12, 30}, Forward, Inclusive).date, list.first);
    // With its one Monday gone the list is empty, yet its first day must not run past MaxDate.
    list.ExcludeOccurrenceAt(kMondays, {2099, 12, 28});
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_LE(list.first, MaxDate);
}

// Compares a series with a set of its live days, from days before the first occurrence to days
// after the last. An ASSERT here leaves just this helper, so the caller has to look at HasFailure
// itself.
void ExpectSameDays(const Series& series, const std::set<PackedDateTime>& live)
{
    const auto at = [&](auto place) { return place == live.end() ? std::nullopt : std::optional(*place); };
    for (auto day = Jan(1); day.Month() < 4; day = AddDays(day, 1)) {
        const auto after = live.upper_bound(day);
        ASSERT_EQ(series.OccursOn(day), live.contains(day)) << day;
        ASSERT_EQ(series.FindOccurrence(day, Forward, Exclusive), at(after)) << day;
        ASSERT_EQ(series.FindOccurrence(day, Backward, Inclusive),
                  at(after == live.begin() ? live.end() : std::prev(after)))
            << day;
    }
    EXPECT_EQ(series.list.IsEmpty(), live.empty());
}

TEST(OccurrenceList, AgreesWithASetOfDaysWhileItIsWhittledAway)
{
    std::mt19937 random(1);
    const RecurrenceRule rule{{RecurrenceKind::Weekly, 0, 0x2A}};
    for (int round = 0; round < 20; ++round) {
        Series series{.list = OccurrenceList::Between(rule, Jan(9), {2001, 3, 20}), .rule = rule};
        std::set<PackedDateTime> live;
        for (auto day = Jan(9); day <= PackedDateTime(2001, 3, 20); day = AddDays(day, 1))
            if (GetWeekday(day) % 2 == 0)
                live.insert(day);

        while (!live.empty() && !HasFailure()) {
            // The day may be one that is already excluded, lies beyond the last occurrence or is
            // no Monday, Wednesday or Friday; excluding it must then change nothing.
            const auto day = AddDays(*live.begin(), random() % 80);
            if (random() % 20 == 0) {
                const auto first = AddDays(*live.begin(), random() % 9);
                series.list.SetFirstOccurrence(rule, first);
                live.erase(live.begin(), live.lower_bound(first));
            } else if (random() % 20 == 0) {
                const auto last = AddDays(*live.rbegin(), -static_cast<int>(random() % 9));
                series.list.SetLastOccurrence(rule, last);
                live.erase(live.upper_bound(last), live.end());
            } else {
                series.list.ExcludeOccurrenceAt(rule, day);
                live.erase(day);
            }
            ExpectSameDays(series, live);
        }
    }
}

TEST(OccurrenceList, TravelsAsAnImageWhoseRangesAreCheckedWhenTheyAreApplied)
{
    const Bytes image = {0, 0x08, 0x11, 0x7D, 0, 0xE8, 0x11, 0x7D, 0, 0x40, 0x11, 0x7D, 0, 0xB0, 0x11, 0x7D};
    const OccurrenceList list{Jan(1), Jan(29), {{Jan(8), Jan(22)}}};
    EXPECT_EQ(EncodeOccurrenceListImage(list), image);
    EXPECT_EQ(DecodeOccurrenceListImage(image), list);
    // Twelve bytes hold both bounds but half of a range, which is refused, as is an image without
    // bounds.
    EXPECT_FALSE(DecodeOccurrenceListImage(ByteView(image).first(12)));
    EXPECT_FALSE(DecodeOccurrenceListImage({}));

    OccurrenceList other{Jan(1), Jan(29), {{Jan(1), Jan(15)}}};
    // One range of the four survives, with its minute cut off. The others lack a start, end after
    // the list's last day, or run backwards.
    other.ReplaceExclusionRanges(
        {{{}, Jan(15)}, {Jan(8).WithMinute(9), Jan(22)}, {Jan(22), {2100, 1, 1}}, {Jan(29), Jan(22)}});
    EXPECT_EQ(other, list);
}

TEST(Series, ExportsItsFirstExcludedDatesAsDayCounts)
{
    constexpr int kJan1 = 36890;  // 101 years, 25 of them leap years
    Series series{.list = {Jan(1), Jan(31), {{Jan(1), Jan(4)}, {Jan(4), Jan(6)}}}, .rule = kDaily};
    EXPECT_THAT(series.ExportExclusions(), testing::ElementsAre(kJan1 + 1, kJan1 + 2, kJan1 + 4));

    // The range has 300 days between its ends, and the export stops at 256.
    series.list = {Jan(1), {2003, 1, 1}, {{Jan(1), AddDays(Jan(1), 301)}}};
    EXPECT_EQ(series.ExportExclusions().size(), 256U);
}

}  // namespace
}  // namespace qv
