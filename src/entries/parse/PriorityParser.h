#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

/// Whether "A0" may be typed for "A".
enum class ZeroDigit { Refuse, Allow };

/// Reads "High", "Low", "None", 0 to 100, or a letter from A to I with or without a digit. Punctuation is
/// ignored, and an empty text is kNoPriority.
std::optional<std::uint8_t> ParsePriority(std::string_view text, ZeroDigit zeroDigit = ZeroDigit::Refuse);

}  // namespace qv
