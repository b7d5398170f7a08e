/*
 * Compares the member's default search with copies taken at construction, and refreshes whatever
 * depends on it once it differs. Conclude renews the copies, so a second call without a further
 * change does nothing.
 */
#include "search/whocat/DefaultSearchWatch.h"

#include "entries/DatabaseSession.h"
#include "search/filter/DefaultResults.h"

namespace qv {

TDefaultSearchWatch::TDefaultSearchWatch(TDatabaseSession& session)
    : session_(session), assignees_(session.member.defaultSearch.assignees),
      categories_(session.member.defaultSearch.categories)
{
}

bool TDefaultSearchWatch::CategoriesChanged() const
{
    return session_.member.defaultSearch.categories != categories_;
}

bool TDefaultSearchWatch::AssigneesChanged() const
{
    return session_.member.defaultSearch.assignees != assignees_;
}

bool TDefaultSearchWatch::Conclude()
{
    // Both answers are taken before any work starts, so each half is rebuilt only if it changed
    // itself.
    const bool categories = CategoriesChanged();
    const bool assignees = AssigneesChanged();
    if (!categories && !assignees)
        return false;
    // A rebuild that fails leaves its reason in ErrorCode; the views compute their searches all the same.
    if (categories)
        (void)RebuildDefaultResult(session_, DefaultResult::Categories);
    if (assignees)
        (void)RebuildDefaultResult(session_, DefaultResult::Assignees);
    categories_ = session_.member.defaultSearch.categories;
    assignees_ = session_.member.defaultSearch.assignees;
    // The views follow the rebuilds, and do so even when one has failed.
    session_.services.frame->RecomputeViewSearches();
    return true;
}

}  // namespace qv
