#include "search/StoredResult.h"

#include "entries/sets/StoredSets.h"
#include "storage/Error.h"

namespace qv {

bool TStoredResult::Exists() const
{
    return record_ && session_.engine.IsOpen() && session_.engine.path == databasePath_ &&
           session_.header.databaseId == databaseId_;
}

std::optional<TEntryBitmap> TStoredResult::Read() const
{
    if (!Exists())
        return Fail(Error::RecordNotFound);
    return ReadEntrySet(session_.engine, *record_, LockType::Read);
}

bool TStoredResult::Store(const TEntryBitmap& entries)
{
    if (!Exists()) {
        record_ = AllocateRecord(session_.engine, RecordTypeCode::EntryBitmap);
        databasePath_ = session_.engine.path;
        databaseId_ = session_.header.databaseId;
    }
    if (record_ && WriteEntrySet(session_.engine, *record_, entries))
        return true;
    Release();
    return false;
}

void TStoredResult::Release()
{
    const TKeepError keep;
    if (Exists())
        DeleteRecord(session_.engine, Mapper::Misc, *record_);
    record_.reset();
}

}  // namespace qv
