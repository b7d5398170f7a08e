#pragma once

#include <QRect>

namespace qv {

/// A rectangle from its edges as the planners' layout arithmetic states them: right and bottom lie just
/// outside. Empty when the edges cross or meet.
QRect FromEdges(int left, int top, int right, int bottom);

}  // namespace qv
