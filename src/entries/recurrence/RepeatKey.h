#pragma once

#include "entries/recurrence/RecurrencePattern.h"
#include "storage/FixedText.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"

namespace qv {

/// Where the occurrence map keeps a list.
struct ListLocation {
    static constexpr std::uint16_t kNone = 0xFFFF;

    std::uint16_t offset = kNone;  ///< of the list's head in its page
    std::uint16_t page = kNone;

    bool operator==(const ListLocation&) const = default;
    void Fields(auto& io) { io(offset, page); }
};

/// Stands for a recurring or multiday entry in place of its date keys, at one occurrence at a time.
struct RepeatKey {
    static constexpr std::size_t kStoredSize = 24;

    PackedDateTime current;     ///< its minute is RepeatKeyMinute
    RecurrencePattern pattern;  ///< with the entry's type, and a task's priority or else kNoPriority
    ShortId entry = kNoShortId;
    std::uint16_t orderNumber = 0;  ///< an Address entry's place among equal names
    AdvanceNotice advance;          ///< in days: see RepeatKeyNotice
    ListLocation list;              ///< the table's own business
    PaddedText<5> name;
    std::uint8_t flags = 0;

    bool IsFree() const { return entry == kNoShortId; }
    EntryType Type() const { return pattern.Type(); }

    bool operator==(const RepeatKey&) const = default;
    void Fields(auto& io) { io(current, pattern, entry, orderNumber, advance, list, name, flags); }
};

/// The minute that a key carries for an entry whose main date has this one.
int RepeatKeyMinute(EntryType type, int minute);

/// The notice in days, with 30 to a month and 365 to a year.
AdvanceNotice RepeatKeyNotice(AdvanceNotice notice);

/// The order of the table, as numbers that compare like the keys: by current occurrence, type and priority,
/// then the longer advance notice, then the entry.
struct RepeatKeyRank {
    std::uint64_t major = 0;
    ShortId entry = 0;

    auto operator<=>(const RepeatKeyRank&) const = default;
};
RepeatKeyRank RankOf(const RepeatKey& key);

/// Whether a walk through the index lists the key's occurrences.
bool RepeatKeyMatchesKind(const RepeatKey& key, IndexKind index);

/// The current occurrence as a key of that index, followed by bytes that order the ties.
IndexKey BuildSortKeyForRepeat(const RepeatKey& key, IndexKind index);

}  // namespace qv
