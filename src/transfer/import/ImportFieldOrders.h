#pragma once

#include "storage/EntryType.h"
#include "transfer/FieldOrders.h"

#include <vector>

// Which fields a delimited text file may give an entry of each type, and which it must give.
namespace qv {

/// In field order. Type comes first, and only when every line names its type (`mixed`). R-Urezu offers
/// nothing else: such lines are made as tasks of their own kind only through their Type field.
std::vector<EntryFieldCode> ImportableFields(EntryType type, bool mixed);

/// A field that an entry of the type cannot be imported without, and so is never taken out of its order:
/// Type, Date for Schedule and Message, From and Addressee for Message, and Text for all but Address.
bool IsRequiredImportField(EntryType type, EntryFieldCode field);

/// For files whose every line names its type: gives each row that lacks Type that field in its first slot,
/// and moves the others one slot on. The last field of a full row makes room.
void PutTypeFirst(FieldOrders& orders);

}  // namespace qv
