/*
 * Fetches the member's default search for one class; the unnamed pointer is never read, its type
 * merely picks the overload.
 */
#include "search/whocat/SearchChoice.h"

#include "entries/DatabaseSession.h"
#include "search/whocat/Defaults.h"

namespace qv {

AssigneeSet DefaultSearchOf(const TDatabaseSession& session, const AssigneeSet*)
{
    return session.member.defaultSearch.assignees;
}

CategorySet DefaultSearchOf(const TDatabaseSession& session, const CategorySet*)
{
    return GetDefaultSearchCategories(session);
}

}  // namespace qv
