/*
 * Keeps a search's set of entries in a scratch record, reached through a handle that can expire.
 * The methods ask Exists first, because the record may have gone since the last call.
 */
#include "search/StoredResult.h"

#include "entries/sets/StoredSets.h"
#include "storage/Error.h"

namespace qv {

std::optional<TEntryBitmap> TStoredResult::Read() const
{
    if (!Exists())
        return Fail(Error::RecordNotFound);
    return ReadEntrySet(session_.engine, *record_.lock(), LockType::Read);
}

bool TStoredResult::Store(const TEntryBitmap& entries)
{
    if (!Exists())
        record_ = session_.scratchRecords.Allocate(session_.engine, RecordTypeCode::EntryBitmap);
    if (Exists() && WriteEntrySet(session_.engine, *record_.lock(), entries))
        return true;
    // Deleting the record after a failed write keeps an older set from passing for the new one.
    Release();
    return false;
}

void TStoredResult::Release()
{
    if (Exists())
        session_.scratchRecords.Delete(session_.engine, record_);
}

}  // namespace qv
