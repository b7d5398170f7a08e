#pragma once

#include "entries/kinds/FieldCode.h"
#include "views/pane/ViewPane.h"

#include <vector>

namespace qv {

/// The columns of a zoom window's day list, for a view font whose average character is `charWidth` wide: the
/// start time, the assignees when the owner's search shows them, and the text to the end of the line.
std::vector<ColumnSlot> ZoomColumns(int charWidth, bool showWho);

}  // namespace qv
