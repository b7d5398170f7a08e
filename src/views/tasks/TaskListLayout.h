#pragma once

#include "entries/kinds/FieldCode.h"
#include "views/pane/ViewPane.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

/// One column of the Task List's pane, as its PlacePane adds it.
struct TaskColumn {
    FieldCode field = 0;
    ColumnAlign align = ColumnAlign::Left;
    int position = 0;  ///< from the box's left edge; for a right-aligned column, from its right edge
    int width = 0;

    bool operator==(const TaskColumn&) const = default;
};

/// What decides the columns besides the view's flags.
struct TaskColumnMetrics {
    int charWidth = 0;  ///< the larger average character width of the view's two fonts
    int border = 1;     ///< the system's border width
    bool showWho = true;
    bool showCategory = false;  ///< the user's preference to display categories
};

/// The columns in the order in which they are added: priority, who, the due or finish date, the stopwatch's
/// start and elapsed time, modification and time on the list, category.
std::vector<TaskColumn> TaskListColumns(std::uint32_t flags, const TaskColumnMetrics& metrics);

/// The pane's rectangle in the view's client area: 20 pixels in from the left, 6 from the other sides, and
/// ending 2 pixels above the in-place editor's area while that is shown.
QRect TaskPaneRect(const QRect& client, std::optional<int> editorTop);

}  // namespace qv
