#pragma once

#include "entries/recurrence/RepeatTableRecord.h"
#include "storage/keyindex/OccurrenceSource.h"

namespace qv {

/// Counts the repeat keys for the key index's scroll bar, one occurrence for each. It answers for the keys as
/// they stood when it last counted, so that a walk which moves them does not upset the positions.
class TRepeatBuckets : public TOccurrenceSource {
public:
    explicit TRepeatBuckets(const RepeatTableRecord& table) : table_(table) {}

    int CountRepeatBuckets(IndexKind index, const LeafDirectory& directory) override;
    int CountRepeatKeysBefore(const IndexKey& key) const override;
    std::optional<Found> FindOccurrence(const IndexKey& key) const override;
    bool LocateRepeatKey(RecordId entry) override;
    int CountInBucket(Bucket bucket) const override { return counts_[bucket]; }
    std::vector<ListedOccurrence> ListBucket(Bucket bucket) const override;
    void SetCountBeforeRange(int count) override { beforeRange_ = count; }

    int CountBeforeRange() const { return beforeRange_; }

private:
    struct Counted : ListedOccurrence {
        Bucket bucket = 0;
    };

    void FillBuckets();

    const RepeatTableRecord& table_;
    IndexKind index_ = IndexKind::MainDate;
    LeafDirectory directory_;
    std::vector<Counted> counted_;   ///< in the table's order, and so by place
    std::array<int, 256> counts_{};  ///< for any bucket number that a damaged root may hold
    int beforeRange_ = 0;
};

}  // namespace qv
