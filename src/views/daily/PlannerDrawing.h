#pragma once

#include <QRect>

class QPainter;

// The frame and the divider bars with which the planners set off their panes.

namespace qv {

/// The rounded double frame around a view's area: two blue outlines and a black one, each one pixel
/// inside the other.
void DrawViewFrame(QPainter& painter, const QRect& area);

/// A 17-pixel vertical bar from the top of the area to its bottom, at x.
void DrawPaneDivider(QPainter& painter, int x, const QRect& area);

}  // namespace qv
