/*
 * Feeds typed text to the field parser for each kind of field and compares the typed result, with
 * the clock at Wednesday, March 12, 2031, 9:00. The tables pass through one helper, and the global
 * display options and the clock are changed between calls to show how the same text can then mean
 * something else. A further test sends formatted times and dates back through the parser, which
 * ties the formatter and the parser together. Priorities have a parser of their own and are tested
 * without the fixture.
 */
#include "entries/parse/FieldParser.h"

#include "entries/format/DateText.h"
#include "entries/parse/PriorityParser.h"
#include "storage/userdef/Preferences.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

// Means that the text was rejected. It differs from NoValue, which is a successful reading of an
// empty or "none" field.
constexpr std::nullopt_t kUnreadable = std::nullopt;

class FieldParser : public TWorkstationTest {
protected:
    struct Case {
        const char* text;
        std::optional<ParseResult> expected;
    };

    // Options default to no reporting, so the many unreadable cases raise no message. The text is
    // quoted in a failure because some cases are empty or have blanks at the ends.
    static void Check(FieldKind kind, std::initializer_list<Case> cases, const ParseOptions& options = {})
    {
        for (const auto& [text, expected] : cases)
            EXPECT_EQ(ParseFieldText(kind, text, options), expected) << '"' << text << '"';
    }

    // A date read from text carries the current minute of the day, so the expected value needs it
    // too.
    static CalendarDate On(int year, int month, int day) { return {{year, month, day, kTestNow.Minute()}}; }
    // An hour of 24 gives 1440, the end of the day, which is distinct from minute 0.
    static TimeOfDay At(int hour, int minute = 0) { return {hour * 60 + minute}; }
};

TEST_F(FieldParser, ReadsDaysByName)
{
    // A bare weekday lies after today: "wed" typed on a Wednesday gives the 19th. With "this" or
    // "t" it is the day in the current week, March 9 to 15, even if past, so "this mon" is the
    // 10th; "next" and "last" move that by seven days. "this" alone reads as Thursday, like "th",
    // whereas "t" and "s" alone are rejected.
    Check(FieldKind::Date, {{" Today ", On(2031, 3, 12)},
                            {"tod;", On(2031, 3, 12)},
                            {"tom", On(2031, 3, 13)},
                            {"yes", On(2031, 3, 11)},
                            {"fri", On(2031, 3, 14)},
                            {"wed", On(2031, 3, 19)},
                            {"th", On(2031, 3, 13)},
                            {"this", On(2031, 3, 13)},
                            {"su", On(2031, 3, 16)},
                            {"next fri", On(2031, 3, 21)},
                            {"last fri", On(2031, 3, 7)},
                            {"this mon", On(2031, 3, 10)},
                            {"t wed", On(2031, 3, 12)},
                            {"this sun", On(2031, 3, 9)},
                            {"Fri 12/5", On(2031, 12, 5)},
                            {"t", kUnreadable},
                            {"s", kUnreadable},
                            {"next", kUnreadable},
                            {"next may", kUnreadable},
                            {"next fri 12", kUnreadable},
                            {"tom;", kUnreadable},
                            {"", kUnreadable},
                            {"none", kUnreadable}});
    // The same two texts were unreadable above; allowNone turns them into an accepted empty value.
    Check(FieldKind::Date, {{"", NoValue{}}, {"NONE", NoValue{}}}, {.allowNone = true});

    // The week now runs from March 10 to 16, so "this sun" moves from the 9th to the 16th.
    gDisplayOptions = DisplayOption::WeekStartsMonday;
    Check(FieldKind::Date, {{"this sun", On(2031, 3, 16)}, {"next sun", On(2031, 3, 23)}});
}

TEST_F(FieldParser, ReadsDatesAndGuessesTheirYear)
{
    // A date without a year may lie up to 90 days back, otherwise it is taken as coming. December
    // 12, 2030 is exactly 90 days before March 12, 2031 and is kept; December 11 would be 91 days
    // back and becomes 2031. Two-digit years turn between 81, read as 2081, and 82, read as 1982.
    // 4294967297 is 2^32 + 1 and would pass as month 1 if it wrapped.
    Check(FieldKind::Date,
          {{"12/5", On(2031, 12, 5)},     {"12 dec", On(2030, 12, 12)}, {"December 11", On(2031, 12, 11)},
           {"1/20/", On(2031, 1, 20)},    {"5may", On(2031, 5, 5)},     {"12/5/95", On(1995, 12, 5)},
           {"12-5-81", On(2081, 12, 5)},  {"12.5.82", On(1982, 12, 5)}, {"2/29/2000", On(2000, 2, 29)},
           {"2/29/2001", kUnreadable},    {"1/1/1752", kUnreadable},    {"1/1/2100", kUnreadable},
           {"1/1/02000", kUnreadable},    {"1/1/x", kUnreadable},       {"17/1", kUnreadable},
           {"1/33", kUnreadable},         {"1/0", kUnreadable},         {"12:5", kUnreadable},
           {"12", kUnreadable},           {"may june", kUnreadable},    {"4294967297/1", kUnreadable},
           {"1/2/3/4/5/6/7", kUnreadable}});

    // The order applies to numbers only; a month given by name is recognised in either position.
    gDisplayOptions = DisplayOption::DayBeforeMonth;
    Check(FieldKind::Date, {{"12/5", On(2031, 5, 12)}, {"jun 5", On(2031, 6, 5)}});

    // The same 90 days seen from October 1: July 3 is 90 days back and stays in 2031, July 2 is 91
    // and moves to 2032.
    SetNow(On(2031, 10, 1).date);
    Check(FieldKind::Date, {{"3/7", On(2031, 7, 3)}, {"2/7", On(2032, 7, 2)}, {"29/2", On(2032, 2, 29)}});
}

TEST_F(FieldParser, ASignedAmountCountsFromTheFieldsDate)
{
    // Without a sign the amount counts from today, with a sign from fieldDate, and the result is
    // then marked true. One month after January 31, 2000 is cut to February 29. "min" counts as
    // months in a date field, so "3 min" gives June 12.
    Check(FieldKind::Date,
          {{"3 d", On(2031, 3, 15)},
           {"3 min", On(2031, 6, 12)},
           {"+3d", CalendarDate{{2000, 2, 3}, true}},
           {"- 2 wk", CalendarDate{{2000, 1, 17}, true}},
           {"+1 mth", CalendarDate{{2000, 2, 29}, true}},
           {"3 hr", kUnreadable},
           {"1 year", kUnreadable},
           {"1000 d", kUnreadable}},
          {.fieldDate = {2000, 1, 31}});
}

TEST_F(FieldParser, ReadsTimesOfDay)
{
    // A bare 6 is taken as evening and a bare 7 as morning. "12a" is minute 0, but "12 mid" and
    // "12:" are the end of the day, 1440. "12m" is an amount of 12 minutes, not a time.
    // 429496730500 is 100 times 2^32 plus 900, so a wrapped value would pass as 9:00.
    Check(FieldKind::Time, {{"930", At(9, 30)},
                            {"9'30", At(9, 30)},
                            {"930pm", At(21, 30)},
                            {"9:30 p.m.", At(21, 30)},
                            {"6", At(18)},
                            {"7", At(7)},
                            {"0", At(0)},
                            {"12a", At(0)},
                            {"12p", At(12)},
                            {"13pm", At(13)},
                            {"12 n", At(12)},
                            {"12:00 m", At(24)},
                            {"12 mid", At(24)},
                            {"12:", At(24)},
                            {"24", At(24)},
                            {"noon", At(12)},
                            {"night", At(24)},
                            {"now", At(9)},
                            {"no", NoValue{}},
                            {"", NoValue{}},
                            {"12m", RelativeAmount{12}},
                            {"9 30", kUnreadable},
                            {"9-30", kUnreadable},
                            {"9:60", kUnreadable},
                            {"24:01", kUnreadable},
                            {"11 noon", kUnreadable},
                            {"9:", kUnreadable},
                            {"00930", kUnreadable},
                            {"mi", kUnreadable},
                            {"3 d", kUnreadable},
                            {"3 mo", kUnreadable},
                            {"429496730500", kUnreadable},
                            {"-1:30 hr", RelativeAmount{-90, true}}});

    // With the 24-hour clock a bare small hour is taken literally.
    gDisplayOptions = DisplayOption::MilitaryTime;
    Check(FieldKind::Time, {{"3", At(3)}});
}

TEST_F(FieldParser, ReadsDurationsInTenthsOfAMinute)
{
    // Results are in tenths of a minute: 1.25 hr is 75 minutes, so 750. Fractions are cut, not
    // rounded: just under 1000 weeks gives 100,799,999 and not 100,800,000. "11 mid" passes as 11
    // minutes, while "12 mid", a time of day elsewhere, is no duration. The h:mm form goes with
    // hours only.
    Check(FieldKind::Duration, {{"1.5 hr", RelativeAmount{900}},
                                {"1:30 hr", RelativeAmount{900}},
                                {"1 30 h", RelativeAmount{900}},
                                {"1.25 hr", RelativeAmount{750}},
                                {".05 hr", RelativeAmount{30}},
                                {"2 wk", RelativeAmount{201'600}},
                                {"999.9999999999999999999999999 wk", RelativeAmount{100'799'999}},
                                {"11 mid", RelativeAmount{110}},
                                {"0", NoValue{}},
                                {"", NoValue{}},
                                {"5", kUnreadable},
                                {"1000 min", kUnreadable},
                                {"4294967297 min", kUnreadable},
                                {"1:60 hr", kUnreadable},
                                {"1:30 d", kUnreadable},
                                {"12 mid", kUnreadable},
                                {"2 mth", kUnreadable}});
}

TEST_F(FieldParser, TriesAnAmountThenATimeThenADate)
{
    // The order settles ambiguous text: "2 m" already fits an amount, "2 pm" fails as one and is a
    // time, and "2 may" fails as both and is a date. Here amounts are whole minutes, a month
    // counting as 30 days.
    Check(FieldKind::DateOrTime, {{"2 m", RelativeAmount{2}},
                                  {"2 mo", RelativeAmount{2 * 30 * 1440}},
                                  {"2 pm", At(14)},
                                  {"2 may", On(2031, 5, 2)},
                                  {"5/2", On(2031, 5, 2)},
                                  {"0", NoValue{}}});
}

TEST_F(FieldParser, ReadsIntervals)
{
    using enum DurationUnit;
    // "m" means months here and minutes in a TimeInterval. Zero and "None" give the empty Interval
    // instead of NoValue.
    Check(FieldKind::DateInterval, {{"3 wk", Interval{3, Weeks}},
                                    {"999y", Interval{999, Years}},
                                    {"3 m", Interval{3, Months}},
                                    {"0", Interval{}},
                                    {"None", Interval{}},
                                    {"3 min", kUnreadable},
                                    {"3 hr", kUnreadable},
                                    {"5", kUnreadable},
                                    {"1.5 wk", kUnreadable},
                                    {"1000 d", kUnreadable}});
    // The largest count is 99 here, against 999 for a date interval.
    Check(FieldKind::TimeInterval, {{"99 hr", Interval{99, Hours}},
                                    {"3 m", Interval{3, Minutes}},
                                    {"", Interval{}},
                                    {"100 hr", kUnreadable},
                                    {"3 mo", kUnreadable},
                                    {"3 d", kUnreadable}});
}

TEST_F(FieldParser, ReadsNumbersThatFit)
{
    // The upper limit is the largest 32-bit signed integer. 18446744073709551617 is 2^64 + 1 and
    // would pass as 1 if it wrapped.
    Check(FieldKind::Number, {{"2147483647", WholeNumber{2'147'483'647}},
                              {"auto", NoValue{}},
                              {"", NoValue{}},
                              {"2147483648", kUnreadable},
                              {"18446744073709551617", kUnreadable},
                              {"-2", kUnreadable},
                              {"1 2", kUnreadable},
                              {"Last", kUnreadable}});
    // Once lastValue is given, a word starting with "l" stands for it; without it "Last" is
    // unreadable.
    Check(FieldKind::Number, {{"lxyz", WholeNumber{7}}}, {.lastValue = 7});
    // Decimals are kept in thousandths and further digits are cut, so "2.1259" is 2125.
    // 2147483.648 would need 2147483648, one more than a 32-bit signed integer holds.
    Check(FieldKind::Decimal, {{"2.5", DecimalNumber{2500}},
                               {"2.05", DecimalNumber{2050}},
                               {"2.1259", DecimalNumber{2125}},
                               {"2", DecimalNumber{2000}},
                               {"", DecimalNumber{0}},
                               {"2147483.648", kUnreadable},
                               {"2.125x", kUnreadable},
                               {"-2", kUnreadable},
                               {"no", kUnreadable}});
    // allowNone also changes the empty text, from the number 0 to NoValue.
    Check(FieldKind::Decimal, {{"", NoValue{}}, {"no", NoValue{}}}, {.allowNone = true});
    Check(FieldKind::Phone, {{"555 x1", NotParsed{}}});
}

TEST_F(FieldParser, ReadsBackWhatAFieldShows)
{
    using enum DisplayOption;
    // Formatter and parser have to follow the same global options, so the round trip is run with
    // none and with both set.
    for (const Flags<DisplayOption> options : {Flags<DisplayOption>{}, {MilitaryTime, DayBeforeMonth}}) {
        gDisplayOptions = options;
        // The end of the day is included, so it must be shown differently from minute 0 to read
        // back as itself.
        for (int minute = 0; minute <= kEndOfDay; ++minute)
            Check(FieldKind::Time, {{FormatTime(minute, TimePadding::Aligned).c_str(), TimeOfDay{minute}}});
        // The range goes well past the 90 days within which a missing year is guessed as past, so
        // the shown text must let the parser find the right year there too.
        for (int days = -400; days <= 400; ++days) {
            const PackedDateTime date = AddDays(kTestNow, days);
            Check(FieldKind::Date, {{FormatDate(date).c_str(), CalendarDate{date}}});
        }
    }
}

TEST_F(FieldParser, ReportsUnreadableTextOnlyWhenAsked)
{
    // This silent call comes first, so the single text expected below also proves that it reported
    // nothing.
    EXPECT_FALSE(ParseFieldText(FieldKind::Duration, "5"));
    EXPECT_FALSE(ParseFieldText(FieldKind::Duration, "5", {.report = true}));
    EXPECT_THAT(
        user_.TakeTexts(),
        testing::ElementsAre("Please Enter A Number (0-999) Followed By A Time Unit (Hr, Min, Day, Wk)."));
    EXPECT_TRUE(user_.beeps.empty());

    // A DateOrTime field reports with a beep and no box, the reverse of Duration. The box check
    // relies on TakeTexts having removed the earlier message.
    EXPECT_FALSE(ParseFieldText(FieldKind::DateOrTime, "soon", {.report = true}));
    EXPECT_EQ(user_.beeps.size(), 1U);
    EXPECT_TRUE(user_.boxes.empty());
}

TEST(PriorityParser, ReadsWordsNumbersAndLetters)
{
    // A letter counts tens by its place in the alphabet and a digit adds to it: "h" is 8 * 10 =
    // 80, "b-3" is 23. Words have fixed values, such as 0 for High and 255 for none.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"\t High", 0}, {"0", 0},     {"h", 80},    {"A", 10},   {"a2", 12},   {"b-3", 23},
        {"42", 42},     {"100", 100}, {"Low", 100}, {"no", 255}, {" - ", 255}, {"A0", {}},
        {"101", {}},    {"j", {}},    {"ab", {}},   {"1a", {}},
    };
    for (const auto& [text, priority] : cases)
        EXPECT_EQ(ParsePriority(text), priority) << text;
    // A0 equals plain A, 10, and is accepted only when the caller allows the zero digit.
    EXPECT_EQ(ParsePriority("A0", ZeroDigit::Allow), 10);
}

}  // namespace
}  // namespace qv
