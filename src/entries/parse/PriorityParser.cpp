/*
 * Turns a typed priority into one byte, trying words first, then numbers, then a letter with an
 * optional digit.
 */
#include "entries/parse/PriorityParser.h"

#include "entries/parse/FieldTokens.h"
#include "platform/CodePage.h"
#include "storage/EntryType.h"
#include "storage/Text.h"

namespace qv {

std::optional<std::uint8_t> ParsePriority(std::string_view text, ZeroDigit zeroDigit)
{
    std::string typed = AnsiLower(TrimStart(text, " \t"));
    if (typed.starts_with("hi"))
        return kHighPriority;
    if (typed.starts_with("lo"))
        return kLowPriority;
    if (typed.starts_with("no"))
        return kNoPriority;

    // Done after the words are tried, so "a-1" becomes "a1". What holds only punctuation ends up
    // empty and means no priority.
    std::erase_if(typed, [](char c) { return !IsAsciiLetter(c) && !IsAsciiDigit(c); });
    if (typed.empty())
        return kNoPriority;
    if (typed == "100")
        return kLowPriority;
    if (typed.size() > 2 || (typed.size() == 2 && !IsAsciiDigit(typed[1])))
        return std::nullopt;
    if (IsAsciiDigit(typed[0]))
        return static_cast<std::uint8_t>(LeadingNumber(typed));
    if (typed[0] > 'i' || (typed.ends_with('0') && zeroDigit == ZeroDigit::Refuse))
        return std::nullopt;
    // The letter gives the tens: "a" is 10, "b3" is 23 and "i9" is 99. "a0" would equal "a", which
    // is why `zeroDigit` decides on it above.
    return static_cast<std::uint8_t>(10 * (typed[0] - 'a' + 1) + LeadingNumber(typed.substr(1)));
}

}  // namespace qv
