#pragma once

#include "storage/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// Control characters, the blank and ASCII punctuation. Every byte above ASCII belongs to a word.
constexpr bool IsWordSeparator(char c)
{
    return !IsAsciiLetter(c) && !IsAsciiDigit(c) && static_cast<unsigned char>(c) < 0x80;
}

enum class TextMatch { WholeWord, WordStart, Anywhere };

/// A text to be looked for in many others, without regard to the case of A-Z.
class TTextPattern {
public:
    static TTextPattern Compile(std::string_view pattern);

    /// The offset of the first match. A NUL in the text is a separator, not its end. An empty pattern finds
    /// nothing.
    std::optional<std::size_t> Find(std::string_view text, TextMatch match) const;

private:
    bool MatchesAt(std::string_view text, std::size_t start, TextMatch match) const;

    std::string lowered_;
};

}  // namespace qv
