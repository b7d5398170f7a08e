#pragma once

#include "editing/text/TextLines.h"

#include <optional>
#include <string>
#include <string_view>

// Finding a text in an editor's display lines. A match lies within one display line: a text that a soft line
// break splits is not found, because the search looks at one line at a time and never at a copy of the
// whole text. Without match case a line is compared in lower case (code page 1252), one line at a time.

namespace qv {

class TEditDocument;

/// The longest text that Find Text and Replace Text take, in characters.
inline constexpr std::size_t kMaxSearchText = 60;

/// Which way a search goes.
enum class SearchDirection : char {
    Forward = 'F',        ///< from the caret to the end; a match may begin at the caret
    Backward = 'B',       ///< from the caret to the start; a match must end at or before the caret's column
    FromBeginning = 'E',  ///< from the start of the text to its end
};

/// The start column of the rightmost occurrence of `pattern` that lies wholly within the first `count`
/// characters of `line`; `count` when there is none (also when `count` is less than the pattern's length).
int FindLastInLine(std::string_view line, std::string_view pattern, int count);

/// Where the pattern is next found from `from` in that direction, or nothing. Without `matchCase` the
/// pattern is compared with the lines in lower case, and is lower-cased itself first.
std::optional<TextPosition> FindInLines(const TTextLines& lines, TextPosition from, std::string_view pattern,
                                        SearchDirection direction, bool matchCase);

/// The editor's search from its caret. On a match the caret stands at its first character and the answer is
/// true; with `select` the match is also selected and brought into view. Without a match (or with an empty
/// pattern) nothing moves.
bool SearchText(TEditDocument& document, std::string_view pattern, SearchDirection direction, bool matchCase,
                bool select);

/// Moves the caret one character in that direction, so that searching again for the same text does not find
/// the match at the caret: forward to the next column, or to the start of the next line after a line's
/// last character; backward to the previous column, or to the last character of the previous line. At the
/// text's ends, and from the beginning, it stays.
void StepPastCaret(TEditDocument& document, SearchDirection direction);

/// Places the caret at a position and brings its line into view (to the middle of the window when it was
/// outside), as the search and the replace loop do with a match.
void GoToMatch(TEditDocument& document, TextPosition at);

}  // namespace qv
