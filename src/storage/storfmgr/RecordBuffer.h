#pragma once

#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/storfmgr/Records.h"

// Records of a fixed length, plain or compressed. One that was never written reads as zeros. A read that
// fails releases the lock that it took.

namespace qv {

/// Releases whatever a successful read with this lock has left to its caller. ErrorCode stays as it is.
void UndoReadLock(TDatabase& database, Mapper mapper, RecordId record, LockType lock);

/// Fails a read whose record has turned out to be unusable, after the engine has left its lock to us.
Failure RejectRecord(TDatabase& database, Mapper mapper, RecordId record, LockType lock, Error error);

/// Expands a compressed record, which must fill the image exactly (Error::CompressedCorrupted).
[[nodiscard]] bool ReadRecordBuffer(TDatabase& database, Mapper mapper, RecordId record, ByteSpan image,
                                    LockType lock);
[[nodiscard]] bool WriteRecordBuffer(TDatabase& database, RecordId record, RecordTypeCode type,
                                     ByteView image);

/// Reads a plain record, which must fill the image exactly (Error::FileCorrupted).
[[nodiscard]] bool ReadFixedRecord(TDatabase& database, Mapper mapper, RecordId record, ByteSpan image,
                                   LockType lock);

/// A compressed miscellaneous record as its layout.
template <class T>
std::optional<T> ReadCompressed(TDatabase& database, RecordId record, LockType lock)
{
    StoredImage<T> image;
    return ReadRecordBuffer(database, Mapper::Misc, record, image, lock) ? Decode<T>(image) : std::nullopt;
}

template <class T>
[[nodiscard]] bool WriteCompressed(TDatabase& database, RecordId record, RecordTypeCode type, const T& value)
{
    return WriteRecordBuffer(database, record, type, Encode(value));
}

/// A plain miscellaneous record as its layout.
template <class T>
std::optional<T> ReadPlain(TDatabase& database, RecordId record, LockType lock)
{
    StoredImage<T> image;
    return ReadFixedRecord(database, Mapper::Misc, record, image, lock) ? Decode<T>(image) : std::nullopt;
}

template <class T>
[[nodiscard]] bool WritePlain(TDatabase& database, RecordId record, RecordTypeCode type, const T& value)
{
    return WriteRecord(database, record, type, Encode(value));
}

}  // namespace qv
