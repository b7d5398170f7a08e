#pragma once

#include "entries/people/Criteria.h"
#include "storage/storfmgr/RecordTypes.h"

#include <vector>

namespace qv {

class TDatabaseSession;

/// Why a filter turned an entry down.
enum class Rejection : std::uint8_t {
    Assignees = 0x01,
    Categories = 0x02,
    Kind = 0x04,
    Rights = 0x08,
    Priority = 0x10,
};

struct RejectedEntry {
    RecordId record = 0;
    Rejection reason{};

    bool operator==(const RejectedEntry&) const = default;
};

/// The entries that a filter rejects while a pane fills its page. They leave the member's default results
/// afterwards, so that later searches do not meet them again.
class TRejectedQueue {
public:
    static constexpr std::size_t kCapacity = 20;

    /// Starts empty.
    void Open();

    /// Does nothing while the queue is closed or full.
    void QueueViewedEntry(RecordId record, Rejection reason);

    /// Closes the queue. Only what a default criterion has rejected leaves the default results.
    /// Error::Internal when the queue was not open.
    bool ClearViewedMarks(TDatabaseSession& session, const WhoCatCriteria& criteria);

    const std::vector<RejectedEntry>& Entries() const { return entries_; }

private:
    bool isOpen_ = false;
    std::vector<RejectedEntry> entries_;
};

}  // namespace qv
