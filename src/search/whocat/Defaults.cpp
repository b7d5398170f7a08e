/*
 * Converts the default search's categories between their stored and their visible form, and keeps
 * the counters of shared items in default assignments in step with a member's changes.
 */
#include "search/whocat/Defaults.h"

#include "entries/DatabaseSession.h"

namespace qv {

namespace {

// The same step serves both directions. With 1, 2 and 3 existing, a stored 2 reads as 1 and 3, and
// setting 1 and 3 stores 2. A category 4 added later is not in the stored set, so the default
// search takes it in by itself.
CategorySet OtherCategories(const TWhoCatLists& lists, const CategorySet& categories)
{
    return lists.Existing().categories & ~categories;
}

// Touches only the differences: from items 1 and 2 to items 2 and 3, counter 3 goes up, 1 goes
// down and 2 stays.
template <std::size_t Size>
void CountChange(std::array<std::uint8_t, Size * 8>& counters, const BitSet<Size>& before,
                 const BitSet<Size>& after)
{
    for (const int item : (after - before).Elements())
        ++counters[static_cast<std::size_t>(item)];
    for (const int item : (before - after).Elements())
        --counters[static_cast<std::size_t>(item)];
}

}  // namespace

CategorySet GetDefaultSearchCategories(const TDatabaseSession& session)
{
    return OtherCategories(session.lists, session.member.defaultSearch.categories);
}

void SetDefaultSearchCategories(TDatabaseSession& session, const CategorySet& categories)
{
    session.member.defaultSearch.categories = OtherCategories(session.lists, categories);
}

void UpdateCategoryUsage(DefaultAssignmentCounters& counters, const CategorySet& before,
                         const CategorySet& after)
{
    // Personal items have no counters, so a change to them is not counted.
    CountChange(counters.categoryNames, before.sharedNames, after.sharedNames);
    CountChange(counters.categoryGroups, before.sharedGroups, after.sharedGroups);
}

void UpdateAssigneeUsage(DefaultAssignmentCounters& counters, const AssigneeSet& before,
                         const AssigneeSet& after)
{
    CountChange(counters.assigneeNames, before.sharedNames, after.sharedNames);
    CountChange(counters.assigneeGroups, before.sharedGroups, after.sharedGroups);
}

}  // namespace qv
