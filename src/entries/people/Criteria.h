#pragma once

#include "entries/people/WhoCatBitmap.h"

namespace qv {

/// How the items of a selection combine.
enum class SetOperator : std::uint8_t { AnyOf, AllOf, NoneOf };

/// What a search asks of an entry's assignees or of its categories.
template <class Set>
struct Criterion {
    bool isExplicit = false;  ///< false: the selection follows the member's default search
    SetOperator combine = SetOperator::AnyOf;
    Set selection;

    bool operator==(const Criterion&) const = default;
};

struct WhoCatCriteria {
    Criterion<AssigneeSet> assignees;
    Criterion<CategorySet> categories;

    WhoCatBitmap Selection() const { return {assignees.selection, categories.selection}; }
    void Select(const WhoCatBitmap& items)
    {
        assignees.selection = items.assignees;
        categories.selection = items.categories;
    }

    bool operator==(const WhoCatCriteria&) const = default;
};

}  // namespace qv
