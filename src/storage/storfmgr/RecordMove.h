#pragma once

#include "storage/storfmgr/QueueChain.h"

namespace qv {

/// A record's move from its block, if it has one, to a block of another size or in another store. An entry
/// joins or leaves the indexing queue on the way.
///
/// The blocks are chosen as though a shrinking record were freed first, and any other last. The writes always
/// leave the old block to the end, so only a new block that overlaps the old one puts the record at risk in a
/// crash.
class TRecordMove {
public:
    /// `to` is complete but for the offset in its index entry.
    TRecordMove(const TDatabase& database, const RecordPlace& from, const RecordPlace& to);

    /// Chooses the block and checks all that the move relies on. Nothing is written.
    [[nodiscard]] bool Plan();

    /// The links of an entry that joins the queue; nothing for any other move.
    std::optional<QueueLinks> NewQueueLinks() const;

    /// `block` is the block header and the data, as they are stored.
    [[nodiscard]] bool Write(TFileUndo& undo, ByteView block);

private:
    TStoreSpace& Source() { return otherStore_ ? *otherStore_ : *target_; }

    bool ReadStores();
    bool PlanBlocks();
    bool PlanQueue();
    bool WriteNewBlock(TFileUndo& undo, ByteView block);

    const TDatabase& database_;
    const RecordPlace from_;
    RecordPlace to_;
    std::optional<TStoreSpace> target_;
    std::optional<TStoreSpace> otherStore_;  ///< the old block's, when the record changes stores
    std::optional<TQueueChange> joining_;
    std::optional<TQueueChange> leaving_;
};

}  // namespace qv
