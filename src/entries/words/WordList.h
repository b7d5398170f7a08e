#pragma once

#include "entries/EntryBuffers.h"
#include "storage/storfmgr/Database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The word index never reads an entry. Saving and deleting leave it lists of the entry's words instead: each
// word once, in lower case, followed by a NUL, in ascending order of the bytes.

namespace qv {

/// A longer word is known by its first characters.
inline constexpr std::size_t kMaxWordLength = 70;

/// All that a word search sees of an entry: its text, behind the packed strings of an Address entry.
std::string GetSplitRegion(const EntryBuffers& entry);

/// The same within a whole stored record, without unpacking it. Nothing when the header's lengths do not add
/// up to the record's.
std::optional<std::string_view> FindSplitRegion(const EntryHeader& header, ByteView record);

/// The words of a text, sorted and each once. They point into the text, and keep their case.
std::vector<std::string_view> SplitWords(std::string_view text);

/// The list for an entry whose strings are in their stored character set; empty when it has no words. The
/// list is never longer than the split region and a NUL, so that of any entry that can be stored fits a
/// record.
Bytes BuildWordList(const EntryBuffers& entry);

/// What earlier versions put in the place of the pending list: the entry is queued, but has no lists at all.
RecordId NoListsMark(const TDatabase& database);

/// Writes a list into an allocated record of type NewWordList or OldWordList, and reports a failure.
[[nodiscard]] bool WriteWordList(TDatabase& database, RecordId record, RecordTypeCode type, ByteView list);

}  // namespace qv
