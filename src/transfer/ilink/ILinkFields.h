#pragma once

#include "entries/EntryBuffers.h"
#include "entries/kinds/EntryFields.h"

#include <optional>
#include <string>
#include <string_view>

// The text forms of the fields of an intermediate file: dates as YYYYMMDD, times as HHMM on the 24-hour
// clock, numbers in decimal, names and texts as they are.
namespace qv {

class TDatabaseSession;
class TWhoCatLists;
struct WhoCatCriteria;

/// The longest text that a record carries out; longer ones are cut.
inline constexpr std::size_t kILinkExportTextLength = 27999;

std::string FormatILinkDate(PackedDateTime date);
/// Eight digits of a date from 1753 to 2099 that exists.
std::optional<PackedDateTime> ParseILinkDate(std::string_view text);
/// Empty for a minute that is no time of day.
std::string FormatILinkTime(int minute);
/// Four digits of at most 24:00, or kNoTime for a text that begins with "No".
std::optional<int> ParseILinkTime(std::string_view text);

/// The main date of the entry as the fields after Date see it: the first day of a multi-day entry.
PackedDateTime ILinkMainDate(const EntryBuffers& entry);

/// The text of one field of the entry, read in full and in ANSI; empty leaves the field empty. With a search,
/// a names field names only items of the search's selection, as an export of All in Search does.
std::string ILinkFieldText(const TDatabaseSession& session, const EntryBuffers& entry, EntryFieldCode field,
                           const WhoCatCriteria* searched = nullptr);

/// Sets one field of a new entry from its text; a text that does not convert leaves the entry as it was.
/// Names are looked up in `lists`, never added. Address fields lose their control characters, as in a
/// delimited text file.
void ApplyILinkField(const TWhoCatLists& lists, EntryBuffers& entry, EntryFieldCode field,
                     std::string_view text);

/// What the imported fields leave to be settled once all are in: the day in the alarm field, which a dated
/// entry carries with an alarm or without, and a task's stopwatch, which depends on its start and whether it
/// is finished.
void FinishILinkFields(EntryBuffers& entry);

}  // namespace qv
