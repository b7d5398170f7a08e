/*
 * Reads, checks and creates the header record that each index keeps among the miscellaneous
 * records. A header is handed on only after it agrees with the traits of its index and its page
 * table and leaf map references hold together. The full read relies on the caller's lock, while
 * the change counter is fetched alone under a read lock of its own.
 */
#include "storage/keyindex/KeyIndexHeader.h"

#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/keyindex/KeyPage.h"
#include "storage/storfmgr/Records.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::uint32_t kCreationMark = 300;

KeyIndexHeader MakeEmptyHeader(IndexKind index)
{
    const IndexTraits traits = TraitsOf(index);
    return {
        .creationMark = kCreationMark,
        .indexNumber = static_cast<std::uint16_t>(index),
        .hasSerial = traits.hasSerial,
        .storedKeyLength = static_cast<std::uint16_t>(traits.StoredLength()),
        .comparedKeyLength = traits.comparedLength,
        .largestPageRecord = static_cast<std::uint16_t>(TKeyPage::RecordLength(index, kMaxPageKeys)),
    };
}

bool BelongsTo(const KeyIndexHeader& header, IndexKind index)
{
    const IndexTraits traits = TraitsOf(index);
    return header.indexNumber == static_cast<std::uint16_t>(index) &&
           (header.hasSerial != 0) == traits.hasSerial && header.storedKeyLength == traits.StoredLength() &&
           header.comparedKeyLength == traits.comparedLength;
}

// Page id 0 means no page, so its table slot must stay 0. The used slots must match the stored
// count, and the root must be one of them, or kNoPage when there are none.
bool HasSoundPageTable(const KeyIndexHeader& header)
{
    const auto pages = std::ranges::count_if(header.pageRecords, [](ShortId record) { return record != 0; });
    return header.pageRecords[kNoPage] == 0 && pages == header.pageCount &&
           (pages == 0 ? header.root == kNoPage : header.HasPage(header.root));
}

bool HasSoundLeafMaps(const KeyIndexHeader& header)
{
    return std::ranges::all_of(header.leafMaps, [](const LeafMapRef& map) {
        // A size of 0 means the record is not made yet, so its number is not looked at.
        return map.size == 0 || (map.size <= kEntriesPerLeafMap && map.record > misc::kLastPermanent);
    });
}

}  // namespace

Bytes KeyIndexHeader::ToRecord() const
{
    // Id 0 has a slot as well: with page 5 as the highest in use, the record takes 58 + 2 * 6 = 70
    // bytes.
    PageId highest = kMaxPageId;
    while (highest != kNoPage && !HasPage(highest))
        --highest;

    Bytes record = Encode(*this);
    record.resize(kFixedSize + sizeof(ShortId) * (highest + 1U));
    return record;
}

std::optional<KeyIndexHeader> ReadKeyIndexHeader(TDatabase& database, IndexKind index)
{
    // Starts zeroed, because a stored header may end early and the page ids past its end must read
    // as free.
    StoredImage<KeyIndexHeader> image{};
    const auto length = ReadRecord(database, Mapper::Misc, HeaderRecordOf(index), image, LockType::None);
    if (!length)
        return std::nullopt;

    const auto header = Decode<KeyIndexHeader>(image);
    if (*length < KeyIndexHeader::kFixedSize || !header || !BelongsTo(*header, index) ||
        !HasSoundPageTable(*header) || !HasSoundLeafMaps(*header))
        return Fail(Error::FileCorrupted);
    return header;
}

std::optional<std::uint32_t> ReadChangeCounter(TDatabase& database, IndexKind index)
{
    // The counter is the header's first field, so a part read at offset 0 is enough.
    StoredImage<std::uint32_t> image{};
    const auto length =
        ReadRecordPart(database, Mapper::Misc, HeaderRecordOf(index), 0, image, LockType::Read);
    if (!length)
        return std::nullopt;
    if (*length != image.size())
        return Fail(Error::FileCorrupted);
    return Decode<std::uint32_t>(image);
}

bool CreateKeyIndexHeaders(TDatabase& database)
{
    for (int number = 0; number < kIndexCount; ++number) {
        const auto index = static_cast<IndexKind>(number);
        const Bytes image = Encode(MakeEmptyHeader(index));
        // An empty index has no pages, so the page table is left out altogether. The first failed
        // write ends the loop, and headers already written stay.
        if (!WriteRecord(database, HeaderRecordOf(index), RecordTypeCode::KeyIndexHeader,
                         ByteView(image).first(KeyIndexHeader::kFixedSize)))
            return false;
    }
    return true;
}

}  // namespace qv
