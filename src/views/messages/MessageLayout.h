#pragma once

#include "entries/kinds/FieldCode.h"
#include "views/pane/ViewPane.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class TEntry;

/// Urgent, a flag of a message that a column can show; the view names it only.
namespace field {
inline constexpr FieldCode kUrgent = 0x40000;
}  // namespace field

/// One column of a list view's pane, as its PlacePane adds it.
struct ListColumn {
    FieldCode field = 0;
    ColumnAlign align = ColumnAlign::Left;
    int position = 0;  ///< from the box's left edge; for a right-aligned column, from its right edge
    int width = 0;

    bool operator==(const ListColumn&) const = default;
};

/// What decides the columns besides the view's flags.
struct ListColumnMetrics {
    int charWidth = 0;  ///< the larger average character width of the view's two fonts
    int border = 1;     ///< the system's border width
    bool showWho = true;
    bool showCategory = false;  ///< the user's preference to display categories
};

/// The Messages view's columns in the order in which they are added: the sender (the recipients in the
/// outgoing list) at the left; modification and time on the list when asked for; at the right the
/// category, the type, the time and the date the message was made.
std::vector<ListColumn> MessagesColumns(std::uint32_t flags, const ListColumnMetrics& metrics);

/// The "Who" cell of a message: the member who wrote it sees its recipients, as the "Mail To" column
/// writes them, and everybody else its sender, as the "From" column does.
std::string MessageWhoCell(const TEntry& message, bool shortRecipients);

}  // namespace qv
