#include "storage/storfmgr/RecordMove.h"

namespace qv {

TRecordMove::TRecordMove(const TDatabase& database, const RecordPlace& from, const RecordPlace& to)
    : database_(database), from_(from), to_(to)
{
}

bool TRecordMove::Plan()
{
    return ReadStores() && PlanBlocks() && PlanQueue();
}

std::optional<QueueLinks> TRecordMove::NewQueueLinks() const
{
    return joining_ ? std::optional(joining_->OwnLinks()) : std::nullopt;
}

bool TRecordMove::Write(TFileUndo& undo, ByteView block)
{
    if (!target_->Reserve(undo) || !WriteNewBlock(undo, block))
        return false;

    // In this order the chain never names an entry that lies outside the queue store.
    if ((leaving_ && !leaving_->Write(undo, Source())) ||
        !WriteIndexEntry(undo, database_, to_.mapper, to_.record, to_.index) ||
        (joining_ && !joining_->Write(undo, *target_)))
        return false;

    // The old block goes last: until the index entry on the disk points elsewhere, it is the only copy.
    return undo.Flush() && target_->ListFreeBlocks(undo) &&
           (!otherStore_ || otherStore_->ListFreeBlocks(undo));
}

bool TRecordMove::WriteNewBlock(TFileUndo& undo, ByteView block)
{
    const FileHandle store = database_.StoreFile(to_.InStore());
    const StoreBlock from = from_.index.Block();
    const StoreBlock to = to_.index.Block();

    // The data is on the disk before anything points at it.
    if (otherStore_ || from.End() <= to.offset || to.End() <= from.offset)
        return undo.Write(store, to.offset, block) && undo.Flush();

    // Here it overwrites the only other copy, so the index entry must not wait for a flush. Nor may the old
    // block header survive a crash, and vouch for what lies behind it then.
    const FreeBlockHeader unused{.blockSize = from_.index.blockSize};
    return (to.offset <= from.offset || undo.Write(store, from.offset, Encode(unused))) &&
           undo.Write(store, to.offset, block);
}

bool TRecordMove::ReadStores()
{
    target_ = TStoreSpace::Read(database_.StoreFile(to_.InStore()));
    if (!target_ || !from_.index.HasBlock() || from_.InStore() == to_.InStore())
        return target_.has_value();
    otherStore_ = TStoreSpace::Read(database_.StoreFile(from_.InStore()));
    return otherStore_.has_value();
}

bool TRecordMove::PlanBlocks()
{
    // A record that has shrunk over its own block can only grow back over it.
    const bool mayOverlap = !otherStore_ && from_.index.HasBlock() &&
                            (gFitTightly || from_.index.blockSize > to_.index.blockSize);
    if (mayOverlap && !Source().FreeStoreBlock(from_.index.Block()))
        return false;

    const auto block = target_->AllocStoreBlock(to_.index.blockSize);
    if (!block)
        return false;
    to_.index.storeOffset = block->offset | (to_.InStore() == Store::Queue ? MapperIndexEntry::kQueued : 0);

    return mayOverlap || !from_.index.HasBlock() || Source().FreeStoreBlock(from_.index.Block());
}

bool TRecordMove::PlanQueue()
{
    const bool wasQueued = from_.index.HasBlock() && from_.InStore() == Store::Queue;
    const bool isQueued = to_.InStore() == Store::Queue;
    if (wasQueued == isQueued)
        return true;
    if (isQueued)
        joining_ = TQueueChange::LinkQueuedEntry(database_, target_->Header(), to_.record);
    else
        leaving_ = TQueueChange::UnlinkQueuedEntry(database_, Source().Header(), from_);
    return joining_ || leaving_;
}

}  // namespace qv
