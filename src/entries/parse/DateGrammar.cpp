/*
 * Reads a calendar date from typed text, trying words before numbers. ReadDate splits the text
 * once, looks for a leading word such as "next" and then for a weekday, and leaves other text to
 * ReadNumericDate. ParseDateText reads the clock once and passes it down as `today`, so that the
 * steps agree on the day. An empty optional means that the text is unreadable.
 */
#include "entries/format/DateText.h"
#include "entries/parse/FieldTokens.h"
#include "entries/parse/Grammars.h"
#include "platform/CodePage.h"
#include "storage/Text.h"
#include "storage/userdef/Preferences.h"

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

constexpr std::string_view kDateSeparators = ",-/. ";

enum class DateWord { None, Last, Next, This, Today, Tomorrow, Yesterday };

// Needs at least one token, which SplitFieldTokens guarantees. A prefix is enough, so "n" is Next
// and "tod" is Today, while "to" is too short to choose between Today and Tomorrow.
DateWord MatchDateWord(FieldTokens tokens)
{
    static constexpr struct {
        std::string_view name;
        std::size_t leastLetters;
        DateWord word;
    } kWords[] = {
        {"LAST", 1, DateWord::Last},         {"NEXT", 1, DateWord::Next},
        {"THIS", 1, DateWord::This},         {"TODAY", 3, DateWord::Today},
        {"TOMORROW", 3, DateWord::Tomorrow}, {"YESTERDAY", 3, DateWord::Yesterday},
    };
    const std::string& typed = tokens.front().text;
    for (const auto& [name, leastLetters, word] : kWords) {
        // By itself, "th" is left for Thursday.
        if (typed.size() >= leastLetters && name.starts_with(typed))
            return word == DateWord::This && tokens.size() == 1 ? DateWord::None : word;
    }
    return DateWord::None;
}

std::optional<int> MatchMonthName(const FieldToken& token)
{
    // The token may stand anywhere in the name, and the earliest month that contains it wins. Two
    // letters would not do: "ma" fits both March and May.
    for (int month = 1; month <= 12 && token.text.size() >= 3; ++month) {
        if (AnsiUpper(MonthName(month)).find(token.text) != std::string::npos)
            return month;
    }
    return std::nullopt;
}

/// 1 to 7, counted from the day on which the user's week starts.
std::optional<int> MatchWeekdayName(const FieldToken& token)
{
    // Months are ruled out first because a single letter can be enough below: "mar" would pass for
    // Monday and "feb" for Friday.
    if (MatchMonthName(token))
        return std::nullopt;
    // T and S each begin two weekdays, so these need a second letter.
    const std::size_t letters = token.text.starts_with('T') || token.text.starts_with('S') ? 2 : 1;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (FarStrNCmpIDiff(token.text, WeekdayName(weekday), letters) == 0)
            return gDisplayOptions.Has(DisplayOption::WeekStartsMonday) ? (weekday + 5) % 7 + 1 : weekday;
    }
    return std::nullopt;
}

// Both day numbers must count from the same start of the week. If today is day 4 and day 2 is
// wanted, the difference is -2: "last" goes back 9 days, "this" goes back 2, and "next" or no word
// goes 5 ahead. Without a word, today's own weekday means a week from now.
PackedDateTime FindWeekday(DateWord which, int dayOfWeek, PackedDateTime today)
{
    const int inThisWeek = dayOfWeek - GetDayOfWeek(today);
    if (which == DateWord::Last)
        return AddDays(today, inThisWeek - 7);
    const bool nextWeek = which == DateWord::Next || (which == DateWord::None && inThisWeek <= 0);
    return AddDays(today, nextWeek ? inThisWeek + 7 : inThisWeek);
}

/// As a date in the year of `today`, which may lack that day.
std::optional<PackedDateTime> ReadDayAndMonth(const FieldToken& first, const FieldToken& second,
                                              PackedDateTime today)
{
    // A month name settles the order by itself; the preference counts only when neither token is
    // one.
    const bool dayFirst = !MatchMonthName(first) &&
                          (MatchMonthName(second) || gDisplayOptions.Has(DisplayOption::DayBeforeMonth));
    const FieldToken& monthToken = dayFirst ? second : first;
    const auto named = MatchMonthName(monthToken);
    const std::int64_t month = named ? *named : monthToken.Value();
    const std::int64_t day = (dayFirst ? first : second).Value();
    // A word that is no month has the value 0 and fails here. Day 31 passes for any month, since
    // the month's length depends on a year that is not known yet.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return PackedDateTime(today.Year(), static_cast<int>(month), static_cast<int>(day), today.Minute());
}

std::optional<int> ReadYear(const FieldToken& token, int thisYear)
{
    if (!token.IsNumber() || token.text.size() > 4)
        return std::nullopt;
    const auto year = static_cast<int>(token.Value());
    if (token.text.size() > 2)
        return year;
    // The nearer century wins and a tie goes to the later one: in 2024, "75" is 1975 (49 years
    // away against 51), but "74" is 2074 (50 either way).
    return std::abs(1900 + year - thisYear) < std::abs(2000 + year - thisYear) ? 1900 + year : 2000 + year;
}

/// A day of the recent past is taken to be that one, and any other to be its next coming.
int GuessYear(PackedDateTime date, PackedDateTime today)
{
    for (const int year : {today.Year(), today.Year() - 1}) {
        if (CompareWithToday90(date.WithYear(year)) == 0)
            return year;
    }
    return CompareDates(date, today) >= 0 ? today.Year() : today.Year() + 1;
}

std::optional<PackedDateTime> ReadNumericDate(FieldTokens tokens, PackedDateTime today)
{
    if (tokens.size() != 2 && tokens.size() != 3)
        return std::nullopt;
    const auto date = ReadDayAndMonth(tokens[0], tokens[1], today);
    if (!date)
        return std::nullopt;

    // "12/5/" leaves an empty third token, which counts as no year given.
    const bool hasYear = tokens.size() == 3 && !tokens[2].text.empty();
    const auto year = hasYear ? ReadYear(tokens[2], today.Year()) : GuessYear(*date, today);
    if (!year || *year < MinDate.Year() || *year > MaxDate.Year() ||
        date->Day() > MonthLength(*year, date->Month()))
        return std::nullopt;
    return date->WithYear(*year);
}

std::optional<PackedDateTime> ReadDate(std::string_view text, PackedDateTime today)
{
    const auto split = SplitFieldTokens(text);
    const FieldTokens tokens = split;
    const DateWord word = MatchDateWord(tokens);
    if (word == DateWord::Today)
        return today;
    if (HasBadSeparator(tokens, kDateSeparators))
        return std::nullopt;
    if (word == DateWord::Tomorrow || word == DateWord::Yesterday)
        return AddDays(today, word == DateWord::Tomorrow ? 1 : -1);

    // A lone "next" has no token 1. The bounds check below covers that, and ReadNumericDate then
    // refuses the single token.
    const std::size_t weekdayAt = word == DateWord::None ? 0 : 1;
    const auto dayOfWeek = weekdayAt < tokens.size() ? MatchWeekdayName(tokens[weekdayAt]) : std::nullopt;
    if (!dayOfWeek)
        return ReadNumericDate(tokens, today);
    // In "Fri 12/5" the weekday is skipped, without being compared with the date.
    if (std::ranges::any_of(text, IsAsciiDigit))
        return ReadNumericDate(tokens.subspan(1), today);
    return FindWeekday(word, *dayOfWeek, today);
}

}  // namespace

std::optional<ParseResult> ParseDateText(std::string_view text, const ParseOptions& options)
{
    if (options.allowNone && IsNoneWord(text))
        return NoValue{};
    if (const auto date = ReadDate(text, GetPackedNow()))
        return CalendarDate{*date};
    return std::nullopt;
}

}  // namespace qv
