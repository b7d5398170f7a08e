/*
 * Brings chosen users and groups of a network directory into the open database's system.
 * AddBinderyUsers first adds each chosen user through AddSystemUser, then finds or makes each
 * chosen group and enters its users among the group's names. The users must come first, because
 * groups are filled by looking names up in the users table. The directory is shared between the
 * two passes: a name that was changed while a user was added is written back to it, so that the
 * second pass finds him.
 */
#include "users/system/NetworkUsers.h"

#include "entries/DatabaseSession.h"
#include "entries/people/UsersTable.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Messages.h"
#include "storage/userdef/UserSlots.h"
#include "users/system/SystemUsers.h"

namespace qv {

namespace {

constexpr std::size_t kRowLength = 71;
constexpr std::size_t kGroupNameLength = 12;
constexpr WhoCatKind kGroups = WhoCatKind::SharedAssigneeGroups;

std::string RowText(std::string_view name, std::string_view description)
{
    // The cut comes last and can take the closing parenthesis: a name of 4 characters leaves room
    // for 65 of the description.
    std::string text(name);
    if (!description.empty())
        text.append(" (").append(description).append(")");
    return text.substr(0, kRowLength);
}

/// The form that asks the administrator to confirm a user of the network.
UserSetupRecord RequestFor(const NetworkUser& user)
{
    const std::string_view description = user.description;
    // The first word becomes the display name and the whole the full name: "Front Desk" gives
    // "Front" and "Front Desk". Without a blank, find returns npos and the first word is the whole
    // text.
    const std::string_view firstWord = description.substr(0, description.find(' '));
    return {.loginName = user.name.substr(0, kLoginNameLength),
            .externalMailName = std::string(),
            .displayName = std::string(firstWord.substr(0, UserSetupRecord::kDisplayNameLength)),
            .fullName = std::string(description.substr(0, UserSetupRecord::kFullNameLength)),
            .request = Flags<UserRequest>{UserRequest::SystemUser, UserRequest::NameFromNetwork,
                                          UserRequest::NoQuestions}};
}

// Skipped goes on with the next user, while Stop ends the import.
enum class Step { Done, Skipped, Stop };

Step AddUser(TDatabaseSession& session, NetworkUser& user)
{
    UserSetupRecord request = RequestFor(user);
    const bool added = AddSystemUser(session, request);
    // Looked at before `added`, since a cancelled form or a name already in use concerns this user
    // alone. He can still be entered in a group if the users table has his name.
    if (request.result.Has(UserResult::Cancelled) || request.result.Has(UserResult::DuplicateName))
        return Step::Skipped;
    if (!added) {
        // The form asks quietly; the administrator must still learn why the import ends here.
        if (request.result.Has(UserResult::TableFull))
            ShowMessageRes(StringId::MaximumEntries, Severity::Warning);
        return Step::Stop;
    }
    // The login name as it was finally accepted, which may differ from the network's; AddMembers
    // looks for this one.
    user.name = request.loginName;
    return Step::Done;
}

/// The group of that name among the shared assignee groups, made when it is missing. A name of another
/// kind of item is no group: taking its number would let the users in on whatever that group may see.
std::optional<WhoCatItem> FindOrAddGroup(TDatabaseSession& session, const NetworkGroup& group, bool& stop)
{
    const WhoCatResult found = WhoCatFindOrAdd(
        session,
        {.kind = kGroups, .name = group.name.substr(0, kGroupNameLength), .description = group.description});
    switch (found.outcome) {
    case AddOutcome::Added:
        return found.item;
    // An existing group is used again, so importing it twice makes no second one. With an item of
    // another kind `stop` stays false, and the caller goes on with the next group.
    case AddOutcome::Exists:
        if (found.item.kind == kGroups)
            return found.item;
        ShowMessageRes(StringId::DuplicateName, Severity::Warning);
        return std::nullopt;
    case AddOutcome::ListFull:
        ShowMessageRes(StringId::MaximumEntries, Severity::Warning, LoadString(StringId::ProgramName));
        break;
    default:
        break;
    }
    // A full list or another failure would meet the following groups as well, so the caller is
    // told to end.
    stop = true;
    return std::nullopt;
}

/// Adds the database's members among the group's users to the group's names.
bool AddMembers(TDatabaseSession& session, const NetworkDirectory& directory, const NetworkGroup& group,
                WhoCatItem item)
{
    if (!WhoCatLoadLists(session, kGroups, LockType::Read))
        return false;
    const auto table = ReadUsersTable(session.engine, LockType::Read);
    if (!table)
        return false;

    // Starts from the names that the group already has, so that the import adds to them and
    // removes none.
    WhoCatBitmap partners = session.lists.WhoCatGetMembership(item);
    bool added = false;
    for (const std::size_t place : group.members) {
        // A member's place that lies outside the user list is passed over.
        if (place >= directory.users.size())
            continue;
        for (int slot = 0; slot < kUserSlots; ++slot) {
            const auto number = table->Number(slot);
            // The group holds member numbers, not names, so a slot counts only if it is used, has
            // a number and bears the user's name.
            if (table->IsUsed(slot) && number && table->HasName(slot, directory.users[place].name)) {
                partners.assignees.sharedNames.Add(MemberBit(*number));
                added = true;
            }
        }
    }
    // With nobody to add, nothing is written, and that counts as success.
    return !added || WhoCatSetMembership(session, item, partners);
}

}  // namespace

void NetworkChoice::ChooseGroup(const NetworkDirectory& directory, std::size_t group, bool chosen)
{
    if (group >= groups.size())
        return;
    // Ticking or clearing a group does the same to all its users, whatever other groups they are
    // in: for a user of two groups, the last one touched decides. He can be ticked alone
    // afterwards.
    groups[group] = chosen;
    for (const std::size_t user : directory.groups[group].members)
        if (user < users.size())
            users[user] = chosen;
}

std::string UserRowText(const NetworkUser& user)
{
    // Cut as RequestFor cuts it, so the row shows the login name that will be proposed.
    return RowText(std::string_view(user.name).substr(0, kLoginNameLength), user.description);
}

std::string GroupRowText(const NetworkGroup& group)
{
    return RowText(std::string_view(group.name).substr(0, kGroupNameLength), group.description);
}

bool AddBinderyUsers(TDatabaseSession& session, NetworkDirectory& directory, const NetworkChoice& choice)
{
    if (!MaySetUpSystemUsers(session))
        return Fail(Error::AccessFailure);
    // Places beyond the shorter of the two lists are not looked at, so a choice made for fewer
    // users is no error. Users added before a Stop are not taken back here.
    for (std::size_t place = 0; place < directory.users.size() && place < choice.users.size(); ++place)
        if (choice.users[place] && AddUser(session, directory.users[place]) == Step::Stop)
            return false;

    for (std::size_t place = 0; place < directory.groups.size() && place < choice.groups.size(); ++place) {
        if (!choice.groups[place])
            continue;
        bool stop = false;
        const NetworkGroup& group = directory.groups[place];
        if (const auto item = FindOrAddGroup(session, group, stop)) {
            if (!AddMembers(session, directory, group, *item))
                return false;
        } else if (stop) {
            // An empty item without `stop` is a group whose name was taken by something else; only
            // a real failure ends the loop.
            return false;
        }
    }
    return true;
}

}  // namespace qv
