#include "storage/storfmgr/RecordChange.h"

#include "storage/Messages.h"

namespace qv {

TRecordChange::TRecordChange(TDatabase& database, Mapper mapper, RecordId record, Reach reach)
{
    if (!Lock(database, mapper, record, reach))
        return;
    place_ = LocateRecord(database, mapper, record);
    if (place_ && !CheckBlockHeader(database, *place_))
        place_.reset();
}

bool TRecordChange::Lock(TDatabase& database, Mapper mapper, RecordId record, Reach reach)
{
    // The record comes first: whoever holds it needs the headers in order to finish.
    if (!CheckRecordNumber(database, mapper, record) ||
        !recordLock_.emplace(database, mapper, record, LockType::Write))
        return false;

    // Entries and miscellaneous records share the free lists of the main store, which both headers guard.
    if (reach == Reach::FreeLists && (mapper == Mapper::Entry || mapper == Mapper::Misc))
        return miscLock_.emplace(database, Mapper::Misc) && mapperLock_.emplace(database, Mapper::Entry);
    return static_cast<bool>((mapper == Mapper::Misc ? miscLock_ : mapperLock_).emplace(database, mapper));
}

Failure ReportEngineFailure(EngineOperation operation)
{
    if (ErrorCode != Error::WriteFailed || operation == EngineOperation::Delete)
        return ReportFailure(kDataIntegrityError, static_cast<int>(operation), Module::RecordEngine);
    ShowMessage("Disk Full.  Unable to complete operation.", Severity::Warning);
    return Fail(Error::WriteFailed);
}

void EndModifyLock(TDatabase& database, Mapper mapper, RecordId record)
{
    const TKeepError cause;
    while (GetRecordLockState(database, mapper, record) == LockType::Modify)
        if (!UnlockRecord(database, mapper, record))
            return;
}

}  // namespace qv
