/*
 * Collects rejected entries between Open and ClearViewedMarks, which sorts them by reason and
 * drops them from the matching default result.
 */
#include "search/filter/RejectedQueue.h"

#include "search/filter/DefaultResults.h"
#include "storage/Error.h"

namespace qv {

void TRejectedQueue::Open()
{
    isOpen_ = true;
    entries_.clear();
}

void TRejectedQueue::QueueViewedEntry(RecordId record, Rejection reason)
{
    // A twenty-first rejection is ignored: this pass leaves it in the default result.
    if (isOpen_ && entries_.size() < kCapacity)
        entries_.push_back({record, reason});
}

bool TRejectedQueue::ClearViewedMarks(TDatabaseSession& session, const WhoCatCriteria& criteria)
{
    if (!std::exchange(isOpen_, false))
        return Fail(Error::Internal);

    const std::vector<RejectedEntry> queued = std::exchange(entries_, {});
    const auto drop = [&](Rejection reason, DefaultResult from) {
        TEntryBitmap rejected;
        for (const RejectedEntry& entry : queued)
            if (entry.reason == reason)
                rejected.Add(entry.record);
        return rejected.IsEmpty() || DropFromDefaultResult(session, from, rejected);
    };
    // What an explicit criterion rejects may still belong to the default search. Rejections for
    // kind, rights or priority are not dropped at all.
    return (criteria.assignees.isExplicit || drop(Rejection::Assignees, DefaultResult::Assignees)) &&
           (criteria.categories.isExplicit || drop(Rejection::Categories, DefaultResult::Categories));
}

}  // namespace qv
