/*
 * Splits a text into sections of raw lines and edits those lines in place, so that comments and
 * nonsense survive a change. The first section has no heading and takes the lines before the first
 * one. Lookups go through FindSection and then the predicate from Sets, and both stop at the first
 * match. KeyLine and Unwrap are a pair: what one writes, the other must read back.
 */
#include "storage/settings/IniText.h"

#include "storage/Text.h"
#include "storage/settings/ValueText.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

/// DOS editors end a file with this, and DOS programs stop reading at it.
constexpr char kEndOfFileMark = '\x1A';

std::string_view TakeLine(std::string_view& text)
{
    std::string_view line = text.substr(0, text.find('\n'));
    // The CR still counts in the size here, so it is cut off only afterwards. The minimum is for a
    // last line without LF: "a=1" has 3 characters, and removing 4 would be out of range.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

bool IsHeading(std::string_view line)
{
    return SkipBlanks(line).starts_with('[');
}

std::string_view NameInHeading(std::string_view heading)
{
    // Without a ']' the name runs to the end of the line, so "[Fonts" is found as Fonts.
    heading.remove_prefix(heading.find('[') + 1);
    return heading.substr(0, heading.find(']'));
}

bool SameName(std::string_view a, std::string_view b)
{
    return StrCmpI(TrimBlanks(a), TrimBlanks(b)) == 0;
}

/// Empty for a line that sets nothing.
std::string_view KeyOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || SkipBlanks(line).starts_with(';'))
        return {};
    return TrimBlanks(line.substr(0, equals));
}

bool IsKeyLine(std::string_view line)
{
    return !KeyOf(line).empty();
}

// The predicate holds a view of `key`, which must outlive it. An empty key matches no line.
auto Sets(std::string_view key)
{
    return [key](std::string_view line) { return IsKeyLine(line) && SameName(KeyOf(line), key); };
}

/// What a reader makes of the text behind the '='.
std::string_view Unwrap(std::string_view text)
{
    text = TrimBlanks(text);
    // The size test keeps a lone quote from being taken for both ends of a pair.
    const bool quoted = text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.ends_with(text[0]);
    return quoted ? text.substr(1, text.size() - 2) : text;
}

std::string KeyLine(std::string_view key, std::string_view value)
{
    // Quotes are added where reading would strip something: " a " would come back as "a". A value
    // that has its own quotes gets a second pair, of which Unwrap takes off just the outer one.
    const std::string quote = Unwrap(value) == value ? "" : "\"";
    return std::string(key) + '=' + quote + std::string(value) + quote;
}

bool FitsOneLine(std::string_view text)
{
    return std::ranges::none_of(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

}  // namespace

TIniText::TIniText(std::string_view text) : sections_(1)
{
    if (text.ends_with(kEndOfFileMark))
        text.remove_suffix(1);
    while (!text.empty()) {
        if (const std::string_view line = TakeLine(text); IsHeading(line))
            sections_.push_back({std::string(line)});
        else
            sections_.back().lines.emplace_back(line);
    }
}

std::string TIniText::Text() const
{
    std::string text;
    for (const Section& section : sections_) {
        if (!section.heading.empty())
            text.append(section.heading).append(kLineEnd);
        for (const std::string& line : section.lines)
            text.append(line).append(kLineEnd);
    }
    return text;
}

std::string TIniText::Value(std::string_view section, std::string_view key) const
{
    const auto index = FindSection(section);
    if (!index)
        return {};
    const auto& lines = sections_[*index].lines;
    const auto line = std::ranges::find_if(lines, Sets(key));
    if (line == lines.end())
        return {};
    // The '=' is sure to be there, as Sets accepts no line without one.
    return std::string(Unwrap(std::string_view(*line).substr(line->find('=') + 1)));
}

bool TIniText::HasKeys(std::string_view section) const
{
    const auto index = FindSection(section);
    return index && std::ranges::any_of(sections_[*index].lines, IsKeyLine);
}

bool TIniText::CanHold(std::string_view section, std::string_view key, std::string_view value)
{
    // Builds the line and parses it again instead of listing forbidden characters. The key "a=b"
    // gives a line whose key reads as "a", so it is refused; so are keys that start with ';' or
    // '['.
    const std::string line = KeyLine(key, value);
    const bool soundKey = IsKeyLine(line) && !IsHeading(line) && KeyOf(line) == TrimBlanks(key);
    return soundKey && FitsOneLine(line) && FitsOneLine(section) &&
           section.find(']') == std::string_view::npos;
}

void TIniText::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    const auto index = FindSection(section);
    auto& lines = (index ? sections_[*index] : AppendSection(section)).lines;
    // An existing line keeps its spelling of the key. Otherwise base() gives the place behind the
    // last key line, ahead of trailing comments and blank lines; in a section without keys that is
    // its beginning.
    if (const auto line = std::ranges::find_if(lines, Sets(key)); line != lines.end())
        *line = KeyLine(KeyOf(*line), value);
    else
        lines.insert(std::find_if(lines.rbegin(), lines.rend(), IsKeyLine).base(), KeyLine(key, value));
}

// Both remove the later namesakes too, which would otherwise come to light.

void TIniText::RemoveKey(std::string_view section, std::string_view key)
{
    // A later section of the same name is left alone, since lookups do not get that far.
    if (const auto index = FindSection(section))
        std::erase_if(sections_[*index].lines, Sets(key));
}

void TIniText::RemoveSection(std::string_view section)
{
    // Searched anew each time, because erasing shifts the indexes behind.
    while (const auto index = FindSection(section))
        sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(*index));
}

std::optional<std::size_t> TIniText::FindSection(std::string_view name) const
{
    // Starts at 1, or an empty name would match the section without a heading.
    for (std::size_t index = 1; index < sections_.size(); ++index)
        if (SameName(NameInHeading(sections_[index].heading), name))
            return index;
    return std::nullopt;
}

TIniText::Section& TIniText::AppendSection(std::string_view name)
{
    // Sets the new section off with a blank line, unless the last section has no lines or already
    // ends in a blank one. `above` must not be used after the emplace_back below, which can move
    // the sections.
    if (auto& above = sections_.back().lines; !above.empty() && !TrimBlanks(above.back()).empty())
        above.emplace_back();
    return sections_.emplace_back(Section{'[' + std::string(name) + ']'});
}

}  // namespace qv
