#pragma once

#include "views/pane/ViewPane.h"

#include <vector>

namespace qv {

/// The columns of the Scheduler's zoom window, for a view font whose average character is `charWidth` wide:
/// the start and the end time, the assignees when the window shows everyone and the owner's search shows
/// them (never for one person, whose name is in the caption), and the text to the end of the line.
std::vector<ColumnSlot> SchedulerZoomColumns(int charWidth, bool showWho);

}  // namespace qv
