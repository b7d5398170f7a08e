#pragma once

#include "entries/kinds/FieldCode.h"
#include "views/list/ListColumns.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class TEntry;

/// Urgent, a flag of a message that a column can show; the view names it only.
namespace field {
inline constexpr FieldCode kUrgent = 0x40000;
}  // namespace field

/// The Messages view's columns in the order in which they are added: the sender (the recipients in the
/// outgoing list) at the left; modification and time on the list when asked for; at the right the
/// category, the type, the time and the date the message was made.
std::vector<ListColumn> MessagesColumns(std::uint32_t flags, const ListColumnMetrics& metrics);

/// The "Who" cell of a message: the member who wrote it sees its recipients, as the "Mail To" column
/// writes them, and everybody else its sender, as the "From" column does.
std::string MessageWhoCell(const TEntry& message, bool shortRecipients);

}  // namespace qv
