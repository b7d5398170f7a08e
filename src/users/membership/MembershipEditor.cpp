#include "users/membership/MembershipEditor.h"

#include "entries/DatabaseSession.h"
#include "storage/userdef/UserNameTable.h"
#include "users/DatabaseMembers.h"
#include "users/membership/MemberAdministration.h"

namespace qv {

namespace {

bool HoldsTable(const TDatabaseSession& session)
{
    return GetRecordLockState(session.engine, Mapper::Misc, misc::kUsersTable) != LockType::None;
}

}  // namespace

UserSetupRecord MembershipRequest(const TUserNameTable& users, int user)
{
    const std::string name = users.Name(user);
    return {.userId = users.UserId(user),
            .slot = user,
            .loginName = name,
            .displayName = name,
            .request = UserRequest::FromMembershipDialog};
}

TMembershipEditor::TMembershipEditor(TDatabaseSession& session) : session_(session) {}

TMembershipEditor::~TMembershipEditor()
{
    Close();
}

SetupOpening TMembershipEditor::Open()
{
    if (!MayAdministerMembers(session_))
        return SetupOpening::Failed;
    {
        // Another manager at work on the members is no damage to report, only a reason to come back later.
        const TSetupLockMode fewTries;
        if (!LockRecord(session_.engine, Mapper::Misc, misc::kUsersTable, LockType::Modify))
            return RefuseOpening();
    }
    return Refresh() ? SetupOpening::Opened : SetupOpening::Failed;
}

std::vector<MemberRow> TMembershipEditor::Members() const
{
    if (!table_)
        return {};
    const bool admitsPublic =
        session_.header.options.HasAny({DatabaseOption::NonMembersView, DatabaseOption::NonMembersModify});
    return FillMemberList(*table_, session_.lists[WhoCatKind::SharedAssigneeNames], admitsPublic);
}

bool TMembershipEditor::Grant(const TUserNameTable& users, int user)
{
    if (!table_ || !MayAdministerMembers(session_))
        return false;
    UserSetupRecord request = MembershipRequest(users, user);
    if (request.loginName.empty())
        return Fail(Error::RecordNotFound);
    // Whatever the answer, it has been told; what counts here is the table as it is now.
    std::ignore = AddDatabaseMember(session_, request);
    return Refresh();
}

bool TMembershipEditor::Revoke(int slot)
{
    if (!table_ || !MayAdministerMembers(session_))
        return false;
    // The check wants the table as it is under the lock, and ends the lock whatever it decides.
    if (!HoldsTable(session_) && !Refresh())
        return false;
    std::ignore = CheckNameDeletable(session_, slot, *table_);
    return Refresh();
}

void TMembershipEditor::Close()
{
    if (!table_)
        return;
    ReloadCurrentMember(session_);
    Release();
}

/// A grant or revocation that wrote the table has ended the lock; one that did not has left it held.
bool TMembershipEditor::Refresh()
{
    const bool held = HoldsTable(session_);
    auto table = ReadUsersTable(session_.engine, held ? LockType::None : LockType::Modify);
    if (!table || !WhoCatLoadLists(session_, WhoCatKind::SharedAssigneeNames, LockType::Read)) {
        Release();
        return false;
    }
    table_ = std::move(table);
    return true;
}

void TMembershipEditor::Release()
{
    table_.reset();
    // Each grant and revocation nests a level of its own, which its write may or may not have ended.
    constexpr int kMostLevels = 4;
    for (int level = 0; level < kMostLevels && HoldsTable(session_); ++level)
        UnlockRecordIfHeld(session_.engine, Mapper::Misc, misc::kUsersTable);
}

}  // namespace qv
