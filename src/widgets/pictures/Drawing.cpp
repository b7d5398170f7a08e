/*
 * Draws the small grey 3D decorations of panes and dialogs and holds a few helpers for fonts,
 * coordinates, combo boxes and the main window. The bevels and frames are built from one-pixel
 * filled rectangles, so the painter's pen has no part in them. The nested frame calls the plain
 * frame for its outline and the bevel for its rings, shrinking its own copy of the box between
 * them. Nothing here keeps state from one call to the next.
 */
#include "widgets/pictures/Drawing.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QPainter>

#include <cmath>
#include <cstdint>

namespace qv {
namespace {

// Both end points are painted, because a QRect made from two points contains both.
void FillLine(QPainter& painter, int x1, int y1, int x2, int y2, QColor colour)
{
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
}

/// Rounds halves away from zero, as the scaling of font heights always has.
int ScaleRounded(int value, int numerator, int denominator)
{
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    // Division truncates toward zero, so half the denominator is first added on the side of the
    // product's sign. For -9 points at 100 units per inch, -900 becomes -936, and -936 / 72 gives
    // -13 for the exact -12.5.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

void DrawBevel(QPainter& painter, const QRect& box, bool sunken)
{
    if (box.isEmpty())
        return;
    const QColor lit = sunken ? kShadowGrey : QColor(Qt::white);
    const QColor shaded = sunken ? QColor(Qt::white) : kShadowGrey;
    // The shaded edges own both corners at the right, the lit ones both at the left.
    FillLine(painter, box.right(), box.top(), box.right(), box.bottom(), shaded);
    FillLine(painter, box.left() + 1, box.bottom(), box.right(), box.bottom(), shaded);
    // The lit lines come last, so a box one pixel wide ends up wholly in the lit colour.
    FillLine(painter, box.left(), box.top(), box.left(), box.bottom(), lit);
    FillLine(painter, box.left(), box.top(), box.right() - 1, box.top(), lit);
}

void DrawFrame(QPainter& painter, const QRect& box, QColor colour)
{
    if (box.isEmpty())
        return;
    FillLine(painter, box.left(), box.top(), box.right(), box.top(), colour);
    FillLine(painter, box.left(), box.bottom(), box.right(), box.bottom(), colour);
    FillLine(painter, box.left(), box.top(), box.left(), box.bottom(), colour);
    FillLine(painter, box.right(), box.top(), box.right(), box.bottom(), colour);
}

void FillBkRect(QPainter& painter, const QRect& box)
{
    painter.fillRect(box, painter.background().color());
}

void Draw3DFrame(QPainter& painter, QRect box, unsigned style, int count)
{
    // The outline is not part of count: with it and a count of 2, a 10 x 10 box loses three pixels
    // on each side and keeps 4 x 4 inside.
    if ((style & kOutlinedFrame) != 0) {
        DrawFrame(painter, box, Qt::black);
        box.adjust(1, 1, -1, -1);
    }
    for (int i = 0; i < count && !box.isEmpty(); ++i) {
        // This flag is tested first, so kSunkenFrame has no effect beside it.
        if ((style & kShadowOnlyFrame) != 0) {
            FillLine(painter, box.left(), box.top(), box.right(), box.top(), kShadowGrey);
            FillLine(painter, box.left(), box.top(), box.left(), box.bottom(), kShadowGrey);
        } else {
            DrawBevel(painter, box, (style & kSunkenFrame) != 0);
        }
        box.adjust(1, 1, -1, -1);
    }
}

QFont BoldFontOf(const QFont& font, bool bold)
{
    QFont result(font);
    result.setBold(bold);
    return result;
}

QFont ItalicFontOf(const QFont& font, bool italic)
{
    QFont result(font);
    // Bold is cleared whichever way italic goes, while BoldFontOf leaves italic as it was.
    result.setBold(false);
    result.setItalic(italic);
    return result;
}

QFont BoldItalicFontOf(const QFont& font, bool both)
{
    QFont result(font);
    result.setBold(both);
    result.setItalic(both);
    return result;
}

std::optional<int> PointFontHeight(int points, MappingMode mode, int pixelsPerInch)
{
    int unitsPerInch = 0;
    switch (mode) {
    case MappingMode::Text:
        // Only this mode uses pixelsPerInch; the others have a fixed number of units to the inch.
        unitsPerInch = pixelsPerInch;
        break;
    case MappingMode::LoMetric:
        unitsPerInch = 254;
        break;
    case MappingMode::HiMetric:
        unitsPerInch = 2540;
        break;
    case MappingMode::LoEnglish:
        unitsPerInch = 100;
        break;
    case MappingMode::HiEnglish:
        unitsPerInch = 1000;
        break;
    case MappingMode::Other:
        return std::nullopt;
    }
    return ScaleRounded(-points, unitsPerInch, 72);
}

QRect ScreenToClientRect(const QWidget& widget, const QRect& screen)
{
    return {widget.mapFromGlobal(screen.topLeft()), widget.mapFromGlobal(screen.bottomRight())};
}

QRect ClientToScreenRect(const QWidget& widget, const QRect& client)
{
    return {widget.mapToGlobal(client.topLeft()), widget.mapToGlobal(client.bottomRight())};
}

void ShowComboItems(QComboBox& combo, int count)
{
    // At least one item stays visible, even for a negative count.
    combo.setMaxVisibleItems(std::max(1, count + 1));
}

QMainWindow* GetMainWindow()
{
    // The first match is taken; a main window that has a parent is passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(window);
            main != nullptr && main->parentWidget() == nullptr)
            return main;
    return nullptr;
}

}  // namespace qv
