#include "storage/keyindex/KeyRemoval.h"

#include "storage/keyindex/TreeChange.h"

namespace qv {

namespace {

/// A page as it is stored and as it is to be.
struct PageDraft {
    PageId id;
    TKeyPage stored;
    TKeyPage page = stored;
};

class TRemoval {
public:
    explicit TRemoval(TKeyTree& tree) : tree_(tree), change_(tree), root_{tree.Header().root, tree.Root()} {}

    bool Run(KeyPlace place)
    {
        --change_.Header().entryCount;
        if (!tree_.HasTwoLevels())
            Erase(root_, place.slot);
        else if (!RemoveThroughLeaf(place))
            return false;
        SettleRoot();
        return change_.Commit();
    }

private:
    bool RemoveThroughLeaf(KeyPlace place)
    {
        auto leaf = DraftLeaf(place.branch);
        if (!leaf)
            return false;
        if (place.IsSeparator())
            ReplaceWithPredecessor(place.branch, *leaf);
        else
            Erase(*leaf, place.slot);

        if (leaf->page.Count() < kMinLeafKeys)
            return Rebalance(place.branch, *leaf);
        Write(*leaf);
        return true;
    }

    void Erase(PageDraft& draft, int slot)
    {
        change_.MoveEntry(draft.page.Entry(slot), kNoPage);
        draft.page.Erase(slot);
    }

    void ReplaceWithPredecessor(int separator, PageDraft& leafBefore)
    {
        const int last = leafBefore.page.Count() - 1;
        change_.MoveEntry(root_.page.Entry(separator), kNoPage);
        SetSeparator(separator, leafBefore.page.Item(last));
        leafBefore.page.Erase(last);
    }

    /// Only the last leaf turns to its left neighbour.
    bool Rebalance(int branch, PageDraft& leaf)
    {
        const bool isLast = branch == tree_.SeparatorCount();
        auto sibling = DraftLeaf(isLast ? branch - 1 : branch + 1);
        if (!sibling)
            return false;

        const int separator = isLast ? branch - 1 : branch;
        PageDraft& left = isLast ? *sibling : leaf;
        PageDraft& right = isLast ? leaf : *sibling;
        const int loan = (sibling->page.Count() - leaf.page.Count()) / 2;
        if (left.page.Count() + 1 + right.page.Count() <= kMaxPageKeys)
            Merge(left, separator, right);
        else
            Lend(left, separator, right, left.page.Count() + (isLast ? -loan : loan));
        return true;
    }

    void Merge(PageDraft& left, int separator, PageDraft& right)
    {
        const int firstMoved = left.page.Count();
        left.page = Join(left, separator, right);
        change_.MoveEntries(left.page, firstMoved, left.page.Count(), left.id);
        root_.page.Erase(separator);
        Write(left);
        change_.FreePage(right.id, right.stored);
    }

    /// Moves keys through the root until the left leaf has that many.
    void Lend(PageDraft& left, int separator, PageDraft& right, int leftCount)
    {
        const int oldCount = left.page.Count();
        const TKeyPage joined = Join(left, separator, right);
        change_.MoveEntries(joined, oldCount, leftCount, left.id);
        change_.MoveEntries(joined, leftCount + 1, oldCount + 1, right.id);
        SetSeparator(separator, joined.Item(leftCount));

        left.page = right.page = TKeyPage(tree_.Index());
        left.page.Append(joined, 0, leftCount);
        right.page.Append(joined, leftCount + 1, joined.Count());
        Write(left);
        Write(right);
    }

    TKeyPage Join(const PageDraft& left, int separator, const PageDraft& right) const
    {
        TKeyPage joined = left.page;
        joined.Insert(joined.Count(), root_.page.Item(separator));
        joined.Append(right.page, 0, right.page.Count());
        return joined;
    }

    void SetSeparator(int slot, const IndexItem& item)
    {
        root_.page.Replace(slot, item);
        change_.MoveEntry(item.entry, root_.id);
    }

    /// A root without keys makes way for its only child, if it has one.
    void SettleRoot()
    {
        if (root_.page.Count() == 0) {
            change_.Header().root = root_.page.Child(0);
            change_.FreePage(root_.id, root_.stored);
        } else if (root_.page.Record() != root_.stored.Record()) {
            Write(root_);
        }
    }

    std::optional<PageDraft> DraftLeaf(int branch)
    {
        const TKeyPage* leaf = tree_.Leaf(branch);
        return leaf ? std::optional(PageDraft{tree_.LeafId(branch), *leaf}) : std::nullopt;
    }

    void Write(PageDraft& draft) { change_.WritePage(draft.id, draft.stored, std::move(draft.page)); }

    TKeyTree& tree_;
    TTreeChange change_;
    PageDraft root_;
};

}  // namespace

bool RemoveKey(TKeyTree& tree, KeyPlace place)
{
    return TRemoval(tree).Run(place);
}

}  // namespace qv
