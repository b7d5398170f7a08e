#pragma once

#include "entries/kinds/FieldCode.h"
#include "views/pane/ViewPane.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

/// One column of a list view's pane, as its PlacePane adds it.
struct ListColumn {
    FieldCode field = 0;
    ColumnAlign align = ColumnAlign::Left;
    int position = 0;  ///< from the box's left edge; for a right-aligned column, from its right edge
    int width = 0;

    bool operator==(const ListColumn&) const = default;
};

/// What decides a list view's columns besides its flags.
struct ListColumnMetrics {
    int charWidth = 0;          ///< the larger average character width of the view's two fonts
    int border = 1;             ///< the system's border width
    bool showWho = true;        ///< false while the view's search covers exactly one assignee
    bool showCategory = false;  ///< the user's preference to display categories
};

/// "Modified On" and "On List", twelve characters each and flowing after the fixed columns, while the flags
/// show the time on the list (view_flag::kShowTimeOnList).
void AddTimeOnListColumns(std::vector<ListColumn>& columns, std::uint32_t flags,
                          const ListColumnMetrics& metrics);

/// The category, twelve characters at the right edge, while the user displays categories.
void AddCategoryColumn(std::vector<ListColumn>& columns, const ListColumnMetrics& metrics);

/// A list view's pane in its client area: 20 pixels in from the left, 6 from the other sides, and ending 2
/// pixels above the in-place editor's area while that is shown.
QRect ListPaneRect(const QRect& client, std::optional<int> editorTop);

}  // namespace qv
