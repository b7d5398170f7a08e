/*
 * Text helpers for comparing, splitting and formatting. The comparisons share CompareFolded and
 * differ in the folding function and in whether the result is a byte difference or just its sign.
 */
#include "storage/Text.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace qv {

namespace {

constexpr char kFieldEnd = '\a';

// Reading NUL past the end lets a shorter text sort first and ends the loop in CompareFolded.
char CharAt(std::string_view text, std::size_t index)
{
    return index < text.size() ? text[index] : '\0';
}

int Difference(char a, char b)
{
    return static_cast<unsigned char>(a) - static_cast<unsigned char>(b);
}

int CompareFolded(std::string_view a, std::string_view b, char (*fold)(char))
{
    for (std::size_t i = 0;; ++i) {
        const char left = CharAt(a, i);
        const char right = CharAt(b, i);
        if (left == '\0')
            return Difference(left, right);
        if (left != right && fold(left) != fold(right))
            return Difference(fold(left), fold(right));
    }
}

}  // namespace

// Returns the difference itself: "a" against "C" gives 97 - 99 = -2, where StrCmpI gives -1.
int FarStrCmpI(std::string_view a, std::string_view b)
{
    return CompareFolded(a, b, AsciiLower);
}

int FarStrNCmpIDiff(std::string_view a, std::string_view b, std::size_t count)
{
    return FarStrCmpI(a.substr(0, count), b.substr(0, count));
}

int StrCmpI(std::string_view a, std::string_view b)
{
    return std::clamp(CompareFolded(a, b, AnsiLower), -1, 1);
}

int FarStrNCmpI(std::string_view a, std::string_view b, std::size_t count)
{
    return StrCmpI(a.substr(0, count), b.substr(0, count));
}

void StripBlanks(std::string& text, Commas commas)
{
    std::erase_if(text, [commas](char c) { return c == ' ' || (c == ',' && commas == Commas::Strip); });
}

// The limit includes room for a terminator, so at most limit - 1 characters are returned. From
// "ab\acd" with limit 10 it returns "ab" and leaves "cd" in the view.
std::string CopyFieldN(std::string_view& fields, std::size_t limit)
{
    if (limit == 0)
        return {};
    const std::string_view longest = fields.substr(0, limit - 1);
    const std::string_view field = longest.substr(0, longest.find(kFieldEnd));
    fields.remove_prefix(std::min(field.size() + 1, fields.size()));
    return std::string(UpToNul(field));
}

std::string Printf(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    // This first pass only measures. It uses up the argument list, which must be started again for
    // the second; a negative length, meaning failure, yields an empty text.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

// Expects bare line feeds: an existing carriage return would be doubled.
std::string WithCarriageReturns(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

}  // namespace qv
