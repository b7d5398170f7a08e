/*
 * Ties a new member to a shared assignee and gives the rights under the same number.
 * ChooseAssignee settles the name, with or without a dialog, and leaves the number in the request,
 * from which SetRights takes the bit to set. Reversals go into the caller's undo log, and it is
 * the caller who commits it or rolls it back.
 */
#include "users/MemberAssignee.h"

#include "entries/DatabaseSession.h"
#include "entries/people/SharedRights.h"
#include "search/whocat/FindOrAdd.h"
#include "search/whocat/GroupRights.h"
#include "search/whocat/ListChange.h"
#include "storage/Messages.h"

namespace qv {

namespace {

constexpr WhoCatKind kNames = WhoCatKind::SharedAssigneeNames;

bool ClearMemberFlag(TDatabaseSession& session, MemberNumber member)
{
    TListChange change(session, kSharedAssigneeKinds);
    if (!change)
        return false;
    session.lists[kNames].SetMemberFlag(member, false);
    return UpdateGroupMemberFlags(change) && change.Commit();
}

/// Two members with one number would share each other's entries and rights.
bool IsOwnName(WhoCatItem existing, const UsersTable& table, const UserSetupRecord& request)
{
    // The number that the request brought along decides. If it is 5, only shared assignee 5
    // qualifies, and only while no member in the table has number 5. Public's assignee never does.
    return existing == WhoCatItem{kNames, request.memberNumber} && existing.number != kPublicAssignee &&
           !table.FindMember(request.memberNumber);
}

bool ChooseAssignee(TDatabaseSession& session, const UsersTable& table, UserSetupRecord& request,
                    TUndoLog& undo)
{
    const bool asks = !request.request.Has(UserRequest::NoQuestions);
    // With a dialog, a duplicate name leads to another round until the user cancels or a different
    // outcome ends it. Without one the body runs once, and a name that cannot be used falls
    // through to DuplicateName below.
    do {
        if (asks && !session.services.accessPrompts->RunUserDialog(request)) {
            request.result.Set(UserResult::Cancelled);
            return false;
        }
        const auto [outcome, item] = WhoCatFindOrAdd(
            session,
            {.kind = kNames, .name = request.displayName, .description = request.fullName, .asMember = true});
        switch (outcome) {
        case AddOutcome::Added:
            request.memberNumber = static_cast<MemberNumber>(item.number);
            // The member number is copied into the entry, but the session is held by reference and
            // must outlive the undo log.
            undo.Add([&session, member = request.memberNumber] { ClearMemberFlag(session, member); });
            return true;
        case AddOutcome::Exists:
            if (!asks && IsOwnName(item, table, request))
                return true;
            ShowMessageRes(StringId::DuplicateName, Severity::Warning);
            // Leaves the switch only; the loop condition then decides whether to ask again.
            break;
        case AddOutcome::ListFull:
            ShowMessageRes(StringId::MaximumEntries, Severity::Warning);
            request.result.Set(UserResult::TableFull);
            return false;
        default:
            return Fail(Error::DatabaseEmpty);
        }
    } while (asks);

    request.result.Set(UserResult::DuplicateName);
    return false;
}

bool SetRights(TDatabase& database, MemberNumber member, bool on)
{
    auto rights = LoadRightsBitmaps(database, LockType::Modify);
    if (!rights)
        return false;
    rights->second.Set(member, on);
    rights->shared.Set(member, on);
    return SaveRightsBitmaps(database, *rights);
}

}  // namespace

bool AddSharedAssigneeForMember(TDatabaseSession& session, const UsersTable& table, UserSetupRecord& request,
                                TUndoLog& undo)
{
    if (!ChooseAssignee(session, table, request, undo))
        return false;
    // Entered before the rights are set, so that a change that fails halfway is taken back too.
    undo.Add([&session, member = request.memberNumber] { SetRights(session.engine, member, false); });
    return SetRights(session.engine, request.memberNumber, true);
}

}  // namespace qv
