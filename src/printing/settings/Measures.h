#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the settings files spell print measures: thousandths of an inch as whole inches, a point and three
// digits ("0.250"), and counts as plain digits.

namespace qv {

/// "0.250". A negative measure is written as 0.
std::string FormatMeasure(int thousandths);

/// "0.25", "1", ".5": up to three digits after the point count. Nothing for an empty text, a sign, any other
/// character, or a number beyond the 32 bits of the job.
std::optional<int> ParseMeasure(std::string_view text);

/// Digits only; nothing for anything else.
std::optional<int> ParseCount(std::string_view text);

/// Thousandths of a millimetre to thousandths of an inch, rounded down: 63.500 mm is 2.500 in.
int MillimetresToThousandths(int thousandthsOfMillimetre);

}  // namespace qv
