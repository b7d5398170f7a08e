/*
 * Works out from the current user and the session which menu commands are enabled, and passes the
 * result to the frame. The set is computed afresh on each call, so UpdateDatabaseMenus has to run
 * again after the user or the database changes.
 */
#include "session/DatabaseMenus.h"

#include "entries/DatabaseSession.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserProfile.h"
#include "users/Membership.h"
#include "users/system/SystemUsers.h"

namespace qv {

bool MayChangeEntries(const TDatabaseSession& session)
{
    return !(gUserNumber == kPublicSlot && session.header.IsNetworkDatabase() &&
             !session.header.options.Has(DatabaseOption::NonMembersModify));
}

DatabaseMenus DatabaseMenusFor(const TDatabaseSession& session)
{
    const bool isPublic = gUserNumber == kPublicSlot;
    DatabaseMenus menus;
    // The same condition under which TChoice::Create lets the user go on.
    menus.newDatabase = !isPublic || gUserProfile.singleUserInstallation;
    menus.proxySession = gProxySession;
    // Without network the remaining commands keep their defaults, which enable them.
    if (!session.header.IsNetworkDatabase())
        return menus;

    const bool isSupervisor = gUserNumber == kSupervisorSlot;
    const bool isManager = IsDatabaseManager(session);
    const bool ownSystem = !session.systemFallback;
    menus.hasNetworkItems = true;
    // On a fallback system being manager does not count here, and the Supervisor alone may do it.
    menus.renameAndDelete = ownSystem ? isManager : isSupervisor;
    menus.rebuild = isSupervisor;
    menus.newEntries = MayChangeEntries(session);
    menus.importEntries = menus.newEntries;
    menus.proxy = ownSystem || gProxySession;
    menus.speedupTextSearch = isManager || gPreferences.userOptions.Has(UserOption::MayIndexText);
    menus.databaseSetup = isManager || !ownSystem;
    menus.networkUsers = MaySetUpSystemUsers(session);
    return menus;
}

void UpdateDatabaseMenus(const TDatabaseSession& session)
{
    session.services.frame->ApplyDatabaseMenus(DatabaseMenusFor(session));
}

}  // namespace qv
