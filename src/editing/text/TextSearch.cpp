/*
 * Searches display lines for a pattern and moves an editor's caret or selection to the match.
 * FindInLines prepares pattern and start position, then hands them to a forward or backward walk
 * that takes each line's text from a TLineReader. SearchText applies this to a document, starting
 * at its caret. As a forward match may begin at the caret, repeating a search needs StepPastCaret
 * in between to get beyond the match just found.
 */
#include "editing/text/TextSearch.h"

#include "editing/text/EditDocument.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace qv {
namespace {

/// Gives each line as the search compares it: the line's own characters with match case, else a lower-cased
/// copy in a buffer that the next line reuses.
class TLineReader {
public:
    // Holds a reference, so the lines must outlive the reader.
    TLineReader(const TTextLines& lines, bool matchCase) : lines_(lines), matchCase_(matchCase) {}

    // Without match case the view points into the shared buffer and holds only until the next
    // call. Lowering maps one char to one char, so a column found in the copy is also the column
    // in the line.
    std::string_view Line(int line)
    {
        const std::string& text = lines_.Text(line);
        if (matchCase_)
            return text;
        lowered_.resize(text.size());
        std::ranges::transform(text, lowered_.begin(), [](char c) { return AnsiLower(c); });
        return lowered_;
    }

private:
    const TTextLines& lines_;
    bool matchCase_;
    std::string lowered_;
};

std::optional<TextPosition> FindForward(const TTextLines& lines, TextPosition from, std::string_view pattern,
                                        TLineReader& reader)
{
    for (int line = from.line; line < lines.Count(); ++line) {
        const int begin = line == from.line ? from.column : 0;
        // Covers empty lines and a start column at or past the line's end.
        if (lines.Length(line) <= begin)
            continue;
        const std::size_t found = reader.Line(line).find(pattern, static_cast<std::size_t>(begin));
        if (found != std::string_view::npos)
            return TextPosition{line, static_cast<int>(found)};
    }
    return std::nullopt;
}

std::optional<TextPosition> FindBackward(const TTextLines& lines, TextPosition from, std::string_view pattern,
                                         TLineReader& reader)
{
    for (int line = std::min(from.line, lines.Count() - 1); line >= 0; --line) {
        if (lines.Length(line) == 0)
            continue;
        // On the start line a match must end at or before the start column.
        const int count =
            line == from.line ? std::min(from.column + 1, lines.Length(line)) : lines.Length(line);
        const int found = FindLastInLine(reader.Line(line), pattern, count);
        if (found < count)
            return TextPosition{line, found};
    }
    return std::nullopt;
}

}  // namespace

// "None" is reported as the clamped count, so a caller that compares the result with its own count
// must not pass one greater than the line's length. FindBackward limits it beforehand.
int FindLastInLine(std::string_view line, std::string_view pattern, int count)
{
    count = std::clamp(count, 0, static_cast<int>(line.size()));
    const std::size_t found = line.substr(0, static_cast<std::size_t>(count)).rfind(pattern);
    return found == std::string_view::npos ? count : static_cast<int>(found);
}

std::optional<TextPosition> FindInLines(const TTextLines& lines, TextPosition from, std::string_view pattern,
                                        SearchDirection direction, bool matchCase)
{
    // An empty pattern would otherwise match at every position.
    if (pattern.empty())
        return std::nullopt;
    const std::string lowered = matchCase ? std::string(pattern) : AnsiLower(pattern);
    TLineReader reader(lines, matchCase);
    from.line = std::clamp(from.line, 0, lines.Count() - 1);
    // Limited to the longest line, not to this one; both walks cope with a column beyond the
    // line's end.
    from.column = std::clamp(from.column, 0, kMaxLineLength - 1);
    switch (direction) {
    case SearchDirection::FromBeginning:
        return FindForward(lines, {0, 0}, lowered, reader);
    case SearchDirection::Backward:
        return FindBackward(lines, from, lowered, reader);
    case SearchDirection::Forward:
        break;
    }
    return FindForward(lines, from, lowered, reader);
}

void GoToMatch(TEditDocument& document, TextPosition at)
{
    if (at.line < document.TopLine() || at.line >= document.TopLine() + document.LinesPerPage())
        document.SetTopLine(std::max(at.line - document.LinesPerPage() / 2, 0));
    document.SetCaret(at);
    document.Refresh();
}

bool SearchText(TEditDocument& document, std::string_view pattern, SearchDirection direction, bool matchCase,
                bool select)
{
    const std::optional<TextPosition> found =
        FindInLines(document.Lines(), document.Caret(), pattern, direction, matchCase);
    if (!found)
        return false;
    if (!select) {
        document.SetCaret(*found);
        return true;
    }
    GoToMatch(document, *found);
    // The selection ends at the caret, so that Shift and a move go on from the match's start.
    document.SelectPositions({found->line, found->column + static_cast<int>(pattern.size())}, *found);
    document.Refresh();
    return true;
}

void StepPastCaret(TEditDocument& document, SearchDirection direction)
{
    const TTextLines& lines = document.Lines();
    const TextPosition caret = document.Caret();
    TextPosition next = caret;
    if (direction == SearchDirection::Forward) {
        // A line feed counts as a character here: in "ab\n" the caret goes from column 1 to 2, and
        // only from there to the next line. Going backward from that line's start returns to
        // column 2.
        if (caret.column < lines.Length(caret.line) - 1)
            next.column += 1;
        else if (caret.line + 1 < lines.Count())
            next = {caret.line + 1, 0};
    } else if (direction == SearchDirection::Backward) {
        if (caret.column > 0)
            next.column -= 1;
        else if (caret.line > 0)
            next = {caret.line - 1, std::max(lines.Length(caret.line - 1) - 1, 0)};
    }
    // At either end of the text `next` still equals the caret, and the document is not touched.
    if (next != caret)
        document.SetCaret(next);
}

}  // namespace qv
