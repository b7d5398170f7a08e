#include "users/messages/Respond.h"

#include "entries/DatabaseSession.h"
#include "entries/people/WhoCatLists.h"
#include "entries/save/DeleteEntry.h"
#include "entries/save/SaveEntry.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "users/messages/Response.h"

namespace qv {
namespace {

/// The Public user of a database that keeps non-members out adds nothing to it, whatever the menus offered.
bool MayAddEntries(const TDatabaseSession& session)
{
    const DatabaseHeader& database = session.header;
    return !(gMemberNumber == kPublicMember && database.IsNetworkDatabase() &&
             !database.options.Has(DatabaseOption::NonMembersModify));
}

bool RefusesNewEntries(const TDatabaseSession& session)
{
    if (MayAddEntries(session))
        return false;
    gMessenger->Beep("You may not add entries to this database.");
    return true;
}

/// The answer stands even when its task does not; the status line tells why there is none.
void MakeTaskOf(const TEntry& entry)
{
    if (RefusesNewEntries(entry.Session()))
        return;
    const TKeepError keep;
    if (!entry.MakeTask(GetPackedNow()))
        gMessenger->Beep("The task could not be made.");
}

bool AwaitsAnswer(const TEntry& entry)
{
    return entry.Header().Owner() != gMemberNumber &&
           !entry.buffers.whoCat.read.Has(MemberBit(gMemberNumber));
}

/// The invitation goes, and a meeting that nobody is left assigned to is its owner's again.
void Decline(EntryWhoCatBlock& whoCat, MemberNumber owner)
{
    const int self = MemberBit(gMemberNumber);
    whoCat.declined.Add(self);
    AssigneeSet& assignees = whoCat.items.assignees;
    assignees.sharedNames.Remove(self);
    if (assignees.IsEmpty())
        assignees.sharedNames.Add(MemberBit(owner));
}

/// Writes the member's answer into the entry and stores it, or deletes a message that nobody keeps.
bool StoreAnswer(TEntry& entry, const IncomingAnswer& answer, bool invited, AnswerOptions& options)
{
    const int self = MemberBit(gMemberNumber);
    const bool isMessage = entry.Type() == EntryType::Message;
    EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    if (!answer.keep) {
        whoCat.kept.Remove(self);
        if (invited)
            Decline(whoCat, entry.Header().Owner());
        if (isMessage && whoCat.kept.IsEmpty()) {
            DeleteOptions deleting{.forEverybody = true};
            const bool deleted = DeleteEntry(entry, deleting);
            options.memberListsChanged = options.memberListsChanged || deleting.memberListsChanged;
            return deleted;
        }
    } else if (entry.Type() == EntryType::Schedule) {
        whoCat.items.assignees.sharedNames.Add(self);
    }

    whoCat.read.Add(self);
    entry.ComputeChanges();
    const bool readBack = isMessage && (entry.Header().message.flags & MessageFields::kReadAfterAnswer) != 0;
    return SaveEntry(entry, {.reread = readBack}).has_value();
}

void Reply(TEntry& entry, ReplyMode mode, TIncomingPrompts& prompts)
{
    if (mode == ReplyMode::None || RefusesNewEntries(entry.Session()))
        return;
    const std::size_t caret = BuildResponse(entry, mode == ReplyMode::WithOriginal);
    prompts.EditReply(entry, caret);
}

}  // namespace

bool IsInvited(const TEntry& entry)
{
    if (entry.Type() != EntryType::Schedule)
        return false;
    const AssigneeSet& assignees = entry.buffers.whoCat.items.assignees;
    return assignees.sharedNames.Has(MemberBit(gMemberNumber)) ||
           assignees.sharedGroups.Intersects(entry.Session().lists.GroupsOf(gMemberNumber));
}

std::optional<IncomingAnswer> OnIncoming(TEntry& entry, IncomingForm form, TIncomingPrompts& prompts)
{
    if (gSelection.Count() != 1)
        return IncomingAnswer{};
    if (entry.Type() == EntryType::Message)
        form = IncomingForm::Message;

    const auto answer = prompts.AskIncoming(form, entry.Type());
    if (answer && answer->createTask)
        MakeTaskOf(entry);
    return answer;
}

bool Respond(TEntry& entry, TIncomingPrompts& prompts, AnswerOptions& options)
{
    TDatabaseSession& session = entry.Session();
    const TScopeGuard unlock(
        [&session, record = entry.recordId] { UnlockRecordIfHeld(session.engine, Mapper::Entry, record); });
    if (!AwaitsAnswer(entry))
        return true;

    // Another workstation may have changed who is in which group since we last read the lists.
    if (entry.Type() == EntryType::Schedule && !entry.buffers.whoCat.items.assignees.sharedGroups.IsEmpty() &&
        !WhoCatLoadLists(session, kSharedAssigneeKinds, LockType::Read))
        return false;

    entry.SaveOriginal();
    const bool invited = IsInvited(entry);
    const auto answer = OnIncoming(entry, invited ? IncomingForm::Meeting : IncomingForm::Response, prompts);
    if (!answer)
        return true;
    if (!StoreAnswer(entry, *answer, invited, options))
        return false;
    Reply(entry, answer->reply, prompts);
    return true;
}

bool FinishMessage(TEntry& entry, TIncomingPrompts& prompts)
{
    TDatabaseSession& session = entry.Session();
    const RecordId record = entry.recordId;
    const TScopeGuard unlock(
        [&session, record] { UnlockRecordIfHeld(session.engine, Mapper::Entry, record); });
    const auto answer = OnIncoming(entry, IncomingForm::Message, prompts);
    if (!answer || answer->reply == ReplyMode::None)
        return true;

    // Where the message is not answered, a reply that the user asked for is still written. The message itself
    // stays as it is, so nobody need wait for it while the reply's dialog is open.
    TEntry reply = entry;
    UnlockRecordIfHeld(session.engine, Mapper::Entry, record);
    Reply(reply, answer->reply, prompts);
    return true;
}

}  // namespace qv
