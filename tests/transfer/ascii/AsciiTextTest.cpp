/*
 * Table-driven checks of the text forms that dates, times, advance notices, elapsed times, type
 * names and quoted fields take in an ASCII transfer. A table row pairs an input with the value and
 * error expected; the loop below it compares the error first and the value just for rows without
 * one. Date reading and writing both depend on the global gDisplayOptions, so those tests set the
 * day and month order through a scoped guard. Where a format can also be written, the writer's
 * output is checked next to the reader's, in places by a round trip.
 */
#include "transfer/ascii/AsciiText.h"

#include "entries/format/DurationText.h"
#include "storage/Scoped.h"
#include "storage/userdef/Preferences.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using E = AsciiImportError;

// Holds the day and month order for as long as the object lives. It must be a named local: a
// temporary would end, and give the order back, before the next statement parsed anything.
class DayFirst {
public:
    // The guard is handed the present options as its new value, so taking the copy changes
    // nothing; the one flag is then set on the live options and the others keep their state.
    explicit DayFirst(bool on) : saved_(gDisplayOptions, gDisplayOptions)
    {
        gDisplayOptions.Set(DisplayOption::DayBeforeMonth, on);
    }

private:
    TScopedValue<Flags<DisplayOption>> saved_;
};

TEST(AsciiDate, ReadsBothOrdersAndTheTwoCenturiesOfTwoDigitYears)
{
    // Two-digit years from 80 up belong to the 1900s and lower ones to the 2000s: 80 gives 1980,
    // 79 gives 2079. Form is told apart from range: "3/4/94" lacks digits and is Syntax, while
    // "02/29/95" is well formed but no such day exists. Empty text is no error and gives the empty
    // date.
    const struct {
        std::string_view text;
        bool dayFirst;
        PackedDateTime date;
        AsciiImportError error;
    } cases[] = {
        {"03/04/94", false, {1994, 3, 4}, E::None},
        {"03/04/94", true, {1994, 4, 3}, E::None},
        {"03/04/1994", false, {1994, 3, 4}, E::None},
        {"03/04/79", false, {2079, 3, 4}, E::None},
        {"12/31/80", false, {1980, 12, 31}, E::None},
        {"01/01/00", false, {2000, 1, 1}, E::None},
        {"02/29/96", false, {1996, 2, 29}, E::None},
        {"", false, {}, E::None},
        {"02/29/95", false, {}, E::OutOfRange},
        {"13/01/94", false, {}, E::OutOfRange},
        {"13/01/94", true, {1994, 1, 13}, E::None},
        {"01/00/94", false, {}, E::OutOfRange},
        {"01/01/1752", false, {}, E::OutOfRange},
        {"01/01/2100", false, {}, E::OutOfRange},
        {"3-4-94", false, {}, E::Syntax},
        {"03/04", false, {}, E::Syntax},
        {"03/04/94x", false, {}, E::Syntax},
        {"003/04/94", false, {}, E::Syntax},
        {"3/4/94", false, {}, E::Syntax},
        {"03/04/994", false, {}, E::Syntax},
        {" 03/04/94", false, {}, E::Syntax},
        {"None", false, {}, E::Syntax},
    };
    for (const auto& [text, dayFirst, date, error] : cases) {
        // Built anew for each row, because "13/01/94" is out of range with the month first and the
        // 13th of January with the day first.
        const DayFirst order(dayFirst);
        const auto read = ParseAsciiDate(text);
        EXPECT_EQ(read.error, error) << text;
        if (error == E::None) {
            EXPECT_EQ(read.value, date) << text;
        }
    }
}

TEST(AsciiDate, WritesTwoDigitsEachInTheUsersOrder)
{
    // The time of day, 545 minutes, leaves no trace in the date text.
    EXPECT_EQ(FormatAsciiDate({1994, 3, 4, 545}), "03/04/94");
    EXPECT_EQ(FormatAsciiDate({2005, 11, 20}), "11/20/05");
    // A value without a date gives empty text, which the reader in turn takes as no date.
    EXPECT_EQ(FormatAsciiDate(PackedDateTime().WithMinute(kNoTime)), "");
    const DayFirst order(true);
    EXPECT_EQ(FormatAsciiDate({1994, 3, 4}), "04/03/94");
    // Still under the day-first guard: the writer gives "04/03/94" and the reader must undo it in
    // the same order. A change of option between the two calls would swap day and month.
    EXPECT_EQ(ParseAsciiDate(FormatAsciiDate({1994, 3, 4})).value, PackedDateTime(1994, 3, 4));
}

TEST(AsciiTime, ReadsHoursAndMinutesUpToTheEndOfTheDay)
{
    // Times are minutes since midnight: "09:05" is 9 * 60 + 5 = 545. "24:00" is allowed as 1440,
    // the end of the day, but "24:01" is not. Empty text, "None" and "no" mean no time, unlike in
    // dates, where "None" is a syntax error.
    const struct {
        std::string_view text;
        int minute;
        AsciiImportError error;
    } cases[] = {
        {"09:05", 545, E::None},  {"9:05", 0, E::Syntax},      {"00:00", 0, E::None},
        {"24:00", 1440, E::None}, {"", kNoTime, E::None},      {"None", kNoTime, E::None},
        {"no", kNoTime, E::None}, {"24:01", 0, E::OutOfRange}, {"12:60", 0, E::OutOfRange},
        {"09:5", 0, E::Syntax},   {"0905", 0, E::Syntax},      {"09:05am", 0, E::Syntax},
        {" 09:05", 0, E::Syntax},
    };
    for (const auto& [text, minute, error] : cases) {
        const auto read = ParseAsciiTime(text);
        EXPECT_EQ(read.error, error) << text;
        if (error == E::None) {
            EXPECT_EQ(read.value, minute) << text;
        }
    }
    EXPECT_EQ(FormatAsciiTime(545), "09:05");
    EXPECT_EQ(FormatAsciiTime(kEndOfDay), "24:00");
    EXPECT_EQ(FormatAsciiTime(kNoTime), "");
}

TEST(AsciiNotice, IsACountOfAtLeastThreeDigitsAndAUnit)
{
    // Three digits are a minimum, not a width: "12d" is too short, "1000d" is fine, and "99999d"
    // has the right form but too large a count. The unit letter is read in either case.
    const struct {
        std::string_view text;
        AdvanceNotice notice;
        AsciiImportError error;
    } cases[] = {
        {"007d", {7, DateUnit::Days}, E::None},
        {"012W", {12, DateUnit::Weeks}, E::None},
        {"001m", {1, DateUnit::Months}, E::None},
        {"100Y", {100, DateUnit::Years}, E::None},
        {"1000d", {1000, DateUnit::Days}, E::None},
        {"", {}, E::None},
        {"12d", {}, E::Syntax},
        {"007", {}, E::Syntax},
        {"007x", {}, E::Syntax},
        {"007dd", {}, E::Syntax},
        {"99999d", {}, E::OutOfRange},
    };
    for (const auto& [text, notice, error] : cases) {
        const auto read = ParseAsciiNotice(text);
        EXPECT_EQ(read.error, error) << text;
        if (error == E::None) {
            EXPECT_EQ(read.value, notice) << text;
        }
    }
    // An empty notice is written out as a zero count of days, not as empty text, and units are
    // written in lower case.
    EXPECT_EQ(FormatAsciiNotice({}), "000d");
    EXPECT_EQ(FormatAsciiNotice({2, DateUnit::Weeks}), "002w");
    EXPECT_EQ(FormatAsciiNotice({1000, DateUnit::Years}), "1000y");
}

TEST(AsciiElapsed, CountsTenthsOfAMinuteAndReadsWhatTheStopwatchShows)
{
    // A minute is 10 tenths, so "1.50H" is 1.5 * 60 * 10 = 900, "2D" is 2 * 14400 = 28800 and "1W"
    // is 7 * 14400 = 100800. Units are upper case here, and a fraction needs a digit before its
    // point. "99999W" would come to 10,079,899,200 tenths, more than 32 bits hold.
    const struct {
        std::string_view text;
        std::int32_t tenths;
        AsciiImportError error;
    } cases[] = {
        {"45M", 450, E::None},        {"1.50H", 900, E::None}, {"2D", 28800, E::None},
        {"1W", 100800, E::None},      {"", 0, E::None},        {"0M", 0, E::None},
        {"1.5", 0, E::Syntax},        {"H", 0, E::Syntax},     {".5H", 0, E::Syntax},
        {"999W+", 0, E::Syntax},      {"3S", 0, E::Syntax},    {"2d", 0, E::Syntax},
        {"99999W", 0, E::OutOfRange},
    };
    for (const auto& [text, tenths, error] : cases) {
        const auto read = ParseAsciiElapsed(text);
        EXPECT_EQ(read.error, error) << text;
        if (error == E::None) {
            EXPECT_EQ(read.value, tenths) << text;
        }
    }
    // The stopwatch's own text comes back as what it showed.
    for (const std::int32_t tenths : {0, 450, 900, 6150, 28800, 14400 * 3 + 1440, 100800 * 12}) {
        // Texts are compared instead of tenths, so a value that the display rounds may come back
        // different as long as it shows the same. 6150 tenths, for example, are 10.25 hours.
        const std::string shown = FormatElapsedTime({2031, 3, 1, 0}, tenths, true);
        const auto read = ParseAsciiElapsed(shown);
        ASSERT_TRUE(read) << shown;
        EXPECT_EQ(FormatElapsedTime({2031, 3, 1, 0}, read.value, true), shown);
    }
}

TEST(AsciiTypeName, KnowsTheTypeNamesAndTheirOtherForms)
{
    // Case does not matter, and some types answer to several words. The word must match whole:
    // neither the shortened "Sche" nor the plural "Tasks" is taken.
    const struct {
        std::string_view text;
        std::optional<EntryType> type;
    } cases[] = {
        {"Schedule", EntryType::Schedule},
        {"SCHEDuled", EntryType::Schedule},
        {"sched", EntryType::Schedule},
        {"task", EntryType::Task},
        {"R-Urezu", EntryType::RUrezu},
        {"Address", EntryType::Address},
        {"People", EntryType::Address},
        {"e-mail", EntryType::Address},
        {"Note", EntryType::Note},
        {"MESSAGE", EntryType::Message},
        {"Sche", std::nullopt},
        {"Tasks", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(ParseAsciiTypeName(text), type) << text;
}

TEST(AsciiFieldText, IsQuotedWithoutQuotesOrControlCharactersAndCleanedOnTheWayIn)
{
    std::string line;
    AppendAsciiField(line, "He said \"no\"\r\nthen\tleft\x7F\x01");
    AppendAsciiField(line, "");
    // Double quotes become single ones so that they cannot end the field early. The carriage
    // return, \x7F and \x01 turn into one space each, while line feed and tab stay. An empty field
    // still gives its quotes and comma, which keeps later columns in place.
    EXPECT_EQ(line, "\"He said 'no' \nthen\tleft  \",\"\",");

    // With Keep, "\r\n" and a lone "\r" both become one "\n". With Drop, breaks vanish without a
    // space in their place. The control character \x01 is removed in both modes, not replaced as
    // on the way out.
    EXPECT_EQ(CleanImportedText("a\r\nb\rc\nd\x01\te", 100, LineBreaks::Keep), "a\nb\nc\nd\te");
    EXPECT_EQ(CleanImportedText("a\r\nb\rc\nd\x01\te", 100, LineBreaks::Drop), "abcd\te");
    EXPECT_EQ(CleanImportedText("Washington\n", 5, LineBreaks::Drop), "Washi");
}

}  // namespace
}  // namespace qv
