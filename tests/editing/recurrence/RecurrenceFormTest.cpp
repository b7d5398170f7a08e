/*
 * Checks the translation between a packed repeat pattern and the fields of a dialog, in both
 * directions, plus the range dates that go with it. DecodeRecurrence turns a pattern into
 * RecurrenceFields; EncodeRecurrence lays the fields over the stored pattern, so that bits it does
 * not own survive, or reports a problem instead. The current day is passed in as kToday, because
 * an empty yearly date and the parity of alternate weeks depend on it, and the fixture sets gNow
 * to the same moment.
 */
#include "editing/recurrence/RecurrenceForm.h"

#include "entries/Now.h"
#include "storage/Scoped.h"
#include "storage/userdef/Preferences.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using enum RecurrenceInterval;
using Kind = RecurrenceKind;

constexpr PackedDateTime kToday{2031, 3, 12, 9 * 60};  // a Wednesday
// A day mask has one bit for each weekday, with Sunday as bit 0, whereas weekday numbers count
// from Sunday as 1. Monday is 2 either way, but Wednesday is 0x08 in a mask and 4 as a number.
constexpr int kSunday = 0x01, kMonday = 0x02, kWednesday = 0x08;

class RecurrenceFormTest : public testing::Test {
protected:
    TScopedValue<PackedDateTime> now_{gNow, kToday};
};

/// The pattern's raw bytes, so that a test sees every bit that OK may or may not touch.
std::array<std::uint8_t, 4> Bytes(RecurrencePattern pattern)
{
    std::array<std::uint8_t, 4> bytes{};
    auto read = [&](std::uint8_t priority, std::uint8_t typeAndKind, std::uint16_t rule) {
        // The 16-bit rule is split low byte first, whatever the byte order of the machine. The
        // selector starts at bit 2 and the value at bit 9, so a value of 9 appears as 9 << 1 in
        // the last byte.
        bytes = {priority, typeAndKind, static_cast<std::uint8_t>(rule),
                 static_cast<std::uint8_t>(rule >> 8)};
    };
    pattern.Fields(read);
    return bytes;
}

// The inverse of Bytes: Fields hands out references here, so the lambda fills the pattern in
// place, including bits that kind, selector and value do not cover.
RecurrencePattern FromBytes(std::array<std::uint8_t, 4> bytes)
{
    RecurrencePattern pattern;
    auto write = [&](std::uint8_t& priority, std::uint8_t& typeAndKind, std::uint16_t& rule) {
        priority = bytes[0];
        typeAndKind = bytes[1];
        rule = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
    };
    pattern.Fields(write);
    return pattern;
}

RecurrencePattern Encode(const RecurrenceFields& fields, RecurrencePattern stored = {})
{
    const EncodedPattern encoded = EncodeRecurrence(fields, stored, kToday);
    EXPECT_FALSE(encoded.problem) << IntervalName(fields.interval);
    return encoded.pattern.value_or(RecurrencePattern{});
}

TEST_F(RecurrenceFormTest, StoredPatternsOpenOnTheirInterval)
{
    // For Monthly and Quarterly, selector 0 makes the value a day number; any other selector is a
    // weekday, the value its occurrence and 99 the last one. Yearly packs month + 16 * occurrence
    // into the selector and the weekday into the value: 12 + 16 * 5 = 92 with value 2 is the last
    // Monday in December. Without a multiple of 16, the yearly value is a day of the month.
    const struct {
        RecurrencePattern pattern;
        RecurrenceInterval interval;
        bool dropDown;
    } cases[] = {
        {{Kind::Weekly, 0, 0x7F}, Daily, false},
        {{Kind::Weekly, 0, 0}, Daily, true},  // a weekly pattern without a day
        {{Kind::Weekly, 0, kMonday}, Weekly, false},
        {{Kind::BiWeekly, 1, kMonday}, BiWeekly, false},
        {{Kind::Monthly, 0, 15}, MonthlyDate, false},
        {{Kind::Monthly, 3, 2}, MonthlyWeekday, false},
        {{Kind::Quarterly, 0, 99}, QuarterlyDate, false},
        {{Kind::Quarterly, 2, 12}, QuarterlyWeekday, false},
        {{Kind::Yearly, 12, 25}, YearlyDate, false},
        {{Kind::Yearly, 12 + 16 * 5, 2}, YearlyWeekday, false},
        {{}, Daily, false},  // a new entry, which does not recur
    };
    for (const auto& [pattern, interval, dropDown] : cases) {
        // Starts as the opposite of the expected answer, so the check fails if IntervalOf leaves
        // the flag unwritten in either case.
        bool dropped = !dropDown;
        EXPECT_EQ(IntervalOf(pattern, &dropped), interval) << Bytes(pattern)[1];
        EXPECT_EQ(dropped, dropDown) << IntervalName(interval);
    }
}

TEST_F(RecurrenceFormTest, StoredValuesComeBackAsTheyWereWritten)
{
    // Each pattern opens in the dialog and is written again by OK unchanged.
    const RecurrencePattern patterns[] = {
        {Kind::Weekly, 0, kMonday | kWednesday},
        {Kind::Monthly, 0, 31},
        {Kind::Monthly, 0, 99},
        {Kind::Monthly, 6, 99},  // last Friday
        {Kind::Monthly, 3, 2},   // 2nd Tuesday
        {Kind::Quarterly, 0, 90},
        {Kind::Quarterly, 2, 12},
        {Kind::Quarterly, 7, 99},
        {Kind::Yearly, 12, 25},
        {Kind::Yearly, 2, 29},
        {Kind::Yearly, 5 + 16 * 5, 2},  // last Monday in May
        {Kind::Yearly, 1 + 16 * 3, 7},
    };
    for (const RecurrencePattern& pattern : patterns) {
        const RecurrenceFields fields = DecodeRecurrence(pattern, kToday);
        // The stored pattern is also the base for writing, and whole bytes are compared, so a lost
        // bit shows even where kind, selector and value agree.
        EXPECT_EQ(Bytes(Encode(fields, pattern)), Bytes(pattern)) << IntervalName(fields.interval);
    }
}

TEST_F(RecurrenceFormTest, OkWritesTheFieldsOfEachInterval)
{
    const auto fields = [](RecurrenceInterval interval) { return RecurrenceFields{.interval = interval}; };
    // Day numbers out of range become 99, the last day: 0 and 32 for a month, 91 for a quarter,
    // while 31 and 90 are kept. List items count from 0, so item 3 is the 4th and item 11 the
    // 12th. The item after the numbered ones means last: 4 for a month, 12 for a quarter. In a
    // year, item 4 is stored as occurrence 5 and monthItem 11 as month 12, which gives 92.
    const struct {
        const char* what;
        RecurrenceFields fields;
        Kind kind;
        int selector, value;
    } cases[] = {
        {"daily", fields(Daily), Kind::Weekly, 0, 0x7F},
        {"day 0", {.interval = MonthlyDate, .dayText = "0"}, Kind::Monthly, 0, 99},
        {"day 32", {.interval = MonthlyDate, .dayText = "32"}, Kind::Monthly, 0, 99},
        {"day Last", {.interval = MonthlyDate, .dayText = "Last"}, Kind::Monthly, 0, 99},
        {"day 31", {.interval = MonthlyDate, .dayText = "31"}, Kind::Monthly, 0, 31},
        {"quarter day 91", {.interval = QuarterlyDate, .dayText = "91"}, Kind::Quarterly, 0, 99},
        {"quarter day 90", {.interval = QuarterlyDate, .dayText = "90"}, Kind::Quarterly, 0, 90},
        {"4th Sat", {.interval = MonthlyWeekday, .weekday = 7, .occurrenceItem = 3}, Kind::Monthly, 7, 4},
        {"last Sun", {.interval = MonthlyWeekday, .weekday = 1, .occurrenceItem = 4}, Kind::Monthly, 1, 99},
        {"12th", {.interval = QuarterlyWeekday, .weekday = 2, .occurrenceItem = 11}, Kind::Quarterly, 2, 12},
        {"quarter last",
         {.interval = QuarterlyWeekday, .weekday = 2, .occurrenceItem = 12},
         Kind::Quarterly,
         2,
         99},
        {"last Mon in Dec",
         {.interval = YearlyWeekday, .weekday = 2, .occurrenceItem = 4, .monthItem = 11},
         Kind::Yearly,
         92,
         2},
        {"Dec 25", {.interval = YearlyDate, .yearlyDateText = "Dec 25"}, Kind::Yearly, 12, 25},
        {"29 Feb in a common year",
         {.interval = YearlyDate, .yearlyDateText = "Feb 29"},
         Kind::Yearly,
         2,
         29},
        {"empty date is today", {.interval = YearlyDate}, Kind::Yearly, 3, 12},
    };
    for (const auto& c : cases) {
        const RecurrencePattern pattern = Encode(c.fields);
        EXPECT_EQ(pattern.Kind(), c.kind) << c.what;
        EXPECT_EQ(pattern.Selector(), c.selector) << c.what;
        EXPECT_EQ(pattern.Value(), c.value) << c.what;
    }
}

TEST_F(RecurrenceFormTest, OkKeepsTheBitsThatItDoesNotWrite)
{
    // Priority byte, entry type, the word's two low bits, and for Daily and Weekly the old selector.
    const RecurrencePattern stored = FromBytes({0x5A, 0x21, 0x03 | 5 << 2, 15 << 1});  // monthly, type 1
    const RecurrencePattern daily = Encode({.interval = Daily}, stored);
    EXPECT_EQ(Bytes(daily), (std::array<std::uint8_t, 4>{0x5A, 0x01, 0x03 | 5 << 2, 0x7F << 1}));

    const RecurrencePattern weekly = Encode({.interval = Weekly, .weekdayMask = kMonday}, stored);
    EXPECT_EQ(weekly.Selector(), 5);
    EXPECT_EQ(Bytes(weekly)[0], 0x5A);
    EXPECT_EQ(Bytes(weekly)[2] & 3, 3);

    // Unlike Daily and Weekly, a monthly date writes its selector: 5 becomes 0 and just the two
    // low bits stay, so the third byte goes from 0x17 to 0x03.
    const RecurrencePattern monthly = Encode({.interval = MonthlyDate, .dayText = "9"}, stored);
    EXPECT_EQ(Bytes(monthly), (std::array<std::uint8_t, 4>{0x5A, 0x11, 0x03, 9 << 1}));
}

TEST_F(RecurrenceFormTest, OkRefusesWhatIsMissingOrUnreadable)
{
    const struct {
        RecurrenceFields fields;
        RecurrenceProblem::Field field;
    } cases[] = {
        {{.interval = Weekly}, RecurrenceProblem::Field::Weekdays},
        {{.interval = BiWeekly, .weekdayMask = kMonday}, RecurrenceProblem::Field::Weekdays},  // no This/Next
        {{.interval = BiWeekly, .thisWeek = true}, RecurrenceProblem::Field::Weekdays},
        {{.interval = MonthlyDate, .dayText = "abc"}, RecurrenceProblem::Field::Day},
        {{.interval = YearlyDate, .yearlyDateText = "Feb 30"}, RecurrenceProblem::Field::YearlyDate},
        {{.interval = YearlyDate, .yearlyDateText = "someday"}, RecurrenceProblem::Field::YearlyDate},
    };
    for (const auto& [fields, field] : cases) {
        const EncodedPattern encoded = EncodeRecurrence(fields, {}, kToday);
        ASSERT_TRUE(encoded.problem) << IntervalName(fields.interval);
        EXPECT_EQ(encoded.problem->field, field) << IntervalName(fields.interval);
        EXPECT_EQ(encoded.problem->message, "") << "these stay open without a message";
    }
}

TEST_F(RecurrenceFormTest, BiWeeklyParityFollowsTheWeekInWhichItOpens)
{
    const PackedDateTime nextWeek = AddDays(kToday, 7);
    // The checks below mean something only if the two weeks differ in parity, so that is asserted
    // first.
    ASSERT_NE(IsOddWeek(kToday), IsOddWeek(nextWeek));

    const RecurrencePattern saved =
        Encode({.interval = BiWeekly, .weekdayMask = kWednesday, .thisWeek = true});
    // What is stored is the parity of the chosen week, not the answer itself. Opened 14 days later
    // the parity matches again and the pattern still reads as this week; opened 7 days later the
    // same pattern reads as next week.
    EXPECT_EQ(saved.Selector(), IsOddWeek(kToday) ? 1 : 0);
    EXPECT_EQ(DecodeRecurrence(saved, kToday).thisWeek, true);
    EXPECT_EQ(DecodeRecurrence(saved, AddDays(kToday, 14)).thisWeek, true);
    EXPECT_EQ(DecodeRecurrence(saved, nextWeek).thisWeek, false);

    const RecurrencePattern next =
        Encode({.interval = BiWeekly, .weekdayMask = kWednesday, .thisWeek = false});
    EXPECT_NE(next.Selector(), saved.Selector());
}

TEST_F(RecurrenceFormTest, SwitchingReadsTheStoredPatternNotThePanels)
{
    // Monthly on the 15th, switched to Weekly: 15 as a day mask is Sunday to Wednesday.
    const RecurrencePattern stored{Kind::Monthly, 0, 15};
    EXPECT_EQ(SwitchDefaults(Weekly, stored, kToday).weekdayMask, 0x0F);

    // Here the stored 15 is not taken over, although the pattern is monthly: the day starts at 1.
    const RecurrenceFields monthly = SwitchDefaults(MonthlyDate, stored, kToday);
    EXPECT_EQ(monthly.dayText, "1");
    const RecurrenceFields weekday = SwitchDefaults(QuarterlyWeekday, stored, kToday);
    EXPECT_EQ(weekday.weekday, 1);
    EXPECT_EQ(weekday.occurrenceItem, 0);
    EXPECT_THAT(OccurrenceItems(QuarterlyWeekday), testing::SizeIs(13));
    EXPECT_EQ(OccurrenceItems(QuarterlyWeekday)[10], "11th");
    EXPECT_EQ(OccurrenceItems(MonthlyWeekday).back(), "Last");
}

TEST_F(RecurrenceFormTest, TwentyNinthOfFebruaryShowsWithoutAYearInBothOrders)
{
    for (const bool dayFirst : {false, true}) {
        TScopedValue<Flags<DisplayOption>> options(gDisplayOptions, gDisplayOptions);
        gDisplayOptions.Set(DisplayOption::DayBeforeMonth, dayFirst);
        const std::string text = DecodeRecurrence({Kind::Yearly, 2, 29}, kToday).yearlyDateText;
        // A year from the 1900s would put 19 into the text, which the day 29 does not contain.
        // Reading the text back must work although 2031, the year of kToday, has no 29 February.
        EXPECT_EQ(text.find("19"), std::string::npos) << text;
        const auto date = ReadYearlyDate(text, kToday);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(date->Month(), 2);
        EXPECT_EQ(date->Day(), 29);
    }
}

TEST_F(RecurrenceFormTest, RangeFieldsHaveOpenEnds)
{
    EXPECT_EQ(RangeDateText(MinDate, false), "None");
    EXPECT_EQ(RangeDateText(MaxDate, true), "None");
    EXPECT_EQ(RangeDateText({}, true), "None");
    EXPECT_NE(RangeDateText(kToday, false), "None");

    // An open end reads as a limit that depends on the side: MinDate for the start, MaxDate for
    // the end. A typed date comes back with 9 * 60 minutes, the time of kToday, rather than
    // midnight.
    EXPECT_EQ(ReadRangeDate("None", false, kToday), MinDate);
    EXPECT_EQ(ReadRangeDate("", true, kToday), MaxDate);
    EXPECT_EQ(ReadRangeDate("Mar 20,2031", true, kToday), (PackedDateTime{2031, 3, 20, 9 * 60}));
    EXPECT_FALSE(ReadRangeDate("soon", false, kToday));

    EXPECT_FALSE(CheckRange(MinDate, MaxDate));
    EXPECT_FALSE(CheckRange(kToday, kToday.DateOnly()));  // by the date alone
    const auto problem = CheckRange(AddDays(kToday, 1), kToday);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, RecurrenceProblem::Field::End);
    EXPECT_EQ(problem->message, "Ending Date must follow Starting Date");
}

TEST_F(RecurrenceFormTest, OpeningGivesTheSeriesAStart)
{
    const RecurrenceInfo none{};
    EXPECT_EQ(OpeningRecurrence({EntryType::Schedule, none}, kToday).first, kToday);
    const RecurrenceInfo dated{{}, {2030, 1, 1}, {2030, 6, 1}};
    // A Task keeps its stored start in 2030, while a Note with the same stored range opens on
    // today.
    EXPECT_EQ(OpeningRecurrence({EntryType::Task, dated}, kToday).first, dated.first);
    EXPECT_EQ(OpeningRecurrence({EntryType::Note, dated}, kToday).first, kToday);
    EXPECT_FALSE(HasDateRange(EntryType::Address));
    EXPECT_TRUE(HasDateRange(EntryType::Message));
}

}  // namespace
}  // namespace qv
