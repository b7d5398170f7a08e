#pragma once

#include "editing/text/TextLines.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// Cuts paragraphs into display lines at a wrap width in pixels. Widths come from a table of the 256
// characters, measured once per font; tab stops are multiples of the tab width from the text's left edge.
// Blanks and tabs stay at the end of the line before a break. An indent marker makes every later line of its
// paragraph start at the x where the marker stands; a new paragraph starts at indent 0.

namespace qv {

/// The next stop strictly right of x when the stops are `tabWidth` apart; x itself when there are none.
constexpr int NextTabStop(int x, int tabWidth)
{
    return tabWidth <= 0 ? x : (x / tabWidth + 1) * tabWidth;
}

/// The widths of one font, in pixels.
class TCharWidths {
public:
    TCharWidths();

    /// The marker's width stays 0 whatever is set.
    void Set(unsigned char character, int width);
    int Width(char character) const { return widths_[static_cast<unsigned char>(character)]; }

    void SetTabWidth(int pixels) { tabWidth_ = pixels; }
    int TabWidth() const { return tabWidth_; }
    /// The next stop strictly to the right of x; x itself when there are no stops.
    int NextTabStop(int x) const { return qv::NextTabStop(x, tabWidth_); }

    /// The pen after the character that starts at x.
    int Advance(char character, int x) const
    {
        return character == '\t' ? NextTabStop(x) : x + Width(character);
    }

private:
    std::array<int, 256> widths_{};
    int tabWidth_ = 25;
};

/// The left indents that lines may have, at most 50; style 0 is indent 0. A line's style byte picks one.
class TIndentTable {
public:
    static constexpr int kMaxEntries = 50;

    void Reset() { indents_.assign(1, 0); }
    int Count() const { return static_cast<int>(indents_.size()); }
    /// A style beyond the table counts as style 0.
    int Indent(std::uint8_t style) const { return style < indents_.size() ? indents_[style] : 0; }
    std::uint8_t Clamp(std::uint8_t style) const { return style < indents_.size() ? style : 0; }
    /// The current style when its indent matches, else the first with that indent, else a new one while
    /// there is room, else the current style.
    std::uint8_t Find(std::uint8_t current, int indent);

private:
    std::vector<int> indents_{0};
};

/// The printer's own measurement, for print layout: the width of a run of text with tabs expanded to the
/// given stops, markers left out.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    virtual int Extent(std::string_view text, int tabWidth) const = 0;
};

/// Wraps the display lines of a TTextLines in place.
class TLineBreaker {
public:
    TLineBreaker(const TCharWidths& widths, TIndentTable& indents, int wrapWidth)
        : widths_(widths), indents_(indents), wrapWidth_(wrapWidth)
    {
    }

    /// Measures against the printer as well as the width table.
    void SetMeasure(const TTextMeasure* measure) { measure_ = measure; }

    struct Outcome {
        int firstLine = 0;      ///< the first line that was made anew
        int linesMade = 0;      ///< lines written from firstLine on
        int lineDelta = 0;      ///< lines added (or, negative, removed)
        bool overflow = false;  ///< the text has more than kMaxDisplayLines lines now; nothing was lost
    };

    /// Re-wraps from `first` on. The work goes on at least until `through` (a line of the old text) has been
    /// taken in and then stops as soon as a line made ends where an old line ended with the same indent
    /// after it, since from there on nothing changes; with `settle` false it goes to the end of the text.
    /// Afterwards the last line ends with a line feed.
    Outcome Rewrap(TTextLines& lines, int first, int through, bool settle = true);

    /// The pen x at the column of a line, starting at the line's indent; beyond the line's end in blank
    /// widths. With `half`, plus half the width of the character at the column.
    int ColumnToX(const TTextLines& lines, int line, int column, bool half = false) const;
    /// The first column whose right edge (with `nearest`, its middle) lies beyond x. Beyond the line's end
    /// the count goes on in blank widths, without limit; the caller clamps.
    int XToColumn(const TTextLines& lines, int line, int x, bool nearest) const;

    int WrapWidth() const { return wrapWidth_; }
    void SetWrapWidth(int pixels) { wrapWidth_ = pixels; }

private:
    struct MadeLine {
        std::size_t end = 0;  ///< offset in the paragraph stream after its last character
        std::uint8_t style = 0;
    };

    const TCharWidths& widths_;
    TIndentTable& indents_;
    int wrapWidth_;
    const TTextMeasure* measure_ = nullptr;
};

}  // namespace qv
