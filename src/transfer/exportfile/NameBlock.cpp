/*
 * Reads and changes the name tables of an export file directly in one fixed block of bytes.
 * Nothing is unpacked: getters decode at a computed offset and setters write there, so whatever is
 * put into the block through Bytes() or UsersTableImage() shows at once in the other methods. Item
 * lists are located through PlaceOf, the users table through its own fixed offsets, and an index
 * is checked before it becomes an offset. The description sizes are lengths from which file
 * positions are summed, so they must be set before an offset is asked for.
 */
#include "transfer/exportfile/NameBlock.h"

#include "storage/userdef/UserSlots.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

using namespace exportfile;

constexpr std::size_t kLoginNameSize = 8;

// The low byte comes first, whatever the machine's own order: the bytes 34 12 (hex) give 0x1234.
// The caller must know that both bytes are inside the view.
std::uint16_t LoadU16(ByteView bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void StoreU16(ByteSpan bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The sign is tested before the cast, since a negative number would turn into a huge unsigned one.
bool IsItem(const ListPlace& place, int item)
{
    return item >= 0 && static_cast<std::size_t>(item) < place.capacity;
}

// A name that fills its field has no NUL behind it, so the search for the end must stop at the
// field's size.
std::string PaddedName(ByteView bytes, std::size_t offset, std::size_t size)
{
    const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
    return {start, strnlen(start, size)};
}

bool IsUserSlotOfTable(int slot)
{
    return slot >= 0 && slot < kUserSlots;
}

}  // namespace

std::uint16_t ExportNameTables::ExportingMember() const
{
    return LoadU16(bytes_, kExportingMember);
}

void ExportNameTables::SetExportingMember(std::uint16_t member)
{
    StoreU16(bytes_, kExportingMember, member);
}

std::string ExportNameTables::Name(WhoCatKind kind, int item) const
{
    const ListPlace& place = PlaceOf(kind);
    if (!IsItem(place, item)) {
        return {};
    }
    return PaddedName(bytes_, place.names + kItemNameSize * static_cast<std::size_t>(item), kItemNameSize);
}

// A longer name is cut to kItemNameSize bytes without notice.
void ExportNameTables::SetName(WhoCatKind kind, int item, std::string_view name)
{
    const ListPlace& place = PlaceOf(kind);
    if (!IsItem(place, item)) {
        return;
    }
    const std::size_t offset = place.names + kItemNameSize * static_cast<std::size_t>(item);
    // The whole field is cleared first, so that a shorter name leaves no tail of the old one in
    // the file.
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), kItemNameSize, 0);
    std::copy_n(name.begin(), std::min(name.size(), kItemNameSize),
                bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Only the first byte is zeroed. That makes Name return an empty string, while the other bytes of
// the old name stay in the block.
void ExportNameTables::BlankName(WhoCatKind kind, int item)
{
    const ListPlace& place = PlaceOf(kind);
    if (IsItem(place, item)) {
        bytes_[place.names + kItemNameSize * static_cast<std::size_t>(item)] = 0;
    }
}

// rowBytes is 0 for a list that has no group rows. Otherwise the rows lie one after another: group
// 3 starts 3 * rowBytes behind the list's members offset.
ByteView ExportNameTables::GroupRow(WhoCatKind groupKind, int group) const
{
    const ListPlace& place = PlaceOf(groupKind);
    if (place.rowBytes == 0 || !IsItem(place, group)) {
        return {};
    }
    return ByteView(bytes_).subspan(place.members + place.rowBytes * static_cast<std::size_t>(group),
                                    place.rowBytes);
}

// The span points into the block itself, so writing to it changes the group at once.
ByteSpan ExportNameTables::GroupRow(WhoCatKind groupKind, int group)
{
    const ListPlace& place = PlaceOf(groupKind);
    if (place.rowBytes == 0 || !IsItem(place, group)) {
        return {};
    }
    return ByteSpan(bytes_).subspan(place.members + place.rowBytes * static_cast<std::size_t>(group),
                                    place.rowBytes);
}

bool ExportNameTables::IsResource(WhoCatKind kind, int item) const
{
    // An offset of 0 stands for a kind without resource bits; such a kind is answered with false.
    const std::size_t bits = kind == WhoCatKind::SharedAssigneeNames    ? kAssigneeNameResources
                             : kind == WhoCatKind::SharedAssigneeGroups ? kAssigneeGroupResources
                                                                        : 0;
    if (bits == 0 || !IsItem(PlaceOf(kind), item)) {
        return false;
    }
    return TestBit(ByteView(bytes_).subspan(bits), item);
}

void ExportNameTables::SetResource(WhoCatKind kind, int item, bool on)
{
    const std::size_t bits = kind == WhoCatKind::SharedAssigneeNames    ? kAssigneeNameResources
                             : kind == WhoCatKind::SharedAssigneeGroups ? kAssigneeGroupResources
                                                                        : 0;
    if (bits != 0 && IsItem(PlaceOf(kind), item)) {
        SetBit(ByteSpan(bytes_).subspan(bits), item, on);
    }
}

std::uint16_t ExportNameTables::DescriptionSize(WhoCatKind kind) const
{
    return LoadU16(bytes_, kDescriptionSizes + 2 * DescriptionIndexOf(kind));
}

void ExportNameTables::SetDescriptionSize(WhoCatKind kind, std::uint16_t size)
{
    StoreU16(bytes_, kDescriptionSizes + 2 * DescriptionIndexOf(kind), size);
}

// The tables lie in the order of DescriptionIndexOf, so a table starts behind the sizes of all
// before it. With sizes 100, 40 and 60, the table of index 2 starts at kDescriptionsOffset + 140.
std::int64_t ExportNameTables::DescriptionOffset(WhoCatKind kind) const
{
    std::int64_t offset = kDescriptionsOffset;
    for (std::size_t i = 0; i < DescriptionIndexOf(kind); ++i) {
        offset += LoadU16(bytes_, kDescriptionSizes + 2 * i);
    }
    return offset;
}

std::int64_t ExportNameTables::EntryAreaOffset() const
{
    std::int64_t offset = kDescriptionsOffset;
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        offset += LoadU16(bytes_, kDescriptionSizes + 2 * i);
    }
    return offset;
}

std::string ExportNameTables::UserName(int slot) const
{
    if (!IsUserSlotOfTable(slot)) {
        return {};
    }
    return PaddedName(bytes_, kUsersTable + kLoginNameSize * static_cast<std::size_t>(slot), kLoginNameSize);
}

void ExportNameTables::BlankUserName(int slot)
{
    if (IsUserSlotOfTable(slot)) {
        bytes_[kUsersTable + kLoginNameSize * static_cast<std::size_t>(slot)] = 0;
    }
}

// A slot beyond the table gives 0, which cannot be told from a stored 0.
std::uint16_t ExportNameTables::UserOrderWord(int slot) const
{
    return IsUserSlotOfTable(slot)
               ? LoadU16(bytes_, kUsersTable + kUsersTableOrder + 2 * static_cast<std::size_t>(slot))
               : 0;
}

std::uint16_t ExportNameTables::UserMemberNumber(int slot) const
{
    return IsUserSlotOfTable(slot)
               ? LoadU16(bytes_, kUsersTable + kUsersTableNumbers + 2 * static_cast<std::size_t>(slot))
               : 0;
}

ByteView ExportNameTables::UsersTableImage() const
{
    return ByteView(bytes_).subspan(kUsersTable, kUsersTableSize);
}

ByteSpan ExportNameTables::UsersTableImage()
{
    return ByteSpan(bytes_).subspan(kUsersTable, kUsersTableSize);
}

// Slots are compared whether or not they still have a name, and the first match wins. The number
// returned for an unknown member may lie beyond the table; UserName then gives an empty name for
// it.
int ExportNameTables::ExportSlotOfMember(MemberNumber member) const
{
    for (int slot = 0; slot < kUserSlots; ++slot) {
        if (UserMemberNumber(slot) == member) {
            return slot;
        }
    }
    return static_cast<int>(member);
}

}  // namespace qv
