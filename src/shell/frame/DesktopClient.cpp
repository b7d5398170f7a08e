/*
 * Paints the desktop picture centred over the background that QMdiArea has just painted.
 */
#include "shell/frame/DesktopClient.h"

#include <QPaintEvent>
#include <QPainter>

namespace qv {

TDesktopClient::TDesktopClient(QWidget* parent) : QMdiArea(parent), picture_(DesktopPicture())
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackground(palette().brush(QPalette::Dark));
}

void TDesktopClient::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    // The area paints on its viewport, so the painter must open there.
    QPainter painter(viewport());
    picture_.DrawCentered(painter, viewport()->rect());
}

}  // namespace qv
