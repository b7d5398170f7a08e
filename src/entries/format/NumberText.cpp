/*
 * Formats priorities, ordinals and fixed-point quotients from their arguments alone.
 */
#include "entries/format/NumberText.h"

#include "storage/EntryType.h"
#include "storage/Text.h"

namespace qv {

std::string FormatPriority(std::uint8_t priority)
{
    // The named priorities must leave before the arithmetic, which would spell them as letter and
    // digit.
    switch (priority) {
    case kHighPriority:
        return "Hi";
    case kLowPriority:
        return "Lo";
    case kNoPriority:
        return "No";
    default:
        break;
    }

    std::string text;
    // Tens become a letter and a zero unit is omitted: 5 is "5", 10 is "A", 11 is "A1".
    if (priority >= 10)
        text += static_cast<char>('A' + priority / 10 - 1);
    if (priority % 10 != 0)
        text += static_cast<char>('0' + priority % 10);
    return text;
}

std::string FormatOrdinal(int number)
{
    constexpr const char* kSuffixes[] = {"th ", "st ", "nd ", "rd "};
    const int lastDigit = number % 10;
    // The teens all take "th": 12 is "12th ", but 22 is "22nd ".
    const bool hasOwnSuffix = lastDigit >= 1 && lastDigit <= 3 && number / 10 != 1;
    return std::to_string(number) + kSuffixes[hasOwnSuffix ? lastDigit : 0];
}

std::string FormatDecimal(std::uint32_t value, std::uint32_t divisor)
{
    // The largest remainder sets the width: 1000 gives 999, hence three digits.
    const auto digits = static_cast<int>(std::to_string(divisor - 1).size());
    return Printf("%u.%0*u", value / divisor, digits, value % divisor);
}

}  // namespace qv
