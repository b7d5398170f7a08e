#pragma once

#include "editing/text/LineBreaker.h"
#include "editing/text/TextLines.h"

#include <string_view>

// The editor's line breaking for the printer, with no window: an entry's text cut into lines that fit a width
// in printer pixels, with the same tab stops and hanging indents as on the screen.

namespace qv {

/// One printed line: where it starts and its characters, a final line feed not counted. The printer leaves
/// out indent markers and expands tabs to multiples of the layout's tab width from the text's left edge.
struct PrintLine {
    int indent = 0;
    std::string_view text;
};

class TPrintLayout {
public:
    /// The widths of the printer's font, each already less the font's overhang; `measure` gives the
    /// printer's own extent of a line, which decides where a line breaks.
    TPrintLayout(const TCharWidths& widths, const TTextMeasure* measure) : widths_(widths), measure_(measure)
    {
    }

    /// Lays out a text. `averageWidth` is the printer font's average character width in pixels, which with
    /// the tab interval gives the tab width. The lines stay until the next call.
    void Layout(std::string_view text, int tabInterval, int averageWidth, int wrapWidth);

    int LineCount() const { return lines_.Count(); }
    int TabWidth() const { return widths_.TabWidth(); }
    PrintLine Line(int line) const;

private:
    TCharWidths widths_;
    const TTextMeasure* measure_;
    TIndentTable indents_;
    TTextLines lines_;
};

}  // namespace qv
