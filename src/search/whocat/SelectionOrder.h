#pragma once

#include "entries/people/WhoCatBitmap.h"

#include <string>
#include <vector>

namespace qv {

/// A selected row of the personal or the shared list, as one list of everything selected shows it.
struct SelectedRow {
    WhoCatItem item;
    std::string name;
    bool shared = false;
    int sourceRow = 0;  ///< in its own list

    bool operator==(const SelectedRow&) const = default;
};

/// Groups before names; each in name order without regard to case, the shared one first of two equal names.
std::vector<SelectedRow> MergeSelections(std::vector<SelectedRow> personal, std::vector<SelectedRow> shared);

}  // namespace qv
