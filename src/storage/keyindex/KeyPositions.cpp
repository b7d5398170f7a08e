/*
 * Translates between keys and their positions among the visible items of an index, where
 * occurrences from an optional source are merged with the stored keys. Visible entries are counted
 * per page, so a position needs only the counts of the leaves passed and a closer look at one
 * leaf. Public calls that use the counts first rebuild them if they belong to another index or no
 * longer fit the header. CountRange sets the base that Position subtracts and GetNth adds, which
 * makes positions relative to the range.
 */
#include "storage/keyindex/KeyPositions.h"

#include "storage/Error.h"
#include "storage/keyindex/LeafMap.h"
#include "storage/keyindex/SearchResult.h"

#include <algorithm>

namespace qv {

void TKeyPositions::Reset()
{
    counts_.assign(kIndexCount, {});
    countedIndex_.reset();
    visibleCount_ = 0;
    rangeBase_ = 0;
}

void TKeyPositions::SetOccurrenceSource(TOccurrenceSource* source)
{
    occurrences_ = source;
    // The visible total includes the occurrences, so a new source makes it stale.
    countedIndex_.reset();
}

void TKeyPositions::Recount()
{
    const TKeepError keep;
    // Set again only at the end, so that a root that fails to load leaves the counts stale and the
    // next use tries again.
    countedIndex_.reset();
    MutableCounts().Update(tree_.Database(), tree_.Header());
    visibleCount_ = Counts().Total(tree_.Header());
    if (!tree_.LoadRoot())
        return;
    // The buckets are laid out by the separators, so this has to wait until the root is loaded.
    if (occurrences_)
        visibleCount_ += occurrences_->CountRepeatBuckets(tree_.Index(), Directory());
    countedIndex_ = tree_.Index();
}

std::optional<KeyPosition> TKeyPositions::Position(const IndexKey& key)
{
    if (!PrepareToCount())
        return std::nullopt;

    // Among equal compared bytes the stored keys come first, whatever their serials.
    const IndexKind index = tree_.Index();
    const auto occurrence = occurrences_ ? occurrences_->FindOccurrence(key) : std::nullopt;
    const auto lookup = tree_.Descend(occurrence ? LastOfEquals(index, occurrence->place) : key);
    const auto entries = lookup ? CountBefore(lookup->place) : std::nullopt;
    if (!entries)
        return std::nullopt;

    KeyPosition position{.present = lookup->exact && !occurrence};
    if (occurrence)
        position.occurrences = occurrence->number;
    else if (occurrences_)
        position.occurrences =
            occurrences_->CountRepeatKeysBefore(position.present ? FirstOfEquals(index, key) : key);
    // A key that is present counts itself: with 4 visible entries and 2 occurrences before it and
    // a base of 0, it is number 7. For an absent key the count is that of the items before it.
    position.count = *entries + (lookup->exact ? 1 : 0) + position.occurrences - rangeBase_;
    return position;
}

bool TKeyPositions::CountRange(const IndexKey& a, const IndexKey& b)
{
    // Position subtracts the base, so an earlier range has to be cleared before the bounds are
    // looked up.
    rangeBase_ = 0;
    auto lower = Position(a);
    auto higher = lower ? Position(b) : std::nullopt;
    if (!higher) {
        visibleCount_ = 0;
        return false;
    }
    if (higher->count < lower->count)
        std::swap(lower, higher);

    // A lower bound that is present belongs to the range. With counts 5 and 9 the base is then 4
    // and 5 items are visible; if the lower key is absent, the base is 5 and 4 are visible.
    rangeBase_ = lower->count - (lower->present ? 1 : 0);
    visibleCount_ = higher->count - rangeBase_;
    if (occurrences_)
        occurrences_->SetCountBeforeRange(std::min(lower->occurrences, higher->occurrences));
    return true;
}

std::optional<NthItem> TKeyPositions::GetNth(int n)
{
    if (!PrepareToCount())
        return std::nullopt;

    int total = 0;
    for (int branch = 0; branch <= tree_.SeparatorCount(); ++branch)
        total += ItemsInLeaf(branch) + ItemsInSeparator(branch);
    if (total <= 0)
        return Fail(Error::RecordNotFound);

    // The limits are those of the whole index, so n can reach items outside the range. With a base
    // of 4 and 20 items, n = 0 gives item 4, and n = 100 is cut to 16 and gives item 20.
    int remaining = std::clamp(n, 1 - rangeBase_, total - rangeBase_) + rangeBase_;
    for (int branch = 0;; ++branch) {
        if (remaining <= ItemsInLeaf(branch))
            return NthInPage(remaining, branch);
        remaining -= ItemsInLeaf(branch) + ItemsInSeparator(branch);
        // Zero is reached only through a visible separator, as more than the leaf's items
        // remained. With 3 items in the leaf, item 4 is the separator if it is visible, and
        // otherwise the first item further on.
        if (remaining == 0)
            return NthItem{tree_.Root().Item(branch)};
    }
}

void TKeyPositions::DropVisible(RecordId entry)
{
    RecountIfStale();
    if (occurrences_ && occurrences_->LocateRepeatKey(entry))
        return;

    // The map, which the counts were made from, also knows when the entry has no key here any more.
    const auto page = ReadPageOfEntry(tree_.Database(), tree_.Header(), entry);
    // The total goes down only if the entry was still counted, so dropping it twice does not count
    // twice.
    if (page && MutableCounts().Drop(entry, *page))
        --visibleCount_;
    if (gCurrentSearch)
        gCurrentSearch->result.Remove(entry);
}

void TKeyPositions::RecountIfStale()
{
    if (countedIndex_ != tree_.Index() || !Counts().IsFor(tree_.Header()))
        Recount();
}

bool TKeyPositions::PrepareToCount()
{
    if (!gCurrentSearch)
        return Fail(Error::Internal);
    RecountIfStale();
    return true;
}

LeafDirectory TKeyPositions::Directory() const
{
    LeafDirectory directory{.beforeFirstLeaf = BucketOf(0)};
    directory.leaves.reserve(tree_.SeparatorCount());
    // Each separator is paired with the bucket of the leaf after it; the leaf before the first
    // separator has none and is named apart.
    for (int slot = 0; slot < tree_.SeparatorCount(); ++slot)
        directory.leaves.push_back({tree_.Root().Item(slot).key, BucketOf(slot + 1)});
    return directory;
}

Bucket TKeyPositions::BucketOf(int branch) const
{
    // A bucket goes by the child id in the root. For a root that is itself the only leaf this is
    // kNoPage, and not the page id under which its entries are counted.
    return tree_.Root().Child(branch);
}

int TKeyPositions::ItemsInLeaf(int branch) const
{
    const int entries = tree_.IsEmpty() ? 0 : Counts().InPage(tree_.LeafId(branch));
    return entries + (occurrences_ ? occurrences_->CountInBucket(BucketOf(branch)) : 0);
}

int TKeyPositions::ItemsInSeparator(int branch) const
{
    // The last leaf has no separator after it and counts 0 here, which lets callers loop over the
    // branches without a special case.
    return branch < tree_.SeparatorCount() && IsVisible(tree_.Root().Entry(branch)) ? 1 : 0;
}

/// The visible entries before the place.
std::optional<int> TKeyPositions::CountBefore(KeyPlace place)
{
    int count = 0;
    // Leaves passed in full are counted without being read; only the leaf that holds the place is
    // loaded below.
    for (int branch = 0; branch < place.branch; ++branch)
        count += Counts().InPage(tree_.LeafId(branch)) + ItemsInSeparator(branch);
    // The leaf to the left of a separator lies before it as a whole.
    if (place.IsSeparator())
        return count + Counts().InPage(tree_.LeafId(place.branch));

    const TKeyPage* leaf = tree_.Leaf(place.branch);
    if (!leaf)
        return std::nullopt;
    for (int slot = 0; slot < place.slot; ++slot)
        count += IsVisible(leaf->Entry(slot)) ? 1 : 0;
    return count;
}

/// Merges a leaf's visible entries with its bucket up to the n-th item, or to the last there is.
std::optional<NthItem> TKeyPositions::NthInPage(int n, int branch)
{
    const TKeyPage* leaf = tree_.Leaf(branch);
    if (!leaf)
        return std::nullopt;
    const auto bucket =
        occurrences_ ? occurrences_->ListBucket(BucketOf(branch)) : std::vector<ListedOccurrence>{};

    std::optional<NthItem> taken;
    auto occurrence = bucket.begin();
    for (int slot = 0; n > 0 && (slot < leaf->Count() || occurrence != bucket.end());) {
        // An occurrence goes first only if its compared bytes are strictly lower, so on a tie the
        // stored keys are taken before it.
        if (occurrence != bucket.end() &&
            (slot == leaf->Count() ||
             OccurrencePrecedes(tree_.Index(), occurrence->place, leaf->Key(slot)))) {
            taken = NthItem{(occurrence++)->item, true};
            // The slot advances for hidden entries too, but only visible ones use up n.
            --n;
        } else if (const int current = slot++; IsVisible(leaf->Entry(current))) {
            taken = NthItem{leaf->Item(current)};
            --n;
        }
    }
    if (!taken)
        return Fail(Error::RecordNotFound);
    return taken;
}

}  // namespace qv
