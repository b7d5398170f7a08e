/*
 * Adds one key to an index tree made of a root and at most one level of leaves below it. The key
 * first gets a serial if it meets an equal one, then the tree is searched for its place, and the
 * leaf found there takes it. A leaf that overflows is split, which adds a separator to the root or
 * grows a new root. The changes to pages, header and entry locations are gathered in one
 * TTreeChange and committed as the last step, so a step that fails returns before the commit.
 */
#include "storage/keyindex/KeyInsertion.h"

#include "storage/keyindex/TreeChange.h"

#include <algorithm>

namespace qv {

namespace {

class TInsertion {
public:
    TInsertion(TKeyTree& tree, const IndexItem& item) : tree_(tree), change_(tree), item_(item) {}

    // The serial takes part in the key order, so it has to be settled before AsItIs searches for
    // the place.
    std::optional<IndexItem> BehindItsEquals() { return AssignSerial() ? AsItIs() : std::nullopt; }

    std::optional<IndexItem> AsItIs()
    {
        const auto lookup = tree_.Descend(item_.key);
        if (!lookup)
            return std::nullopt;
        // On an exact hit nothing is inserted and the entry count stays; the caller gets the item
        // already there, which may name another entry.
        const auto stored = lookup->exact ? tree_.ItemAt(lookup->place) : item_;
        if (!stored || (!lookup->exact && !InsertInPage(lookup->place)) || !change_.Commit())
            return std::nullopt;
        return stored;
    }

private:
    /// A key gets a serial only when it meets an equal one, and then sorts after all of them.
    bool AssignSerial()
    {
        const IndexKind index = tree_.Index();
        if (!TraitsOf(index).hasSerial || SerialOf(index, item_.key) != 0)
            return true;

        // Searching with the highest serial leads just behind the last equal key, so one look at
        // the item before that place tells whether there is an equal at all.
        const auto end = tree_.Descend(LastOfEquals(index, item_.key));
        if (!end)
            return false;
        const auto [branch, slot] = end->place;
        // Nothing sorts before the first place of the tree, so there is no equal key and the
        // serial stays 0.
        if (branch == 0 && slot == 0 && !end->exact)
            return true;

        // Before slot 0 of a leaf comes the separator to its left: place {3, 0} gives the
        // separator of branch 2, while {3, 5} gives slot 4 of the same leaf.
        const KeyPlace before =
            slot > 0 ? KeyPlace{branch, slot - 1} : KeyPlace{branch - 1, KeyPlace::kSeparator};
        const auto last = tree_.ItemAt(end->exact ? end->place : before);
        if (last && HaveSameComparedBytes(index, last->key, item_.key)) {
            // A crash between the writes of a page and of the header leaves the header's number behind.
            auto& serial = change_.Header().lastSerial;
            // With 7 in the header and 9 on the last equal key, the new serial is 10. The
            // reference makes the header take the new number too.
            serial = std::max(serial, SerialOf(index, last->key)) + 1;
            item_.key = WithSerial(index, item_.key, serial);
        }
        return last.has_value();
    }

    bool InsertInPage(KeyPlace place)
    {
        ++change_.Header().entryCount;
        if (tree_.IsEmpty())
            return GrowRoot(kNoPage, item_, kNoPage);

        const TKeyPage* leaf = tree_.Leaf(place.branch);
        if (!leaf)
            return false;
        const PageId id = tree_.LeafId(place.branch);
        // The insertion works on a copy, because WritePage and Split also need the page as it was
        // stored. The copy may hold one key more than a stored page can.
        TKeyPage grown = *leaf;
        grown.Insert(place.slot, item_);
        // If the page is split after this, the entries that go to the upper half or rise to the
        // root are moved once more.
        change_.MoveEntry(item_.entry, id);
        if (grown.Count() > kMaxPageKeys)
            return Split(place.branch, *leaf, grown);
        change_.WritePage(id, *leaf, std::move(grown));
        return true;
    }

    /// The lower half stays, the upper half goes to a new page, and the key between them rises to the root.
    bool Split(int branch, const TKeyPage& stored, const TKeyPage& overfull)
    {
        const PageId lowerId = tree_.LeafId(branch);
        const auto upperId = change_.NewPageId();
        if (!upperId)
            return false;

        // An overfull page has 509 keys: slots 0 to 253 stay below, slot 254 rises, and slots 255
        // to 508 go to the new page, which leaves 254 keys in each half.
        TKeyPage lower = EmptyPage();
        TKeyPage upper = EmptyPage();
        lower.Append(overfull, 0, kMinLeafKeys);
        upper.Append(overfull, kMinLeafKeys + 1, overfull.Count());
        change_.MoveEntries(upper, 0, upper.Count(), *upperId);
        change_.WritePage(*upperId, EmptyPage(), std::move(upper));
        change_.WritePage(lowerId, stored, std::move(lower));

        const IndexItem median = overfull.Item(kMinLeafKeys);
        // A leaf that was itself the root keeps its page id and becomes the first child of a new
        // root.
        if (!tree_.HasTwoLevels())
            return GrowRoot(lowerId, median, *upperId);
        // The lower half remains child number branch, so the median goes into the slot of that
        // number and the upper half becomes the child after it.
        AddSeparator(branch, median, *upperId);
        return true;
    }

    /// The root never fills: page ids run out at half its capacity.
    void AddSeparator(int slot, const IndexItem& separator, PageId childAfter)
    {
        const PageId id = tree_.Header().root;
        TKeyPage root = tree_.Root();
        root.Insert(slot, separator, childAfter);
        change_.MoveEntry(separator.entry, id);
        change_.WritePage(id, tree_.Root(), std::move(root));
    }

    // Serves both the first key of an empty tree, where the root is a leaf without children, and
    // the split of a root that was the only leaf.
    bool GrowRoot(PageId childBefore, const IndexItem& item, PageId childAfter)
    {
        const auto id = change_.NewPageId();
        if (!id)
            return false;
        TKeyPage root(tree_.Index(), childBefore);
        root.Insert(0, item, childAfter);
        change_.Header().root = *id;
        change_.MoveEntry(item.entry, *id);
        change_.WritePage(*id, EmptyPage(), std::move(root));
        return true;
    }

    TKeyPage EmptyPage() const { return TKeyPage(tree_.Index()); }

    TKeyTree& tree_;
    TTreeChange change_;
    IndexItem item_;
};

}  // namespace

std::optional<IndexItem> InsertKey(TKeyTree& tree, const IndexItem& item)
{
    if (!IsEntryId(item.entry))
        return Fail(Error::InternalCorruption);
    return TInsertion(tree, item).BehindItsEquals();
}

std::optional<IndexItem> ReinsertKey(TKeyTree& tree, const IndexItem& item)
{
    // Another entry may have brought the same key meanwhile.
    const auto lookup = tree.Descend(item.key);
    if (!lookup)
        return std::nullopt;
    // Without an exact match the old serial is kept, so a 0 puts the key back before its equals.
    // If the same key has come in meanwhile, InsertKey settles it: a serial of 0 is replaced by a
    // new one where the index has serials.
    return lookup->exact ? InsertKey(tree, item) : TInsertion(tree, item).AsItIs();
}

}  // namespace qv
