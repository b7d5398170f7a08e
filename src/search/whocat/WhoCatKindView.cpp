/*
 * Shows one of the loaded lists in name order and converts items to and from the 32-bit data of a
 * list row. TWhoCatKind points to the caller's lists, which must outlive it, and copies only the
 * order: order_ leads from place to item and positions_ from item to place, and Refresh builds
 * both together. Names, resource flags and memberships are looked up in the lists at each call, so
 * after a reload they are current while the order waits for Refresh. The selection is a section
 * that the caller binds.
 */
#include "search/whocat/WhoCatKindView.h"

namespace qv {

ItemFlags FlagsOf(WhoCatKind kind)
{
    ItemFlags flags;
    flags.Set(ItemFlag::Group, kGroupKinds.Has(kind));
    flags.Set(ItemFlag::Personal, kPersonalKinds.Has(kind));
    flags.Set(ItemFlag::Category, kCategoryKinds.Has(kind));
    return flags;
}

// The reverse of FlagsOf. Personal counts the other way round, adding 2 when it is missing: Group
// and Category without Personal give 1 + 2 + 4 = 7.
WhoCatKind KindOf(ItemFlags flags)
{
    // The kinds are in the order of kWhoCatTraits: names before groups, personal before shared, assignees
    // before categories.
    std::size_t index = flags.Has(ItemFlag::Group) ? 1 : 0;
    if (!flags.Has(ItemFlag::Personal))
        index += 2;
    if (flags.Has(ItemFlag::Category))
        index += 4;
    return kWhoCatTraits[index].kind;
}

std::uint32_t RowData(WhoCatItem item)
{
    // Item 5 of the personal category names has flags 0x02 + 0x04, which gives 0x00060005. The
    // mask keeps a larger number from spilling into the flags.
    return static_cast<std::uint32_t>(item.number & 0xFFFF) |
           static_cast<std::uint32_t>(FlagsOf(item.kind).Bits()) << 16;
}

std::optional<WhoCatItem> ItemOfRowData(std::uint32_t data)
{
    const auto flags = static_cast<std::uint32_t>(data >> 16);
    // Three flag bits make eight combinations, one for each kind, so a higher bit means that the
    // value came from no row.
    if (flags > 0x07)
        return std::nullopt;
    const WhoCatItem item{KindOf(ItemFlags::FromBits(static_cast<std::uint8_t>(flags))),
                          static_cast<int>(data & 0xFFFF)};
    // The low word cannot be negative, so only the upper end is tested. Whether the item still
    // exists is not checked here.
    if (item.number >= TraitsOf(item.kind).capacity)
        return std::nullopt;
    return item;
}

TWhoCatKind::TWhoCatKind(const TWhoCatLists& lists, WhoCatKind kind) : lists_(&lists), kind_(kind)
{
    Refresh();
}

bool TWhoCatKind::IsCategory() const
{
    return kCategoryKinds.Has(kind_);
}

bool TWhoCatKind::IsGroup() const
{
    return kGroupKinds.Has(kind_);
}

bool TWhoCatKind::IsPersonal() const
{
    return kPersonalKinds.Has(kind_);
}

int TWhoCatKind::Capacity() const
{
    return TraitsOf(kind_).capacity;
}

void TWhoCatKind::Refresh()
{
    // The list refused a damaged name order when it was read; a number beyond the list is left out all the
    // same, since the places below are indexed by it.
    order_.clear();
    // Starting from -1 everywhere makes items that are gone since the last Refresh count as
    // missing.
    positions_.assign(static_cast<std::size_t>(Capacity()), -1);
    for (const int item : (*lists_)[kind_].ItemsByName()) {
        // A number that occurs twice keeps its first place: 4, 7, 4 gives the order 4, 7 with
        // positions 0 and 1, so the two vectors stay each other's inverse.
        if (item < 0 || item >= Capacity() || positions_[static_cast<std::size_t>(item)] >= 0)
            continue;
        positions_[static_cast<std::size_t>(item)] = static_cast<int>(order_.size());
        order_.push_back(item);
    }
}

int TWhoCatKind::OrderAt(int position) const
{
    if (position < 0 || position >= Count())
        return -1;
    return order_[static_cast<std::size_t>(position)];
}

int TWhoCatKind::PositionOf(int item) const
{
    // Guards the index; a number within the capacity that has no item gets its -1 from positions_.
    if (item < 0 || item >= Capacity())
        return -1;
    return positions_[static_cast<std::size_t>(item)];
}

std::string_view TWhoCatKind::NameAt(int item) const
{
    return (*lists_)[kind_].Name(item);
}

bool TWhoCatKind::IsResource(int item) const
{
    // Null for a kind that has no resource flags, whose items then all count as no resource.
    const TResourceFlags* resources = lists_->Resources(kind_);
    return resources && resources->Has(item);
}

std::optional<RecordId> TWhoCatKind::DescriptionBlock(int item) const
{
    return (*lists_)[kind_].DescriptionBlock(item);
}

bool TWhoCatKind::IsMember(int a, int b) const
{
    // The row belongs to the second argument and the bit to the first, so swapping them asks about
    // a different pair.
    return TestBit((*lists_)[kind_].Row(b), a);
}

int TWhoCatKind::SelectedCount() const
{
    return static_cast<int>(BitCount(section_));
}

bool TWhoCatKind::IsSelected(int item) const
{
    return TestBit(section_, item);
}

}  // namespace qv
