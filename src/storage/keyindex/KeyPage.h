#pragma once

#include "storage/keyindex/KeyIndexHeader.h"
#include "storage/keyindex/KeyOrder.h"

#include <optional>

namespace qv {

/// One page of an index, kept in its stored form so that reading and writing it cost no conversion: the
/// count, the first child, and for each slot the key, the child after it and the entry number.
///
/// In memory a page may be empty or overfull while a change rearranges it.
class TKeyPage {
public:
    explicit TKeyPage(IndexKind index, PageId firstChild = kNoPage);

    /// Checks the count and the entry numbers (Error::FileCorrupted); the children are the tree's concern.
    static std::optional<TKeyPage> Read(TDatabase& database, const KeyIndexHeader& header, PageId page);

    static std::size_t RecordLength(IndexKind index, int count);

    const Bytes& Record() const { return record_; }
    int Count() const { return count_; }

    ByteView Key(int slot) const { return ByteView(record_).subspan(SlotOffset(slot), keyLength_); }
    RecordId Entry(int slot) const;
    IndexItem Item(int slot) const;

    /// The subtree before the slot of that number; Child(Count()) is the one after the last.
    PageId Child(int branch) const;

    /// The first slot whose key is not below the given one; Count() when there is none.
    int LowerBound(const IndexKey& key) const;

    void Insert(int slot, const IndexItem& item, PageId childAfter = kNoPage);

    /// The child after the slot goes with it.
    void Erase(int slot);

    /// The children stay.
    void Replace(int slot, const IndexItem& item);

    /// Adds another page's slots, from `first` up to but not including `last`.
    void Append(const TKeyPage& source, int first, int last);

private:
    static constexpr std::size_t kCountSize = sizeof(std::uint16_t);
    static constexpr std::size_t kHeadSize = kCountSize + sizeof(PageId);
    static constexpr std::size_t kSlotTailSize = sizeof(PageId) + sizeof(ShortId);

    std::size_t SlotOffset(int slot) const { return kHeadSize + slot * (keyLength_ + kSlotTailSize); }
    Bytes EncodeSlot(const IndexItem& item, PageId childAfter) const;
    void SetCount(int count);
    bool HasSoundEntries() const;

    IndexKind index_;
    std::size_t keyLength_;
    int count_ = 0;
    Bytes record_;
};

}  // namespace qv
