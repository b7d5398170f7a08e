#pragma once

#include <string>
#include <string_view>

// Comparisons and small edits of ANSI text that the standard library lacks. A NUL ends a text early, so a
// padded field can be passed whole.

namespace qv {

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

/// printf into a string of whatever length it takes.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);

}  // namespace qv
