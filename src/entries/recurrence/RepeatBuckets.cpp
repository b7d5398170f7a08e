/*
 * Takes a snapshot of the repeat keys that one index shows, in table order, and spreads them over
 * the buckets of that index's leaves. CountRepeatBuckets has to run first, as the other calls
 * answer from its snapshot. The index and the leaf directory are kept with it so that the buckets
 * can be filled again after a series is removed.
 */
#include "entries/recurrence/RepeatBuckets.h"

#include "storage/keyindex/SearchResult.h"

#include <algorithm>

namespace qv {

int TRepeatBuckets::CountRepeatBuckets(IndexKind index, const LeafDirectory& directory)
{
    index_ = index;
    directory_ = directory;
    beforeRange_ = 0;
    counted_.clear();
    for (const RepeatSlot slot : table_.order) {
        const RepeatKey& repeat = table_.slots[slot];
        if (RepeatKeyMatchesKind(repeat, index) && IsVisible(repeat.entry))
            counted_.emplace_back().item = {repeat.entry, BuildSortKeyForRepeat(repeat, index)};
    }
    FillBuckets();
    return static_cast<int>(counted_.size());
}

void TRepeatBuckets::FillBuckets()
{
    counts_.fill(0);
    auto nextLeaf = directory_.leaves.begin();
    Bucket bucket = directory_.beforeFirstLeaf;
    IndexKey place{};
    for (Counted& one : counted_) {
        // The table's order need not be that of the index, so each key gets the highest key
        // reached so far as its place. Keys 5, 3, 8 get places 5, 5, 8. CountRepeatKeysBefore
        // needs this rising order for its binary search.
        place = std::max(place, one.item.key);
        while (nextLeaf != directory_.leaves.end() && !OccurrencePrecedes(index_, place, nextLeaf->firstKey))
            bucket = (nextLeaf++)->bucket;
        one.place = place;
        one.bucket = bucket;
        ++counts_[bucket];
    }
}

int TRepeatBuckets::CountRepeatKeysBefore(const IndexKey& key) const
{
    // Keys whose place equals the given key are counted as well: with places 5, 5, 8, key 5 gives
    // 2.
    return static_cast<int>(std::ranges::upper_bound(counted_, key, {}, &Counted::place) - counted_.begin());
}

std::optional<TOccurrenceSource::Found> TRepeatBuckets::FindOccurrence(const IndexKey& key) const
{
    // The items' own keys may be out of order, so this search has to be linear. The position
    // returned counts from 1.
    const auto found = std::ranges::find(counted_, key, [](const Counted& one) { return one.item.key; });
    if (found == counted_.end())
        return std::nullopt;
    return Found{static_cast<int>(found - counted_.begin()) + 1, found->place};
}

bool TRepeatBuckets::LocateRepeatKey(RecordId entry)
{
    // A series has no stored key in an index that lists its occurrences, so the entry alone tells.
    const auto found = std::ranges::find(counted_, entry, [](const Counted& one) { return one.item.entry; });
    if (found == counted_.end())
        return false;
    // The count before the range covers the first items of the list, so it shrinks only when one
    // of those goes. This has to be settled before the erase makes the iterator invalid.
    if (found - counted_.begin() < beforeRange_)
        --beforeRange_;
    counted_.erase(found);
    FillBuckets();  // it may have held others back
    if (gCurrentSearch != nullptr)
        gCurrentSearch->result.Remove(entry);
    return true;
}

std::vector<ListedOccurrence> TRepeatBuckets::ListBucket(Bucket bucket) const
{
    std::vector<ListedOccurrence> items;
    for (const Counted& one : counted_)
        if (one.bucket == bucket)
            items.push_back(one);
    return items;
}

}  // namespace qv
