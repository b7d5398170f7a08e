/*
 * Reads and writes records whose length is known beforehand, with or without compression. Reads go
 * through ReadRecord, which cleans up its own lock when it fails. Once it has succeeded, a lock
 * for writing or modifying is ours, so a record of the wrong length must go through RejectRecord.
 */
#include "storage/storfmgr/RecordBuffer.h"

#include "storage/Compression.h"
#include "storage/Error.h"

namespace qv {

namespace {

/// Room for one control word on each longest literal, and two more.
constexpr std::size_t RecordControlSize(std::size_t length)
{
    constexpr std::size_t kLongestLiteral = 4095;
    return (length / kLongestLiteral + 2) * sizeof(std::uint16_t);
}

/// By how much a compressed image can be longer than its record.
constexpr std::size_t RecordWorstCaseSize(std::size_t length)
{
    // The second term allows for control words on top of the first ones. For 8190 bytes each term
    // is (2 + 2) * 2 = 8, together 16.
    return RecordControlSize(length) + RecordControlSize(length + RecordControlSize(length));
}

}  // namespace

void UndoReadLock(TDatabase& database, Mapper mapper, RecordId record, LockType lock)
{
    if (lock == LockType::Write || lock == LockType::Modify)
        UnlockRecordIfHeld(database, mapper, record);
}

Failure RejectRecord(TDatabase& database, Mapper mapper, RecordId record, LockType lock, Error error)
{
    // Unlock first, so that the given error is the last one set.
    UndoReadLock(database, mapper, record, lock);
    return Fail(error);
}

bool ReadRecordBuffer(TDatabase& database, Mapper mapper, RecordId record, ByteSpan image, LockType lock)
{
    const auto stored = ReadRecord(database, mapper, record, lock);
    if (!stored)
        return false;
    if (stored->empty())
        std::ranges::fill(image, 0);
    else if (stored->size() > image.size() + RecordWorstCaseSize(image.size()) ||
             ExpandRecord(*stored, image) != image.size())
        return RejectRecord(database, mapper, record, lock, Error::CompressedCorrupted);
    return true;
}

bool WriteRecordBuffer(TDatabase& database, RecordId record, RecordTypeCode type, ByteView image)
{
    return WriteRecord(database, record, type, CompressRecord(image));
}

bool ReadFixedRecord(TDatabase& database, Mapper mapper, RecordId record, ByteSpan image, LockType lock)
{
    const auto length = ReadRecord(database, mapper, record, image, lock);
    if (!length)
        return false;
    // Only a shorter record gets as far as the mismatch below, as ReadRecord refuses a longer one.
    // By then the front of the image is already overwritten.
    if (*length == 0)
        std::ranges::fill(image, 0);
    else if (*length != image.size())
        return RejectRecord(database, mapper, record, lock, Error::FileCorrupted);
    return true;
}

}  // namespace qv
