/*
 * Converts field values to the texts of a delimited file and back. The parsers for dates, times,
 * notices and elapsed times take the text apart from the front, and characters left over at the
 * end make it a syntax error, so that no value is accepted in part. Free text has a function for
 * each direction: one makes it fit between quotes on the way out, the other strips control
 * characters on the way in.
 */
#include "transfer/ascii/AsciiText.h"

#include "entries/format/DurationText.h"
#include "entries/kinds/EntryKind.h"
#include "storage/Text.h"
#include "storage/userdef/Preferences.h"

#include <array>
#include <limits>

namespace qv {
namespace {

constexpr int kMaxNoticeCount = 0x3FFF;  // the 14 bits above the unit

// Tenths of a minute in each unit of an elapsed time.
constexpr std::int64_t kTenthsPerHour = std::int64_t{kMinutesPerHour} * kTenthsPerMinute;
constexpr std::int64_t kTenthsPerDay = std::int64_t{kMinutesPerDay} * kTenthsPerMinute;
constexpr std::int64_t kTenthsPerWeek = kDaysPerWeek * kTenthsPerDay;

bool DayFirst()
{
    return gDisplayOptions.Has(DisplayOption::DayBeforeMonth);
}

/// Reads up to `maxDigits` digits from the front of the text; at least `minDigits` must be there.
std::optional<int> TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits)
{
    // Digits past maxDigits stay in the text, where the caller's test of what is left catches
    // them; with too few digits the text is not touched. The callers ask for 6 digits at most, so
    // value cannot overflow an int.
    std::size_t count = 0;
    int value = 0;
    while (count < text.size() && count < maxDigits && IsAsciiDigit(text[count]))
        value = value * 10 + (text[count++] - '0');
    if (count < minDigits)
        return std::nullopt;
    text.remove_prefix(count);
    return value;
}

bool TakeChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

template <class T>
AsciiValue<T> Refused(AsciiImportError error)
{
    return {.error = error};
}

}  // namespace

std::string FormatAsciiDate(PackedDateTime date)
{
    if (!date.IsDated())
        return {};
    const int first = DayFirst() ? date.Day() : date.Month();
    const int second = DayFirst() ? date.Month() : date.Day();
    return Printf("%02d/%02d/%02d", first, second, date.Year() % 100);
}

std::string FormatAsciiTime(int minuteOfDay)
{
    if (minuteOfDay < 0 || minuteOfDay > kEndOfDay)
        return {};
    return Printf("%02d:%02d", minuteOfDay / kMinutesPerHour, minuteOfDay % kMinutesPerHour);
}

std::string FormatAsciiNotice(AdvanceNotice notice)
{
    // The letters stand in the order of DateUnit's values, and so do those of kUnits in
    // ParseAsciiNotice. If the two differ, a notice does not read back as it was written.
    constexpr std::array<char, 4> kUnitLetters = {'d', 'w', 'm', 'y'};
    return Printf("%03d%c", notice.Count(), kUnitLetters[static_cast<std::size_t>(notice.Unit())]);
}

AsciiValue<PackedDateTime> ParseAsciiDate(std::string_view text)
{
    if (text.empty())
        return {};

    // Each step runs only when the one before it matched, so once `written` holds a year, `first`
    // and `second` hold values too.
    const auto first = TakeNumber(text, 2, 2);
    const bool firstSlash = first && TakeChar(text, '/');
    const auto second = firstSlash ? TakeNumber(text, 2, 2) : std::nullopt;
    const bool secondSlash = second && TakeChar(text, '/');
    const std::size_t yearDigits = text.size();
    const auto written =
        secondSlash && (yearDigits == 2 || yearDigits == 4) ? TakeNumber(text, 2, 4) : std::nullopt;
    if (!written || !text.empty())
        return Refused<PackedDateTime>(AsciiImportError::Syntax);

    const int month = DayFirst() ? *second : *first;
    const int day = DayFirst() ? *first : *second;
    int year = *written;
    // 79 becomes 2079 and 80 becomes 1980; a year in four digits is taken as it stands.
    if (yearDigits <= 2)
        year += year < 80 ? 2000 : 1900;
    // The day is tested last, so that MonthLength is asked only about a month and a year already
    // found to be in range.
    if (month < 1 || month > kMonthsPerYear || year < MinDate.Year() || year > MaxDate.Year() || day < 1 ||
        day > MonthLength(year, month))
        return Refused<PackedDateTime>(AsciiImportError::OutOfRange);
    return {.value = PackedDateTime(year, month, day)};
}

AsciiValue<int> ParseAsciiTime(std::string_view text)
{
    if (text.empty() || FarStrNCmpI(text, "No", 2) == 0)
        return {.value = kNoTime};

    const auto hour = TakeNumber(text, 2, 2);
    const bool colon = hour && TakeChar(text, ':');
    const auto minute = colon ? TakeNumber(text, 2, 2) : std::nullopt;
    if (!minute || !text.empty())
        return Refused<int>(AsciiImportError::Syntax);

    const int value = *hour * kMinutesPerHour + *minute;
    // The minute needs its own test: 09:75 adds up to 615, well inside the day. 24:00 is 1440 and
    // passes, 24:01 does not.
    if (*minute >= kMinutesPerHour || value > kEndOfDay)
        return Refused<int>(AsciiImportError::OutOfRange);
    return {.value = value};
}

AsciiValue<AdvanceNotice> ParseAsciiNotice(std::string_view text)
{
    if (text.empty())
        return {};

    // Our own files write the count in at least three digits; more than a few cannot fit.
    const auto count = TakeNumber(text, 3, 6);
    // Just the unit may remain. "16384d" passes here and fails the range test below, while seven
    // digits leave one in front of the unit and are a syntax error.
    if (!count || text.size() != 1)
        return Refused<AdvanceNotice>(AsciiImportError::Syntax);
    constexpr std::string_view kUnits = "dwmy";
    const std::size_t unit = kUnits.find(AsciiLower(text.front()));
    if (unit == std::string_view::npos)
        return Refused<AdvanceNotice>(AsciiImportError::Syntax);
    if (*count > kMaxNoticeCount)
        return Refused<AdvanceNotice>(AsciiImportError::OutOfRange);
    return {.value = AdvanceNotice(*count, static_cast<DateUnit>(unit))};
}

AsciiValue<std::int32_t> ParseAsciiElapsed(std::string_view text)
{
    if (text.empty())
        return {};

    // Nine digits are more than any stopwatch holds, so the arithmetic below cannot overflow.
    constexpr std::size_t kMaxDigits = 9;
    const std::size_t wholeDigits = text.find_first_not_of("0123456789");
    if (wholeDigits == 0 || wholeDigits == std::string_view::npos)
        return Refused<std::int32_t>(AsciiImportError::Syntax);
    if (wholeDigits > kMaxDigits)
        return Refused<std::int32_t>(AsciiImportError::OutOfRange);
    std::int64_t whole = 0;
    for (const char c : text.substr(0, wholeDigits))
        whole = whole * 10 + (c - '0');
    text.remove_prefix(wholeDigits);

    std::int64_t fraction = 0;
    std::int64_t scale = 1;
    if (TakeChar(text, '.')) {
        for (; !text.empty() && IsAsciiDigit(text.front()); text.remove_prefix(1)) {
            // Digits past the ninth are passed over without effect, which keeps the product below
            // well inside 64 bits.
            if (scale < 1'000'000'000) {
                fraction = fraction * 10 + (text.front() - '0');
                scale *= 10;
            }
        }
    }
    if (text.size() != 1)
        return Refused<std::int32_t>(AsciiImportError::Syntax);

    std::int64_t perUnit = 0;
    switch (text.front()) {
    case 'D':
        perUnit = kTenthsPerDay;
        break;
    case 'H':
        perUnit = kTenthsPerHour;
        break;
    case 'M':
        perUnit = kTenthsPerMinute;
        break;
    case 'W':
        perUnit = kTenthsPerWeek;
        break;
    default:
        return Refused<std::int32_t>(AsciiImportError::Syntax);
    }
    // Multiplying before dividing keeps the fraction: "1.50H" has whole 1, fraction 50 and scale
    // 100, so 600 + 50 * 600 / 100 is 900. Less than a tenth is cut off: "0.19M" gives 1.
    const std::int64_t tenths = whole * perUnit + fraction * perUnit / scale;
    if (tenths > std::numeric_limits<std::int32_t>::max())
        return Refused<std::int32_t>(AsciiImportError::OutOfRange);
    return {.value = static_cast<std::int32_t>(tenths)};
}

std::optional<EntryType> ParseAsciiTypeName(std::string_view text)
{
    if (StrCmpI(text, "People") == 0 || StrCmpI(text, "E-Mail") == 0)
        return EntryType::Address;
    constexpr std::size_t kScheduleStem = 5;
    // Five letters are compared, so "Scheduled" matches here, while a shorter text such as "Sche"
    // must equal a full type name below.
    if (text.size() >= kScheduleStem && FarStrNCmpI(text, "Schedule", kScheduleStem) == 0)
        return EntryType::Schedule;
    for (const EntryType type : {EntryType::Schedule, EntryType::Task, EntryType::RUrezu, EntryType::Address,
                                 EntryType::Note, EntryType::Message})
        if (StrCmpI(text, TypeName(type)) == 0)
            return type;
    return std::nullopt;
}

void AppendAsciiField(std::string& line, std::string_view text)
{
    line.reserve(line.size() + text.size() + 3);
    line += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The format has no escape for a quote, so one inside the text would close the field when
        // the line is read back. A CR becomes a blank, so a CR LF comes out as a blank and a LF.
        if (c == '"')
            line += '\'';
        else if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F)
            line += ' ';
        else
            line += c;
    }
    line += "\",";
}

std::string CleanImportedText(std::string_view text, std::size_t maxLength, LineBreaks breaks)
{
    std::string clean;
    clean.reserve(std::min(text.size(), maxLength));
    // The limit counts what is kept, not what is read, so dropped characters take up no room. An
    // a, CR LF and b become three bytes with Keep and "ab" with Drop.
    for (std::size_t i = 0; i < text.size() && clean.size() < maxLength; ++i) {
        const char c = text[i];
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            clean += c;
        } else if (breaks == LineBreaks::Keep && (c == '\n' || c == '\r')) {
            clean += '\n';
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    return clean;
}

}  // namespace qv
