/*
 * Works out who hears of an entry, in two halves around the save. PrepareNotification changes the
 * entry in place: groups become members, recipients with an outside address leave the set, and
 * only then are the kept, read and declined sets settled against the stored version. Each step
 * relies on the recipients as the step before left them. NotifyEntryUsers takes the result after
 * the save, turns members into system users, stores their new-message marks and then sends the
 * notice.
 */
#include "entries/sets/Notification.h"

#include "entries/DatabaseSession.h"
#include "entries/people/UsersTable.h"
#include "storage/settings/Profile.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/userdef/UserNameTable.h"

namespace qv {
namespace {

constexpr std::size_t kMaxExternalAddress = 255;

// The owner's bit is noted before the expansion, because a group that holds the owner must not
// make them a recipient. With owner 3, recipient 5 and a group of 3 and 7, the union is 3, 5 and
// 7, and the entry ends with 5 and 7.
bool ExpandRecipientGroups(TDatabaseSession& session, EntryBuffers& entry)
{
    Audience& recipients = entry.whoCat.recipients;
    const int owner = MemberBit(entry.header.Owner());
    const bool ownerIsRecipient = recipients.members.Has(owner);

    // Members may have joined the database or a group since we last read the lists.
    const bool mayBeStale =
        !recipients.groups.IsEmpty() || !session.lists.Members().Contains(recipients.members);
    // A failed reload leaves the recipients as they were.
    if (mayBeStale &&
        !WhoCatLoadLists(session, {WhoCatKind::SharedAssigneeNames, WhoCatKind::SharedAssigneeGroups},
                         LockType::Read))
        return false;

    // The intersection drops numbers that are no longer members, and the assignment leaves the
    // groups empty.
    recipients = {(recipients.members | session.lists.MembersOf(recipients.groups)) &
                  session.lists.Members()};
    recipients.members.Set(owner, ownerIsRecipient);
    return true;
}

/// Takes the recipients who have an outside address out of the set, and gives their addresses.
std::optional<std::vector<std::string>> CollectExternalAddresses(TDatabaseSession& session,
                                                                 MemberSet& recipients, MemberSet& mailed)
{
    std::vector<std::string> addresses;
    // An empty list means that nobody is mailed, and is no failure; only an unreadable users table
    // gives nullopt.
    if (session.services.mail == nullptr || recipients.IsEmpty())
        return addresses;
    const auto users = ReadUsersTable(session.engine, LockType::Read);
    if (!users)
        return std::nullopt;

    // Set up after the users table is read, so that a failure there still reaches the caller
    // through ErrorCode.
    const TKeepError keep;
    TProfile settings = TProfile::OpenProgramProfile();
    settings.SetSection("XMAIL");
    for (const int member : recipients.Elements()) {
        const auto slot = users->FindMember(static_cast<MemberNumber>(member));
        // A recipient without a users table slot or an address setting stays in the set and is
        // told inside the system instead.
        if (std::string address;
            slot && settings.ReadString(users->Name(*slot), address, kMaxExternalAddress)) {
            addresses.push_back(std::move(address));
            recipients.Remove(member);
            mailed.Add(member);
        }
    }
    return addresses;
}

// Needs a stored version, since oldBuffers is read without a check. True only when the owner is
// the one saving and somebody besides the owner was a recipient before; an empty earlier set
// counts as the owner alone.
bool IsRescheduled(const TEntry& entry)
{
    const MemberSet ownerAlone = MemberSet::Of({MemberBit(entry.Header().Owner())});
    return entry.Type() == EntryType::Schedule && entry.Header().Owner() == gMemberNumber &&
           !ownerAlone.Contains(entry.oldBuffers->whoCat.recipients.members) &&
           entry.changeFlags.HasAny({ChangedDate, ChangedStartTime});
}

void InviteAgain(TEntry& entry)
{
    EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    MemberSet& assignees = whoCat.items.assignees.sharedNames;
    // Must be tested before the union below, after which the assignees would contain the declined
    // in every case. Assignees 2 and 4 with 5 declined set the flag and become 2, 4 and 5.
    if (!assignees.Contains(whoCat.declined))
        entry.changeFlags.Set(ChangedAssignees);
    assignees |= whoCat.declined;
    whoCat.read.Clear();
    whoCat.declined.Clear();
}

/// Brings the kept set up to date, and gives the members to whom the entry is news.
MemberSet SettleAudience(TEntry& entry)
{
    EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    const MemberSet& recipients = whoCat.recipients.members;
    const int owner = MemberBit(entry.Header().Owner());

    // A new entry is kept by its owner and all recipients, while an imported one retains the kept
    // set it came with. Those who have already read it get no news.
    if (!entry.oldBuffers) {
        if (!entry.imported)
            whoCat.kept = MemberSet::Of({owner}) | recipients;
        return recipients - whoCat.read;
    }

    const MemberSet& earlier = entry.oldBuffers->whoCat.recipients.members;
    // Any change of recipients, even a removal, puts the entry back into the owner's history.
    if (recipients != earlier)
        whoCat.kept.Add(owner);
    const bool rescheduled = IsRescheduled(entry);
    if (rescheduled)
        InviteAgain(entry);
    // Only added recipients join the kept set, so an earlier one who has dropped the entry does
    // not get it back. If 2 and 3 become 2, 3 and 6, only 6 is added.
    if (!entry.imported)
        whoCat.kept |= recipients - earlier;
    // In that example the news goes to 6 alone, but to 2, 3 and 6 after a rescheduling or an
    // import.
    return rescheduled || entry.imported ? recipients : recipients - earlier;
}

/// Members who are no longer users of the system are left out.
UserSet SystemUsersOf(TDatabaseSession& session, const MemberSet& members)
{
    // Goes from member number to table slot, to name, to system user. An unreadable table gives an
    // empty set, on which the caller gives up.
    UserSet slots;
    const auto users = ReadUsersTable(session.engine, LockType::Read);
    TUserNameTable names;
    if (!users || !names.Read(session.systemFile))
        return slots;
    for (const int member : members.Elements())
        if (const auto slot = users->FindMember(static_cast<MemberNumber>(member)))
            if (const auto user = names.Find(users->Name(*slot)))
                slots.Add(*user);
    return slots;
}

// Writes the union with the marks already stored, so those set for other entries or users survive.
bool MarkNewMessages(TDatabase& engine, const UserSet& users)
{
    const auto marked = ReadPlain<UserSet>(engine, misc::kNewMessageSet, LockType::Modify);
    return marked && WritePlain(engine, misc::kNewMessageSet, RecordTypeCode::NewMessageSet, *marked | users);
}

}  // namespace

std::optional<Notification> PrepareNotification(TEntry& entry, bool mailOutside)
{
    if (!ExpandRecipientGroups(entry.Session(), entry.buffers))
        return std::nullopt;
    MemberSet mailed;
    // The entry's own recipient set is passed by reference and shrinks here, so mailed members get
    // neither a kept bit nor a notice.
    auto addresses = mailOutside ? CollectExternalAddresses(entry.Session(),
                                                            entry.buffers.whoCat.recipients.members, mailed)
                                 : std::optional(std::vector<std::string>());
    if (!addresses)
        return std::nullopt;

    Notification notification{SettleAudience(entry), std::move(*addresses), mailed};
    // The owner may keep the entry, but is not told of it.
    notification.members.Remove(MemberBit(entry.Header().Owner()));
    return notification;
}

void NotifyEntryUsers(const TEntry& entry, const Notification& notification)
{
    if (notification.members.IsEmpty())
        return;

    const TKeepError keep;
    TDatabaseSession& session = entry.Session();
    EntryNotice notice{.kind = NoticeKind::NewEntry,
                       .users = SystemUsersOf(session, notification.members),
                       .record = static_cast<ShortId>(entry.recordId),
                       .database = session.header.databaseId,
                       .system = session.systemFile.SystemId()};
    // No notice goes out unless the marks were stored first.
    if (notice.users.IsEmpty() || !MarkNewMessages(session.engine, notice.users))
        return;

    const Services& services = session.services;
    if (entry.Header().flagByte.Has(EntryFlag::Urgent)) {
        notice.kind = NoticeKind::UrgentMessage;
        notice.time = GetPackedNow();
        if (services.alarms)
            services.alarms->PostMessageAlarms(entry);
    }
    // Either service may be absent; the stored marks do not depend on them.
    if (services.network)
        services.network->SendQVNetMessage(notice);
}

}  // namespace qv
