#include "entries/recurrence/RepeatBuckets.h"

#include "storage/keyindex/SearchResult.h"

#include <algorithm>

namespace qv {

int TRepeatBuckets::CountRepeatBuckets(IndexKind index, const LeafDirectory& directory)
{
    counted_.clear();
    counts_.fill(0);
    beforeRange_ = 0;

    // Within a day the table's order is not every index's. Never going back up to a later leaf keeps the
    // buckets in the order in which a walk meets their keys.
    const auto& leaves = directory.leaves;
    std::size_t leavesLeft = leaves.size();
    for (auto slot = table_.order.rbegin(); slot != table_.order.rend(); ++slot) {
        const RepeatKey& repeat = table_.slots[*slot];
        if (!RepeatKeyMatchesKind(repeat, index) || !IsVisible(repeat.entry))
            continue;
        const IndexKey key = BuildSortKeyForRepeat(repeat, index);
        while (leavesLeft > 0 && CompareKeys(index, leaves[leavesLeft - 1].firstKey, key) > 0)
            --leavesLeft;
        const Bucket bucket = leavesLeft > 0 ? leaves[leavesLeft - 1].bucket : directory.beforeFirstLeaf;
        counted_.push_back({{repeat.entry, key}, bucket});
        ++counts_[bucket];
    }
    std::ranges::reverse(counted_);
    return static_cast<int>(counted_.size());
}

int TRepeatBuckets::CountRepeatKeysBefore(const IndexKey& key, IndexKind, const LeafDirectory&)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < counted_.size(); ++i) {
        const bool startsBucket = i == 0 || counted_[i].bucket != counted_[i - 1].bucket;
        if ((startsBucket || count == i) && counted_[i].item.key <= key)
            count = i + 1;
    }
    return static_cast<int>(count);
}

bool TRepeatBuckets::LocateRepeatKey(const IndexKey&, RecordId entry, IndexKind, const LeafDirectory&)
{
    // A series has no stored key in an index that lists its occurrences, so the entry alone tells, whichever
    // of them the key names.
    const auto found = std::ranges::find(counted_, entry, [](const Counted& one) { return one.item.entry; });
    if (found == counted_.end())
        return false;
    if (found - counted_.begin() < beforeRange_)
        --beforeRange_;
    --counts_[found->bucket];
    counted_.erase(found);
    if (gCurrentSearch != nullptr)
        gCurrentSearch->result.Remove(entry);
    return true;
}

std::vector<IndexItem> TRepeatBuckets::ListBucket(Bucket bucket, IndexKind) const
{
    std::vector<IndexItem> items;
    for (const Counted& one : counted_)
        if (one.bucket == bucket)
            items.push_back(one.item);
    return items;
}

}  // namespace qv
