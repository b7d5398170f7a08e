/*
 * Cuts a text into pieces, stores them as lines of style 0 and lets a TLineBreaker wrap them in
 * place to the given width. Layout has to run before Line has anything to give, and each run
 * discards the previous lines and indents.
 */
#include "editing/text/PrintLayout.h"

#include <algorithm>

namespace qv {

void TPrintLayout::Layout(std::string_view text, int tabInterval, int averageWidth, int wrapWidth)
{
    // Both factors are at least 1, so the width is positive and a tab always has a next stop.
    widths_.SetTabWidth(std::max(tabInterval, 1) * std::max(averageWidth, 1));
    indents_.Reset();
    lines_.Clear();
    // The same pieces as loading into an editor; nothing is cut, since printing stores nothing.
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> pieces;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = NextPieceEnd(text, from);
        pieces.emplace_back(text.substr(from, end - from));
        from = end;
    }
    if (!pieces.empty()) {
        std::vector<std::uint8_t> styles(pieces.size(), 0);
        lines_.ReplaceLines(0, 1, std::move(pieces), std::move(styles));
    }
    // The pieces are still unwrapped, so the work must not settle early.
    TLineBreaker breaker(widths_, indents_, wrapWidth);
    breaker.SetMeasure(measure_);
    breaker.Rewrap(lines_, 0, lines_.Count() - 1, false);
}

PrintLine TPrintLayout::Line(int line) const
{
    if (line < 0 || line >= lines_.Count())
        return {};
    const std::string& text = lines_.Text(line);
    return {indents_.Indent(lines_.Style(line)),
            std::string_view(text).substr(0, lines_.VisibleLength(line))};
}

}  // namespace qv
