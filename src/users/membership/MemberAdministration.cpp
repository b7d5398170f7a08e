/*
 * Holds the permission check that other membership code calls first, and the rereading of the
 * current member's record.
 */
#include "users/membership/MemberAdministration.h"

#include "entries/DatabaseSession.h"
#include "users/Membership.h"

namespace qv {

bool MayAdministerMembers(const TDatabaseSession& session)
{
    if (!session.isOpen || !session.header.IsNetworkDatabase() || session.systemFallback ||
        !IsDatabaseManager(session))
        return Fail(Error::AccessFailure);
    return true;
}

void ReloadCurrentMember(TDatabaseSession& session)
{
    // With no open database there is nothing to reread.
    if (session.isOpen)
        std::ignore = LoadMemberRecord(session, session.member.record, LockType::Read);
}

}  // namespace qv
