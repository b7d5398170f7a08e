/*
 * Keeps an editor's display lines together with a running character total, so that Total() needs
 * no walk over the text. The methods that add, remove or replace characters adjust total_ by the
 * difference in the same call, and it has to match the sum of the line lengths. Positions are not
 * cached: the offset conversions add up line lengths from a starting line, so their cost grows
 * with the line number. The two free functions prepare incoming text by cleaning its line ends and
 * then cutting it into pieces.
 */
#include "editing/text/TextLines.h"

#include <algorithm>

namespace qv {

char TTextLines::At(int line, int column) const
{
    if (line < 0 || line >= Count() || column < 0 || column >= Length(line))
        return 0;
    return Text(line)[static_cast<std::size_t>(column)];
}

void TTextLines::Clear()
{
    // One empty line is left rather than none, because the position methods use Count() - 1 as a
    // valid index.
    lines_.assign(1, Line{});
    total_ = 0;
    modified_ = false;
}

void TTextLines::SetText(int line, std::string text)
{
    std::string& target = lines_[static_cast<std::size_t>(line)].text;
    // The old length is read before the move below replaces it. Subtracting first cannot wrap, as
    // total_ already includes this line.
    total_ = total_ - target.size() + text.size();
    target = std::move(text);
    modified_ = true;
}

void TTextLines::InsertChars(int line, int column, std::string_view characters)
{
    std::string& target = lines_[static_cast<std::size_t>(line)].text;
    // The column is raised to 0 before the cast: a negative one would turn into a huge unsigned
    // value and land at the end of the line instead of its start.
    target.insert(std::min(static_cast<std::size_t>(std::max(column, 0)), target.size()), characters);
    total_ += characters.size();
    modified_ = true;
}

void TTextLines::EraseChars(int line, int column, int count)
{
    std::string& target = lines_[static_cast<std::size_t>(line)].text;
    const auto from = std::min(static_cast<std::size_t>(std::max(column, 0)), target.size());
    // With "hello", column 3 and count 10, `from` is 3 and only the 2 characters left are removed.
    // When nothing is left to remove, the modified flag stays as it was.
    const auto removed = std::min(static_cast<std::size_t>(std::max(count, 0)), target.size() - from);
    if (removed == 0)
        return;
    target.erase(from, removed);
    total_ -= removed;
    modified_ = true;
}

void TTextLines::OpenLines(int index, int count)
{
    if (count <= 0)
        return;
    index = std::clamp(index, 0, Count());
    // Copied out before the insert, which moves elements and may reallocate them. The total needs
    // no change, since the opened lines are empty.
    const std::uint8_t style = index > 0 ? lines_[static_cast<std::size_t>(index - 1)].style : 0;
    lines_.insert(lines_.begin() + index, static_cast<std::size_t>(count), Line{{}, style});
}

void TTextLines::CloseLines(int index, int count)
{
    index = std::clamp(index, 0, Count());
    // Relies on the index being clamped already: Count() - index is then never negative, which
    // std::clamp needs for its upper bound.
    count = std::clamp(count, 0, Count() - index);
    if (count == 0)
        return;
    const auto first = lines_.begin() + index;
    for (auto line = first; line != first + count; ++line)
        total_ -= line->text.size();
    lines_.erase(first, first + count);
    if (lines_.empty())
        lines_.emplace_back();
    modified_ = true;
}

// Overwrites the lines that old and new have in common, then inserts the surplus or erases the
// rest. Replacing 3 lines by 5 overwrites 3 and inserts 2; replacing 3 by 1 overwrites 1 and
// erases 2. `styles` must have an entry for each text, as it is indexed without a check.
void TTextLines::ReplaceLines(int first, int count, std::vector<std::string> texts,
                              std::vector<std::uint8_t> styles)
{
    first = std::clamp(first, 0, Count());
    count = std::clamp(count, 0, Count() - first);
    const auto begin = lines_.begin() + first;
    // All the replaced lengths leave the total first, because the loop below overwrites the old
    // texts.
    for (auto line = begin; line != begin + count; ++line)
        total_ -= line->text.size();
    const std::size_t common = std::min(static_cast<std::size_t>(count), texts.size());
    for (std::size_t i = 0; i < common; ++i) {
        Line& line = lines_[static_cast<std::size_t>(first) + i];
        total_ += texts[i].size();
        line.text = std::move(texts[i]);
        line.style = styles[i];
    }
    if (texts.size() > common) {
        std::vector<Line> added;
        added.reserve(texts.size() - common);
        for (std::size_t i = common; i < texts.size(); ++i) {
            total_ += texts[i].size();
            added.push_back({std::move(texts[i]), styles[i]});
        }
        // The surplus goes in with one insert, so the lines behind it shift only once.
        lines_.insert(lines_.begin() + first + static_cast<int>(common),
                      std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    } else if (static_cast<std::size_t>(count) > common) {
        const auto from = lines_.begin() + first + static_cast<int>(common);
        lines_.erase(from, from + (count - static_cast<int>(common)));
    }
    if (lines_.empty())
        lines_.emplace_back();
}

std::uint32_t TTextLines::CharOffset(TextPosition position) const
{
    const int line = std::clamp(position.line, 0, Count() - 1);
    std::size_t offset = 0;
    for (int i = 0; i < line; ++i)
        offset += lines_[static_cast<std::size_t>(i)].text.size();
    return static_cast<std::uint32_t>(offset +
                                      static_cast<std::size_t>(std::clamp(position.column, 0, Length(line))));
}

// For lines "ab\n" and "cd", offset 4 passes the 3 characters of the first line and gives {1, 1}.
// Offset 3 gives {1, 0}, and an empty line is passed over because no offset is less than its
// length.
TextPosition TTextLines::OffsetToPosition(std::int64_t offset) const
{
    if (offset < 0)
        return {};
    for (int line = 0; line < Count(); ++line) {
        const auto length = static_cast<std::int64_t>(lines_[static_cast<std::size_t>(line)].text.size());
        if (offset < length)
            return {line, static_cast<int>(offset)};
        offset -= length;
    }
    const int last = Count() - 1;
    return {last, std::max(Length(last) - 1, 0)};
}

// `fromOffset` must be the offset at which `fromLine` starts. With soft line "abc" before "de",
// offset 3 gives {0, 3} here, where OffsetToPosition gives {1, 0}.
TextPosition TTextLines::OffsetToCaret(std::int64_t offset, int fromLine, std::int64_t fromOffset) const
{
    offset -= fromOffset;
    if (offset < 0)
        return {fromLine, 0};
    for (int line = std::max(fromLine, 0); line < Count(); ++line) {
        const auto length = static_cast<std::int64_t>(lines_[static_cast<std::size_t>(line)].text.size());
        // Just past a line feed is the start of the next line; the end of a soft line stays its own.
        if (offset < length || (offset == length && !EndsWithLineFeed(line)))
            return {line, static_cast<int>(offset)};
        offset -= length;
    }
    // Also reached when the last line ends with a line feed and the offset is just past it, as no
    // next line exists to take the caret.
    const int last = Count() - 1;
    return {last, Length(last)};
}

std::string TTextLines::Range(TextPosition from, TextPosition to) const
{
    std::string text;
    for (int line = std::max(from.line, 0); line <= std::min(to.line, Count() - 1); ++line) {
        const std::string& whole = Text(line);
        const auto begin = line == from.line
                               ? std::min(static_cast<std::size_t>(std::max(from.column, 0)), whole.size())
                               : 0;
        const auto end = line == to.line
                             ? std::min(static_cast<std::size_t>(std::max(to.column, 0)), whole.size())
                             : whole.size();
        // Guards the unsigned subtraction: on a single line with `from` behind `to`, nothing is
        // appended.
        if (end > begin)
            text.append(whole, begin, end - begin);
    }
    return text;
}

std::string NormalizeLineEnds(std::string_view text)
{
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only the CR is dropped; the next round copies the LF. So "a\r\nb\rc" becomes "a\nb c".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        normal.push_back(c == '\r' || c == '\0' ? ' ' : c);
    }
    return normal;
}

std::size_t NextPieceEnd(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && end - from < static_cast<std::size_t>(kMaxLineLength) && text[end] != '\0' &&
           text[end] != kLineFeed)
        ++end;
    // The line feed comes on top of the limit: kMaxLineLength characters followed by one give a
    // piece one longer. A NUL at `from` gives back `from` itself, an empty piece.
    if (end < text.size() && text[end] == kLineFeed)
        ++end;
    return end;
}

}  // namespace qv
