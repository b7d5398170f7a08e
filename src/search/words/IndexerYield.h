#pragma once

namespace qv {

/// Set when another workstation wants the word index for a search. The indexer clears it as it gives way.
inline bool gIndexerShouldYield = false;

}  // namespace qv
