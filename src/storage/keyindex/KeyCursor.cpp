/*
 * Walks a root and its leaves in key order: a leaf, the root key behind it, the next leaf. MoveTo
 * only notes a key and a stance; Settle turns these into a place once a step needs one. A step
 * that gives an item ends in Take, and one that runs off an end in StopAtEnd, so that key, stance,
 * place and gap agree. The filter passes over hidden entries, and over whole leaves while the
 * counts match the tree and the search.
 */
#include "storage/keyindex/KeyCursor.h"

#include "storage/Error.h"
#include "storage/keyindex/LeafMap.h"
#include "storage/keyindex/SearchResult.h"

#include <algorithm>
#include <utility>

namespace qv {

TWalkFilter::TWalkFilter(const TVisibleCounts& counts)
{
    if (gCurrentSearch) {
        visible_ = &gCurrentSearch->result;
        counts_ = &counts;
    }
}

bool TWalkFilter::RulesOut(const TKeyTree& tree, int branch)
{
    if (!counts_ || counts_->InPage(tree.LeafId(branch)) != 0)
        return false;

    // The check compares two whole entry bitmaps, so it waits until there is a leaf to be saved.
    if (!std::exchange(countsChecked_, true) && !counts_->Covers(tree.Header(), *visible_))
        counts_ = nullptr;
    // Counts that fail the check are dropped for the rest of this filter's life, and each leaf is
    // then read and sifted entry by entry.
    return counts_ != nullptr;
}

void TKeyCursor::MoveTo(const IndexKey& key)
{
    stance_ = Stance::On;
    key_ = key;
    place_.reset();
}

std::optional<IndexItem> TKeyCursor::Find(const IndexKey& key, TWalkFilter filter)
{
    MoveTo(key);
    if (!Settle())
        return std::nullopt;
    // An exact hit is given without asking the filter. In a gap, place_ is already the next higher
    // position, and Next starts there.
    return inGap_ ? Next(filter) : tree_.ItemAt(*place_);
}

std::optional<IndexItem> TKeyCursor::Next(TWalkFilter filter)
{
    if (!Settle())
        return std::nullopt;

    // With two root keys the order is leaf 0, key 0, leaf 1, key 1, leaf 2. The last leaf has no
    // root key behind it, so the walk ends there.
    for (auto [branch, slot] = inGap_ ? *place_ : place_->Following();; ++branch, slot = 0) {
        if (slot != KeyPlace::kSeparator && !filter.RulesOut(tree_, branch)) {
            const TKeyPage* leaf = tree_.Leaf(branch);
            if (!leaf)
                return std::nullopt;
            for (; slot < leaf->Count(); ++slot) {
                if (filter.Admits(leaf->Entry(slot)))
                    return Take({branch, slot}, leaf->Item(slot));
            }
        }
        if (branch == tree_.SeparatorCount())
            return StopAtEnd({branch, KeyPlace::kSeparator}, Stance::After);
        if (filter.Admits(tree_.Root().Entry(branch)))
            return Take({branch, KeyPlace::kSeparator}, tree_.Root().Item(branch));
    }
}

std::optional<IndexItem> TKeyCursor::Prev(TWalkFilter filter)
{
    if (!Settle())
        return std::nullopt;

    for (auto [branch, slot] = *place_;; --branch, slot = KeyPlace::kSeparator) {
        if (slot != 0 && !filter.RulesOut(tree_, branch)) {
            const TKeyPage* leaf = tree_.Leaf(branch);
            if (!leaf)
                return std::nullopt;
            // From a root key the whole leaf in front of it is still to come. kSeparator must
            // therefore not be less than any leaf's Count.
            for (slot = std::min(slot, leaf->Count()) - 1; slot >= 0; --slot) {
                if (filter.Admits(leaf->Entry(slot)))
                    return Take({branch, slot}, leaf->Item(slot));
            }
        }
        if (branch == 0)
            return StopAtEnd({0, 0}, Stance::Before);
        if (filter.Admits(tree_.Root().Entry(branch - 1)))
            return Take({branch - 1, KeyPlace::kSeparator}, tree_.Root().Item(branch - 1));
    }
}

std::optional<IndexItem> TKeyCursor::FindFirstEqual(const IndexKey& key)
{
    const auto item = Find(key, {});
    // Find may have stopped on the next higher key. The call then fails, but the cursor stays on
    // that key.
    if (item && !HaveSameComparedBytes(tree_.Index(), item->key, key))
        return Fail(Error::RecordNotFound);
    return item;
}

std::optional<IndexItem> TKeyCursor::FindExact(const IndexKey& key, RecordId entry)
{
    if (!TraitsOf(tree_.Index()).hasSerial)
        return FindFirstEqual(key);
    if (const auto item = FindThroughLeafMap(key, entry))
        return item;

    for (auto item = Find(key, {}); item; item = Next({})) {
        if (!HaveSameComparedBytes(tree_.Index(), item->key, key))
            return Fail(Error::RecordNotFound);
        if (item->entry == entry)
            return item;
    }
    return std::nullopt;
}

/// A run of equal keys can span many leaves: a whole import has one date of last change. The map says which
/// leaf to look in. Whatever goes wrong here, the walk along the run has the last word.
std::optional<IndexItem> TKeyCursor::FindThroughLeafMap(const IndexKey& key, RecordId entry)
{
    const TKeepError keep;
    const IndexKind index = tree_.Index();
    const int first = tree_.HasTwoLevels() ? tree_.Root().LowerBound(key) : 0;
    const auto runGoesOn = [&](int branch) {
        return branch < tree_.SeparatorCount() && HaveSameComparedBytes(index, tree_.Root().Key(branch), key);
    };
    // A run without a root key lies within a single leaf, which the plain walk soon gets through.
    if (!runGoesOn(first))
        return std::nullopt;

    const auto page = ReadPageOfEntry(tree_.Database(), tree_.Header(), entry);
    for (int branch = first; runGoesOn(branch); ++branch) {
        if (tree_.Root().Entry(branch) == entry)
            return Take({branch, KeyPlace::kSeparator}, tree_.Root().Item(branch));

        // Only the leaf that the map names is loaded. The leaf in front of the run's first root
        // key is not tried, because the plain walk begins there anyway.
        const TKeyPage* leaf = tree_.LeafId(branch + 1) == page ? tree_.Leaf(branch + 1) : nullptr;
        for (int slot = 0; leaf && slot < leaf->Count(); ++slot) {
            if (leaf->Entry(slot) == entry && HaveSameComparedBytes(index, leaf->Key(slot), key))
                return Take({branch + 1, slot}, leaf->Item(slot));
        }
    }
    return std::nullopt;
}

/// Finds the place again when only the key is known.
bool TKeyCursor::Settle()
{
    if (tree_.IsEmpty())
        return Fail(Error::DatabaseEmpty);
    if (stance_ == Stance::None)
        return Fail(Error::InternalCorruption);
    if (place_)
        return true;

    const auto lookup = tree_.Descend(key_);
    if (!lookup)
        return false;
    // Say a walk ran off the end after key 50 and 60 was then added. Descend finds 50, the place
    // moves on to the one behind it, and the gap lies between them: Next gives 60 and Prev gives
    // 50.
    place_ = lookup->exact && stance_ == Stance::After ? lookup->place.Following() : lookup->place;
    inGap_ = !lookup->exact || stance_ != Stance::On;
    return true;
}

IndexItem TKeyCursor::Take(KeyPlace place, const IndexItem& item)
{
    stance_ = Stance::On;
    key_ = item.key;
    place_ = place;
    inGap_ = false;
    return item;
}

std::optional<IndexItem> TKeyCursor::StopAtEnd(KeyPlace place, Stance stance)
{
    // key_ stays the last key given or sought, so that Settle can find this end again after a
    // change.
    stance_ = stance;
    place_ = place;
    inGap_ = true;
    return Fail(Error::RecordNotFound);
}

}  // namespace qv
