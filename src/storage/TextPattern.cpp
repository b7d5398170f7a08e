#include "storage/TextPattern.h"

#include "storage/ByteWords.h"

#include <algorithm>

namespace qv {

namespace {

/// With this bit set in each byte, capitals equal their small letters (and some other bytes each other).
constexpr ByteWord kCaseBits = EightTimes('a' - 'A');

ByteWord EightTimesCaseless(char c)
{
    return EightTimes(static_cast<std::uint8_t>(c)) | kCaseBits;
}

}  // namespace

TTextPattern TTextPattern::Compile(std::string_view pattern)
{
    TTextPattern compiled;
    compiled.lowered_ = UpToNul(pattern);
    std::ranges::transform(compiled.lowered_, compiled.lowered_.begin(), AsciiLower);
    return compiled;
}

std::optional<std::size_t> TTextPattern::Find(std::string_view text, TextMatch match) const
{
    if (lowered_.empty() || lowered_.size() > text.size())
        return std::nullopt;

    // Words are too short for a skip table to pay. Instead eight places at a time are sifted by the pattern's
    // first and last characters, and only those that pass are compared.
    const ByteWord first = EightTimesCaseless(lowered_.front());
    const ByteWord last = EightTimesCaseless(lowered_.back());
    const ByteView starts = AsBytes(text);
    const ByteView ends = starts.subspan(lowered_.size() - 1);
    for (std::size_t offset = 0; offset < ends.size(); offset += kWordBytes) {
        const ByteWord differences =
            ((LoadWord(starts, offset) | kCaseBits) ^ first) | ((LoadWord(ends, offset) | kCaseBits) ^ last);
        for (ByteWord passed = MarkZeroBytes(differences); passed != 0; passed &= passed - 1) {
            if (const std::size_t start = offset + FirstMarkedByte(passed); MatchesAt(text, start, match))
                return start;
        }
    }
    return std::nullopt;
}

bool TTextPattern::MatchesAt(std::string_view text, std::size_t start, TextMatch match) const
{
    const std::size_t end = start + lowered_.size();
    if (end > text.size())
        return false;
    if (match != TextMatch::Anywhere && start > 0 && !IsWordSeparator(text[start - 1]))
        return false;
    if (match == TextMatch::WholeWord && end < text.size() && !IsWordSeparator(text[end]))
        return false;
    return std::ranges::equal(text.substr(start, lowered_.size()), lowered_, {}, AsciiLower);
}

}  // namespace qv
