#pragma once

#include "entries/people/Criteria.h"

#include <optional>

// What Search by Category and Search by Assignee make of the user's choice.

namespace qv {

class TDatabaseSession;

/// The member's default search of the class, as the lists show it: for categories the existing ones that it
/// takes in.
AssigneeSet DefaultSearchOf(const TDatabaseSession& session, const AssigneeSet*);
CategorySet DefaultSearchOf(const TDatabaseSession& session, const CategorySet*);

template <class Set>
Set DefaultSearch(const TDatabaseSession& session)
{
    return DefaultSearchOf(session, static_cast<const Set*>(nullptr));
}

/// A search by assignees needs one at least; a search by categories may ask for entries without any.
inline bool MayConcludeSearch(const AssigneeSet&, std::size_t selected)
{
    return selected > 0;
}
inline bool MayConcludeSearch(const CategorySet&, std::size_t)
{
    return true;
}

/// The criterion that the search takes on OK. `chosen` holds the choice in the sections that the dialog
/// showed (`withShared` false: the personal ones alone), and the criterion keeps its other sections. A choice
/// of "any of" exactly the default search follows the default search from now on.
template <class Set>
Criterion<Set> ConcludeSearch(const Criterion<Set>& present, const Set& chosen, SetOperator combine,
                              const Set& defaultSearch, bool withShared)
{
    Criterion<Set> result = present;
    result.selection.personalNames = chosen.personalNames;
    result.selection.personalGroups = chosen.personalGroups;
    bool isDefault = combine == SetOperator::AnyOf && chosen.personalNames == defaultSearch.personalNames &&
                     chosen.personalGroups == defaultSearch.personalGroups;
    if (withShared) {
        result.selection.sharedNames = chosen.sharedNames;
        result.selection.sharedGroups = chosen.sharedGroups;
        isDefault = isDefault && chosen.sharedNames == defaultSearch.sharedNames &&
                    chosen.sharedGroups == defaultSearch.sharedGroups;
    }
    result.combine = combine;
    result.isExplicit = !isDefault;
    return result;
}

}  // namespace qv
