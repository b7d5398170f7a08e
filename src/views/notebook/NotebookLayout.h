#pragma once

#include "views/ViewFlags.h"
#include "views/list/ListColumns.h"
#include "views/list/ListSettings.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace qv {

/// The bits of a Notebook's flags beyond view_flag::kShowTimeOnList. One of the two orders is chosen; a new
/// view lists the notes by position.
namespace notebook_flag {
inline constexpr std::uint32_t kByFollowUp = 0x0002;
inline constexpr std::uint32_t kByPosition = view_flag::kSortedByPosition;
inline constexpr std::uint32_t kOrders = kByFollowUp | kByPosition;
}  // namespace notebook_flag

/// Its two orders, "Sort" 0 and 1: the user's own order (the notebook position) and the follow-up date.
/// The position is tested first.
inline constexpr ListOrder kNotebookOrders[] = {
    {CommandId::SortByPosition, notebook_flag::kByPosition, 0, IndexKind::ListOrder, false},
    {CommandId::SortByDateDue, notebook_flag::kByFollowUp, 1, IndexKind::NoteDay, false},
};

inline constexpr ListSwitch kNotebookSwitches[] = {kTimeOnListSwitch};

inline constexpr ListChoices kNotebookChoices{kNotebookOrders, kNotebookSwitches};

/// Who, the follow-up date, modification and time on the list, category: in the order they are added.
std::vector<ListColumn> NotebookColumns(std::uint32_t flags, const ListColumnMetrics& metrics);

/// "Notebook - by Position", "Notebook - by Follow Up Date", or "Notebook" with no order.
QString NotebookTitle(std::uint32_t flags);

}  // namespace qv
