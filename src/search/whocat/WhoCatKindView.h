#pragma once

#include "entries/people/WhoCatLists.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// What the assignee and category dialogs see of one list: its items in name order, their names, flags and
// memberships, and the section of a selection that the dialog edits for it.

namespace qv {

enum class ItemFlag : std::uint8_t {
    Group = 0x01,
    Personal = 0x02,
    Category = 0x04,
};
using ItemFlags = Flags<ItemFlag>;

ItemFlags FlagsOf(WhoCatKind kind);
WhoCatKind KindOf(ItemFlags flags);

/// A list row's item data: the item number in the low word, its flags in the high word.
std::uint32_t RowData(WhoCatItem item);

/// Nothing for a value that no row can hold.
std::optional<WhoCatItem> ItemOfRowData(std::uint32_t data);

/// One of the eight lists as the loaded lists hold it, and the selection section bound to it. It reads no
/// file: after the lists were loaded again, Refresh takes up their new order. Asking about a number that is
/// no item is harmless.
class TWhoCatKind {
public:
    static constexpr int kNameLength = 12;

    TWhoCatKind(const TWhoCatLists& lists, WhoCatKind kind);

    WhoCatKind Kind() const { return kind_; }
    ItemFlags Flags() const { return FlagsOf(kind_); }
    bool IsCategory() const;
    bool IsGroup() const;
    bool IsPersonal() const;
    int Capacity() const;

    void Refresh();

    int Count() const { return static_cast<int>(order_.size()); }

    /// The item at a place of the name order; -1 beyond it.
    int OrderAt(int position) const;

    /// The place of an item in the name order; -1 when it does not exist.
    int PositionOf(int item) const;

    std::string_view NameAt(int item) const;

    /// Whether the item is a resource (shared assignees only) rather than a person.
    bool IsResource(int item) const;

    /// The record of the descriptions of items 16j to 16j+15, once there is one.
    std::optional<RecordId> DescriptionBlock(int item) const;

    /// For a list of names: name `b` is in group `a`. For a list of groups: group `b` holds name `a`.
    bool IsMember(int a, int b) const;

    /// The section must be the one of this kind, of at most the list's own size.
    void Bind(ByteSpan section) { section_ = section; }
    void Unbind() { section_ = {}; }
    bool IsBound() const { return section_.data() != nullptr; }
    ByteSpan Section() const { return section_; }

    /// Of the bound section; 0 when none is bound.
    int SelectedCount() const;
    bool IsSelected(int item) const;

    WhoCatItem ItemOf(int item) const { return {kind_, item}; }

private:
    const TWhoCatLists* lists_;
    WhoCatKind kind_;
    std::vector<int> order_;
    std::vector<int> positions_;  ///< by item number; -1 for none
    ByteSpan section_;
};

}  // namespace qv
