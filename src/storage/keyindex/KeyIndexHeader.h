#pragma once

#include "platform/Bytes.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/Database.h"

#include <optional>

namespace qv {

/// Names a page within its index.
using PageId = std::uint8_t;
inline constexpr PageId kNoPage = 0;
inline constexpr PageId kMaxPageId = 253;

inline constexpr int kMaxPageKeys = 508;
inline constexpr int kMinLeafKeys = kMaxPageKeys / 2;

/// The leaf map has a byte for each entry number, spread over several records.
inline constexpr std::size_t kLeafMapRecords = 8;
inline constexpr std::size_t kEntriesPerLeafMap = 8192;

struct LeafMapRef {
    std::uint16_t size = 0;  ///< 0 until the record is made
    ShortId record = 0;

    void Fields(auto& io) { io(size, record); }
};

/// The record ends after the last page id in use; the rest of the page table is zero.
struct KeyIndexHeader {
    static constexpr std::size_t kFixedSize = 58;
    static constexpr std::size_t kStoredSize = kFixedSize + sizeof(ShortId) * (kMaxPageId + 1);

    std::uint32_t changeCounter = 0;
    std::uint32_t creationMark = 0;  ///< carried along
    std::uint16_t indexNumber = 0;
    std::uint16_t pageCount = 0;
    std::uint16_t entryCount = 0;
    PageId root = kNoPage;
    std::uint8_t hasSerial = 0;
    std::uint32_t lastSerial = 0;
    std::uint16_t storedKeyLength = 0;
    std::uint16_t comparedKeyLength = 0;
    std::uint16_t largestPageRecord = 0;  ///< carried along
    std::array<LeafMapRef, kLeafMapRecords> leafMaps{};
    std::array<ShortId, kMaxPageId + 1> pageRecords{};  ///< by page id; 0 marks a free one

    void Fields(auto& io)
    {
        io(changeCounter, creationMark, indexNumber, pageCount, entryCount, root, hasSerial, lastSerial,
           storedKeyLength, comparedKeyLength, largestPageRecord, leafMaps, pageRecords);
    }

    IndexKind Index() const { return static_cast<IndexKind>(indexNumber); }
    bool HasPage(PageId page) const
    {
        return page != kNoPage && page <= kMaxPageId && pageRecords[page] != 0;
    }

    Bytes ToRecord() const;
};

/// The miscellaneous record that holds an index's header, and whose lock guards the whole index.
constexpr RecordId HeaderRecordOf(IndexKind index)
{
    return misc::kFirstKeyIndexHeader + static_cast<RecordId>(index);
}

/// The caller holds the header's lock. A header that cannot be right is Error::FileCorrupted.
std::optional<KeyIndexHeader> ReadKeyIndexHeader(TDatabase& database, IndexKind index);

/// Takes a read lock of its own.
std::optional<std::uint32_t> ReadChangeCounter(TDatabase& database, IndexKind index);

/// Writes the fifteen empty indexes of a new database.
[[nodiscard]] bool CreateKeyIndexHeaders(TDatabase& database);

}  // namespace qv
