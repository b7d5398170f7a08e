/*
 * Carries one deletion from the locks through the check and the question to the saved member's
 * record. The counters come first, then the class's set-up record, the lists and the member's
 * record; only then does WhoCatCheckDelete judge the item, on data that was read under those
 * locks. The locks are local, so they last until the function returns unless they are given up
 * earlier. They stay held while the yes/no question is open, so that the verdict still holds when
 * the answer comes.
 */
#include "search/whocat/WhoCatDeletion.h"

#include "entries/DatabaseSession.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/CheckDelete.h"
#include "search/whocat/SetupLocks.h"
#include "storage/Messages.h"
#include "storage/Text.h"

namespace qv {

namespace {

constexpr int kUnreadableItemLocation = 2123;

// Called only for verdicts that refuse the deletion, after Unreadable has been dealt with. A
// verdict without a case of its own is explained as an item in use.
StringId ReasonAgainst(const TDatabaseSession& session, DeleteVerdict verdict)
{
    switch (verdict) {
    case DeleteVerdict::NoRight:
        return StringId::NoItemModifyRights;
    case DeleteVerdict::BelongsToUser:
        return StringId::CannotDeleteUserName;
    case DeleteVerdict::InDefaultAssignment:
        return session.header.IsNetworkDatabase() ? StringId::CannotDeleteAnyDefault
                                                  : StringId::CannotDeleteOwnDefault;
    default:
        return StringId::CannotDeleteUsedItem;
    }
}

bool AskToDelete(std::string_view name)
{
    // A string_view need not end in a null character, which Printf's argument needs; the temporary
    // string lives until the call is over.
    const std::string text = Printf(LoadString(StringId::ConfirmDeleteItem), std::string(name).c_str());
    return gMessageQueue.Show({.text = text, .icon = Icon::Question, .buttons = Buttons::YesNo}) ==
           Answer::Yes;
}

}  // namespace

DeletionOutcome RunWhoCatDeletion(TDatabaseSession& session, WhoCatItem item, std::string_view knownName)
{
    TDatabase& database = session.engine;
    // Reads ErrorCode when it is called, so it must directly follow the step that failed. A
    // refused lock counts as Kept because TakeSetupLock has already shown a message; anything else
    // is left to the caller as Failed.
    const auto failed = [] { return WasLockRefused() ? DeletionOutcome::Kept : DeletionOutcome::Failed; };

    std::optional<TRecordLock> countersLock, setupLock, memberLock;
    if (!TakeSetupLock(countersLock, database, misc::kDefaultAssignmentCounters, LockType::Modify))
        return failed();
    // countersLock already holds this record, so it is read without another lock.
    const auto counters = ReadDefaultAssignmentCounters(database, LockType::None);
    const RecordId setup =
        kCategoryKinds.Has(item.kind) ? misc::kCategorySetupLock : misc::kAssigneeSetupLock;
    // The conditions run from left to right and stop at the first failure, so ErrorCode still
    // belongs to the step that failed. The member's record is read afresh here because
    // SaveMemberRecord writes it back at the end, and an old copy would undo what another
    // workstation has changed in it.
    if (!counters || !TakeSetupLock(setupLock, database, setup, LockType::Write) ||
        !WhoCatLoadLists(session, ClassOf(item.kind), LockType::Read) ||
        !ReloadMemberForUpdate(session, memberLock))
        return failed();

    const DeleteVerdict verdict = WhoCatCheckDelete(session, item, *counters);
    if (verdict == DeleteVerdict::Unreadable) {
        ReportError(kDataIntegrityError, kUnreadableItemLocation, Module::WhoCatStore);
        return DeletionOutcome::Failed;
    }
    if (verdict != DeleteVerdict::MayDelete) {
        // The locks go before the message is shown, since nothing will be changed and other
        // workstations would otherwise wait until the user closes it.
        memberLock.reset();
        setupLock.reset();
        countersLock.reset();
        ShowMessageRes(ReasonAgainst(session, verdict), Severity::Warning, kProgramCaption);
        return DeletionOutcome::Kept;
    }
    if (!AskToDelete(knownName))
        return DeletionOutcome::Kept;

    // Should the member's record not be written, the lists take the item out of the default search
    // whenever they are loaded.
    return WhoCatDelete(session, item, knownName) && SaveMemberRecord(session) ? DeletionOutcome::Deleted
                                                                               : DeletionOutcome::Failed;
}

}  // namespace qv
