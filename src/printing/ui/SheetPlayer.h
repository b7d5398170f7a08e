#pragma once

#include "printing/canvas/Canvas.h"

#include <QFont>

class QPainter;
class QPaintDevice;

// Plays recorded sheets onto a painter: the printer's, a PDF writer's or the preview's. The player and the
// measurer make fonts alike, so that text is measured as it is drawn.

namespace qv {

/// The font of a PrintFont, sized in tenths of a millimetre and unhinted, so that it measures the same on
/// every device. A face that the system lacks is matched by the nearest one it has.
QFont ToQFont(const PrintFont& font);

/// Measures text and month calendars with the fonts of ToQFont.
class TQtTextMeasurer : public TTextMeasurer, public TMonthMeasurer {
public:
    FontMetrics Metrics(const PrintFont& font) const override;
    int TextWidth(const PrintFont& font, std::string_view text) const override;
    MonthCalendarExtent MeasureMonth(const PrintFont& font) const override;
};

/// Plays one sheet. The painter's unit must be a tenth of a millimetre with y growing downwards from the
/// sheet's top-left corner (see UseTenthsOfMillimetre); the player turns the recording's y round.
void PlaySheet(QPainter& painter, const Sheet& sheet, Colour shade = kPaperShade);

/// Sets a painter on a device of `dotsPerInch` so that one unit is a tenth of a millimetre.
void UseTenthsOfMillimetre(QPainter& painter, double dotsPerInch);

}  // namespace qv
