/*
 * Reads a time of day as minutes since midnight. ParseTimeText splits the text, and a lone word
 * goes to ReadSingleWord. Otherwise the length of the first token decides whether ReadHoursFirst
 * or ReadRunTogether fills a ClockReading, whose hour HourOfDay then converts to a 24-hour clock.
 */
#include "entries/parse/FieldTokens.h"
#include "entries/parse/Grammars.h"
#include "storage/userdef/Preferences.h"

namespace qv {
namespace {

constexpr std::string_view kTimeSeparators = ". :;'";
constexpr std::string_view kMidnight = "MIDNIGHT";
constexpr std::string_view kNoon = "NOON";
constexpr std::string_view kMorning = "AM";
constexpr std::string_view kAfternoon = "PM";

/// Up to this hour, a time without "am" or "pm" is more likely to be in the afternoon.
constexpr int kLastAfternoonGuess = 6;

struct ClockReading {
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    // No value means that nothing followed the digits, which allows a guess at the afternoon. An
    // empty word is different: it rules the guess out.
    std::optional<std::string_view> word;
};

std::optional<TimeOfDay> ReadSingleWord(std::string_view word)
{
    const auto occursIn = [word](std::string_view name) {
        // Any three letters in a row from the name will do, so "mid" and "night" are both
        // midnight.
        return word.size() > 2 && name.find(word) != std::string_view::npos;
    };
    if (word == "NOW")
        return TimeOfDay{GetPackedNow().Minute()};
    if (occursIn(kNoon))
        return TimeOfDay{kMinutesPerDay / 2};
    if (occursIn(kMidnight))
        return TimeOfDay{kEndOfDay};
    return std::nullopt;
}

std::optional<std::string_view> WordAt(FieldTokens tokens, std::size_t index)
{
    if (index >= tokens.size())
        return std::nullopt;
    return tokens[index].text;
}

bool HasMinutesToken(FieldTokens tokens)
{
    return tokens.size() > 1 && tokens[1].IsNumber();
}

/// "9", "9 pm", "9:30 pm".
std::optional<ClockReading> ReadHoursFirst(FieldTokens tokens)
{
    if (!HasMinutesToken(tokens))
        return ClockReading{tokens[0].Value(), 0, WordAt(tokens, 1)};
    // Hours and minutes need a real separator: "9:30" is read, but "9 30" is refused.
    if (tokens[0].separator == ' ')
        return std::nullopt;
    return ClockReading{tokens[0].Value(), tokens[1].Value(), WordAt(tokens, 2)};
}

/// "930", "930 pm".
ClockReading ReadRunTogether(FieldTokens tokens)
{
    const std::string_view digits = tokens[0].text;
    // The last two digits are the minutes, so "930" splits into 9 and 30. The caller sends only
    // tokens longer than two characters, so the subtraction cannot wrap.
    const std::int64_t hours = LeadingNumber(digits.substr(0, digits.size() - 2));

    // With digits to spare a word is required, and a missing one reads as midnight.
    if (HasMinutesToken(tokens))
        return {hours, tokens[1].Value(), WordAt(tokens, 2).value_or("")};
    if (tokens.size() == 1 && digits.size() > 4)
        return {hours, 0, ""};
    return {hours, LeadingNumber(digits.substr(digits.size() - 2)), WordAt(tokens, 1)};
}

/// The hour on a 24-hour clock.
std::optional<std::int64_t> HourOfDay(const ClockReading& clock)
{
    const std::int64_t hours = clock.hours;
    if (!clock.word) {
        const bool mayGuess = !gDisplayOptions.Has(DisplayOption::MilitaryTime);
        // "3" becomes 15 and "7" stays 7; with MilitaryTime set, "3" stays 3.
        return mayGuess && hours >= 1 && hours <= kLastAfternoonGuess ? hours + 12 : hours;
    }

    const bool twelveSharp = hours == 12 && clock.minutes == 0;
    // Midnight is tried before noon, so "12 m" gives 24. "12 am" is no prefix of it and becomes
    // hour 0 further down.
    if (twelveSharp && kMidnight.starts_with(*clock.word))
        return 24;
    if (twelveSharp && kNoon.starts_with(*clock.word))
        return 12;
    // Must come before the tests below, since every string starts with an empty one and "9:" would
    // pass as morning.
    if (clock.word->empty())
        return std::nullopt;
    if (kMorning.starts_with(*clock.word))
        return hours == 12 ? 0 : hours;
    if (kAfternoon.starts_with(*clock.word))
        return hours < 12 ? hours + 12 : hours;
    return std::nullopt;
}

}  // namespace

std::optional<TimeOfDay> ParseTimeText(std::string_view text)
{
    const auto tokens = SplitFieldTokens(text);
    if (HasBadSeparator(tokens, kTimeSeparators))
        return std::nullopt;
    if (!tokens[0].IsNumber())
        return tokens.size() == 1 ? ReadSingleWord(tokens[0].text) : std::nullopt;

    const auto clock = tokens[0].text.size() <= 2 ? ReadHoursFirst(tokens) : ReadRunTogether(tokens);
    const auto hour = clock ? HourOfDay(*clock) : std::nullopt;
    // An hour exists only if `clock` does, so the short circuit protects the accesses to it. The
    // total is checked before it is narrowed to int.
    if (!hour || clock->minutes > 59 || *hour * 60 + clock->minutes > kEndOfDay)
        return std::nullopt;
    return TimeOfDay{static_cast<int>(*hour * 60 + clock->minutes)};
}

}  // namespace qv
