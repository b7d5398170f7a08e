#pragma once

#include "storage/BitSet.h"

namespace qv {

/// What walks and counts need of a search: the entries that pass it.
struct SearchResult {
    TEntryBitmap result;
};

/// The search of the view or job now at work. While it is null every entry is visible.
inline SearchResult* gCurrentSearch = nullptr;

inline bool IsVisible(int entry)
{
    return gCurrentSearch == nullptr || gCurrentSearch->result.Has(entry);
}

}  // namespace qv
