#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An entry's long text as the editor holds it: a run of display lines. A hard line end is a line feed stored
// as the last character of its line; a line without one is soft and its text runs on into the next line.
// After every re-wrap the last line ends with a line feed, which storing drops again.

namespace qv {

inline constexpr char kLineFeed = '\n';
/// Stored in the text, never drawn: the rest of its paragraph hangs at the x where it stands.
inline constexpr char kIndentMarker = '\x7F';

/// What the editor accepts, besides its owner's maximum of characters.
inline constexpr int kMaxDisplayLines = 8000;
inline constexpr int kMaxLineLength = 2500;  ///< while typing; a block comes in pieces of this size

/// A place in the text: a display line and a column in it, both from 0. The column may equal the line's
/// length.
struct TextPosition {
    int line = 0;
    int column = 0;

    friend bool operator==(const TextPosition&, const TextPosition&) = default;
    friend bool operator<(const TextPosition& a, const TextPosition& b)
    {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    }
};

/// The display lines, with each line's indent style and the character total. Every change of a line's
/// content sets the modified flag; the owner clears it. There is always at least one line.
class TTextLines {
public:
    TTextLines() : lines_(1) {}

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Text(int line) const { return lines_[static_cast<std::size_t>(line)].text; }
    int Length(int line) const { return static_cast<int>(Text(line).size()); }
    bool EndsWithLineFeed(int line) const { return !Text(line).empty() && Text(line).back() == kLineFeed; }
    /// The length without a final line feed.
    int VisibleLength(int line) const { return Length(line) - (EndsWithLineFeed(line) ? 1 : 0); }
    /// The character at the column, 0 beyond the line.
    char At(int line, int column) const;

    std::uint8_t Style(int line) const { return lines_[static_cast<std::size_t>(line)].style; }
    void SetStyle(int line, std::uint8_t style) { lines_[static_cast<std::size_t>(line)].style = style; }

    /// The sum of all line lengths, line feeds included.
    std::size_t Total() const { return total_; }

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    /// One empty line, not modified.
    void Clear();

    // --- Changing lines -------------------------------------------------------------------------------

    void SetText(int line, std::string text);
    void InsertChars(int line, int column, std::string_view characters);
    /// Removes up to `count` characters from the column on.
    void EraseChars(int line, int column, int count);
    /// Opens `count` cleared lines before `index` (index == Count() appends). A cleared line takes the style
    /// of the line before it.
    void OpenLines(int index, int count);
    /// Closes `count` lines from `index` on; when that empties the text, one cleared line stays.
    void CloseLines(int index, int count);
    /// Puts the lines in place of `count` lines from `first` on, as a re-wrap does: the text is the same but
    /// for a final line feed, so the modified flag is left alone.
    void ReplaceLines(int first, int count, std::vector<std::string> texts, std::vector<std::uint8_t> styles);

    // --- Positions ------------------------------------------------------------------------------------

    /// The characters before the position, line feeds included. The line is clamped into the text and the
    /// column into its line.
    std::uint32_t CharOffset(TextPosition position) const;
    /// Back from an offset: a negative one gives the start; one at or beyond the end gives the last line
    /// before its last character.
    TextPosition OffsetToPosition(std::int64_t offset) const;
    /// The same, for a caret, walking from a line whose offset is known: an offset at the end of a soft line
    /// lands there rather than on the next line, one just past a line feed at the start of the next line.
    /// One at or beyond the end gives the end of the last line.
    TextPosition OffsetToCaret(std::int64_t offset, int fromLine = 0, std::int64_t fromOffset = 0) const;

    /// The lines' text run together, from `from` to `to`.
    std::string Range(TextPosition from, TextPosition to) const;

private:
    struct Line {
        std::string text;
        std::uint8_t style = 0;
    };

    std::vector<Line> lines_;
    std::size_t total_ = 0;
    bool modified_ = false;
};

/// CR LF becomes LF; any other CR, and any NUL, a blank. Text that comes in as a block, and the text that is
/// stored, pass through it.
std::string NormalizeLineEnds(std::string_view text);

/// The end of the piece of a block that starts at `from`: after the first line feed, after kMaxLineLength
/// characters, or at a NUL or the end.
std::size_t NextPieceEnd(std::string_view text, std::size_t from);

}  // namespace qv
