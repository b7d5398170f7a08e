#pragma once

#include "entries/people/WhoCatTraits.h"
#include "storage/FixedText.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr std::size_t kItemNameLength = 12;
inline constexpr int kDescriptionsPerBlock = 16;

/// The order of the lists: without regard to case, over the characters that an item's name can have.
int CompareItemNames(std::string_view a, std::string_view b);

/// The name as it reads once it was stored: cut to length, and with only the characters that OEM has.
std::string StorableItemName(std::string_view name);

/// One list of names or groups, with its names in ANSI. Asking about a number that is no item is harmless;
/// changing one is not allowed.
class WhoCatList {
public:
    /// An empty list.
    explicit WhoCatList(WhoCatKind kind);

    /// Error::FileCorrupted unless the count, the used slots and the name order agree.
    static std::optional<WhoCatList> FromImage(WhoCatKind kind, ByteView image);

    /// The record before compression.
    Bytes Image() const;
    static std::size_t ImageSize(WhoCatKind kind);

    WhoCatKind Kind() const { return kind_; }
    int Count() const { return count_; }
    ByteView Used() const { return used_; }
    bool Exists(int item) const { return TestBit(used_, item); }
    std::optional<int> FirstFreeSlot() const;

    /// Empty for a number that is no item.
    std::string_view Name(int item) const;
    std::vector<int> ItemsByName() const;
    std::optional<int> Find(std::string_view name) const;

    void Add(int slot, std::string_view name);
    void Rename(int item, std::string_view name);

    /// Leaves the item's row and its flag to the caller, since the partner list has to follow them.
    void Remove(int item);

    /// The groups that contain a name, or the names in a group. Empty for a number beyond the capacity.
    ByteView Row(int item) const;
    void SetInRow(int item, int partner, bool on);

    /// Of shared assignees: the names that are members' names, or the groups that contain such a name.
    ByteView MemberFlags() const { return memberFlags_; }
    void SetMemberFlag(int item, bool on) { SetBit(memberFlags_, item, on); }

    /// The record that holds the descriptions of this item and its neighbours, once there is one.
    std::optional<RecordId> DescriptionBlock(int item) const;
    void SetDescriptionBlock(int item, RecordId block);

    bool operator==(const WhoCatList&) const = default;

private:
    void Fields(auto& io);
    bool IsConsistent() const;
    void ConvertNames(std::string (*convert)(std::string_view));
    std::size_t RowSize() const;

    WhoCatKind kind_;
    std::uint16_t count_ = 0;
    Bytes used_;
    Bytes memberFlags_;
    Bytes reserved_;
    std::vector<ShortId> descriptionBlocks_;
    std::vector<std::uint16_t> nameOrder_;  ///< the first count_ have a meaning
    std::vector<PaddedText<kItemNameLength>> names_;
    Bytes rows_;
};

}  // namespace qv
