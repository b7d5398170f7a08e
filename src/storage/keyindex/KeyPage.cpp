/*
 * Edits an index page directly in its stored bytes, so that slots are found by arithmetic and
 * shifted by inserting or erasing whole byte ranges. With a stored key length of 10, a slot takes
 * 13 bytes and slot 2 starts at 3 + 2 * 13 = 29. The count is kept twice, as a member and in the
 * first two bytes, and each change to the slots goes through SetCount to keep them equal.
 */
#include "storage/keyindex/KeyPage.h"

#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/storfmgr/Records.h"

#include <algorithm>

namespace qv {

TKeyPage::TKeyPage(IndexKind index, PageId firstChild)
    : index_(index), keyLength_(TraitsOf(index).StoredLength())
{
    TByteWriter{record_}(std::uint16_t{0}, firstChild);
}

std::optional<TKeyPage> TKeyPage::Read(TDatabase& database, const KeyIndexHeader& header, PageId page)
{
    if (!header.HasPage(page))
        return Fail(Error::FileCorrupted);
    auto record = ReadRecord(database, Mapper::Misc, header.pageRecords[page], LockType::None);
    if (!record)
        return std::nullopt;

    // A record too short to hold a count gives 0, which the range check below turns down.
    const int count = Decode<std::uint16_t>(*record).value_or(0);
    const std::size_t length = RecordLength(header.Index(), count);
    if (count < 1 || count > kMaxPageKeys || length > record->size())
        return Fail(Error::FileCorrupted);

    TKeyPage result(header.Index());
    result.count_ = count;
    result.record_ = std::move(*record);
    // Bytes behind the last slot are cut off, because Append adds at the end of the record and
    // relies on the last slot ending there.
    result.record_.resize(length);
    if (!result.HasSoundEntries())
        return Fail(Error::FileCorrupted);
    return result;
}

std::size_t TKeyPage::RecordLength(IndexKind index, int count)
{
    return kHeadSize + count * (TraitsOf(index).StoredLength() + kSlotTailSize);
}

RecordId TKeyPage::Entry(int slot) const
{
    // The entry number is the last two bytes of its slot, low byte first: 0x34 0x12 reads as
    // 0x1234.
    const std::size_t offset = SlotOffset(slot + 1) - sizeof(ShortId);
    return record_[offset] | record_[offset + 1] << 8;
}

IndexItem TKeyPage::Item(int slot) const
{
    // The key starts zeroed, so bytes past the index's stored length are equal in any two items
    // and do not disturb their comparison.
    IndexItem item{.entry = Entry(slot)};
    std::ranges::copy(Key(slot), item.key.begin());
    return item;
}

PageId TKeyPage::Child(int branch) const
{
    // The first child sits in the head, and each other one in the slot before it, right behind the
    // key. With 10-byte keys, Child(1) is at offset 16 - 3 = 13.
    return record_[branch == 0 ? kCountSize : SlotOffset(branch) - kSlotTailSize];
}

int TKeyPage::LowerBound(const IndexKey& key) const
{
    // Throughout the loop, slots before low hold smaller keys and slots from high on do not, so
    // both meet at the first key that is not below.
    int low = 0;
    for (int high = count_; low < high;) {
        const int middle = (low + high) / 2;
        if (CompareKeys(index_, Key(middle), key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void TKeyPage::Insert(int slot, const IndexItem& item, PageId childAfter)
{
    const Bytes bytes = EncodeSlot(item, childAfter);
    record_.insert(record_.begin() + SlotOffset(slot), bytes.begin(), bytes.end());
    SetCount(count_ + 1);
}

void TKeyPage::Erase(int slot)
{
    record_.erase(record_.begin() + SlotOffset(slot), record_.begin() + SlotOffset(slot + 1));
    SetCount(count_ - 1);
}

void TKeyPage::Replace(int slot, const IndexItem& item)
{
    // The slot is encoded anew as a whole, so its present child is read and written back.
    std::ranges::copy(EncodeSlot(item, Child(slot + 1)), record_.begin() + SlotOffset(slot));
}

void TKeyPage::Append(const TKeyPage& source, int first, int last)
{
    const auto start = source.record_.begin();
    // The child before the first copied slot is not taken over; this page keeps its own first
    // child or last slot's child there.
    record_.insert(record_.end(), start + SlotOffset(first), start + SlotOffset(last));
    SetCount(count_ + last - first);
}

Bytes TKeyPage::EncodeSlot(const IndexItem& item, PageId childAfter) const
{
    Bytes bytes;
    bytes.reserve(keyLength_ + kSlotTailSize);
    TByteWriter{bytes}(std::span(item.key).first(keyLength_), childAfter, static_cast<ShortId>(item.entry));
    return bytes;
}

void TKeyPage::SetCount(int count)
{
    count_ = count;
    std::ranges::copy(Encode(static_cast<std::uint16_t>(count)), record_.begin());
}

bool TKeyPage::HasSoundEntries() const
{
    for (int slot = 0; slot < count_; ++slot) {
        if (!IsEntryId(Entry(slot)))
            return false;
    }
    return true;
}

}  // namespace qv
