#pragma once

#include "storage/storfmgr/FileUndo.h"
#include "storage/storfmgr/StoreFormat.h"

// A mapper file is a header and then one index entry for each record number.

namespace qv {

struct MapperIndexEntry {
    static constexpr std::size_t kStoredSize = 8;
    static constexpr std::uint16_t kDeleted = 0xFFFF;

    /// In an entry's offset: its block lies in the queue store.
    static constexpr std::uint32_t kQueued = 1;

    std::uint32_t storeOffset = 0;  ///< of a deleted record: the next one on the free chain
    std::uint16_t blockSize = 0;    ///< 0 before the first write, kDeleted after deletion
    std::uint8_t flag = 0;
    std::uint8_t unit = 0;

    void Fields(auto& io) { io(storeOffset, blockSize, flag, unit); }
    bool operator==(const MapperIndexEntry&) const = default;

    static MapperIndexEntry Deleted(RecordId next)
    {
        return {static_cast<std::uint32_t>(next), kDeleted, 0xFF, 0xFF};
    }

    bool IsDeleted() const { return blockSize == kDeleted; }
    bool HasBlock() const { return blockSize != 0 && !IsDeleted(); }
    bool IsQueued() const { return !IsDeleted() && (storeOffset & kQueued) != 0; }
    StoreBlock Block() const { return {storeOffset / kBlockStep * kBlockStep, blockSize}; }

    // Entries have no flag and no unit. The two bytes form one word with two lengths instead.
    std::size_t FixedPartLength() const { return LengthWord() % kFirstLineFactor; }
    std::size_t FirstLineRoom() const { return LengthWord() / kFirstLineFactor * kBlockStep; }
    void SetEntryLengths(std::size_t fixedPart, std::size_t firstLine);

private:
    static constexpr std::size_t kFirstLineFactor = 1 << 10;

    std::size_t LengthWord() const { return std::size_t{unit} << 8 | flag; }
};

/// Where a record's index entry lies in the mapper file.
constexpr std::int64_t IndexEntryOffset(std::int64_t record)
{
    return std::int64_t{MapperHeader::kStoredSize} +
           std::int64_t{MapperIndexEntry::kStoredSize} * (record - 1);
}

/// Nothing for a code that no mapper holds. ErrorCode stays as it is.
std::optional<Mapper> MapperOfType(RecordTypeCode type);

/// The header of a mapper that has never handed out a number.
MapperHeader NewMapperHeader(Mapper mapper);

/// Error::InternalCorruption unless the number is one of the mapper's. It may be one that another workstation
/// has allocated since the header was last read.
[[nodiscard]] bool CheckRecordNumber(TDatabase& database, Mapper mapper, RecordId record);

/// Error::InternalCorruption for a number outside the header as it was last read.
std::optional<MapperIndexEntry> ReadIndexEntry(const TDatabase& database, Mapper mapper, RecordId record);

[[nodiscard]] bool WriteIndexEntry(TFileUndo& undo, const TDatabase& database, Mapper mapper, RecordId record,
                                   const MapperIndexEntry& entry);

/// Holds a mapper's header lock until it goes out of scope; one that was held before stays. It is false when
/// the lock was refused or the header's numbers cannot be right. Changes to the header in memory last only as
/// far as they were kept.
class TMapperHeaderLock {
public:
    TMapperHeaderLock(TDatabase& database, Mapper mapper);
    TMapperHeaderLock(const TMapperHeaderLock&) = delete;
    TMapperHeaderLock& operator=(const TMapperHeaderLock&) = delete;
    ~TMapperHeaderLock();

    explicit operator bool() const { return usable_; }

    MapperHeader& Header() { return database_.Descriptor(mapper_).header; }
    [[nodiscard]] bool WriteHeader(TFileUndo& undo);

    /// Makes the logged writes final, and with them the header in memory.
    [[nodiscard]] bool Keep(TFileUndo& undo);

private:
    TDatabase& database_;
    Mapper mapper_;
    bool heldBefore_;
    bool usable_;
    MapperHeader kept_;
};

}  // namespace qv
