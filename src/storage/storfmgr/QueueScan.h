#pragma once

#include "storage/storfmgr/RecordPlace.h"

#include <functional>
#include <span>

namespace qv {

enum class QueuePart {
    WholeRecord,
    Header,  ///< the entry header alone, which is stored as it is: for the links that lead through the queue
};

/// Reads all entries of the indexing queue with few, large reads, while others go on saving.
///
/// It goes through the record numbers a stretch at a time, each under the entry mapper's header lock, without
/// which no entry is written or moved. So no entry is met twice or half written, none is missed that was
/// queued all the while, and a block that a crash has left behind is never taken for an entry.
class TQueueScan {
public:
    /// Gets the part of the record that the scan was made for, no longer rotated. It runs under the lock, and
    /// must not use the database.
    using Visitor = std::function<void(RecordId record, ByteView stored)>;

    explicit TQueueScan(TDatabase& database, QueuePart part = QueuePart::WholeRecord);

    bool IsAtEnd() const { return done_ >= total_; }

    /// Visits the entries of the next stretch. One whose block is damaged is passed over.
    [[nodiscard]] bool ReadNext(const Visitor& visit);

    // In record numbers.
    int Done() const { return done_; }
    int Total() const { return total_; }

private:
    bool ReadChunk(std::span<const RecordPlace> entries, const Visitor& visit);

    TDatabase& database_;
    QueuePart part_;
    RecordId done_ = 0;
    RecordId total_;
    Bytes chunk_;
};

}  // namespace qv
