/*
 * Checks the positions of visible items, counted from 1, when the entries of an index are merged
 * with occurrences from outside it. A small occurrence source stands in for the real one and sorts
 * its keys into the leaves that the index describes to it. Enter selects the index and counts its
 * visible items; GetNth, Position and CountRange then answer from these counts. The last tests
 * check that walks skip leaves by such counts only while the counts still fit.
 */
#include "IndexFixture.h"
#include "platform/Faults.h"

#include <algorithm>
#include <map>

namespace qv {

using testing::ElementsAre;

namespace {

// Answers from a plain list. The items must be in key order, because the searches below are
// binary.
class TListedOccurrences : public TOccurrenceSource {
public:
    int CountRepeatBuckets(IndexKind, const LeafDirectory& directory) override
    {
        buckets_.clear();
        for (const IndexItem& item : items)
            buckets_[BucketOf(item.key, directory)].push_back({item, item.key});
        return static_cast<int>(items.size());
    }

    // Includes a key that is equal to the one given: for items at 15 and 3500, the key of 15 gives
    // 1. FindOccurrence relies on this to get a position that starts at 1.
    int CountRepeatKeysBefore(const IndexKey& key) const override
    {
        return static_cast<int>(std::ranges::upper_bound(items, key, {}, &IndexItem::key) - items.begin());
    }

    std::optional<Found> FindOccurrence(const IndexKey& key) const override
    {
        if (!std::ranges::binary_search(items, key, {}, &IndexItem::key))
            return std::nullopt;
        return Found{CountRepeatKeysBefore(key), key};
    }

    // Takes the entry out of the buckets only. The list of items keeps it, so
    // CountRepeatKeysBefore and FindOccurrence go on counting it.
    bool LocateRepeatKey(RecordId entry) override
    {
        std::size_t erased = 0;
        for (auto& [bucket, listed] : buckets_)
            erased += std::erase_if(listed, [&](const auto& one) { return one.item.entry == entry; });
        return erased != 0;
    }

    int CountInBucket(Bucket bucket) const override { return static_cast<int>(buckets_[bucket].size()); }
    std::vector<ListedOccurrence> ListBucket(Bucket bucket) const override { return buckets_[bucket]; }
    void SetCountBeforeRange(int count) override { beforeRange = count; }

    std::vector<IndexItem> items;  ///< in order
    int beforeRange = 0;

private:
    static Bucket BucketOf(const IndexKey& key, const LeafDirectory& directory)
    {
        // The last leaf that starts at or before the key wins, so the leaves must come in key
        // order. A key before them all goes to the bucket in front of the first leaf.
        Bucket bucket = directory.beforeFirstLeaf;
        for (const auto& leaf : directory.leaves)
            bucket = leaf.firstKey <= key ? leaf.bucket : bucket;
        return bucket;
    }

    // Mutable because looking up a bucket without occurrences adds an empty one, also in the const
    // methods.
    mutable std::map<Bucket, std::vector<ListedOccurrence>> buckets_;
};

class KeyPositions : public TKeyIndexTest {
protected:
    // Shared by all occurrences and higher than any entry filled in here, so that a listing can
    // tell the two apart.
    static constexpr RecordId kSeries = 5000;

    void SetOccurrences(std::initializer_list<std::uint32_t> values)
    {
        // The high serial puts an occurrence behind an entry of the same value, which has serial
        // 0.
        for (const std::uint32_t value : values)
            occurrences_.items.push_back({kSeries, Key(value, 0xFFFF)});
        keys_.SetOccurrenceSource(&occurrences_);
    }

    void Enter() { ASSERT_TRUE(keys_.SwitchIndex(keys_.CurrentIndex(), kSerialIndex)); }

    /// Checks GetNth and Position against each other for every item, and gives the entries.
    std::vector<RecordId> ListByPosition()
    {
        std::vector<RecordId> entries;
        for (int n = 1; n <= keys_.VisibleCount(); ++n) {
            const auto [item, isOccurrence] = keys_.GetNth(n).value();
            EXPECT_EQ(isOccurrence, item.entry == kSeries);
            EXPECT_EQ(keys_.Position(item.key).value().count, n);
            entries.push_back(item.entry);
        }
        return entries;
    }

    TListedOccurrences occurrences_;
};

}  // namespace

TEST_F(KeyPositions, MergeOccurrencesWithTheVisibleEntriesAtEveryDepth)
{
    Show({1, 200, 255, 256, 510, 1019});
    SetOccurrences({5, 2000, 2545, 2550, 6000, 20000});
    constexpr RecordId s = kSeries;

    Enter();
    EXPECT_THAT(ListByPosition(), ElementsAre(s, s, s, s, s, s));
    // Enter leaves a lock on the index, which has to go before Fill can write.
    ASSERT_TRUE(keys_.Unlock(kSerialIndex));

    Fill(kSerialIndex, 1, 300);
    Enter();
    EXPECT_THAT(ListByPosition(), ElementsAre(s, 1, 200, s, s, 255, s, 256, s, s));
    ASSERT_TRUE(keys_.Unlock(kSerialIndex));

    Fill(kSerialIndex, 301, 1019);
    // With 1019 keys there are four leaves of 254, and entries 255, 510 and 765 are in the root.
    // The occurrence at 2545 thus comes just before a root key and the one at 2550 just after it.
    Enter();
    EXPECT_THAT(ListByPosition(), ElementsAre(s, 1, 200, s, s, 255, s, 256, 510, s, 1019, s));
    // A number outside the list gives the first or the last item instead of an error.
    EXPECT_EQ(keys_.GetNth(0).value().item.key, Key(5, 0xFFFF));
    EXPECT_EQ(keys_.GetNth(99).value().item.key, Key(20000, 0xFFFF));
}

TEST_F(KeyPositions, CountFromTheStartOfTheRange)
{
    Fill(kSerialIndex, 1, 600);
    Show({1, 2, 255, 300, 400, 600});
    SetOccurrences({15, 3500});
    Enter();

    // The visible items are at 10, 15, 20, 2550, 3000, 3500, 4000 and 6000. From 20 to 4000, two
    // come before and five are inside, both ends included; one of the two is an occurrence.
    // Turning these ends round gives the same, but 4001 to 4000 is an empty range behind seven
    // items.
    const struct {
        std::uint32_t a, b;
        int base, count, occurrencesBefore;
    } cases[] = {
        {0, 9999, 0, 8, 0},    {20, 4000, 2, 5, 1},   {4000, 20, 2, 5, 1},   {21, 3999, 3, 3, 1},
        {4000, 4001, 6, 1, 2}, {4001, 4000, 7, 0, 2}, {2550, 4000, 3, 4, 1},
    };
    for (const auto& [a, b, base, count, occurrencesBefore] : cases) {
        SCOPED_TRACE(testing::Message() << a << " to " << b);
        ASSERT_TRUE(keys_.CountRange(Key(a), Key(b)));
        EXPECT_EQ(keys_.RangeBase(), base);
        EXPECT_EQ(keys_.VisibleCount(), count);
        EXPECT_EQ(occurrences_.beforeRange, occurrencesBefore);
    }
    // The last range is still in force, so position 1 is now entry 255. Counting does not give the
    // cursor a place, which is why Next fails.
    EXPECT_THAT(ListByPosition(), ElementsAre(255, 300, kSeries, 400));
    EXPECT_EQ(FailureOf(keys_.Next(Skip::Nothing)), Error::InternalCorruption);

    Enter();
    EXPECT_EQ(keys_.RangeBase(), 0);
}

TEST_F(KeyPositions, NeedASearchWhileTheTotalDoesNot)
{
    Fill(kSerialIndex, 1, 3);
    Enter();
    EXPECT_EQ(keys_.VisibleCount(), 3);
    // Without a search the total is simply the number of keys, but nothing says which of them are
    // visible. With a search that shows none, GetNth has no item to fall back on.
    EXPECT_EQ(FailureOf(keys_.Position(Key(10))), Error::Internal);
    EXPECT_EQ(FailureOf(keys_.GetNth(1)), Error::Internal);

    Show({200});
    Enter();
    EXPECT_EQ(FailureOf(keys_.GetNth(1)), Error::RecordNotFound);
}

TEST_F(KeyPositions, DropVisibleTakesOutOnlyWhatWasCounted)
{
    Fill(kSerialIndex, 1, 600);
    Show({1, 2, 255, 300, 700});
    SetOccurrences({15});
    Enter();

    // A second 2, the hidden 3 and 700, which is not in the index, must not lower the counts.
    // Entry 700 still leaves the search. Entry 255 is a key of the root and not of a leaf.
    for (const RecordId entry : {2, 2, 255, 3, 700})
        keys_.DropVisible(entry);
    EXPECT_THAT(ListByPosition(), ElementsAre(1, kSeries, 300));
    EXPECT_THAT(search_.result.Elements(), ElementsAre(1, 300));

    keys_.DropVisible(kSeries);
    EXPECT_EQ(keys_.GetNth(2).value().item.entry, 300);
}

TEST_F(KeyPositions, WalksReadNoLeafWithoutAVisibleEntry)
{
    Fill(kSerialIndex, 1, 1019);
    Show({1});
    Enter();
    // Find gives the key that was asked for, although entry 2 is hidden.
    ASSERT_EQ(EntryOf(keys_.Find(Key(20), Skip::Hidden)), 2);

    const long reads = CountFileActivity().reads;
    // The other three leaves have no visible entry, so Next can tell without reading them that
    // nothing follows.
    EXPECT_EQ(FailureOf(keys_.Next(Skip::Hidden)), Error::RecordNotFound);
    EXPECT_EQ(EntryOf(keys_.Prev(Skip::Hidden)), 1);
    keys_.BuildVisibleMask();
    EXPECT_EQ(CountFileActivity().reads, reads);
}

TEST_F(KeyPositions, WalksDoNotTrustCountsMadeForSomethingElse)
{
    Fill(kSerialIndex, 1, 1019);
    Fill(kUniqueIndex, 1, 764);
    Show({1, 2000});
    EXPECT_THAT(Walk(Skip::Hidden), ElementsAre(1)) << "never counted";

    keys_.BuildVisibleMask();
    // Entry 400 is in the second leaf, which had no visible entry when the mask was built. A walk
    // that still went by the mask would pass it over.
    search_.result.Add(400);
    EXPECT_THAT(Walk(Skip::Hidden), ElementsAre(1, 400)) << "a wider search";

    keys_.BuildVisibleMask();
    // The key 6005 lands in the third leaf, which the mask also has as empty, and this time the
    // search is unchanged.
    ASSERT_TRUE(Workstation(path_).keys.Insert(kUniqueIndex, Key(6005), 2000));
    EXPECT_THAT(Walk(Skip::Hidden), ElementsAre(1, 400, 2000)) << "a changed index";
    EXPECT_EQ(keys_.Position(Key(9999)).value().count, 3);

    search_.result.Add(800);
    // These counts are for the unique index, which ends at entry 764. Entry 800 is only in the
    // serial index and must be found there.
    keys_.BuildVisibleMask();
    ASSERT_TRUE(keys_.Select(kSerialIndex));
    EXPECT_THAT(Walk(Skip::Hidden), ElementsAre(1, 400, 800)) << "another index";
}

}  // namespace qv
