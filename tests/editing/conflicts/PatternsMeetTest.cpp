/*
 * Pins down PatternsMayMeet, which judges from two recurrence patterns alone whether their dates
 * can coincide, and TimesOverlap, which compares an entry's start and end with another's start.
 * Small builders produce each form of pattern, and one table pairs them with the expected answer.
 * The answers follow a rule for each pair of forms and not a walk through the calendar, so the
 * order of the two patterns can matter. Quarterly cases also depend on where quarters start, and
 * bi-weekly ones against a yearly date on the year.
 */
#include "editing/conflicts/ConflictCheck.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using Kind = RecurrenceKind;

// Weekdays come in two encodings: bits for the masks of weekly and bi-weekly patterns, and numbers
// from Sunday = 1 for the n-th weekday of a period. Number w matches bit 1 << (w - 1): kTue = 3
// gives 0x04, which is kTuesday. Passing one where the other belongs still compiles, as both are
// int.
constexpr int kMonday = 0x02, kTuesday = 0x04, kWednesday = 0x08, kThursday = 0x10;
constexpr int kSun = 1, kTue = 3, kWed = 4;

// The middle field has no use for weekly patterns here and stays 0; the mask comes last.
RecurrencePattern Weekly(int mask)
{
    return {Kind::Weekly, 0, mask};
}
// Parity 0 stands for even weeks and 1 for odd ones. Two bi-weekly patterns need the same parity
// as well as a shared day: Monday with parity 1 never meets Monday with parity 0.
RecurrencePattern BiWeekly(int mask, int parity)
{
    return {Kind::BiWeekly, parity, mask};
}
// A middle field of 0 marks the form by day number, which is why weekdays start at 1. Day 99 means
// the last day of the month, whatever its length.
RecurrencePattern MonthDay(int day)
{
    return {Kind::Monthly, 0, day};
}
// The n-th weekday falls on days 7n - 6 to 7n: the 2nd on 8 to 14, the 3rd on 15 to 21. So the
// 10th can meet a 2nd Sunday but not a 3rd. n = 99 means the last one, which never comes before
// the 22nd.
RecurrencePattern MonthWeekday(int n, int weekday)
{
    return {Kind::Monthly, weekday, n};
}
// The day is counted from the start of the quarter, not of a month: with quarters from 1 January,
// day 45 is 45 - 31 = 14 February, so it meets the 14th and not the 15th. Day 99 is the quarter's
// last day.
RecurrencePattern QuarterDay(int day)
{
    return {Kind::Quarterly, 0, day};
}
// Here n runs through the whole quarter: the 6th Tuesday lies in days 36 to 42, which from 1
// January is 5 to 11 February, so it can be February's 2nd Tuesday but not January's. 99 is again
// the last.
RecurrencePattern QuarterWeekday(int n, int weekday)
{
    return {Kind::Quarterly, weekday, n};
}
// The month takes the middle field, and day 99 means its last day, as in the case with March.
RecurrencePattern YearDate(int month, int day)
{
    return {Kind::Yearly, month, day};
}
// Month and ordinal share one field: May's last Sunday is 5 + 16 * 5 = 85. Months end at 12, so a
// value below 16 is a plain yearly date and a larger one a weekday. The last one is x = 5 here,
// not 99 as in the monthly and quarterly forms.
RecurrencePattern YearWeekday(int month, int x, int weekday)
{
    return {Kind::Yearly, month + 16 * x, weekday};
}

// The table covers the pairs of forms in both orders, because swapping the patterns may change the
// answer: quarter day 83 meets the quarter's last Tuesday, but that Tuesday as the entry under
// test does not meet day 83. Reducing both orders to one shared rule would break such cases. Where
// a limit exists, cases sit on both sides of it, such as 22 and 23 March against the quarter's
// last Tuesday.
TEST(PatternsMayMeet, FollowTheRulesOfEachPairInItsOwnOrder)
{
    // Quarters start on 1 January unless a case says otherwise. 12 March 2031 lies in an even week.
    const struct {
        const char* what;
        // ours belongs to the entry under test and theirs to the one it is compared with; they are
        // passed in this order.
        RecurrencePattern ours, theirs;
        // True means that the dates may coincide in some year or month, not that they do at once.
        // A fixed day number meets a weekly Monday, since it falls on a Monday sooner or later,
        // while a 2nd Tuesday never can. Likewise the 4th Tuesday may be the last in a month that
        // has only four, but the 3rd never is.
        bool meet;
        // Month * 100 + day, so 101 is 1 January and 1115 is 15 November. The quarters follow
        // every three months: from 1101 one begins on 1 February, and quarter day 10 meets 10
        // February, which it does not with 101. From 1115 the quarter's 1st Tuesday falls on 15 to
        // 21 November and is therefore the month's 3rd. Cases that leave the field out get the
        // default.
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
        {"yearly last against the 22nd", YearWeekday(5, 5, kSun), MonthDay(22), true},
        {"22nd against yearly last", MonthDay(22), YearWeekday(5, 5, kSun), false},

        // Every other pair once, by the form of the entry under test.
        {"bi-weekly Monday against weekly Tuesday", BiWeekly(kMonday, 0), Weekly(kTuesday), false},
        {"bi-weekly against a quarter's day", BiWeekly(kMonday, 1), QuarterDay(45), true},
        {"bi-weekly Tuesday against a quarter's Tuesday", BiWeekly(kTuesday, 1), QuarterWeekday(3, kTue),
         true},
        {"bi-weekly Monday against a month's Tuesday", BiWeekly(kMonday, 0), MonthWeekday(1, kTue), false},
        {"bi-weekly Monday against a yearly Wednesday", BiWeekly(kMonday, 0), YearWeekday(5, 2, kWed), false},

        {"15th against bi-weekly", MonthDay(15), BiWeekly(kMonday, 1), true},
        {"25th against 25 December", MonthDay(25), YearDate(12, 25), true},
        {"24th against 25 December", MonthDay(24), YearDate(12, 25), false},
        {"10th against the quarter's 6th", MonthDay(10), QuarterWeekday(6, kTue), true},
        {"last day against the quarter's 4th", MonthDay(99), QuarterWeekday(4, kTue), true},
        {"last day against yearly 4th", MonthDay(99), YearWeekday(5, 4, kSun), true},

        {"2nd Tuesday against weekly Tuesday", MonthWeekday(2, kTue), Weekly(kTuesday), true},
        {"2nd Tuesday against bi-weekly Monday", MonthWeekday(2, kTue), BiWeekly(kMonday, 0), false},
        {"last against the 22nd", MonthWeekday(99, kTue), MonthDay(22), true},
        {"4th against a yearly last day", MonthWeekday(4, kTue), YearDate(3, 99), true},
        {"1st against 8 June", MonthWeekday(1, kSun), YearDate(6, 8), false},
        {"2nd against quarter day 40", MonthWeekday(2, kTue), QuarterDay(40), true},
        {"1st against quarter day 40", MonthWeekday(1, kTue), QuarterDay(40), false},
        {"last against the quarter's last day", MonthWeekday(99, kTue), QuarterDay(99), true},
        {"4th against quarter day 60", MonthWeekday(4, kTue), QuarterDay(60), true},

        {"quarter day against weekly", QuarterDay(5), Weekly(kMonday), true},
        {"quarter day 45 against the 14th", QuarterDay(45), MonthDay(14), true},
        {"quarter day 45 against the 15th", QuarterDay(45), MonthDay(15), false},
        {"quarter's last day against the month's", QuarterDay(99), MonthDay(99), false},
        {"quarter's last day against the last Tuesday", QuarterDay(99), MonthWeekday(99, kTue), true},
        {"quarter day 40 against the 1st Tuesday", QuarterDay(40), MonthWeekday(1, kTue), false},
        {"quarter's last day twice", QuarterDay(99), QuarterDay(99), true},
        {"quarter day 90 against the last", QuarterDay(90), QuarterDay(99), false},
        {"quarter's last day against its 12th", QuarterDay(99), QuarterWeekday(12, kTue), true},
        {"quarter day 40 against 2nd Tuesday of February", QuarterDay(40), YearWeekday(2, 2, kTue), true},
        {"quarter day 40 against 2nd Tuesday of March", QuarterDay(40), YearWeekday(3, 2, kTue), false},
        {"quarter's last day against June's last", QuarterDay(99), YearWeekday(6, 5, kTue), true},
        {"quarter day 40 against 22 March, from 15 Feb", QuarterDay(40), YearDate(3, 22), true, 215},
        {"quarter day 40 against 22 February, from 15 Feb", QuarterDay(40), YearDate(2, 22), false, 215},
        {"quarter day 10 against 10 February, from 1 Nov", QuarterDay(10), YearDate(2, 10), true, 1101},
        {"quarter day 10 against 10 February", QuarterDay(10), YearDate(2, 10), false},

        {"quarter's Wednesday against weekly Wednesday", QuarterWeekday(3, kWed), Weekly(kWednesday), true},
        {"quarter's Wednesday against bi-weekly Monday", QuarterWeekday(3, kWed), BiWeekly(kMonday, 1),
         false},
        {"quarter's 6th against the 10th", QuarterWeekday(6, kTue), MonthDay(10), true},
        {"quarter's 6th against the 15th", QuarterWeekday(6, kTue), MonthDay(15), false},
        {"quarter's last against the month's last", QuarterWeekday(99, kTue), MonthWeekday(99, kTue), true},
        {"quarter's 7th against the 3rd", QuarterWeekday(7, kTue), MonthWeekday(3, kTue), true},
        {"quarter's 7th against the 3rd Wednesday", QuarterWeekday(7, kTue), MonthWeekday(3, kWed), false},
        {"quarter's last against quarter day 84", QuarterWeekday(99, kTue), QuarterDay(84), true},
        {"quarter's 12th against its last day", QuarterWeekday(12, kTue), QuarterDay(99), true},
        {"quarter's 2nd against quarter day 10", QuarterWeekday(2, kTue), QuarterDay(10), true},
        {"quarter's last against its 12th", QuarterWeekday(99, kTue), QuarterWeekday(12, kTue), true},
        {"quarter's 11th against its last", QuarterWeekday(11, kTue), QuarterWeekday(99, kTue), false},
        {"quarter's last against 23 March", QuarterWeekday(99, kTue), YearDate(3, 23), true},
        {"quarter's last against 22 March", QuarterWeekday(99, kTue), YearDate(3, 22), false},
        {"quarter's last against March's last", QuarterWeekday(99, kTue), YearWeekday(3, 5, kTue), true},
        {"quarter's 6th against February's 2nd", QuarterWeekday(6, kTue), YearWeekday(2, 2, kTue), true},
        {"quarter's 6th against January's 2nd", QuarterWeekday(6, kTue), YearWeekday(1, 2, kTue), false},

        {"12 March against weekly", YearDate(3, 12), Weekly(kMonday), true},
        {"12 March against the 12th", YearDate(3, 12), MonthDay(12), true},
        {"12 March against the 13th", YearDate(3, 12), MonthDay(13), false},
        {"22 June against the last Sunday", YearDate(6, 22), MonthWeekday(99, kSun), true},
        {"15 June against the 3rd Sunday", YearDate(6, 15), MonthWeekday(3, kSun), true},
        {"14 June against the 3rd Sunday", YearDate(6, 14), MonthWeekday(3, kSun), false},
        {"10 February against quarter day 40", YearDate(2, 10), QuarterDay(40), true},
        {"25 March against the quarter's last day", YearDate(3, 25), QuarterDay(99), true},
        {"23 March against the quarter's last", YearDate(3, 23), QuarterWeekday(99, kTue), true},
        {"22 March against the quarter's last", YearDate(3, 22), QuarterWeekday(99, kTue), false},
        {"10 January against the quarter's 2nd", YearDate(1, 10), QuarterWeekday(2, kTue), true},
        {"22 May against May's last", YearDate(5, 22), YearWeekday(5, 5, kSun), true},
        {"22 May against June's last", YearDate(5, 22), YearWeekday(6, 5, kSun), false},

        {"yearly Wednesday against bi-weekly Wednesday", YearWeekday(5, 5, kWed), BiWeekly(kWednesday, 0),
         true},
        {"yearly Wednesday against weekly Monday", YearWeekday(5, 5, kWed), Weekly(kMonday), false},
        {"yearly 4th against the last day", YearWeekday(5, 4, kSun), MonthDay(99), true},
        {"February's 2nd against quarter day 40", YearWeekday(2, 2, kTue), QuarterDay(40), true},
        {"June's last against the quarter's last day", YearWeekday(6, 5, kTue), QuarterDay(99), true},
        {"June's last against quarter day 50", YearWeekday(6, 5, kTue), QuarterDay(50), false},
        {"March's last against the quarter's last", YearWeekday(3, 5, kTue), QuarterWeekday(99, kTue), true},
        {"March's last against the quarter's last Wednesday", YearWeekday(3, 5, kTue),
         QuarterWeekday(99, kWed), false},
        {"May's 2nd Sunday against 10 May", YearWeekday(5, 2, kSun), YearDate(5, 10), true},
        {"May's 2nd Sunday against 15 May", YearWeekday(5, 2, kSun), YearDate(5, 15), false},
    };
    // The year is fixed because a date's week parity changes from year to year. In 2031 the 12th
    // of March is in an even week, so it meets parity 0 and not parity 1. The weekday plays no
    // part there: the case expects a meeting with bi-weekly Mondays although that day is a
    // Wednesday. The text in what tells failing cases apart, and the loop goes on after a failure.
    for (const auto& c : cases)
        EXPECT_EQ(PatternsMayMeet(c.ours, c.theirs, c.quarterStart, 2031), c.meet) << c.what;
}

// An entry gives up its last minute, so that one starting right at its end, or a minute before,
// does not collide. From 9:00 for 60 minutes, a start at 9:58 still overlaps, but 9:59 and 10:00
// do not.
TEST(TimesOverlap, LeaveTheLastMinuteFree)
{
    constexpr int kNine = 9 * 60;
    const struct {
        // This is the value of the schedule's end field and holds a length, not a time of day:
        // EndAfter is given the minutes only and no start.
        std::uint16_t firstEnd;
        // Minutes since midnight, so kNine + 58 = 598 is 9:58.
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
    // The first entry starts at nine in each case. Neither kNoEnd nor 0 makes it disappear: both
    // still overlap an entry that starts in the same minute, and with kNoEnd a start one minute
    // later is already free.
    for (const auto& [firstEnd, secondStart, overlap] : cases)
        EXPECT_EQ(TimesOverlap(kNine, firstEnd, secondStart), overlap) << firstEnd << " " << secondStart;
}

}  // namespace
}  // namespace qv
