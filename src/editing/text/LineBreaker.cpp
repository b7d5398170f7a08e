#include "editing/text/LineBreaker.h"

#include <algorithm>
#include <optional>

namespace qv {

TCharWidths::TCharWidths()
{
    widths_.fill(8);
    widths_[static_cast<unsigned char>(kIndentMarker)] = 0;
}

void TCharWidths::Set(unsigned char character, int width)
{
    // The marker takes no room on the line. A line feed has the width its font gives it, like any other
    // character, so that it too has to fit before the margin.
    if (character != static_cast<unsigned char>(kIndentMarker))
        widths_[character] = std::max(width, 0);
}

std::uint8_t TIndentTable::Find(std::uint8_t current, int indent)
{
    if (current < indents_.size() && indents_[current] == indent)
        return current;
    if (const auto found = std::find(indents_.begin(), indents_.end(), indent); found != indents_.end())
        return static_cast<std::uint8_t>(found - indents_.begin());
    if (Count() < kMaxEntries) {
        indents_.push_back(indent);
        return static_cast<std::uint8_t>(indents_.size() - 1);
    }
    return current;
}

namespace {

/// The characters of the old lines from one line on, run together, with a line feed after the last line
/// when it has none.
class TLineStream {
public:
    TLineStream(const TTextLines& lines, int first) : lines_(lines), line_(first) {}

    bool AtEnd() const { return line_ >= lines_.Count() && carry_.empty(); }

    /// Characters pushed back come first.
    char Next()
    {
        if (!carry_.empty()) {
            const char c = carry_.back();
            carry_.pop_back();
            return c;
        }
        const std::string& text = lines_.Text(line_);
        ++offset_;
        if (column_ >= text.size()) {
            // The last line lacks its line feed.
            appended_ = true;
            endsOfOld_.push_back(offset_ - 1);
            ++line_;
            return kLineFeed;
        }
        const char c = text[column_++];
        if (column_ == text.size() && (c == kLineFeed || line_ + 1 < lines_.Count())) {
            endsOfOld_.push_back(offset_);
            ++line_;
            column_ = 0;
            SkipEmptyLines();
        }
        return c;
    }

    void PushBack(std::string_view characters)
    {
        for (auto c = characters.rbegin(); c != characters.rend(); ++c)
            carry_.push_back(*c);
    }

    /// Offsets in the stream after each old line taken in so far, and whether the final line feed was added.
    const std::vector<std::size_t>& EndsOfOld() const { return endsOfOld_; }
    std::size_t Offset() const { return offset_ - carry_.size(); }
    int Line() const { return line_; }
    bool Appended() const { return appended_; }

    void SkipEmptyLines()
    {
        // An empty old line (only the text's own single empty line can be one) adds nothing.
        while (line_ < lines_.Count() && lines_.Text(line_).empty() && line_ + 1 < lines_.Count()) {
            endsOfOld_.push_back(offset_);
            ++line_;
        }
    }

private:
    const TTextLines& lines_;
    int line_;
    std::size_t column_ = 0;
    std::size_t offset_ = 0;
    std::string carry_;  // reversed
    std::vector<std::size_t> endsOfOld_;
    bool appended_ = false;
};

bool IsBreakAfter(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

TLineBreaker::Outcome TLineBreaker::Rewrap(TTextLines& lines, int first, int through, bool settle)
{
    first = std::clamp(first, 0, lines.Count() - 1);
    through = std::clamp(through, first, lines.Count() - 1);
    Outcome outcome;
    outcome.firstLine = first;

    TLineStream stream(lines, first);
    stream.SkipEmptyLines();
    std::vector<std::string> made;
    std::vector<std::uint8_t> styles;
    std::uint8_t style = indents_.Clamp(lines.Style(first));
    int consumedOld = lines.Count() - first;
    std::size_t endsSeen = 0;

    while (!stream.AtEnd()) {
        const int indent = indents_.Indent(style);
        int x = indent;
        std::string text;
        std::optional<std::size_t> breakAt;  // length of the line up to its last break opportunity
        int markerX = -1;
        int markerXAtBreak = -1;
        bool hardEnd = false;

        while (!stream.AtEnd()) {
            const char c = stream.Next();
            const int next = widths_.Advance(c, x);
            // Only what leaves the pen left of the margin fits. A character that reaches it, be it a blank,
            // a tab or the line feed, goes to the next line with the word before it: the line ends at the
            // last break opportunity, or else before that character.
            if (next >= wrapWidth_ && !text.empty()) {
                stream.PushBack(std::string_view(&c, 1));
                if (breakAt) {
                    stream.PushBack(std::string_view(text).substr(*breakAt));
                    text.resize(*breakAt);
                    markerX = markerXAtBreak;
                }
                break;
            }
            text.push_back(c);
            x = next;
            if (c == kLineFeed) {
                hardEnd = true;
                break;
            }
            if (next >= wrapWidth_)
                break;  // a line takes at least one character, even one wider than the line
            if (IsBreakAfter(c)) {
                breakAt = text.size();
                markerXAtBreak = markerX;
            } else if (c == kIndentMarker) {
                markerX = x;
            }
        }

        if (measure_ != nullptr)
            while (text.size() > 1) {
                std::string shown;
                for (const char c : text)
                    if (c != kIndentMarker && c != kLineFeed)
                        shown.push_back(c);
                while (!shown.empty() && IsBreakAfter(shown.back()))
                    shown.pop_back();
                if (indent + measure_->Extent(shown, widths_.TabWidth()) < wrapWidth_ - 1 || shown.empty())
                    break;
                // Too wide on paper: give back the last word, or else the last character.
                std::size_t keep = text.size() - 1;
                for (std::size_t i = text.size() - 1; i > 0; --i)
                    if (IsBreakAfter(text[i - 1]) && i < text.size()) {
                        keep = i;
                        break;
                    }
                stream.PushBack(std::string_view(text).substr(keep));
                text.resize(keep);
                hardEnd = false;
            }

        made.push_back(std::move(text));
        styles.push_back(style);

        // The next line's indent: none after a line end, the last marker's x, else this line's.
        const int nextIndent = hardEnd ? 0 : markerX >= 0 ? markerX : indent;
        style = indents_.Find(style, nextIndent);

        if (settle && !stream.AtEnd()) {
            const auto& ends = stream.EndsOfOld();
            const std::size_t offset = stream.Offset();
            while (endsSeen < ends.size() && ends[endsSeen] < offset)
                ++endsSeen;
            if (endsSeen < ends.size() && ends[endsSeen] == offset) {
                while (endsSeen + 1 < ends.size() && ends[endsSeen + 1] == offset)
                    ++endsSeen;
                const int oldLine = first + static_cast<int>(endsSeen);
                if (oldLine >= through && oldLine + 1 < lines.Count() &&
                    indents_.Indent(indents_.Clamp(lines.Style(oldLine + 1))) == nextIndent) {
                    consumedOld = oldLine + 1 - first;
                    break;
                }
            }
        }
    }

    outcome.linesMade = static_cast<int>(made.size());
    outcome.lineDelta = outcome.linesMade - consumedOld;
    const bool modified = lines.IsModified();
    lines.ReplaceLines(first, consumedOld, std::move(made), std::move(styles));
    lines.SetModified(modified);
    outcome.overflow = lines.Count() > kMaxDisplayLines;
    return outcome;
}

int TLineBreaker::ColumnToX(const TTextLines& lines, int line, int column, bool half) const
{
    if (line < 0 || line >= lines.Count())
        return 0;
    int x = indents_.Indent(lines.Style(line));
    const int length = lines.Length(line);
    for (int i = 0; i < column; ++i)
        x = i < length ? widths_.Advance(lines.At(line, i), x) : x + widths_.Width(' ');
    if (half) {
        const char c = column < length ? lines.At(line, column) : ' ';
        x += (widths_.Advance(c, x) - x) / 2;
    }
    return x;
}

int TLineBreaker::XToColumn(const TTextLines& lines, int line, int x, bool nearest) const
{
    if (x <= 0 || line < 0 || line >= lines.Count())
        return 0;
    int pen = indents_.Indent(lines.Style(line));
    const int length = lines.Length(line);
    for (int column = 0; column < length; ++column) {
        const int right = widths_.Advance(lines.At(line, column), pen);
        if ((nearest ? pen + (right - pen) / 2 : right) > x)
            return column;
        pen = right;
    }
    const int blank = widths_.Width(' ');
    if (blank <= 0)
        return length;
    const int beyond = (x - pen) / blank;
    const int rest = (x - pen) % blank;
    return length + beyond + ((nearest ? rest >= blank / 2 : false) ? 1 : 0);
}

}  // namespace qv
