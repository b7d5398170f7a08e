/*
 * Gets a search its read lock on the word directory record, and has a busy indexer step aside if
 * need be. The first attempt fails at once and disturbs nobody. Only a lock that is held leads
 * into the loop, where each round sends the stop notice, tries again with more patience and then
 * leaves it to the user whether to go on.
 */
#include "search/words/WordIndexLock.h"

#include "search/words/WordDirectory.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/RecordLocks.h"

namespace qv {
namespace {

bool TryReadLock(TDatabase& database, LockMode mode)
{
    // LockRecord is not passed the mode; it is set in a global, for the length of this call.
    const TScopedValue patience(gLockMode, mode);
    return LockRecord(database, Mapper::Word, kWordDirectoryRecord, LockType::Read);
}

void AskIndexersToStop(const TDatabaseSession& session)
{
    if (session.services.network == nullptr)
        return;
    EntryNotice notice;
    notice.kind = NoticeKind::StopIndexing;
    notice.users = ~UserSet{};
    notice.database = session.header.databaseId;
    notice.system = session.header.systemId;
    session.services.network->SendQVNetMessage(notice);
}

bool UserWantsRetry()
{
    const MessageBox box{.text = "Cannot search now because another user is indexing this database.",
                         .icon = Icon::Stop,
                         .buttons = Buttons::RetryCancel};
    return gMessageQueue.Show(box) == Answer::Retry;
}

}  // namespace

bool WordIndexLockForSearch(TDatabaseSession& session)
{
    const TErrorScope scope;
    if (TryReadLock(session.engine, LockMode::FailAtOnce))
        return true;
    // Asking indexers to stop helps only against a held lock, so other errors end the attempt
    // here.
    if (ErrorCode != Error::LockFailed)
        return false;

    // An indexer resumes as soon as it can, so each attempt has to ask anew.
    do {
        AskIndexersToStop(session);
        ErrorCode = Error::None;
        if (TryReadLock(session.engine, LockMode::FewTries))
            return true;
    } while (UserWantsRetry());
    return Fail(Error::LockFailed);
}

}  // namespace qv
