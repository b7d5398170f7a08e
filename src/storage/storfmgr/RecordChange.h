#pragma once

#include "storage/Error.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/storfmgr/RecordPlace.h"

// What the operations that change records have in common.

namespace qv {

/// Holds the locks of one write or delete, and the record's place, checked against its block. Test it before
/// use. What was written through Undo() is taken back, still under the locks, unless Keep is reached.
class TRecordChange {
public:
    enum class Reach { OwnBlock, FreeLists };

    TRecordChange(TDatabase& database, Mapper mapper, RecordId record, Reach reach);

    explicit operator bool() const { return place_.has_value(); }

    const RecordPlace& Place() const { return *place_; }
    TMapperHeaderLock& OwnMapper() { return place_->mapper == Mapper::Misc ? *miscLock_ : *mapperLock_; }
    TFileUndo& Undo() { return undo_; }

    [[nodiscard]] bool Keep() { return OwnMapper().Keep(undo_); }

private:
    bool Lock(TDatabase& database, Mapper mapper, RecordId record, Reach reach);

    // In the order of taking.
    std::optional<TRecordLock> recordLock_;
    std::optional<TMapperHeaderLock> miscLock_;
    std::optional<TMapperHeaderLock> mapperLock_;
    TFileUndo undo_;
    std::optional<RecordPlace> place_;
};

/// The location numbers of the engine's error reports.
enum class EngineOperation {
    Allocate = 100,
    Write = 200,
    WritePart = 210,
    WriteEntry = 220,
    WriteEntryHeader = 230,
    Delete = 300,
};

/// Tells the user why an operation failed, and keeps ErrorCode. Call it when the locks are released: other
/// workstations must not wait for a box to be closed.
Failure ReportEngineFailure(EngineOperation operation);

/// For a write or delete that failed, perhaps before it had the write lock whose release would have done
/// this.
void EndModifyLock(TDatabase& database, Mapper mapper, RecordId record);

}  // namespace qv
