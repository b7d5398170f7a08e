#pragma once

#include "storage/keyindex/KeyTree.h"

namespace qv {

/// Puts a key into a tree whose root is loaded, splitting a full page. Gives the key as it is stored, with
/// its serial; when the index held it already, that is with the entry that has it.
std::optional<IndexItem> InsertKey(TKeyTree& tree, const IndexItem& item);

/// The same for a key as it was stored before, whose serial of 0 means that it came before its equals.
std::optional<IndexItem> ReinsertKey(TKeyTree& tree, const IndexItem& item);

}  // namespace qv
