/*
 * Stores the selection of a set-up dialog as the member's default assignment or default search.
 * Both functions ask the user, reload the member record under a lock, load the lists of the class
 * and cut the selection down to items that exist and are shown. They then alter session.member and
 * save it, going back to the copy made after the reload if the save fails. Each also keeps the
 * assignment within the search: a new assignment is added to the search, and a new search is
 * widened by the assignment.
 */
#include "search/whocat/MemberDefaults.h"

#include "entries/DatabaseSession.h"
#include "search/whocat/Defaults.h"
#include "search/whocat/SetupLocks.h"
#include "storage/Messages.h"

namespace qv {

namespace {

bool Confirm(StringId question)
{
    // Cancel gives false, and the callers then return before they take a lock or read anything.
    return ShowMessageRes(question, Severity::Notice, kProgramCaption, Buttons::OkCancel);
}

/// The items of the selection that the user can see in the set-up dialog: shared ones only in a network
/// database.
template <class Set>
Set Shown(const TDatabaseSession& session, Set set, const Set& existing)
{
    // Bits of items that are no longer in the lists drop out here.
    set = set & existing;
    if (!session.header.IsNetworkDatabase()) {
        set.sharedNames.Clear();
        set.sharedGroups.Clear();
    }
    return set;
}

/// A default search that leaves out part of the default assignment would hide the member's new entries
/// from his own views.
template <class Set>
void KeepDefaultAssignment(Set& chosen, const Set& assignment, const Set& existing)
{
    // With assignment {1, 2} and chosen {2, 3}, all existing, missing is {1}: the user is warned
    // and chosen becomes {1, 2, 3}. An assigned item that no longer exists is not missed.
    const Set missing = assignment & existing & ~chosen;
    if (missing.IsEmpty())
        return;
    ShowMessageRes(StringId::CannotDeselectDefaultAssignment, Severity::Warning, kProgramCaption);
    chosen = chosen | missing;
}

bool SaveMember(TDatabaseSession& session, const MemberRecord& earlier)
{
    if (SaveMemberRecord(session))
        return true;
    // Memory must not keep a change that was not stored.
    session.member = earlier;
    return false;
}

}  // namespace

DefaultsOutcome SetDefaultAssignment(TDatabaseSession& session, WhoCatKindMask whoCatClass,
                                     const WhoCatBitmap& selection)
{
    if (!Confirm(StringId::ConfirmDefaultAssignment))
        return DefaultsOutcome::Unchanged;

    // A write lock, so that nobody changes the counters between our two writes.
    TDatabase& database = session.engine;
    std::optional<TRecordLock> countersLock, memberLock;
    if (!TakeSetupLock(countersLock, database, misc::kDefaultAssignmentCounters, LockType::Write))
        return DefaultsOutcome::Failed;
    auto counters = ReadDefaultAssignmentCounters(database, LockType::None);
    if (!counters || !ReloadMemberForUpdate(session, memberLock))
        return DefaultsOutcome::Failed;
    // Copied after the reload, so that going back restores what is stored now and not what the
    // session held before.
    const MemberRecord earlier = session.member;
    if (!WhoCatLoadLists(session, whoCatClass, LockType::Read))
        return DefaultsOutcome::Failed;

    const WhoCatBitmap existing = session.lists.Existing();
    // Kept so that the counters can be written back if the member record cannot be saved.
    const DefaultAssignmentCounters before = *counters;
    WhoCatBitmap& assignment = session.member.defaultAssignment;
    if (whoCatClass == kCategoryKinds) {
        const CategorySet chosen = Shown(session, selection.categories, existing.categories);
        // The usage update takes the old and the new set, so it must run before the assignment is
        // replaced.
        UpdateCategoryUsage(*counters, assignment.categories, chosen);
        assignment.categories = chosen;
        // The union only adds: search {1, 2} with assignment {2, 3} becomes {1, 2, 3}, and items
        // of the former assignment stay in the search.
        SetDefaultSearchCategories(session, GetDefaultSearchCategories(session) | chosen);
    } else {
        const AssigneeSet chosen = Shown(session, selection.assignees, existing.assignees);
        // Nothing has been altered yet, so this return has nothing to put back.
        if (chosen.IsEmpty())
            return DefaultsOutcome::Unchanged;
        UpdateAssigneeUsage(*counters, assignment.assignees, chosen);
        assignment.assignees = chosen;
        session.member.defaultSearch.assignees = session.member.defaultSearch.assignees | chosen;
    }

    // At this point only memory has changed, so a failure here needs no second write.
    if (!WriteDefaultAssignmentCounters(database, *counters)) {
        session.member = earlier;
        return DefaultsOutcome::Failed;
    }
    if (!SaveMember(session, earlier)) {
        // The error of the failed save is what the caller should see, whatever the write below
        // does to ErrorCode.
        const TKeepError keep;
        std::ignore = WriteDefaultAssignmentCounters(database, before);
        return DefaultsOutcome::Failed;
    }
    return DefaultsOutcome::Changed;
}

DefaultsOutcome SetDefaultSearch(TDatabaseSession& session, WhoCatKindMask whoCatClass,
                                 const WhoCatBitmap& selection)
{
    if (!Confirm(StringId::ConfirmDefaultSearch))
        return DefaultsOutcome::Unchanged;

    std::optional<TRecordLock> memberLock;
    if (!ReloadMemberForUpdate(session, memberLock))
        return DefaultsOutcome::Failed;
    const MemberRecord earlier = session.member;
    if (!WhoCatLoadLists(session, whoCatClass, LockType::Read))
        return DefaultsOutcome::Failed;

    const WhoCatBitmap existing = session.lists.Existing();
    MemberRecord& member = session.member;
    if (whoCatClass == kCategoryKinds) {
        CategorySet chosen = Shown(session, selection.categories, existing.categories);
        // Both sides are reduced to what the dialog shows, so a stored bit that the user cannot
        // see does not count as a difference.
        if (chosen == Shown(session, GetDefaultSearchCategories(session), existing.categories))
            return DefaultsOutcome::Unchanged;
        KeepDefaultAssignment(chosen, member.defaultAssignment.categories, existing.categories);
        SetDefaultSearchCategories(session, chosen);
    } else {
        AssigneeSet chosen = Shown(session, selection.assignees, existing.assignees);
        // An equal selection ends here only if the search is already marked explicit. Otherwise
        // the mark is worked out again, because the same selection may no longer cover everyone:
        // {1, 2} becomes explicit once assignee 3 exists.
        if (chosen == Shown(session, member.defaultSearch.assignees, existing.assignees) &&
            member.HasExplicitDefaultSearch())
            return DefaultsOutcome::Unchanged;
        // The widening comes before the mark is set below, since the added assignees may complete
        // the set of everyone.
        KeepDefaultAssignment(chosen, member.defaultAssignment.assignees, existing.assignees);
        member.defaultSearch.assignees = chosen;

        // One that takes in everyone grows with the lists, as a new member's does.
        const AssigneeSet everyone = Shown(session, existing.assignees, existing.assignees);
        // With assignees 1, 2 and 3 existing, {1, 3} is marked explicit and {1, 2, 3} is not.
        member.options.Set(MemberOption::ExplicitDefaultSearch, !chosen.Contains(everyone));
    }
    return SaveMember(session, earlier) ? DefaultsOutcome::Changed : DefaultsOutcome::Failed;
}

}  // namespace qv
