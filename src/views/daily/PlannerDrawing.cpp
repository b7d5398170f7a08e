/*
 * Paints the fixed ornament around the planners' panes straight onto the caller's painter. The
 * frame and the divider are independent of each other and keep no state; each brackets its work
 * with save and restore, so the caller's pen and brush survive. Within each, later strokes cover
 * earlier ones, so the drawing order matters.
 */
#include "views/daily/PlannerDrawing.h"

#include <QPainter>

namespace qv {

namespace {

const QColor kFrameBlue(0, 128, 255);
const QColor kDividerGrey(126, 126, 126);
const QColor kDividerFace(192, 192, 192);
constexpr int kDividerWidth = 17;
constexpr int kPatternPeriod = 8;

}  // namespace

void DrawViewFrame(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height,
    // hence the reduction that keeps the outline inside the area.
    QRect outline = area.adjusted(0, 0, -1, -1);
    for (const QColor& colour : {kFrameBlue, kFrameBlue, QColor(Qt::black)}) {
        painter.setPen(QPen(colour, 1));
        painter.drawRect(outline);
        outline.adjust(1, 1, -1, -1);
    }
    // The corners are rounded off with short strokes.
    painter.setPen(QPen(kFrameBlue, 1));
    const QRect inner = area.adjusted(2, 2, -3, -3);
    for (const QPoint corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        // The signs turn both strokes inward from whichever corner this is.
        const int dx = corner.x() == inner.left() ? 1 : -1;
        const int dy = corner.y() == inner.top() ? 1 : -1;
        painter.drawLine(corner, corner + QPoint(3 * dx, 0));
        painter.drawLine(corner, corner + QPoint(0, 3 * dy));
    }
    painter.restore();
}

void DrawPaneDivider(QPainter& painter, int x, const QRect& area)
{
    painter.save();
    const QRect bar(x, area.top(), kDividerWidth, area.height());
    painter.fillRect(bar, kDividerFace);
    // Blue and black borders, the window's colour inside them, and a pattern of small crosses down the
    // middle.
    painter.setPen(QPen(kFrameBlue, 1));
    painter.drawLine(bar.left() + 1, bar.top() + 3, bar.left() + 1, bar.bottom() - 3);
    painter.drawLine(bar.right() - 1, bar.top() + 3, bar.right() - 1, bar.bottom() - 3);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(bar.left() + 3, bar.top() + 3, bar.left() + 3, bar.bottom() - 3);
    painter.drawLine(bar.right() - 3, bar.top() + 3, bar.right() - 3, bar.bottom() - 3);
    painter.setPen(QPen(kDividerGrey, 1));
    const int mid = bar.left() + kDividerWidth / 2;
    painter.drawLine(mid, bar.top() + 4, mid, bar.bottom() - 4);
    // With top 0 and bottom 39 the crossbars fall at 8, 16, 24 and 32, short of the middle line's
    // end at 35.
    for (int y = bar.top() + kPatternPeriod; y < bar.bottom() - 4; y += kPatternPeriod)
        painter.drawLine(mid - 2, y, mid + 2, y);
    painter.restore();
}

}  // namespace qv
