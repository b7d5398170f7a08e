#include "search/whocat/SelectionOrder.h"

#include "entries/people/WhoCatList.h"

#include <algorithm>

namespace qv {

std::vector<SelectedRow> MergeSelections(std::vector<SelectedRow> personal, std::vector<SelectedRow> shared)
{
    std::vector<SelectedRow> rows = std::move(shared);
    rows.insert(rows.end(), std::make_move_iterator(personal.begin()),
                std::make_move_iterator(personal.end()));
    // Shared rows come first into the sort, and a stable sort keeps them first among equal names.
    std::ranges::stable_sort(rows, [](const SelectedRow& a, const SelectedRow& b) {
        const bool aGroup = kGroupKinds.Has(a.item.kind);
        const bool bGroup = kGroupKinds.Has(b.item.kind);
        if (aGroup != bGroup)
            return aGroup;
        return CompareItemNames(a.name, b.name) < 0;
    });
    return rows;
}

}  // namespace qv
