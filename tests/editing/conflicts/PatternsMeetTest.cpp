#include "editing/conflicts/ConflictCheck.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using Kind = RecurrenceKind;

constexpr int kMonday = 0x02, kTuesday = 0x04, kWednesday = 0x08, kThursday = 0x10;
constexpr int kSun = 1, kTue = 3, kWed = 4;

RecurrencePattern Weekly(int mask)
{
    return {Kind::Weekly, 0, mask};
}
RecurrencePattern BiWeekly(int mask, int parity)
{
    return {Kind::BiWeekly, parity, mask};
}
RecurrencePattern MonthDay(int day)
{
    return {Kind::Monthly, 0, day};
}
RecurrencePattern MonthWeekday(int n, int weekday)
{
    return {Kind::Monthly, weekday, n};
}
RecurrencePattern QuarterDay(int day)
{
    return {Kind::Quarterly, 0, day};
}
RecurrencePattern QuarterWeekday(int n, int weekday)
{
    return {Kind::Quarterly, weekday, n};
}
RecurrencePattern YearDate(int month, int day)
{
    return {Kind::Yearly, month, day};
}
RecurrencePattern YearWeekday(int month, int x, int weekday)
{
    return {Kind::Yearly, month + 16 * x, weekday};
}

TEST(PatternsMayMeet, FollowTheRulesOfEachPairInItsOwnOrder)
{
    // Quarters start on 1 January unless a case says otherwise. 12 March 2031 lies in an even week.
    const struct {
        const char* what;
        RecurrencePattern ours, theirs;
        bool meet;
        int quarterStart = 101;
    } cases[] = {
        {"weekly days shared", Weekly(kMonday | kWednesday), Weekly(kWednesday), true},
        {"weekly days apart", Weekly(kMonday), BiWeekly(kTuesday, 1), false},
        {"Monday against 2nd Tuesday", Weekly(kMonday), MonthWeekday(2, kTue), false},
        {"Monday against the 15th", Weekly(kMonday), MonthDay(15), true},
        {"Wednesday against a yearly Wednesday", Weekly(kWednesday), YearWeekday(5, 5, kWed), true},
        {"bi-weekly parities differ", BiWeekly(kMonday, 1), BiWeekly(kMonday, 0), false},
        {"bi-weekly parities agree", BiWeekly(kMonday, 1), BiWeekly(kMonday | kThursday, 1), true},
        {"bi-weekly even week, 12 March", BiWeekly(kMonday, 0), YearDate(3, 12), true},
        {"bi-weekly odd week, 12 March", BiWeekly(kMonday, 1), YearDate(3, 12), false},
        {"12 March against even bi-weekly", YearDate(3, 12), BiWeekly(kMonday, 0), true},
        {"10th in the 2nd week", MonthDay(10), MonthWeekday(2, kSun), true},
        {"10th not in the 3rd week", MonthDay(10), MonthWeekday(3, kSun), false},
        {"last day against the 4th", MonthDay(99), MonthWeekday(4, kSun), true},
        {"25th against the last", MonthDay(25), MonthWeekday(99, kSun), true},
        {"21st against the last", MonthDay(21), MonthWeekday(99, kSun), false},
        {"15th against quarter day 15", MonthDay(15), QuarterDay(15), true},
        {"15th against quarter day 45", MonthDay(15), QuarterDay(45), false},
        {"last against the quarter's last", MonthDay(99), QuarterDay(99), false},
        {"4th and last weekday", MonthWeekday(4, kTue), MonthWeekday(99, kTue), true},
        {"3rd and last weekday", MonthWeekday(3, kTue), MonthWeekday(99, kTue), false},
        {"same week, other weekday", MonthWeekday(2, kTue), MonthWeekday(2, kWed), false},
        {"2nd against the quarter's 6th", MonthWeekday(2, kTue), QuarterWeekday(6, kTue), true},
        {"2nd against the quarter's 7th", MonthWeekday(2, kTue), QuarterWeekday(7, kTue), false},
        {"3rd against the quarter's 1st, from 15 Nov", MonthWeekday(3, kTue), QuarterWeekday(1, kTue), true,
         1115},
        {"3rd against the quarter's 1st", MonthWeekday(3, kTue), QuarterWeekday(1, kTue), false},
        {"quarter's 2nd against 10 January", QuarterWeekday(2, kTue), YearDate(1, 10), true},
        {"quarter's 2nd against 10 February", QuarterWeekday(2, kTue), YearDate(2, 10), false},
        {"quarter day 40 against 10 February", QuarterDay(40), YearDate(2, 10), true},
        {"quarter day 40 against 12 February", QuarterDay(40), YearDate(2, 12), false},
        {"quarter day 40 against 10 January", QuarterDay(40), YearDate(1, 10), false},
        {"yearly dates equal", YearDate(12, 25), YearDate(12, 25), true},
        {"yearly dates in other months", YearDate(12, 25), YearDate(11, 25), false},
        {"4th and last Sunday of May", YearWeekday(5, 4, kSun), YearWeekday(5, 5, kSun), true},
        {"3rd and last Sunday of May", YearWeekday(5, 3, kSun), YearWeekday(5, 5, kSun), false},
        // The two orders of a pair keep their own bounds.
        {"quarter day 83 against the quarter's last", QuarterDay(83), QuarterWeekday(99, kTue), true},
        {"quarter's last against quarter day 83", QuarterWeekday(99, kTue), QuarterDay(83), false},
        {"22nd against the quarter's last", MonthDay(22), QuarterWeekday(99, kTue), false},
        {"quarter's last against the 22nd", QuarterWeekday(99, kTue), MonthDay(22), true},
        {"yearly 4th against the month's last", YearWeekday(5, 4, kTue), MonthWeekday(99, kTue), true},
        {"month's last against yearly 4th", MonthWeekday(99, kTue), YearWeekday(5, 4, kTue), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternsMayMeet(c.ours, c.theirs, c.quarterStart, 2031), c.meet) << c.what;
}

TEST(TimesOverlap, LeaveTheLastMinuteFree)
{
    constexpr int kNine = 9 * 60;
    const struct {
        std::uint16_t firstEnd;
        int secondStart;
        bool overlap;
    } cases[] = {
        {ScheduleFields::EndAfter(60), kNine + 58, true},
        {ScheduleFields::EndAfter(60), kNine + 59, false},
        {ScheduleFields::EndAfter(60), kNine + 60, false},
        {ScheduleFields::kNoEnd, kNine, true},  // no end: busy only at the start
        {ScheduleFields::kNoEnd, kNine + 1, false},
        {0, kNine, true},
    };
    for (const auto& [firstEnd, secondStart, overlap] : cases)
        EXPECT_EQ(TimesOverlap(kNine, firstEnd, secondStart), overlap) << firstEnd << " " << secondStart;
}

}  // namespace
}  // namespace qv
