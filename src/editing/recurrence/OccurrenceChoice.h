#pragma once

#include "entries/Entry.h"
#include "entries/Services.h"

#include <optional>
#include <string>
#include <string_view>

// The question that a recurring entry raises when it is changed or deleted: which occurrence is meant. The
// window that asks it is in the user interface; what its answer may be, and what it does to the entry, is
// here.

namespace qv {

/// Whether the question is asked for a change or for a deletion. Only a deletion offers every selected
/// recurring entry at once.
enum class OccurrenceQuestion { Modifying, Deleting };

/// Reads the date of the occurrence field. A blank field gives today. The date must be one on which the
/// series occurs: its pattern names the day, it lies within the series' first and last occurrence, and it
/// has not been deleted. Otherwise nothing, with the message to show in `message` (empty when the field's
/// own reader has already said what is wrong).
std::optional<PackedDateTime> ReadOccurrenceDate(const TEntry& series, std::string_view text,
                                                 std::string* message);

/// Whether the date is a live occurrence of the entry's stored series.
bool IsOccurrenceOf(const TEntry& series, PackedDateTime date);

/// Turns the object, read from a series, into a new entry of its own on the occurrence's day, at the
/// series' time of day. It keeps everything else of the series, has no repeat key and gets a stamp of its
/// own. Nothing is stored: the series moves past the occurrence only once the new entry is saved.
void SplitOffOccurrence(TEntry& entry, PackedDateTime occurrence);

/// What an edit of a recurring entry goes on with.
enum class EditScope {
    Occurrence,  ///< the object is now the split-off occurrence
    Series,      ///< the object is the whole series, as read
    Cancelled,   ///< the edit's modify lock on the series has been released
};

struct EditChoice {
    EditScope scope = EditScope::Cancelled;
    RecordId series = 0;        ///< of an occurrence: the series to move on once it is saved
    PackedDateTime occurrence;  ///< the day that was split off
};

/// Carries out the user's answer for an edit. `choice` is nothing when the question was cancelled. A single
/// occurrence without a date counts as the whole series.
EditChoice ApplyEditChoice(TEntry& entry, const std::optional<OccurrenceChoice>& choice);

}  // namespace qv
