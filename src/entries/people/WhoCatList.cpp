/*
 * Holds one list of assignees or categories and converts it to and from its stored image. An item
 * is a slot: used_ tells which slots are taken, nameOrder_ lists them by name in its first count_
 * entries, and each slot has a row of bits for the items of the partner list. Add and Remove keep
 * these in step. Names are ANSI in memory and OEM in the image, so FromImage and Image convert
 * them at the border.
 */
#include "entries/people/WhoCatList.h"

#include "entries/sets/StoredSets.h"
#include "platform/CodePage.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/Text.h"

#include <algorithm>

namespace qv {

namespace {

std::size_t Slots(WhoCatKind kind)
{
    return static_cast<std::size_t>(TraitsOf(kind).capacity);
}

std::size_t SetSize(WhoCatKind kind)
{
    return Slots(kind) / 8;
}

}  // namespace

// The kind fixes the size of every array. Decoding relies on this, since the sizes are not taken
// from the image.
WhoCatList::WhoCatList(WhoCatKind kind)
    : kind_(kind), used_(SetSize(kind)), memberFlags_(kSharedAssigneeKinds.Has(kind) ? SetSize(kind) : 0),
      reserved_(kind == WhoCatKind::SharedAssigneeNames ? Slots(kind) : 0),
      descriptionBlocks_(Slots(kind) / kDescriptionsPerBlock), nameOrder_(Slots(kind)), names_(Slots(kind)),
      rows_(Slots(kind) * RowSize())
{
}

void WhoCatList::Fields(auto& io)
{
    io(count_, used_, memberFlags_, reserved_, descriptionBlocks_);
    if (kCategoryKinds.Has(kind_)) {
        io(nameOrder_);
    } else {
        // The number of an assignee fits a byte, and is stored as one.
        Bytes order(nameOrder_.begin(), nameOrder_.end());
        // Works in both directions: a writer stores the bytes and leaves them unchanged, while a
        // reader replaces them before they are widened again below.
        io(order);
        nameOrder_.assign(order.begin(), order.end());
    }
    io(names_, rows_);
}

std::optional<WhoCatList> WhoCatList::FromImage(WhoCatKind kind, ByteView image)
{
    WhoCatList list(kind);
    TByteReader reader(image);
    list.Fields(reader);
    // The image must be used up exactly. Bytes left over are refused just like an image that is
    // too short.
    if (!reader || !reader.Rest().empty() || !list.IsConsistent())
        return Fail(Error::FileCorrupted);
    list.ConvertNames(OemToAnsi);
    return list;
}

Bytes WhoCatList::Image() const
{
    // The names are converted in a copy, so the list in memory stays in ANSI.
    WhoCatList stored = *this;
    stored.ConvertNames(AnsiToOem);
    Bytes image;
    TByteWriter writer(image);
    stored.Fields(writer);
    return image;
}

std::size_t WhoCatList::ImageSize(WhoCatKind kind)
{
    return WhoCatList(kind).Image().size();
}

bool WhoCatList::IsConsistent() const
{
    // Checked first because ItemsByName takes count_ entries on trust. A count equal to the used
    // bits cannot run past the name order.
    if (count_ != BitCount(used_))
        return false;

    Bytes ordered(used_.size());
    for (const int item : ItemsByName())
        SetBit(ordered, item);
    // With the count already checked, equal sets mean that each used slot is listed exactly once.
    // An order of 4, 4, 7 for three items would set only two bits and fail.
    return ordered == used_ && std::ranges::all_of(descriptionBlocks_, [](ShortId block) {
               return block == 0 || NamesAllocatedRecord(block);
           });
}

void WhoCatList::ConvertNames(std::string (*convert)(std::string_view))
{
    for (auto& name : names_)
        if (!name.IsEmpty())
            name.AssignCut(convert(name.View()));
}

std::optional<int> WhoCatList::FirstFreeSlot() const
{
    Bytes free = used_;
    BitSetOp(free, free, BitOp::Not);
    // The set bits are now the free slots. If 0, 1 and 2 are used, the result is 3.
    return NextBit(free, 0);
}

std::string_view WhoCatList::Name(int item) const
{
    return Exists(item) ? names_[static_cast<std::size_t>(item)].View() : std::string_view();
}

std::vector<int> WhoCatList::ItemsByName() const
{
    return {nameOrder_.begin(), nameOrder_.begin() + count_};
}

std::optional<int> WhoCatList::Find(std::string_view name) const
{
    for (const int item : ItemsByName())
        if (CompareItemNames(Name(item), name) == 0)
            return item;
    return std::nullopt;
}

void WhoCatList::Add(int slot, std::string_view name)
{
    assert(!Exists(slot) && static_cast<std::size_t>(slot) < names_.size());
    const auto end = nameOrder_.begin() + count_;
    // Only the valid front part is searched, and the new item goes before any equal name.
    const auto place = std::find_if(nameOrder_.begin(), end,
                                    [&](int item) { return CompareItemNames(Name(item), name) >= 0; });
    nameOrder_.insert(place, static_cast<std::uint16_t>(slot));
    // Insertion made the order one entry too long. The entry dropped is an unused one, as a free
    // slot means that count_ was below the capacity.
    nameOrder_.pop_back();

    names_[static_cast<std::size_t>(slot)].AssignCut(name);
    SetBit(used_, slot);
    ++count_;
}

void WhoCatList::Rename(int item, std::string_view name)
{
    // The item returns to the same slot, and its row and description block are untouched. The name
    // must not be a view of this item's own stored name, which Remove empties before Add reads it.
    Remove(item);
    Add(item, name);
}

void WhoCatList::Remove(int item)
{
    assert(Exists(item));
    // Unused entries at the end may also be 0, but the first match for an existing item is its
    // real entry, even for item 0.
    nameOrder_.erase(std::ranges::find(nameOrder_, item));
    nameOrder_.push_back(0);

    names_[static_cast<std::size_t>(item)] = {};
    SetBit(used_, item, false);
    --count_;
}

std::size_t WhoCatList::RowSize() const
{
    return SetSize(PartnerOf(kind_));
}

ByteView WhoCatList::Row(int item) const
{
    const auto slot = static_cast<std::size_t>(item);
    // A negative item becomes a huge slot number and gets the empty view as well.
    return slot < names_.size() ? ByteView(rows_).subspan(slot * RowSize(), RowSize()) : ByteView();
}

void WhoCatList::SetInRow(int item, int partner, bool on)
{
    SetBit(ByteSpan(rows_).subspan(static_cast<std::size_t>(item) * RowSize(), RowSize()), partner, on);
}

std::optional<RecordId> WhoCatList::DescriptionBlock(int item) const
{
    // Neighbouring items share a block, so setting it for one item sets it for all items of that
    // group.
    const std::size_t index = static_cast<std::size_t>(item) / kDescriptionsPerBlock;
    if (index >= descriptionBlocks_.size() || descriptionBlocks_[index] == 0)
        return std::nullopt;
    return descriptionBlocks_[index];
}

void WhoCatList::SetDescriptionBlock(int item, RecordId block)
{
    descriptionBlocks_[static_cast<std::size_t>(item / kDescriptionsPerBlock)] = static_cast<ShortId>(block);
}

int CompareItemNames(std::string_view a, std::string_view b)
{
    return FarStrNCmpI(a, b, kItemNameLength);
}

std::string StorableItemName(std::string_view name)
{
    // Cuts at the first zero character or at kItemNameLength, whichever comes first. The trip
    // through OEM then yields the name as it will read after being stored and loaded.
    return OemToAnsi(AnsiToOem(name.substr(0, std::min(name.find('\0'), kItemNameLength))));
}

}  // namespace qv
