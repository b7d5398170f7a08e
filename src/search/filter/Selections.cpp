/*
 * Turns criteria and the member's defaults into concrete item sets, for the search over stored
 * sets as well as for the tests on single entries. Names are widened by the groups they belong to,
 * while a group stands only for itself.
 */
#include "search/filter/Selections.h"

#include "entries/DatabaseSession.h"
#include "search/whocat/Defaults.h"

namespace qv {
namespace {

std::vector<WhoCatItem> ItemsOf(const AssigneeSet& selection)
{
    const WhoCatBitmap bitmap{selection, {}};
    std::vector<WhoCatItem> items;
    for (const WhoCatKind kind : KindsIn(kAssigneeKinds))
        for (const int number : ListBits(bitmap.Section(kind)))
            items.push_back({kind, number});
    return items;
}

AssigneeSet WithItsGroups(const TWhoCatLists& lists, WhoCatItem item)
{
    WhoCatBitmap items = kNameKinds.Has(item.kind) ? lists.WhoCatGetMembership(item) : WhoCatBitmap{};
    WhoCatSetBit(items, item);
    return items.assignees;
}

AssigneeSet InUse(const TDatabaseSession& session, const AssigneeSet& assignees)
{
    if (session.header.IsNetworkDatabase())
        return assignees;
    return {assignees.personalNames, assignees.personalGroups, {}, {}};
}

}  // namespace

WhoCatCriteria GetDefaultCriteria(const TDatabaseSession& session)
{
    WhoCatCriteria criteria;
    criteria.assignees.selection = session.member.defaultSearch.assignees;
    criteria.categories.selection = GetDefaultSearchCategories(session);
    return criteria;
}

AssigneeSet SelectAllWhoCat(const TDatabaseSession& session)
{
    if (session.member.HasExplicitDefaultSearch())
        return session.member.defaultSearch.assignees;
    return InUse(session, session.lists.Existing().assignees);
}

WhoCatBitmap DefaultSearchItems(const TDatabaseSession& session)
{
    // Complemented, because the default search holds the categories to leave out; MeetsCategories
    // reads it the same way.
    return {WithGroupsOfNames(session.lists, SelectAllWhoCat(session)),
            ~session.member.defaultSearch.categories};
}

AssigneeSet WithGroupsOfNames(const TWhoCatLists& lists, const AssigneeSet& selection)
{
    AssigneeSet widened;
    for (const WhoCatItem item : ItemsOf(selection))
        widened = widened | WithItsGroups(lists, item);
    return widened;
}

// The sets stay apart so that "all of" can demand a hit in each. Name 3 in group 5 and name 4 in
// group 6 give {3, 5} and {4, 6}, where WithGroupsOfNames gives {3, 4, 5, 6}.
std::vector<AssigneeSet> RequiredAssignees(const TWhoCatLists& lists, const AssigneeSet& selection)
{
    std::vector<AssigneeSet> required;
    for (const WhoCatItem item : ItemsOf(selection))
        required.push_back(WithItsGroups(lists, item));
    return required;
}

bool TakesUncategorised(const TWhoCatLists& lists, const Criterion<CategorySet>& criterion)
{
    // Apart from the default criterion and an empty selection, only an "any of" that covers every
    // existing category qualifies. If 1, 2 and 3 exist, selecting 1 and 2 does not.
    return !criterion.isExplicit || criterion.selection.IsEmpty() ||
           (criterion.combine == SetOperator::AnyOf &&
            criterion.selection.Contains(lists.Existing().categories));
}

std::size_t CountSelectedAssignees(const TDatabaseSession& session, const Criterion<AssigneeSet>& criterion)
{
    // A default criterion is counted by its own selection only if the member's default search
    // names assignees; otherwise all existing ones count.
    const bool isChosen = criterion.isExplicit || session.member.HasExplicitDefaultSearch();
    return InUse(session, isChosen ? criterion.selection : session.lists.Existing().assignees).Count();
}

}  // namespace qv
