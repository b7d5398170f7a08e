#pragma once

#include "entries/kinds/EntryFields.h"
#include "storage/EntryType.h"

#include <array>
#include <string_view>

// The field orders of the transfers: for each stored entry type, the fields of a line of a delimited text
// file, or of a record of an intermediate file, in their order.
namespace qv {

inline constexpr std::size_t kTransferTypes = 6;  ///< Schedule to Message

/// One row per entry type, by type number. A row's first None ends it for display, but writers and readers
/// look at all its slots.
using FieldOrders = std::array<FieldList, kTransferTypes>;

FieldOrders EmptyFieldOrders();

/// The built-in orders of a delimited text file.
FieldOrders DefaultAsciiOrders();
/// The orders of an intermediate file, which are fixed.
FieldOrders DefaultILinkOrders();

/// A row from outside, with anything that is no field (the end mark included) made None.
FieldList SanitizedRow(const FieldList& row);

/// The number of fields of a kind's section of an intermediate file: 0 for a type that has none.
std::size_t ILinkFieldCount(EntryType type);
/// Bytes of a field in an intermediate file; 0 is a field of any length.
std::uint32_t ILinkFieldSize(EntryFieldCode field);
/// The name of a kind's section: the type's name, "Task" for both kinds of task, and empty for the types
/// that are not transferred this way.
std::string_view TypeSectionName(EntryType type);

/// Whether the row holds the field in any of its slots.
bool RowHolds(const FieldList& row, EntryFieldCode field);

}  // namespace qv
