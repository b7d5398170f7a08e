#pragma once

#include <string>
#include <string_view>

// Comparisons and small edits of ANSI text that the standard library lacks. A NUL ends a text early, so a
// padded field can be passed whole.

namespace qv {

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Without regard to the case of A-Z alone. The result is the difference of the first bytes that differ.
int FarStrCmpI(std::string_view a, std::string_view b);
int FarStrNCmpIDiff(std::string_view a, std::string_view b, std::size_t count);

/// Without regard to case, accented letters included: -1, 0 or 1. For every name that a user types.
int StrCmpI(std::string_view a, std::string_view b);
int FarStrNCmpI(std::string_view a, std::string_view b, std::size_t count);

/// The text up to its first NUL.
constexpr std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

/// The text without those of the characters that stand at its start, its end or both.
constexpr std::string_view TrimStart(std::string_view text, std::string_view characters = " ")
{
    const std::size_t start = text.find_first_not_of(characters);
    return text.substr(start == std::string_view::npos ? text.size() : start);
}

constexpr std::string_view TrimEnd(std::string_view text, std::string_view characters = " ")
{
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

constexpr std::string_view Trim(std::string_view text, std::string_view characters = " ")
{
    return TrimEnd(TrimStart(text, characters), characters);
}

enum class Commas { Keep, Strip };

/// Removes every blank, not only those at the ends.
void StripBlanks(std::string& text, Commas commas = Commas::Keep);

/// Makes each line feed a CR LF.
std::string WithCarriageReturns(std::string_view text);

/// Takes one field off the front of a text whose fields end with BEL, as the previous version stored them. At
/// most `limit` bytes are taken, and the last of them counts as the BEL whatever it is.
std::string CopyFieldN(std::string_view& fields, std::size_t limit);

/// printf into a string of whatever length it takes.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);

}  // namespace qv
