/*
 * Turns print measures and counts into settings text and back, where a measure is an int in
 * thousandths of an inch and text that cannot be read gives nothing.
 */
#include "printing/settings/Measures.h"

#include "entries/format/NumberText.h"
#include "entries/parse/FieldParser.h"
#include "storage/settings/ValueText.h"

#include <algorithm>
#include <cstdint>
#include <variant>

namespace qv {

std::string FormatMeasure(int thousandths)
{
    return FormatDecimal(static_cast<std::uint32_t>(std::max(thousandths, 0)), 1000);
}

std::optional<int> ParseMeasure(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    const std::optional<ParseResult> result = ParseFieldText(FieldKind::Decimal, text);
    const auto* decimal = result ? std::get_if<DecimalNumber>(&*result) : nullptr;
    if (decimal == nullptr)
        return std::nullopt;
    return decimal->thousandths;
}

std::optional<int> ParseCount(std::string_view text)
{
    text = TrimBlanks(text);
    // Nine digits make at most 999999999, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 9 ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int count = 0;
    for (const char c : text)
        count = count * 10 + (c - '0');
    return count;
}

int MillimetresToThousandths(int thousandthsOfMillimetre)
{
    // The product is taken in 64 bits because ten times a large int may not fit: 63500 * 10 / 254
    // = 2500.
    return static_cast<int>(std::int64_t{thousandthsOfMillimetre} * 10 / 254);
}

}  // namespace qv
