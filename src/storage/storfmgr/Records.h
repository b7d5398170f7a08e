#pragma once

#include "platform/Bytes.h"
#include "storage/storfmgr/RecordLocks.h"

#include <optional>

// Allocating, reading, writing and deleting records. Each operation takes the locks that it needs and flushes
// what it wrote. One that fails leaves the record as it was.
//
// A read takes the lock that it is given. It releases a read lock before it returns; a write or modify lock
// stays with the caller when the read succeeds. Reads report nothing. Failed writes and deletes tell the
// user.

namespace qv {

inline constexpr std::size_t kMaxRecordLength = 65480;

/// A record's blocks are multiples of 16 * unit bytes, so that it can grow a little in place.
struct Allocation {
    std::uint8_t unit = 1;
    bool flagged = false;  ///< the mark that some entry bitmaps carry; it comes with unit 1
    bool report = true;    ///< whether the user is told of a failure
};

/// A number for a record that is empty until it is written. Error::RecordNotFound when the mapper is full.
std::optional<RecordId> AllocateRecord(TDatabase& database, RecordTypeCode type, Allocation allocation = {});

/// A whole record; empty when it was never written.
std::optional<Bytes> ReadRecord(TDatabase& database, Mapper mapper, RecordId record, LockType lock);

/// A whole record into the caller's buffer, giving its length. One that does not fit is Error::FileCorrupted.
std::optional<std::size_t> ReadRecord(TDatabase& database, Mapper mapper, RecordId record, ByteSpan buffer,
                                      LockType lock);

/// As much from the offset on as the record has and the buffer takes, giving the count.
std::optional<std::size_t> ReadRecordPart(TDatabase& database, Mapper mapper, RecordId record,
                                          std::size_t offset, ByteSpan buffer, LockType lock);

/// Whether the number was allocated and nothing more. The caller holds a lock on the record.
bool IsRecordUnwritten(const TDatabase& database, Mapper mapper, RecordId record);

std::optional<std::size_t> ReadRecordLength(TDatabase& database, Mapper mapper, RecordId record,
                                            LockType lock);

/// Replaces a record that is no entry, moving it when its size asks for that. Like every write it ends a
/// modify lock that the caller holds on the record, whether it succeeds or not.
[[nodiscard]] bool WriteRecord(TDatabase& database, RecordId record, RecordTypeCode type, ByteView data);

/// Overwrites bytes of a record in place; never an entry's queue links.
[[nodiscard]] bool WriteRecordPart(TDatabase& database, RecordId record, RecordTypeCode type,
                                   std::size_t offset, ByteView data);

bool DeleteRecord(TDatabase& database, Mapper mapper, RecordId record);

/// Deletes some dozens of word lists in one operation. They are not locked, so no entry may name them any
/// more.
[[nodiscard]] bool DeleteWordLists(TDatabase& database, std::span<const RecordId> lists);

// An entry is a header, the rest of its fixed part, and its text. The mapper knows the lengths of the fixed
// part and of the text's first line, so that a list never has to read a long text.

inline constexpr std::size_t kEntryHeaderSize = 76;
inline constexpr std::size_t kMaxFixedPartLength = 1023;

enum class EntryExtent { Header, FixedPart, FirstLine, Whole };

struct StoredEntry {
    Bytes bytes;  ///< not rotated
    std::size_t fixedLength = 0;

    ByteView FixedPart() const { return ByteView(bytes).first(fixedLength); }

    /// With EntryExtent::Whole the text and its NUL; with FirstLine that line without its line feed or a NUL.
    ByteView Text() const { return ByteView(bytes).subspan(fixedLength); }
};

/// An entry that was never written is Error::FileCorrupted.
std::optional<StoredEntry> ReadEntryRecord(TDatabase& database, RecordId record, EntryExtent extent,
                                           LockType lock);

/// `text` has the length that the header gives. An entry whose header names a word list joins the indexing
/// queue, and leaves it when it is written with none. The header's queue links are the engine's and are
/// ignored.
[[nodiscard]] bool WriteEntryRecord(TDatabase& database, RecordId record, ByteView fixedPart, ByteView text);

/// Rewrites the header alone, in place, keeping the stored queue links.
[[nodiscard]] bool WriteEntryHeader(TDatabase& database, RecordId record, ByteView header);

}  // namespace qv
