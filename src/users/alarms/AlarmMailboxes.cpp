/*
 * Keeps the mailboxes in step with the session's entries. Posting an entry's alarm reads the
 * tables first, builds one record, works out the addressees, frees the entry's alarms in mailboxes
 * that no longer get one, and only then delivers, so that a failed read leaves the mailboxes as
 * they were. Cancelling and refreshing run an edit over the mailboxes that may hold the entry's
 * alarms; messages go to the recipients instead, and no edit here takes them back.
 * RebuildUserAlarms deals with the current user's mailbox alone.
 */
#include "users/alarms/AlarmMailboxes.h"

#include "entries/DatabaseSession.h"
#include "platform/Paths.h"
#include "storage/userdef/UserNameTable.h"
#include "users/StatusBlock.h"
#include "users/alarms/AlarmAudience.h"
#include "users/alarms/AlarmTimes.h"
#include "users/alarms/EntryAlarm.h"
#include "users/alarms/Mailbox.h"
#include "users/alarms/OwnMailbox.h"

#include <map>
#include <set>

namespace qv {
namespace {

/// Whose mailbox each path is.
using Addressees = std::map<std::string, MemberNumber>;

std::optional<UsersTable> ReadUsers(TDatabaseSession& session)
{
    auto users = ReadUsersTable(session.engine, LockType::Read);
    if (!users)
        return Fail(Error::ReadFailed);
    return users;
}

TMailbox::Test IsAlarmOf(const TEntry& entry)
{
    // Urgent messages are not pending, so freeing or editing an entry's alarms leaves messages
    // about the same entry in place. The test refers to the entry, which must outlive it.
    return [&entry](const AlarmRecord& alarm) {
        return alarm.IsPending() && alarm.databaseId == entry.Session().header.databaseId &&
               alarm.entry == entry.recordId;
    };
}

/// The mailboxes that may hold an alarm of the entry or of its old copy, and those of some more members.
std::set<std::string> HoldersOf(const TEntry& entry, const UsersTable& users, MemberSet members = {})
{
    const TDatabaseSession& session = entry.Session();
    members |= ConcernedBy(session, entry.buffers).members;
    if (entry.oldBuffers)
        members |= ConcernedBy(session, *entry.oldBuffers).members;

    // A set, so that a path reached through two members is opened once.
    std::set<std::string> paths;
    for (const MemberNumber member : NumbersOf(members))
        if (const auto path = MailboxPathOf(session, users, member))
            paths.insert(*path);
    // The current user's mailbox counts even when he is not among the members, as he may have got
    // an alarm for personal assignees.
    if (const auto path = OwnMailboxPath(session))
        paths.insert(*path);
    return paths;
}

/// Also in the owner's mailbox, where his personal assignees put an alarm whoever changes the entry now.
void EditAlarmsOf(const TEntry& entry, const UsersTable& users, const TMailbox::Edit& edit)
{
    const TKeepError keep;
    for (const std::string& path :
         HoldersOf(entry, users, MemberSet::Of({MemberBit(entry.Header().Owner())})))
        if (TMailbox mailbox(path, OpenMode::ReadWrite); mailbox)
            mailbox.ChangeAll(IsAlarmOf(entry), edit);
}

/// Those of the members who may be shown the entry's text.
Addressees AddresseesAmong(const MemberSet& members, const TEntry& entry, const UsersTable& users)
{
    Addressees addressees;
    for (const MemberNumber member : NumbersOf(members)) {
        // A modifier counts as a viewer even where CanView says no.
        const bool mayView =
            entry.CanView(member) || entry.buffers.whoCat.modifiers.members.Has(MemberBit(member));
        const auto path = MailboxPathOf(entry.Session(), users, member);
        if (path && mayView && IsActiveMember(users, member))
            addressees[*path] = member;
    }
    return addressees;
}

Addressees AddresseesOf(const TEntry& entry, const UsersTable& users)
{
    const AlarmAudience audience = ConcernedBy(entry.Session(), entry.buffers);
    Addressees addressees = AddresseesAmong(audience.members, entry, users);
    // Comes last so that the user's own path carries his number even if a member's path is the
    // same. Neither the right to view nor the active state is tested for him.
    if (const auto path = OwnMailboxPath(entry.Session()); path && audience.currentUser)
        addressees[*path] = gMemberNumber;
    return addressees;
}

/// Gives the members for whom the alarm has become the next one.
std::vector<MemberNumber> Deliver(const TEntry& entry, AlarmRecord alarm, const Addressees& addressees,
                                  PackedDateTime now)
{
    const std::string ownPath = OwnMailboxPath(entry.Session()).value_or("");
    std::vector<MemberNumber> hurried;
    for (const auto& [path, member] : addressees) {
        TMailbox mailbox(path, OpenMode::OpenOrCreate);
        if (!mailbox)
            continue;
        // Without this a changed entry would leave its former alarm beside the new one.
        mailbox.FreeAll(IsAlarmOf(entry));
        alarm.name.AssignCut(AlarmNameFor(entry, member));
        if (mailbox.StoreAlarmRecord(alarm, now) == TMailbox::Stored::AsNextAlarm)
            hurried.push_back(member);
        // Whatever the header says: it may be ahead of us, with an alarm that no notice has told us of.
        if (IsLaterToday(alarm.time, now) && IsSameFile(path, ownPath))
            gStatusBlock.ExpectAlarm(alarm.time);
    }
    return hurried;
}

/// The users who have to be told: the current one knows already, and Public is nobody in particular.
UserSet UsersToTell(const std::vector<MemberNumber>& members, const UsersTable& users,
                    const TUserNameTable& names)
{
    UserSet slots;
    for (const MemberNumber member : members) {
        // A slot in the users table is not a slot in the name table; the user id links the two,
        // and the result holds slots of the name table.
        const auto slot = SlotOfMember(users, member);
        if (!slot || member == gMemberNumber || member == kPublicMember)
            continue;
        for (const int user : names.SortedSlots())
            if (names.UserId(user) == users.UserId(*slot))
                slots.Add(user);
    }
    return slots;
}

}  // namespace

bool TAlarmMailboxes::PostEntryAlarms(const TEntry& entry)
{
    const PackedDateTime now = GetPackedNow();
    const auto users = ReadUsers(session_);
    TUserNameTable names;
    if (!users || !names.Read(session_.systemFile))
        return Fail(Error::ReadFailed);
    const auto alarm = BuildAlarmRecord(entry, now);
    if (!alarm)
        return false;

    const TKeepError keep;
    const Addressees addressees = AddresseesOf(entry, *users);
    // When an entry passes from member 3 to member 5, the old copy still leads to 3's mailbox, and
    // the alarm is freed there; 5's mailbox is left to Deliver. It is opened without OpenOrCreate,
    // since a mailbox that does not exist has nothing to free.
    for (const std::string& path : HoldersOf(entry, *users))
        if (!addressees.contains(path))
            if (TMailbox mailbox(path, OpenMode::ReadWrite); mailbox)
                mailbox.FreeAll(IsAlarmOf(entry));
    const std::vector<MemberNumber> hurried = Deliver(entry, *alarm, addressees, now);

    // An alarm for another day, or one already past, is not worth a notice.
    if (session_.services.network != nullptr && !addressees.empty() && IsLaterToday(alarm->time, now))
        session_.services.network->SendQVNetMessage({.kind = NoticeKind::AlarmToday,
                                                     .users = UsersToTell(hurried, *users, names),
                                                     .time = alarm->time,
                                                     .system = session_.systemFile.SystemId()});
    return true;
}

bool TAlarmMailboxes::CancelEntryAlarms(const TEntry& entry)
{
    const auto users = ReadUsers(session_);
    // A default record is a free slot, so this edit empties each match.
    if (users)
        EditAlarmsOf(entry, *users, [](const AlarmRecord&) { return AlarmRecord{}; });
    return users.has_value();
}

bool TAlarmMailboxes::RefreshEntryAlarms(const TEntry& entry)
{
    const auto users = ReadUsers(session_);
    const auto series = users ? session_.repeatTable.ReadSeries(entry.SeriesOf()) : std::nullopt;
    if (!series)
        return false;
    // The search starts on each alarm's own date but at the entry's present alarm minute; an alarm
    // with no live occurrence left comes back free, which empties its slot.
    EditAlarmsOf(entry, *users, [&](const AlarmRecord& alarm) {
        return ArmForSeries(alarm, *series, entry.Header().alarm.Minute());
    });
    return true;
}

bool TAlarmMailboxes::PostMessageAlarms(const TEntry& entry)
{
    const PackedDateTime now = GetPackedNow();
    const auto users = ReadUsers(session_);
    auto alarm = users ? BuildAlarmRecord(entry, now) : std::nullopt;
    if (!alarm)
        return false;
    // The time from the entry gives way to now, which makes the message due at once.
    alarm->time = now;
    alarm->SetState(AlarmState::Urgent);
    // Names the sender, where Deliver names the addressee.
    alarm->name.AssignCut(AlarmNameOf(session_, gMemberNumber));

    const Audience& recipients = entry.buffers.whoCat.recipients;
    MemberSet members = recipients.members | session_.lists.MembersOf(recipients.groups);
    // The sender may belong to one of the recipient groups and needs no message from himself.
    members.Remove(MemberBit(gMemberNumber));

    const TKeepError keep;
    for (const auto& [path, member] : AddresseesAmong(members, entry, *users))
        if (TMailbox mailbox(path, OpenMode::OpenOrCreate); mailbox)
            mailbox.StoreAlarmRecord(*alarm, now);
    return true;
}

void TAlarmMailboxes::RebuildUserAlarms()
{
    const PackedDateTime now = GetPackedNow();
    // Reckoned from yesterday so that today still counts: at 10:00 a daily 9:00 alarm missed for a
    // week moves to 9:00 today, where reckoning from now would give tomorrow.
    const PackedDateTime endOfYesterday = AddDays(now, -1).WithMinute(kNoTime);
    const auto needsCare = [&](const AlarmRecord& alarm) {
        return IsMissed(alarm, now) || alarm.State() == AlarmState::Rearmed;
    };
    UpdateOwnMailbox(session_, [&](TMailbox& mailbox) {
        for (const ListedAlarm& listed : mailbox.List(needsCare)) {
            AlarmRecord moved = listed.record;
            if (IsMissed(moved, now))
                moved = RetireOrRearmAlarm(moved, endOfYesterday, session_.header.quarterStart);
            // Where nothing could be confirmed the slot keeps its old record, so a missed alarm
            // stays missed.
            if (const auto confirmed = ConfirmRearmedAlarm(session_, moved))
                mailbox.Change(listed, Patience::Brief, [&](const AlarmRecord&) { return *confirmed; });
        }
    });
}

}  // namespace qv
