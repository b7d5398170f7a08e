#pragma once

#include "entries/EntryBuffers.h"
#include "storage/storfmgr/Records.h"

#include <optional>

// Between EntryBuffers and the stored record. Nothing here converts characters unasked or knows of series.

namespace qv {

/// Whether the header's type, dates, priority and lengths are possible ones.
bool ValidateEntryHeader(const EntryHeader& header);

/// Whether a stored date is either none or within the program's range.
bool IsPossibleDate(PackedDateTime date);

/// Checks a record as far as it was read, and unpacks it. Error::FileCorrupted when a check fails.
std::optional<EntryBuffers> UnpackEntryRecord(const StoredEntry& record, EntryExtent extent);

/// The entry as it is stored, in the stored character set and without its RecurrenceInfo. Locks as
/// ReadEntryRecord does, and releases the lock when the record fails its checks.
std::optional<EntryBuffers> ReadStoredEntry(TDatabase& database, RecordId record, EntryExtent extent,
                                            LockType lock);

/// Whether the entry could be read back after it was written. Error::RecordTooBig for a string that does not
/// fit its field, Error::InternalCorruption for a header that would fail its checks.
[[nodiscard]] bool CheckEntryFits(const EntryBuffers& entry);

/// Sets the header's sizes and writes the whole record.
[[nodiscard]] bool WriteStoredEntry(TDatabase& database, RecordId record, EntryBuffers& entry);
[[nodiscard]] bool WriteStoredHeader(TDatabase& database, RecordId record, const EntryHeader& header);

/// Convert the text and the address strings and set the header's flag, unless it says that they already are.
void ConvertToAnsi(EntryBuffers& entry);
void ConvertToOem(EntryBuffers& entry);

/// One of an entry's strings, for ordering and for word lists. In OEM only A-Z are lowered.
std::string InLowerCase(std::string_view text, const EntryHeader& header);

}  // namespace qv
