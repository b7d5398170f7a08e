#include "storage/storfmgr/QueueChain.h"
#include "storage/storfmgr/RecordChange.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

bool PutOnFreeChain(const TDatabase& database, TRecordChange& change)
{
    const RecordPlace& place = change.Place();
    MapperHeader& header = change.OwnMapper().Header();
    const auto deleted = MapperIndexEntry::Deleted(std::exchange(header.freeChainHead, place.record));
    ++header.freeCount;
    return WriteIndexEntry(change.Undo(), database, place.mapper, place.record, deleted) &&
           change.OwnMapper().WriteHeader(change.Undo());
}

bool LeaveQueue(const TDatabase& database, TRecordChange& change, TStoreSpace& store)
{
    if (change.Place().InStore() != Store::Queue)
        return true;
    const auto leaving = TQueueChange::UnlinkQueuedEntry(database, store.Header(), change.Place());
    return leaving && leaving->Write(change.Undo(), store);
}

bool DeleteWithBlock(const TDatabase& database, TRecordChange& change)
{
    auto store = TStoreSpace::Read(database.StoreFile(change.Place().InStore()));

    // The block is listed as free only when nothing points at it any more.
    return store && store->FreeStoreBlock(change.Place().index.Block()) &&
           LeaveQueue(database, change, *store) && PutOnFreeChain(database, change) &&
           change.Undo().Flush() && store->ListFreeBlocks(change.Undo());
}

bool Delete(TDatabase& database, Mapper mapper, RecordId record)
{
    if (mapper == Mapper::Misc && record <= misc::kLastPermanent)
        return Fail(Error::InternalCorruption);

    TRecordChange change(database, mapper, record, TRecordChange::Reach::FreeLists);
    if (!change)
        return false;
    return (change.Place().index.HasBlock() ? DeleteWithBlock(database, change)
                                            : PutOnFreeChain(database, change)) &&
           change.Keep();
}

}  // namespace

bool DeleteRecord(TDatabase& database, Mapper mapper, RecordId record)
{
    if (Delete(database, mapper, record))
        return true;
    EndModifyLock(database, mapper, record);
    return ReportEngineFailure(EngineOperation::Delete);
}

}  // namespace qv
