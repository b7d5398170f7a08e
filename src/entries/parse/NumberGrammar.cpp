/*
 * Reads whole numbers and decimals that have no sign. Both parsers check that the characters are
 * digits, let LeadingNumber convert them, and leave the 32-bit range check to IfItFits.
 */
#include "entries/parse/FieldTokens.h"
#include "entries/parse/Grammars.h"
#include "storage/Text.h"

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// True for an empty text as well, which lets ".5" and "5." through as decimals.
bool IsAllDigits(std::string_view text)
{
    return std::ranges::all_of(text, IsAsciiDigit);
}

template <class Number>
std::optional<ParseResult> IfItFits(std::int64_t value)
{
    if (!std::in_range<std::int32_t>(value))
        return std::nullopt;
    return Number{static_cast<std::int32_t>(value)};
}

}  // namespace

std::optional<ParseResult> ParseNumberText(std::string_view text, const ParseOptions& options)
{
    // The empty text must be dealt with here, because front() is called on it next.
    if (text.empty() || IsNoneWord(text) || FarStrCmpI(text, "Auto") == 0)
        return NoValue{};
    if (options.lastValue && AsciiUpper(text.front()) == 'L')
        return WholeNumber{*options.lastValue};
    return IsAllDigits(text) ? IfItFits<WholeNumber>(LeadingNumber(text)) : std::nullopt;
}

std::optional<ParseResult> ParseDecimalText(std::string_view text, const ParseOptions& options)
{
    if (options.allowNone && (text.empty() || IsNoneWord(text)))
        return NoValue{};

    const std::string_view whole = text.substr(0, text.find('.'));
    std::string fraction(text.substr(std::min(whole.size() + 1, text.size())));
    if (!IsAllDigits(whole) || !IsAllDigits(fraction))
        return std::nullopt;
    // Pads or cuts to thousandths without rounding: "1.5" becomes 1 and "500", thus 1500, and
    // "2.0049" becomes 2004.
    fraction.resize(3, '0');
    return IfItFits<DecimalNumber>(LeadingNumber(whole) * 1000 + LeadingNumber(fraction));
}

}  // namespace qv
