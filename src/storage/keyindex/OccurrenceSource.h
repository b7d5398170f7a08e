#pragma once

#include "storage/keyindex/KeyOrder.h"

#include <optional>
#include <vector>

namespace qv {

/// Occurrences are counted in buckets, one for each leaf of the index and numbered like its page.
using Bucket = std::uint8_t;

/// How the index's root divides the keys among the buckets. An index of at most one page has no leaves, and
/// all its occurrences stand in bucket 0.
struct LeafDirectory {
    struct Leaf {
        IndexKey firstKey{};  ///< the bucket takes the keys from this one up to the next leaf's
        Bucket bucket = 0;
    };

    Bucket beforeFirstLeaf = 0;
    std::vector<Leaf> leaves;  ///< in key order
};

/// An occurrence as a forward walk meets it. Within a day the repeat table's order is not every index's, so
/// one can be held back behind another with a higher key.
struct ListedOccurrence {
    IndexItem item;
    IndexKey place{};  ///< the highest key of the occurrences so far: stored keys up to it come first
};

/// What counts and positions need of the repeat table. Only the occurrences that belong to the index and
/// pass gCurrentSearch count, and their keys are those of that index.
class TOccurrenceSource {
public:
    virtual ~TOccurrenceSource() = default;

    /// Fills the buckets afresh, sets the count before the range to 0, and gives the total. Every switch to
    /// an index calls it, also to one without occurrences.
    virtual int CountRepeatBuckets(IndexKind index, const LeafDirectory& directory) = 0;

    /// The occurrences whose place is not beyond the key, over all its bytes.
    virtual int CountRepeatKeysBefore(const IndexKey& key) const = 0;

    struct Found {
        int number = 0;  ///< among all the occurrences, from 1
        IndexKey place{};
    };
    virtual std::optional<Found> FindOccurrence(const IndexKey& key) const = 0;

    /// When the entry has an occurrence here, takes that out of its bucket and the entry out of the current
    /// search, and returns true.
    virtual bool LocateRepeatKey(RecordId entry) = 0;

    virtual int CountInBucket(Bucket bucket) const = 0;

    /// The bucket's occurrences in order.
    virtual std::vector<ListedOccurrence> ListBucket(Bucket bucket) const = 0;

    /// Notes how many occurrences lie before the range that was just counted.
    virtual void SetCountBeforeRange(int count) = 0;
};

}  // namespace qv
