#pragma once

#include "storage/keyindex/KeyPage.h"

#include <optional>

namespace qv {

/// In key order a tree reads: leaf 0, separator 0, leaf 1, ..., the last leaf. The separators are the root's
/// keys. A root without children counts as the only leaf.
struct KeyPlace {
    /// The slot after all those of a leaf: the separator that follows it, or the end of the index.
    static constexpr int kSeparator = kMaxPageKeys + 1;

    int branch = 0;
    int slot = 0;

    bool IsSeparator() const { return slot == kSeparator; }
    KeyPlace Following() const
    {
        return IsSeparator() ? KeyPlace{branch + 1, 0} : KeyPlace{branch, slot + 1};
    }
};

/// Reads one index, and caches its header, its root and the leaf used last. The caller holds the lock.
class TKeyTree {
public:
    struct Lookup {
        KeyPlace place;  ///< where the key stands, or the leaf slot at which it would be inserted
        bool exact = false;
    };

    explicit TKeyTree(TDatabase& database) : database_(database) {}

    /// Drops the cache and reads the header. After a failure no index is loaded.
    [[nodiscard]] bool Load(IndexKind index);
    void Unload();
    bool IsLoaded() const { return header_.has_value(); }

    // These need a loaded index.

    TDatabase& Database() const { return database_; }
    const KeyIndexHeader& Header() const { return *header_; }
    IndexKind Index() const { return header_->Index(); }
    bool IsEmpty() const { return header_->root == kNoPage; }

    /// The root of an empty index is an empty page.
    [[nodiscard]] bool LoadRoot();

    /// Take over what a change has just written: first its header, then each of its pages.
    void Adopt(const KeyIndexHeader& header);
    void Adopt(PageId id, TKeyPage page);

    // These need the root as well.

    const TKeyPage& Root() const { return *root_; }
    bool HasTwoLevels() const { return root_->Child(0) != kNoPage; }
    int SeparatorCount() const { return HasTwoLevels() ? root_->Count() : 0; }
    PageId LeafId(int branch) const { return HasTwoLevels() ? root_->Child(branch) : header_->root; }

    /// Null on failure. The page is valid until another leaf is asked for.
    const TKeyPage* Leaf(int branch);

    std::optional<Lookup> Descend(const IndexKey& key);

    /// The place must be that of a key.
    std::optional<IndexItem> ItemAt(KeyPlace place);

private:
    TDatabase& database_;
    std::optional<KeyIndexHeader> header_;
    std::optional<TKeyPage> root_;
    std::optional<TKeyPage> leaf_;
    PageId leafId_ = kNoPage;
};

}  // namespace qv
