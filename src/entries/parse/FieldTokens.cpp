/*
 * Cuts typed text into the short tokens that the grammars work on. SplitFieldTokens calls
 * TakeToken repeatedly, and each call shortens the text from the front. A token ends at a
 * separator or where digits and letters meet, so "3d" and "3 d" differ only in the recorded
 * separator.
 */
#include "entries/parse/FieldTokens.h"

#include "storage/Text.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::size_t kMaxTokens = 5;
constexpr std::string_view kSeparators = "-,.:;'/ ";

enum class CharClass { Digit, Letter, Separator, Other };

CharClass ClassOf(char c)
{
    if (IsAsciiDigit(c))
        return CharClass::Digit;
    if (IsAsciiLetter(c))
        return CharClass::Letter;
    return kSeparators.find(c) == std::string_view::npos ? CharClass::Other : CharClass::Separator;
}

/// Takes a token and the separators behind it off the front of a text that does not start with one.
FieldToken TakeToken(std::string_view& text)
{
    FieldToken token;
    const CharClass first = text.empty() ? CharClass::Other : ClassOf(text.front());
    for (; !text.empty(); text.remove_prefix(1)) {
        const CharClass next = ClassOf(text.front());
        // Only the first separator of a run is recorded, as the rest are trimmed below: "12, 5"
        // keeps the comma. A change from digits to letters leaves '\0'.
        if (next == CharClass::Separator)
            token.separator = text.front();
        if (next != first && next != CharClass::Other)
            break;
        token.text += AsciiUpper(text.front());
    }
    text = TrimStart(text, kSeparators);
    return token;
}

}  // namespace

bool FieldToken::IsNumber() const
{
    return !text.empty() && IsAsciiDigit(text.front());
}

std::int64_t FieldToken::Value() const
{
    return LeadingNumber(text);
}

std::vector<FieldToken> SplitFieldTokens(std::string_view text)
{
    std::vector<FieldToken> tokens;
    if (!text.empty() && ClassOf(text.front()) == CharClass::Separator) {
        tokens.push_back({std::string(1, text.front()), text.front()});
        text = TrimStart(text, kSeparators);
    }
    // The body runs at least once, so even an empty text gives one token and callers may use the
    // first unchecked. A separator behind the last token asks for one more round, which adds the
    // empty token.
    do {
        tokens.push_back(TakeToken(text));
    } while (tokens.size() < kMaxTokens && (!text.empty() || tokens.back().separator != '\0'));
    return tokens;
}

bool HasBadSeparator(FieldTokens tokens, std::string_view allowed)
{
    return std::ranges::any_of(tokens, [allowed](const FieldToken& token) {
        // '\0' means that no separator ended the token, so it is never a bad one.
        return token.separator != '\0' && allowed.find(token.separator) == std::string_view::npos;
    });
}

std::int64_t LeadingNumber(std::string_view text)
{
    constexpr std::int64_t kTooLarge = std::int64_t{1} << 32;

    std::int64_t number = 0;
    // The cap is applied at each digit, so the product cannot overflow 64 bits however long the
    // text is. Without a leading digit the result is 0.
    for (std::size_t i = 0; i < text.size() && IsAsciiDigit(text[i]); ++i)
        number = std::min(number * 10 + (text[i] - '0'), kTooLarge);
    return number;
}

bool IsNoneWord(std::string_view text)
{
    return FarStrCmpI(text, "No") == 0 || FarStrCmpI(text, "None") == 0;
}

}  // namespace qv
