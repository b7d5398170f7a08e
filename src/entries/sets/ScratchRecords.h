#pragma once

#include "storage/storfmgr/Records.h"

#include <memory>
#include <vector>

namespace qv {

/// Miscellaneous records that no other record names, and that this workstation must therefore delete before
/// it closes the database, even if their users live on.
class TScratchRecords {
public:
    /// Expires when the record is deleted, so that nobody keeps a number that may be another record's by
    /// then.
    using Handle = std::weak_ptr<const RecordId>;

    /// An expired handle after a failure.
    Handle Allocate(TDatabase& database, RecordTypeCode type);

    // ErrorCode stays as it is.
    void Delete(TDatabase& database, const Handle& handle);
    void DeleteAll(TDatabase& database);

private:
    std::vector<std::shared_ptr<const RecordId>> records_;
};

}  // namespace qv
