#include "views/ViewWindow.h"

#include <QPainter>
#include <QPixmap>

// The frames and divider bars with which every view sets off its panes.

namespace qv {
namespace {

const QColor kFrameBlue(0, 128, 255);
const QColor kDividerGrey(126, 126, 126);
const QColor kDividerFace(192, 192, 192);
constexpr int kDividerWidth = 17;
constexpr int kTileLength = 64;
constexpr int kPatternPeriod = 8;

/// One tile of a horizontal bar's body, drawn once: small grey crosses every 8 pixels, joined by a 2-pixel
/// grey line down the middle. A vertical bar turns it.
QPixmap DividerTile(bool horizontal, const QColor& window)
{
    QPixmap tile(kTileLength, kDividerWidth);
    tile.fill(kDividerFace);
    QPainter painter(&tile);
    // The borders: blue, then black, with the window's colour between them and the body.
    painter.fillRect(QRect(0, 4, kTileLength, 1), window);
    painter.fillRect(QRect(0, kDividerWidth - 5, kTileLength, 1), window);
    painter.fillRect(QRect(0, 1, kTileLength, 2), kFrameBlue);
    painter.fillRect(QRect(0, kDividerWidth - 3, kTileLength, 2), kFrameBlue);
    painter.fillRect(QRect(0, 3, kTileLength, 1), Qt::black);
    painter.fillRect(QRect(0, kDividerWidth - 4, kTileLength, 1), Qt::black);
    const int middle = kDividerWidth / 2;
    painter.fillRect(QRect(0, middle, kTileLength, 2), kDividerGrey);
    for (int at = kPatternPeriod / 2; at < kTileLength; at += kPatternPeriod) {
        painter.fillRect(QRect(at, middle - 2, 2, 6), kDividerGrey);
        painter.fillRect(QRect(at - 2, middle, 6, 2), kDividerGrey);
    }
    painter.end();
    return horizontal ? tile : tile.transformed(QTransform().rotate(90));
}

}  // namespace

void TViewWindow::FrameBox(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QRect outline = rect.adjusted(0, 0, -1, -1);
    for (const QColor& colour : {kFrameBlue, kFrameBlue, QColor(Qt::black)}) {
        painter.setPen(QPen(colour, colour == kFrameBlue ? 2 : 1));
        painter.drawRect(outline);
        outline.adjust(1, 1, -1, -1);
    }
    // Each corner is cut off: a blue stroke 3 pixels along each edge, and a black one a pixel further in.
    const QRect outer = rect.adjusted(0, 0, -1, -1);
    for (const QPoint corner : {outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight()}) {
        const int dx = corner.x() == outer.left() ? 1 : -1;
        const int dy = corner.y() == outer.top() ? 1 : -1;
        painter.setPen(QPen(kFrameBlue, 1));
        painter.drawLine(corner + QPoint(3 * dx, 0), corner + QPoint(0, 3 * dy));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(corner + QPoint(4 * dx, dy), corner + QPoint(dx, 4 * dy));
    }
    painter.restore();
}

void TViewWindow::PaintFramedPanes(QPainter& painter) const
{
    constexpr int kFrameWidth = 3;
    for (const PaneSlot& slot : Panes())
        FrameBox(painter, slot.rect.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth));
    DrawDivider(painter, ClientRect().left(), ClientRect().top(), false);
}

void TViewWindow::DrawDivider(QPainter& painter, int x, int y, bool horizontal) const
{
    const QRect client = ClientRect();
    const QRect bar = horizontal ? QRect(x, y, client.right() - x + 1, kDividerWidth)
                                 : QRect(x, y, kDividerWidth, client.bottom() - y + 1);
    if (bar.isEmpty())
        return;
    const QPixmap tile = DividerTile(horizontal, palette().color(QPalette::Base));
    // The tiles are centred along the bar.
    const int length = horizontal ? bar.width() : bar.height();
    const int shift = (kTileLength - length % kTileLength) / 2;
    painter.drawTiledPixmap(bar, tile, horizontal ? QPoint(shift, 0) : QPoint(0, shift));
}

}  // namespace qv
