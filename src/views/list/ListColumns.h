#pragma once

#include "entries/kinds/FieldCode.h"
#include "views/pane/ViewPane.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

class QFontMetrics;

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
    /// The widest texts of the cells, in the view font, as MeasureWidestTexts finds them; 0 where unknown.
    int widestDate = 0;
    int widestShortDate = 0;  ///< a date without its weekday or year
    int widestTime = 0;       ///< a time of day
};

/// Measures the widest texts that the date and time cells show, in the font: every form of a date (with the
/// weekday and with the year, in every month and on every day of the week), and every hour of the day.
void MeasureWidestTexts(ListColumnMetrics& metrics, const QFontMetrics& font);

/// A column's width: its characters in average widths, or the widest text that it shows where that is
/// wider, so that no text is cut.
int ColumnWidth(int chars, int widest, const ListColumnMetrics& metrics);
/// The same for a date column.
int DateColumnWidth(int chars, const ListColumnMetrics& metrics);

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
