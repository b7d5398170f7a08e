#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// A run of digits or of letters, with any strange characters that follow.
struct FieldToken {
    std::string text;       ///< in upper case
    char separator = '\0';  ///< the one that ended it, if any

    bool IsNumber() const;
    std::int64_t Value() const;
};

using FieldTokens = std::span<const FieldToken>;

/// One to five tokens; the rest of the text is dropped. A separator that starts the text is a token of its
/// own, and one that ends it leaves an empty token.
std::vector<FieldToken> SplitFieldTokens(std::string_view text);

bool HasBadSeparator(FieldTokens tokens, std::string_view allowed);

/// The number that the digits at the start of a text make. It stops growing once it is too large for 32 bits.
std::int64_t LeadingNumber(std::string_view text);

/// "No" or "None", in any case.
bool IsNoneWord(std::string_view text);

}  // namespace qv
