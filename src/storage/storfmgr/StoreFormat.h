#pragma once

#include "storage/Layout.h"
#include "storage/storfmgr/Database.h"

// A store file is a header and then blocks without a gap, each of them used or free.

namespace qv {

/// Blocks start at multiples of this and are multiples of it long.
inline constexpr std::uint32_t kBlockStep = 16;

/// No block reaches beyond this, because offsets are stored as signed longs.
inline constexpr std::int64_t kMaxStoreSize = std::int64_t{1} << 31;

inline constexpr std::size_t kSizeClassCount = 160;

/// Free blocks from this size on are multiples of it.
inline constexpr std::uint32_t kLargeBlockStep = 2048;
inline constexpr std::size_t kFirstLargeClass = kLargeBlockStep / kBlockStep - 1;

constexpr std::uint32_t SizeOfClass(std::size_t sizeClass)
{
    return static_cast<std::uint32_t>(sizeClass < kFirstLargeClass
                                          ? (sizeClass + 1) * kBlockStep
                                          : (sizeClass - kFirstLargeClass + 1) * kLargeBlockStep);
}

constexpr std::size_t ClassOfSize(std::uint32_t size)
{
    return size < kLargeBlockStep ? size / kBlockStep - 1 : size / kLargeBlockStep - 1 + kFirstLargeClass;
}

/// At least one step.
constexpr std::uint32_t RoundUpToMultiple(std::uint32_t number, std::uint32_t step)
{
    return number < step ? step : (number + step - 1) / step * step;
}

struct stStoreHead {
    static constexpr std::size_t kStoredSize = 656;
    static constexpr std::uint16_t kMark = 2080;

    std::uint16_t version = kStoreVersion;
    std::uint32_t freeBytes = 0;
    std::array<std::uint32_t, kSizeClassCount> freeHeads{};  ///< 0 for an empty class
    ShortId queueFirst = 0;
    ShortId queueLast = 0;
    std::uint16_t creationMark = kMark;
    std::uint16_t writeMark = 0;  ///< kMark once the header has been rewritten
    std::uint16_t reserved = 0;

    void Fields(auto& io)
    {
        io(version, freeBytes, freeHeads, queueFirst, queueLast, creationMark, writeMark, reserved);
    }
    bool operator==(const stStoreHead&) const = default;
};

/// The top bit of a block's second word is no part of its type code or marker.
inline constexpr std::uint16_t kBlockFlag = 0x8000;

struct StoreBlockHeader {
    static constexpr std::size_t kStoredSize = 8;
    static constexpr RecordId kMaxRecord = 0xFFFFFF;

    std::uint16_t dataLength = 0;
    std::uint16_t flaggedType = 0;
    std::uint16_t recordLow = 0;
    std::uint8_t recordHigh = 0;
    std::uint8_t unit = 0;

    void Fields(auto& io) { io(dataLength, flaggedType, recordLow, recordHigh, unit); }

    RecordTypeCode Type() const { return static_cast<RecordTypeCode>(flaggedType & ~kBlockFlag); }
    RecordId Record() const { return recordHigh << 16 | recordLow; }
};

/// The size of the block that holds so much data. The unit is not 0.
constexpr std::uint32_t BlockSizeFor(std::size_t dataLength, std::uint8_t unit)
{
    return RoundUpToMultiple(static_cast<std::uint32_t>(dataLength + StoreBlockHeader::kStoredSize),
                             kBlockStep * unit);
}

struct FreeBlockHeader {
    static constexpr std::size_t kStoredSize = 12;

    /// Lies where a used block has its type code, so that a walk through the store can tell the two apart.
    static constexpr std::uint16_t kMarker = 1;

    std::uint16_t blockSize = 0;
    std::uint16_t marker = kMarker;
    std::uint32_t unused = 0;
    std::uint32_t next = 0;  ///< of the same class, 0 at the end

    void Fields(auto& io) { io(blockSize, marker, unused, next); }

    bool IsMarked() const { return (marker & ~kBlockFlag) == kMarker; }
};

struct StoreBlock {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;

    bool operator==(const StoreBlock&) const = default;

    std::int64_t End() const { return std::int64_t{offset} + size; }
    std::int64_t DataOffset() const
    {
        return std::int64_t{offset} + std::int64_t{StoreBlockHeader::kStoredSize};
    }

    /// Whether a store can have such a block at all.
    bool IsPossible() const
    {
        return offset >= stStoreHead::kStoredSize && offset % kBlockStep == 0 && size % kBlockStep == 0 &&
               End() <= kMaxStoreSize;
    }
};

}  // namespace qv
