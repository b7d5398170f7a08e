#pragma once

#include "storage/BitSet.h"
#include "storage/storfmgr/Records.h"

#include <optional>
#include <vector>

// Sets of entries in the miscellaneous mapper, and the tables that name one set for each item, member or
// group. Reads lock as ReadRecord does; one that fails holds no lock.

namespace qv {

/// A set that was never written is empty.
std::optional<TEntryBitmap> ReadEntrySet(TDatabase& database, RecordId record, LockType lock);
[[nodiscard]] bool WriteEntrySet(TDatabase& database, RecordId record, const TEntryBitmap& set);

/// Whether a stored word can be the number of an allocated record: it is neither "none" nor a fixed record.
constexpr bool NamesAllocatedRecord(ShortId word)
{
    return word > misc::kLastPermanent && word != kNoShortId;
}

/// Which table is meant.
struct SetTablePlace {
    RecordId record = 0;
    RecordTypeCode type{};
    int size = 0;  ///< in words
};

// By member number.
inline constexpr SetTablePlace kViewMemberSets{misc::kViewMemberTable, RecordTypeCode::ViewMemberTable, 256};
inline constexpr SetTablePlace kModifyMemberSets{misc::kModifyMemberTable, RecordTypeCode::ModifyMemberTable,
                                                 256};
inline constexpr SetTablePlace kIncomingSets{misc::kIncomingTable, RecordTypeCode::IncomingTable, 256};
inline constexpr SetTablePlace kHistorySets{misc::kHistoryTable, RecordTypeCode::HistoryTable, 256};
inline constexpr SetTablePlace kOutgoingSets{misc::kOutgoingTable, RecordTypeCode::OutgoingTable, 256};

// By shared assignee group. A group has sets only while a member is in it, and the tables are not written
// before the first one has.
inline constexpr SetTablePlace kViewGroupSets{misc::kViewGroupTable, RecordTypeCode::ViewGroupTable, 48};
inline constexpr SetTablePlace kModifyGroupSets{misc::kModifyGroupTable, RecordTypeCode::ModifyGroupTable,
                                                48};

struct SetTable {
    SetTablePlace place;
    std::vector<ShortId> words;  ///< none while the table was never written; 0 and kNoShortId name no set

    bool WasWritten() const { return !words.empty(); }

    /// Gives the table its full length, with `none` in every word.
    void Reset(ShortId none) { words.assign(static_cast<std::size_t>(place.size), none); }

    /// The record of an item's set; nothing when it has none. ErrorCode stays as it is.
    std::optional<RecordId> SetOf(int item) const;

    /// The table has its full length and the item lies within it.
    void Put(int item, RecordId set);
};

/// Error::FileCorrupted for a table of another length, and for one that names a fixed record.
std::optional<SetTable> ReadSetTable(TDatabase& database, const SetTablePlace& place, LockType lock);
[[nodiscard]] bool WriteSetTable(TDatabase& database, const SetTable& table);

/// Combines the sets of the items into `found`, by BitOp::Or or BitOp::And. An item without a set has no
/// entries.
[[nodiscard]] bool CombineSets(TDatabase& database, const SetTablePlace& place, const std::vector<int>& items,
                               BitOp op, TEntryBitmap& found);

}  // namespace qv
