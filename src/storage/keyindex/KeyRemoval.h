#pragma once

#include "storage/keyindex/KeyTree.h"

namespace qv {

/// Takes the key at that place out of a tree whose root is loaded. A leaf that falls below the minimum
/// borrows from a neighbour or merges with it.
[[nodiscard]] bool RemoveKey(TKeyTree& tree, KeyPlace place);

}  // namespace qv
