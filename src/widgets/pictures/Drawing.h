#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include <optional>

class QComboBox;
class QMainWindow;
class QPainter;
class QWidget;

// Small drawing functions that views, panes and dialogs share. Rectangles are Qt's: right() and bottom() are
// the last pixel inside.

namespace qv {

/// The face of buttons and bars, and their shadow.
inline const QColor kFaceGrey(192, 192, 192);
inline const QColor kShadowGrey(128, 128, 128);

/// The edges of a raised box are white at the left and top and dark grey at the right and bottom; a sunken
/// one the other way round. One pixel wide, on the rectangle's outermost pixels. The right-hand corners are
/// the right edge's, the left-hand corners the left edge's.
void DrawBevel(QPainter& painter, const QRect& box, bool sunken);

/// A one-pixel frame on the rectangle's outermost pixels.
void DrawFrame(QPainter& painter, const QRect& box, QColor colour);

/// Fills the rectangle with the painter's background colour.
void FillBkRect(QPainter& painter, const QRect& box);

enum FrameStyle : unsigned {
    kRaisedFrame = 0,
    kSunkenFrame = 1,
    kShadowOnlyFrame = 2,  ///< only the grey lines at the left and top
    kOutlinedFrame = 4,    ///< a black line around, inside which the nested lines come
};

/// `count` nested bevels, the first on the box's edge, each next one a pixel further in.
void Draw3DFrame(QPainter& painter, QRect box, unsigned style, int count);

/// The same font, bold or not; italic or not; or both at once. Size and family stay.
QFont BoldFontOf(const QFont& font, bool bold);
QFont ItalicFontOf(const QFont& font, bool italic);
QFont BoldItalicFontOf(const QFont& font, bool both);

/// The units of a drawing surface. A text surface counts in its own pixels.
enum class MappingMode { Text, LoMetric, HiMetric, LoEnglish, HiEnglish, Other };

/// The font height, negative as for a character height, that gives `points` on such a surface:
/// -points x units per inch / 72, rounded to the nearest. Nothing for a mode that has no fixed unit.
std::optional<int> PointFontHeight(int points, MappingMode mode, int pixelsPerInch);

/// Both corners of a rectangle, between a widget's own coordinates and the screen's.
QRect ScreenToClientRect(const QWidget& widget, const QRect& screen);
QRect ClientToScreenRect(const QWidget& widget, const QRect& client);

/// Lets a combo box's list show `count` + 1 items before it scrolls.
void ShowComboItems(QComboBox& combo, int count);

/// The program's main window, whichever window is active; null before it is made and after it is gone. A
/// dialog that no window of the frame opens takes it as its parent, so that it stands over the frame.
QMainWindow* GetMainWindow();

}  // namespace qv
