#pragma once

#include <cstdint>
#include <string>

namespace qv {

/// "Hi", "1" to "9", "A", "A1" to "I9", "Lo" or "No".
std::string FormatPriority(std::uint8_t priority);

/// "1st ", "22nd ": with a blank behind it. For numbers up to 99.
std::string FormatOrdinal(int number);

/// The quotient, a period and the remainder, padded to the digits of the largest: (1050, 1000) is "1.050".
/// The divisor is not 0.
std::string FormatDecimal(std::uint32_t value, std::uint32_t divisor);

}  // namespace qv
