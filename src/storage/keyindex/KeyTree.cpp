#include "storage/keyindex/KeyTree.h"

#include "storage/Error.h"

#include <bitset>

namespace qv {

namespace {

bool IsChildless(const TKeyPage& page)
{
    for (int branch = 0; branch <= page.Count(); ++branch) {
        if (page.Child(branch) != kNoPage)
            return false;
    }
    return true;
}

bool HasDistinctChildren(const TKeyPage& root, const KeyIndexHeader& header)
{
    std::bitset<kMaxPageId + 1> seen;
    seen.set(header.root);
    for (int branch = 0; branch <= root.Count(); ++branch) {
        const PageId child = root.Child(branch);
        if (!header.HasPage(child) || seen[child])
            return false;
        seen.set(child);
    }
    return true;
}

}  // namespace

bool TKeyTree::Load(IndexKind index)
{
    Unload();
    header_ = ReadKeyIndexHeader(database_, index);
    return IsLoaded();
}

void TKeyTree::Unload()
{
    header_.reset();
    root_.reset();
    leafId_ = kNoPage;
}

bool TKeyTree::LoadRoot()
{
    if (root_)
        return true;
    if (IsEmpty()) {
        root_.emplace(Index());
        return true;
    }

    auto root = TKeyPage::Read(database_, *header_, header_->root);
    if (!root)
        return false;
    if (!IsChildless(*root) && !HasDistinctChildren(*root, *header_))
        return Fail(Error::FileCorrupted);
    root_ = std::move(root);
    return true;
}

void TKeyTree::Adopt(const KeyIndexHeader& header)
{
    if (header.root != header_->root)
        root_.reset();
    leafId_ = kNoPage;
    header_ = header;
}

void TKeyTree::Adopt(PageId id, TKeyPage page)
{
    if (id == header_->root) {
        root_ = std::move(page);
    } else {
        leaf_ = std::move(page);
        leafId_ = id;
    }
}

const TKeyPage* TKeyTree::Leaf(int branch)
{
    if (!HasTwoLevels())
        return &*root_;

    if (const PageId id = LeafId(branch); id != leafId_) {
        auto leaf = TKeyPage::Read(database_, *header_, id);
        if (!leaf)
            return nullptr;
        if (!IsChildless(*leaf)) {
            ErrorCode = Error::FileCorrupted;
            return nullptr;
        }
        Adopt(id, std::move(*leaf));
    }
    return &*leaf_;
}

std::optional<TKeyTree::Lookup> TKeyTree::Descend(const IndexKey& key)
{
    const auto holds = [&](const TKeyPage& page, int slot) {
        return slot < page.Count() && CompareKeys(Index(), page.Key(slot), key) == 0;
    };

    const int branch = HasTwoLevels() ? root_->LowerBound(key) : 0;
    if (HasTwoLevels() && holds(*root_, branch))
        return Lookup{{branch, KeyPlace::kSeparator}, true};

    const TKeyPage* leaf = Leaf(branch);
    if (!leaf)
        return std::nullopt;
    const int slot = leaf->LowerBound(key);
    return Lookup{{branch, slot}, holds(*leaf, slot)};
}

std::optional<IndexItem> TKeyTree::ItemAt(KeyPlace place)
{
    if (place.IsSeparator())
        return root_->Item(place.branch);
    const TKeyPage* leaf = Leaf(place.branch);
    return leaf ? std::optional(leaf->Item(place.slot)) : std::nullopt;
}

}  // namespace qv
