#pragma once

#include "storage/keyindex/KeyTree.h"
#include "storage/keyindex/VisibleCounts.h"

#include <optional>

namespace qv {

/// What one step of a walk passes over.
class TWalkFilter {
public:
    /// Admits every entry.
    TWalkFilter() = default;

    /// Admits those of the current search. The counts may be out of date; they are used only when they are
    /// not.
    explicit TWalkFilter(const TVisibleCounts& counts);

    bool Admits(RecordId entry) const { return !visible_ || visible_->Has(entry); }
    bool RulesOut(const TKeyTree& tree, int branch);

private:
    const TEntryBitmap* visible_ = nullptr;
    const TVisibleCounts* counts_ = nullptr;
    bool countsChecked_ = false;
};

/// A position in a tree: on a key, or in the gap between two. It remembers the key as well as the place, and
/// so finds its way back after the tree has changed. The tree's root is loaded for every move.
class TKeyCursor {
public:
    explicit TKeyCursor(TKeyTree& tree) : tree_(tree) {}

    void Drop() { stance_ = Stance::None; }

    /// Stands on the key or, when the tree does not hold it, where it would be.
    void MoveTo(const IndexKey& key);

    /// For when the tree has changed.
    void ForgetPlace() { place_.reset(); }

    /// The place of the key that the last move gave.
    KeyPlace Place() const { return *place_; }

    std::optional<IndexItem> Find(const IndexKey& key, TWalkFilter filter);
    std::optional<IndexItem> Next(TWalkFilter filter);
    std::optional<IndexItem> Prev(TWalkFilter filter);

    std::optional<IndexItem> FindFirstEqual(const IndexKey& key);
    std::optional<IndexItem> FindExact(const IndexKey& key, RecordId entry);

private:
    /// Relative to key_.
    enum class Stance { None, Before, On, After };

    bool Settle();
    IndexItem Take(KeyPlace place, const IndexItem& item);
    std::optional<IndexItem> StopAtEnd(KeyPlace place, Stance stance);
    std::optional<IndexItem> FindThroughLeafMap(const IndexKey& key, RecordId entry);

    TKeyTree& tree_;
    Stance stance_ = Stance::None;
    IndexKey key_{};
    std::optional<KeyPlace> place_;
    bool inGap_ = false;  ///< just before place_, not on it
};

}  // namespace qv
