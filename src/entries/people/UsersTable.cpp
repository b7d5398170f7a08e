/*
 * Keeps the table of a database's members, with their names, numbers, record numbers and user ids
 * in parallel arrays indexed by slot. A slot is used when its entry in records_ is not kNoShortId,
 * and the number of used slots also tells how many words of order_ are valid. Those words list the
 * slots by name and carry the deleted mark in their top bit. Add and Rename therefore rebuild the
 * order through EnterInOrder, while reading and writing treat the table as one compressed record.
 */
#include "entries/people/UsersTable.h"

#include "platform/CodePage.h"
#include "storage/Compression.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/RecordBuffer.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kReadLocation = 1301;
constexpr std::uint16_t kDeletedMark = 0x8000;

int SlotOf(std::uint16_t orderWord)
{
    // Strips the mark: 0x8005 and 0x0005 both give slot 5.
    return orderWord & ~kDeletedMark;
}

template <class Test>
std::optional<int> FirstSlot(Test test)
{
    for (int slot = 0; slot < kUserSlots; ++slot)
        if (test(slot))
            return slot;
    return std::nullopt;
}

/// Unlike other compressed records, this one must not read as zeros: they would mean 256 used slots.
std::optional<UsersTable> ReadStoredTable(TDatabase& database, LockType lock)
{
    const auto stored = ReadRecord(database, Mapper::Misc, misc::kUsersTable, lock);
    if (!stored)
        return std::nullopt;
    StoredImage<UsersTable> image;
    // A record that expands to fewer bytes than the table needs is refused rather than filled up.
    if (ExpandRecord(*stored, image) != image.size())
        return RejectRecord(database, Mapper::Misc, misc::kUsersTable, lock, Error::CompressedCorrupted);
    return Decode<UsersTable>(image);
}

}  // namespace

UsersTable::UsersTable()
{
    // Zero would count as a record number and make every slot look used.
    records_.fill(kNoShortId);
}

bool UsersTable::IsDeleted(int slot) const
{
    const auto position = FindUserNumber(slot);
    return !position || (order_[*position] & kDeletedMark) != 0;
}

std::string UsersTable::Name(int slot) const
{
    return IsUsed(slot) ? OemToAnsi(names_[slot].View()) : std::string();
}

bool UsersTable::HasName(int slot, std::string_view name) const
{
    // Storing a name can cost it an accent. It must still be found, or it could be added twice.
    const std::string stored = Name(slot);
    return IsUsed(slot) && (CompareLoginNames(stored, name) == 0 ||
                            CompareLoginNames(stored, OemToAnsi(AnsiToOem(name))) == 0);
}

std::optional<MemberNumber> UsersTable::Number(int slot) const
{
    // The test is made on the bit, but the raw number is returned, so Public's slot yields 2046
    // and not 1.
    if (!IsUsed(slot) || MemberBit(numbers_[slot]) >= MemberSet::kCapacity)
        return std::nullopt;
    return numbers_[slot];
}

std::optional<int> UsersTable::Find(std::string_view name) const
{
    return FirstSlot([&](int slot) { return HasName(slot, name); });
}

std::optional<int> UsersTable::FindMember(MemberNumber member) const
{
    // A slot without a valid number yields nothing, which equals no member, so it is never found.
    return FirstSlot([&](int slot) { return Number(slot) == member; });
}

std::optional<int> UsersTable::FirstFreeSlot() const
{
    return FirstSlot([&](int slot) { return !IsUsed(slot); });
}

std::vector<int> UsersTable::SortedSlots() const
{
    std::vector<int> slots;
    for (const OrderWord word : Order())
        if (IsUsed(SlotOf(word)))
            slots.push_back(SlotOf(word));
    return slots;
}

void UsersTable::Add(int freeSlot, std::string_view name, std::uint16_t userId, MemberNumber number,
                     RecordId record)
{
    assert(IsUserSlot(freeSlot) && !IsUsed(freeSlot));
    // Must be taken before records_ is filled in. Afterwards the slot would count as used, and
    // Order would return one word too many at the end.
    std::vector<OrderWord> order = Order();
    names_[freeSlot].AssignCut(AnsiToOem(name));
    numbers_[freeSlot] = number;
    records_[freeSlot] = static_cast<ShortId>(record);
    userIds_[freeSlot] = userId;
    // Comes last because EnterInOrder reads the name back through Name, which is empty for a slot
    // that is not yet used.
    EnterInOrder(std::move(order), static_cast<OrderWord>(freeSlot));
}

void UsersTable::Rename(int slot, std::string_view name)
{
    assert(IsUsed(slot));
    names_[slot].AssignCut(AnsiToOem(name));
    if (const auto position = FindUserNumber(slot)) {
        std::vector<OrderWord> order = Order();
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(*position));
        // The word is taken from order_, which is still unchanged, so a deleted member stays
        // deleted under the new name. A slot that the order lacks has only its name changed.
        EnterInOrder(std::move(order), order_[*position]);
    }
}

std::vector<UsersTable::OrderWord> UsersTable::Order() const
{
    // The valid words stand at the front, one for each used slot. With three used slots, all but
    // the first three words are left out.
    return {order_.begin(), order_.end() - std::ranges::count(records_, kNoShortId)};
}

/// The slot's position in the name order.
std::optional<std::size_t> UsersTable::FindUserNumber(int slot) const
{
    if (!IsUsed(slot))
        return std::nullopt;
    const std::vector<OrderWord> order = Order();
    // Compares without the mark, so a deleted member is found as well.
    const auto found = std::ranges::find(order, slot, SlotOf);
    if (found == order.end())
        return std::nullopt;
    return found - order.begin();
}

void UsersTable::MarkDeleted(int slot, bool deleted)
{
    // Only the mark changes, and the word keeps its place in the order. Nothing happens for a slot
    // that is unused or missing from the order.
    if (const auto position = FindUserNumber(slot))
        order_[*position] = static_cast<OrderWord>(slot | (deleted ? kDeletedMark : 0));
}

void UsersTable::EnterInOrder(std::vector<OrderWord> order, OrderWord word)
{
    const std::string name = Name(SlotOf(word));
    const auto sortsLater = [&](OrderWord other) { return CompareLoginNames(Name(SlotOf(other)), name) > 0; };
    // The word goes before the first name that sorts later, and so behind any equal ones. With no
    // later name it goes to the end.
    order.insert(std::ranges::find_if(order, sortsLater), word);
    std::ranges::copy(order, order_.begin());
}

std::optional<UsersTable> ReadUsersTable(TDatabase& database, LockType lock)
{
    auto table = ReadStoredTable(database, lock);
    if (!table)
        return ReportFailure(kDataIntegrityError, kReadLocation, Module::UsersTable);
    return table;
}

bool WriteUsersTable(TDatabase& database, const UsersTable& table)
{
    return WriteCompressed(database, misc::kUsersTable, RecordTypeCode::UsersTable, table);
}

}  // namespace qv
