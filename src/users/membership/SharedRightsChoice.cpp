/*
 * Offers the members whose right to the shared lists can be changed, and stores the new choice.
 * Saving replaces the shared set as a whole, so callers pass all who shall hold the right, not
 * just the changes.
 */
#include "users/membership/SharedRightsChoice.h"

#include "entries/DatabaseSession.h"
#include "entries/people/SharedRights.h"
#include "users/membership/MemberAdministration.h"

namespace qv {

std::optional<SharedRightsForm> PrepareSharedRights(TDatabaseSession& session)
{
    if (!MayAdministerMembers(session) ||
        !WhoCatLoadLists(session, WhoCatKind::SharedAssigneeNames, LockType::Read))
        return std::nullopt;
    const auto rights = LoadRightsBitmaps(session.engine, LockType::Read);
    if (!rights)
        return std::nullopt;

    SharedRightsForm form;
    form.rows = FillMemberAssignees(session.lists[WhoCatKind::SharedAssigneeNames], kOnlyOtherMembers,
                                    session.header.manager, gMemberNumber);
    // One entry is added for each row in the same order, so an index serves both vectors.
    for (const AssigneeRow& row : form.rows)
        form.hasRight.push_back(
            HasRight(*rights, static_cast<MemberNumber>(row.assignee), session.header.manager));
    return form;
}

bool SaveSharedRights(TDatabaseSession& session, const std::vector<int>& members)
{
    if (!MayAdministerMembers(session))
        return false;
    auto rights = LoadRightsBitmaps(session.engine, LockType::Modify);
    if (!rights)
        return false;
    // Emptied first, so that a member missing from `members` loses the right.
    rights->shared = {};
    for (const int member : members) {
        // Negative numbers are refused before the cast could make another member of them. Nothing
        // has been written yet, so giving up only means releasing both sets.
        if (member < 0 || !SetRight(*rights, static_cast<MemberNumber>(member), true)) {
            UnlockRecordIfHeld(session.engine, Mapper::Misc, misc::kSecondRightsSet);
            UnlockRecordIfHeld(session.engine, Mapper::Misc, misc::kSharedRightsSet);
            return Fail(Error::Internal);
        }
    }
    return SaveRightsBitmaps(session.engine, *rights);
}

}  // namespace qv
