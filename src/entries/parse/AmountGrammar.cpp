/*
 * Parses typed amounts such as "3 days", "1:30 hr" or "2.5 hr", and the intervals of repeated
 * entries or alarms. ParseAmountText takes off the sign, splits the rest into tokens and has
 * ReadAmount check number and unit against the kind of field; the result is a calendar date for
 * date fields and a relative amount for the others. ParseIntervalText accepts just a number and a
 * unit. In both, nullopt means that the text does not have this form, which differs from a valid
 * "none". Unit words are compared in capitals.
 */
#include "entries/Now.h"
#include "entries/parse/FieldTokens.h"
#include "entries/parse/Grammars.h"
#include "storage/Text.h"

#include <algorithm>

namespace qv {
namespace {

constexpr int kMaxAmount = 999;
constexpr int kMaxTimeInterval = 99;

// Either fraction or minutes is filled, not both. The fraction stays as digits because its leading
// zeros count: "1.05" is not "1.5".
struct Amount {
    int whole = 0;
    DurationUnit unit{};
    std::string fraction;  ///< the digits behind the period
    int minutes = 0;       ///< of "1:30 hr"
};

// The first letter decides. M may be minutes or months, so the caller says which; an empty word
// gives no unit.
std::optional<DurationUnit> UnitOfLetter(std::string_view word, DurationUnit meaningOfM)
{
    switch (word.empty() ? '\0' : word.front()) {
    case 'M':
        return meaningOfM;
    case 'H':
        return DurationUnit::Hours;
    case 'D':
        return DurationUnit::Days;
    case 'W':
        return DurationUnit::Weeks;
    case 'Y':
        return DurationUnit::Years;
    default:
        return std::nullopt;
    }
}

bool IsUnitOfTime(DurationUnit unit)
{
    return unit == DurationUnit::Minutes || unit == DurationUnit::Hours;
}

bool TakesUnit(FieldKind kind, DurationUnit unit)
{
    // Years are refused for all kinds, and months for a duration.
    if (unit == DurationUnit::Years)
        return false;
    if (kind == FieldKind::Duration)
        return unit != DurationUnit::Months;
    // With years gone, a DateOrTime field takes any unit, a Time field minutes and hours, and a
    // Date field days, weeks and months.
    return kind == FieldKind::DateOrTime || (kind == FieldKind::Time) == IsUnitOfTime(unit);
}

/// "12 mid" is a time, and "12 dec" and "12 may" are dates.
bool OnlyLooksLikeUnit(FieldKind kind, std::int64_t amount, std::string_view word)
{
    // The word must not be empty here. In a duration field "12 mid" is refused, but "5 mid" still
    // reads as 5 minutes.
    if (word.substr(1).starts_with("ID"))
        return kind != FieldKind::Duration || amount == 12;
    const bool takesDates = kind == FieldKind::Date || kind == FieldKind::DateOrTime;
    return takesDates && (word.starts_with("DE") || word.starts_with("MA"));
}

std::optional<DurationUnit> ReadUnit(FieldKind kind, std::int64_t amount, std::string_view word)
{
    // M alone is months in a date field and minutes elsewhere; "MO" and "MT" are months in any
    // field.
    const bool months = kind == FieldKind::Date || word.starts_with("MO") || word.starts_with("MT");
    const auto unit = UnitOfLetter(word, months ? DurationUnit::Months : DurationUnit::Minutes);
    // The test of unit must stay first: it fails for an empty word, on which substr(1) in
    // OnlyLooksLikeUnit would throw.
    return unit && TakesUnit(kind, *unit) && !OnlyLooksLikeUnit(kind, amount, word) ? unit : std::nullopt;
}

/// The number between the amount and its unit: a fraction after a period, else minutes.
bool ReadSecondNumber(Amount& amount, char separator, const FieldToken& number)
{
    if (!number.IsNumber())
        return false;
    if (separator == '.') {
        amount.fraction.assign(number.text.begin(), std::ranges::find_if_not(number.text, IsAsciiDigit));
        return true;
    }
    // Minutes go with hours alone and stop at 59, so "1:30 day" and "1:75 hr" are refused.
    if (amount.unit != DurationUnit::Hours || number.Value() > 59)
        return false;
    amount.minutes = static_cast<int>(number.Value());
    return true;
}

std::optional<Amount> ReadAmount(FieldKind kind, FieldTokens tokens)
{
    const FieldToken& first = tokens.front();
    // With two tokens the second is the unit. With more, the third is, and the second must be a
    // number.
    const bool hasSecondNumber = tokens.size() > 2;
    const bool startsRight = first.IsNumber() || (hasSecondNumber && first.text == ".");
    if (tokens.size() < 2 || !startsRight || first.Value() > kMaxAmount)
        return std::nullopt;

    const auto unit = ReadUnit(kind, first.Value(), tokens[hasSecondNumber ? 2 : 1].text);
    if (!unit)
        return std::nullopt;
    Amount amount{static_cast<int>(first.Value()), *unit, "", 0};
    if (hasSecondNumber && !ReadSecondNumber(amount, first.separator, tokens[1]))
        return std::nullopt;
    return amount;
}

int MinutesIn(DurationUnit unit)
{
    switch (unit) {
    case DurationUnit::Hours:
        return 60;
    case DurationUnit::Days:
        return kMinutesPerDay;
    case DurationUnit::Weeks:
        return 7 * kMinutesPerDay;
    case DurationUnit::Months:
        // A month is a flat 30 days here. Date fields do not come this way; they add calendar
        // months through DateAdd.
        return 30 * kMinutesPerDay;
    default:
        return 1;
    }
}

std::int32_t InTenths(const Amount& amount)
{
    const std::int32_t tenthsPerUnit = MinutesIn(amount.unit) * kTenthsPerMinute;

    // Going from the last digit to the first, a fraction of any length stays in range.
    std::int32_t fraction = 0;
    // For "1.25 hr", 600 tenths to the hour: the 5 gives 3000 / 10 = 300, then the 2 gives (300 +
    // 1200) / 10 = 150, a quarter of an hour.
    for (auto digit = amount.fraction.rbegin(); digit != amount.fraction.rend(); ++digit)
        fraction = (fraction + (*digit - '0') * tenthsPerUnit) / 10;
    // The largest whole part, 999 months, is 431,568,000 tenths and fits in 32 bits.
    return amount.whole * tenthsPerUnit + fraction + amount.minutes * kTenthsPerMinute;
}

bool IsBareZero(FieldTokens tokens)
{
    return tokens.size() == 1 && tokens.front().IsNumber() && tokens.front().Value() == 0;
}

bool SaysNone(FieldKind kind, FieldTokens tokens)
{
    if (kind == FieldKind::Date)
        return false;
    // A lone 0 means none except in a time field, where it is left unparsed by this grammar.
    return (tokens.size() == 1 && IsNoneWord(tokens.front().text)) ||
           (kind != FieldKind::Time && IsBareZero(tokens));
}

}  // namespace

std::optional<ParseResult> ParseAmountText(FieldKind kind, std::string_view text, const ParseOptions& options)
{
    // An empty date field is no value only if the options allow it; the other kinds always accept
    // it.
    if (text.empty() && (kind != FieldKind::Date || options.allowNone))
        return NoValue{};

    const bool hasSign = text.starts_with('+') || text.starts_with('-');
    const int direction = text.starts_with('-') ? -1 : 1;
    // Blanks after the sign are dropped, so "+ 3 days" reads like "+3 days".
    const auto tokens = SplitFieldTokens(hasSign ? TrimStart(text.substr(1)) : text);
    if (SaysNone(kind, tokens))
        return NoValue{};
    const auto amount = ReadAmount(kind, tokens);
    if (!amount)
        return std::nullopt;

    if (kind == FieldKind::Date) {
        // A signed amount moves the date already in the field, an unsigned one counts from now:
        // "+3 days" on the 10th gives the 13th, whatever today is. An undated field falls back to
        // now.
        PackedDateTime date = hasSign && options.fieldDate.IsDated() ? options.fieldDate : gNow;
        DateAdd(date, direction * amount->whole, ToDateUnit(amount->unit));
        return CalendarDate{date, hasSign};
    }
    const std::int32_t tenths = direction * InTenths(*amount);
    // Durations stay in tenths of a minute. Other kinds get whole minutes, cut towards zero: "1.5
    // min" becomes 1 and "-1.5 min" becomes -1.
    return RelativeAmount{kind == FieldKind::Duration ? tenths : tenths / kTenthsPerMinute, hasSign};
}

std::optional<Interval> ParseIntervalText(FieldKind kind, std::string_view text)
{
    const auto tokens = SplitFieldTokens(text);
    if (text.empty() || IsNoneWord(text) || IsBareZero(tokens))
        return Interval{};
    if (tokens.size() != 2 || !tokens[0].IsNumber())
        return std::nullopt;

    const bool ofTime = kind == FieldKind::TimeInterval;
    const std::string& word = tokens[1].text;
    // M takes the meaning that suits the field unless the word says otherwise. "5 mo" in a time
    // interval thus becomes months, and "5 min" in the other kind minutes, so that the check below
    // refuses them instead of misreading them.
    const bool minutes = ofTime ? !word.starts_with("MO") : word.starts_with("MI");
    const auto unit = UnitOfLetter(word, minutes ? DurationUnit::Minutes : DurationUnit::Months);
    // The unit must be of the field's own sort, and a time interval stops at 99 where the other
    // goes to 999. TakesUnit is not asked, so years are accepted here.
    if (!unit || IsUnitOfTime(*unit) != ofTime ||
        tokens[0].Value() > (ofTime ? kMaxTimeInterval : kMaxAmount))
        return std::nullopt;
    return Interval{static_cast<int>(tokens[0].Value()), unit};
}

}  // namespace qv
