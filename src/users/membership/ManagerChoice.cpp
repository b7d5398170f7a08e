/*
 * Lists the members who can be chosen as manager and enters the chosen one in session.header. A
 * choice crosses two tables: the slot in the users table yields a user id, and FindSystemUser
 * seeks that id among the system's user names for the slot there.
 */
#include "users/membership/ManagerChoice.h"

#include "entries/DatabaseSession.h"
#include "storage/userdef/UserNameTable.h"
#include "users/membership/MemberAdministration.h"

namespace qv {

namespace {

std::optional<int> FindSystemUser(TUserDefFile& file, std::uint16_t userId)
{
    TUserNameTable names;
    if (!names.Read(file, ReadLock::Read))
        return std::nullopt;
    for (const int user : names.SortedSlots())
        if (names.UserId(user) == userId)
            return user;
    return Fail(Error::RecordNotFound);
}

}  // namespace

std::optional<ManagerForm> PrepareManagerChoice(TDatabaseSession& session)
{
    if (!MayAdministerMembers(session))
        return std::nullopt;
    const auto table = ReadUsersTable(session.engine, LockType::Read);
    if (!table || !WhoCatLoadLists(session, WhoCatKind::SharedAssigneeNames, LockType::Read))
        return std::nullopt;

    ManagerForm form{FillMemberList(*table, session.lists[WhoCatKind::SharedAssigneeNames], false), {}};
    // Stays empty when no listed member is the manager. The index is that of the row, not the
    // table's slot.
    for (std::size_t row = 0; row < form.rows.size(); ++row)
        if (table->Number(form.rows[row].slot) == session.header.manager)
            form.managerRow = static_cast<int>(row);
    return form;
}

bool ChooseManager(TDatabaseSession& session, int slot)
{
    if (!MayAdministerMembers(session))
        return false;
    const auto table = ReadUsersTable(session.engine, LockType::Read);
    if (!table)
        return false;
    const auto number = table->Number(slot);
    if (!number || *number == kPublicMember || table->IsDeleted(slot))
        return Fail(Error::RecordNotFound);
    const auto user = FindSystemUser(session.systemFile, table->UserId(slot));
    if (!user)
        return false;
    // Set only after every lookup has succeeded, so a failed choice leaves both header fields as
    // they were.
    session.header.manager = *number;
    session.header.managerUser = static_cast<std::uint16_t>(*user);
    return true;
}

}  // namespace qv
