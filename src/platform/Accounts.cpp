/*
 * Walks the system's password and group databases and keeps the entries that belong to people. The
 * password pass comes first, because it also gathers the logins by first group, which the group
 * pass needs to complete each group's members. Both passes use the C library's enumeration, whose
 * position is shared by the whole process, so two threads must not list at once.
 */
#include "platform/Accounts.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace qv {
namespace {

constexpr id_t kFirstOrdinaryId = 1000;
constexpr id_t kNobody = 65534;

/// A group does not list those whose first group it is.
using LoginsByFirstGroup = std::map<gid_t, std::vector<std::string>>;

bool IsOrdinary(id_t id)
{
    // The upper exception matters because 65534 would otherwise pass as an ordinary id.
    return id >= kFirstOrdinaryId && id != kNobody;
}

bool IsPerson(const passwd& account)
{
    // A null or empty shell field passes both suffix tests, so such an account still counts as a
    // person.
    const std::string_view shell = account.pw_shell != nullptr ? account.pw_shell : "";
    return IsOrdinary(account.pw_uid) && !shell.ends_with("/nologin") && !shell.ends_with("/false");
}

std::string FullNameOf(const passwd& account)
{
    const std::string_view details = account.pw_gecos != nullptr ? account.pw_gecos : "";
    // Without a comma, find gives npos and the whole field is taken; "Front Desk,Room 4" gives
    // "Front Desk".
    return std::string(details.substr(0, details.find(',')));
}

std::vector<AccountGroup> ListGroups(LoginsByFirstGroup logins)
{
    std::vector<AccountGroup> groups;
    setgrent();
    while (const group* entry = getgrent()) {
        // The lookup copies the list, so a second entry with the same id gets it too; an id that
        // is nobody's first group starts empty.
        AccountGroup found{entry->gr_name, logins[entry->gr_gid]};
        // A group may also list those whose first group it is; each is a member once.
        for (char** member = entry->gr_mem; *member != nullptr; ++member)
            if (std::ranges::find(found.members, std::string_view(*member)) == found.members.end())
                found.members.emplace_back(*member);
        // A group "ann" whose one member is "ann" is dropped here, while a group with no members
        // stays.
        if (IsOrdinary(entry->gr_gid) && found.members != std::vector{found.name})
            groups.push_back(std::move(found));
    }
    endgrent();
    return groups;
}

}  // namespace

Accounts ListAccounts()
{
    Accounts accounts;
    LoginsByFirstGroup logins;
    setpwent();
    while (const passwd* account = getpwent()) {
        if (IsPerson(*account)) {
            accounts.people.push_back({account->pw_name, FullNameOf(*account)});
            logins[account->pw_gid].emplace_back(account->pw_name);
        }
    }
    endpwent();
    accounts.groups = ListGroups(std::move(logins));
    return accounts;
}

std::string HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // The buffer is zeroed and one byte longer than the size passed, so the name stays terminated
    // even when it fills the rest.
    return gethostname(name, HOST_NAME_MAX) == 0 ? name : "";
}

}  // namespace qv
