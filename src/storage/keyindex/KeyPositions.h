#pragma once

#include "storage/keyindex/KeyTree.h"
#include "storage/keyindex/OccurrenceSource.h"
#include "storage/keyindex/VisibleCounts.h"

#include <optional>
#include <vector>

namespace qv {

/// Where a key stands among the visible entries and occurrences.
struct KeyPosition {
    int count = 0;         ///< the items before the key, and the key itself when present, less RangeBase
    int occurrences = 0;   ///< the occurrences among them, from the very start
    bool present = false;  ///< the key itself is in the index
};

struct NthItem {
    IndexItem item;
    bool isOccurrence = false;
};

/// Turns keys into positions and back, from the counts of the pages and buckets. It reads the root and at
/// most one leaf for each. TKeyIndex describes the operations, and has locked the tree for them.
class TKeyPositions {
public:
    explicit TKeyPositions(TKeyTree& tree) : tree_(tree) {}

    void Reset();
    void SetOccurrenceSource(TOccurrenceSource* source);

    /// The latest counts of the tree's index, which may be out of date.
    const TVisibleCounts& Counts() const { return counts_[static_cast<std::size_t>(tree_.Index())]; }

    void Recount();

    // These need the tree's root.
    std::optional<KeyPosition> Position(const IndexKey& key);
    bool CountRange(const IndexKey& a, const IndexKey& b);
    std::optional<NthItem> GetNth(int n);
    void DropVisible(RecordId entry);

    int VisibleCount() const { return visibleCount_; }
    int RangeBase() const { return rangeBase_; }
    void SetRangeBase(int base) { rangeBase_ = base; }

private:
    TVisibleCounts& MutableCounts() { return counts_[static_cast<std::size_t>(tree_.Index())]; }
    void RecountIfStale();
    bool PrepareToCount();
    LeafDirectory Directory() const;
    Bucket BucketOf(int branch) const;
    int ItemsInLeaf(int branch) const;
    int ItemsInSeparator(int branch) const;
    std::optional<int> CountBefore(KeyPlace place);
    std::optional<NthItem> NthInPage(int n, int branch);

    TKeyTree& tree_;
    TOccurrenceSource* occurrences_ = nullptr;
    std::vector<TVisibleCounts> counts_{kIndexCount};
    std::optional<IndexKind> countedIndex_;  ///< the one that the buckets and visibleCount_ belong to
    int visibleCount_ = 0;
    int rangeBase_ = 0;
};

}  // namespace qv
