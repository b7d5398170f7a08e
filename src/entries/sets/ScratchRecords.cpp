/*
 * Tracks the scratch records allocated through it by shared ownership, so that erasing one from
 * the list expires its handles.
 */
#include "entries/sets/ScratchRecords.h"

#include "storage/Error.h"

namespace qv {

TScratchRecords::Handle TScratchRecords::Allocate(TDatabase& database, RecordTypeCode type)
{
    const auto record = AllocateRecord(database, type);
    return record ? records_.emplace_back(std::make_shared<const RecordId>(*record)) : Handle{};
}

void TScratchRecords::Delete(TDatabase& database, const Handle& handle)
{
    const TKeepError keep;
    // The local pointer keeps the number readable after the erase; an expired handle does nothing.
    if (const auto record = handle.lock()) {
        std::erase(records_, record);
        DeleteRecord(database, Mapper::Misc, *record);
    }
}

void TScratchRecords::DeleteAll(TDatabase& database)
{
    // Ends even if deletions fail, since Delete shortens the list first.
    while (!records_.empty())
        Delete(database, records_.back());
}

}  // namespace qv
