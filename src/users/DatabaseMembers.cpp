/*
 * Adds members to a database and marks them as deleted, both by rewriting its users table. An
 * addition takes the table's modify lock, reads the table and looks for the name. A known name is
 * answered for on the spot, and an unknown one goes to CreateMemberRecords with a free slot.
 */
#include "users/DatabaseMembers.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "users/MemberCreation.h"

namespace qv {

namespace {

bool AskReinstateMember(const std::string& name)
{
    return gMessageQueue.Show({.text = name + " previously deleted.  Reinstate membership?",
                               .icon = Icon::Question,
                               .buttons = Buttons::YesNo}) == Answer::Yes;
}

// The number is noted only on the last line. If the user declines, or the table cannot be written,
// request.memberNumber stays as it came.
void AnswerForKnownName(TDatabaseSession& session, UsersTable& table, int slot, UserSetupRecord& request)
{
    if (table.IsDeleted(slot)) {
        if (!AskReinstateMember(table.Name(slot)))
            return;
        table.ClearUserDeleted(slot);
        if (!WriteUsersTable(session.engine, table))
            return;
    } else if (!request.request.Has(UserRequest::NoQuestions)) {
        ShowMessageRes(StringId::AlreadyMember, Severity::Notice);
    }
    request.memberNumber = table.Number(slot).value_or(kNoMemberNumber);
}

bool AddUnderLock(TDatabaseSession& session, UserSetupRecord& request)
{
    const TRecordLock lock(session.engine, Mapper::Misc, misc::kUsersTable, LockType::Modify);
    // The lock above already guards the table, so the read takes none of its own. Without that
    // lock nothing is read.
    auto table = lock ? ReadUsersTable(session.engine, LockType::None) : std::nullopt;
    if (!table)
        return false;
    // Find also reports deleted members. Looking here before taking a free slot gives a returning
    // member his old slot and number instead of a second entry.
    if (const auto known = table->Find(request.loginName)) {
        AnswerForKnownName(session, *table, *known, request);
        return false;
    }

    request.slot = table->FirstFreeSlot().value_or(kNoUser);
    if (request.slot != kNoUser)
        return CreateMemberRecords(session, *table, request);
    request.memberNumber = kNoMemberNumber;
    request.result.Set(UserResult::TableFull);
    return true;
}

}  // namespace

bool AddDatabaseMember(TDatabaseSession& session, UserSetupRecord& request)
{
    if (request.loginName.empty())
        return Fail(Error::InternalCorruption);
    TBatchWrite batch;
    return AddUnderLock(session, request) && batch.Commit();
}

bool CheckNameDeletable(TDatabaseSession& session, int slot, UsersTable& table)
{
    if (!session.isOpen)
        return true;
    const auto number = table.Number(slot);
    if (number == kSupervisorMember || number == kPublicMember || number == session.header.manager) {
        // Nothing is written on this path, so the lock has to be released by hand. That happens
        // before the message, or other workstations would wait for as long as the box stays open.
        UnlockRecordIfHeld(session.engine, Mapper::Misc, misc::kUsersTable);
        ShowMessageRes(StringId::NameCannotBeDeleted, Severity::Notice, kProgramCaption);
        return true;
    }
    table.SetUserDeleted(slot);
    return WriteUsersTable(session.engine, table);
}

}  // namespace qv
