#pragma once

#include "printing/canvas/Canvas.h"

// Continuous label stock runs through the printer as one strip, and the printer breaks it into pages of its
// own length. Unless the labels' pitch divides that length, a page break falls inside a label, and the labels
// of the next page lie a little further down it than those of the first. So the labels are laid out over as
// many pages as bring a page break back onto a label boundary, and those tall sheets are then cut into pages.

namespace qv {

/// The page length taken when the printer gives none: 11 inches, the common length of continuous stock.
inline constexpr int kUnmeasuredPageLength = 2794;

/// `down` labels over `sheets` pages.
struct ContinuousRun {
    int down = 1;
    int sheets = 1;

    bool operator==(const ContinuousRun&) const = default;
};

/// For pages `pageHeight` tenths of a millimetre long and labels that repeat every `pitch` thousandths of an
/// inch: the fewest pages, below eleven (below nine on pages longer than 11 inches), after which a page break
/// comes nearest to a label boundary, and the labels that start on them.
ContinuousRun LayOutContinuousStock(int pageHeight, int pitch);

/// Cuts each sheet of `tall`, laid out `sheets` pages long, into pages `pageHeight` high. Each drawing goes
/// to the page on which its top lies, moved up onto it; fonts and pens go to every page. Pages at the end of
/// a sheet that would stay empty are left out.
TSheetRecording CutIntoPages(const TSheetRecording& tall, int pageHeight, int sheets);

}  // namespace qv
