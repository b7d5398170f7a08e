#pragma once

#include "entries/recurrence/OccurrencePage.h"
#include "entries/recurrence/RepeatKey.h"
#include "storage/UndoLog.h"
#include "storage/storfmgr/Database.h"

namespace qv {

struct OccurrenceMapHeader {
    static constexpr std::size_t kStoredSize = 518;
    static constexpr std::size_t kMaxPages = 64;

    std::uint32_t reserved0 = 0;
    std::uint8_t pageCount = 0;
    std::uint8_t reserved5 = 0;
    std::array<OccurrencePageInfo, kMaxPages> pages{};

    bool operator==(const OccurrenceMapHeader&) const = default;
    void Fields(auto& io) { io(reserved0, pageCount, reserved5, pages); }
};

/// The occurrence lists of all series, as they were read. Changes stay in memory until they are written.
///
/// Only the repeat keys say whose list is whose, so the map is read and written together with the repeat
/// table, under the locks of both, and a change that moves lists corrects the keys.
class TOccurrenceMap {
public:
    /// A page that cannot be read holds no list and takes none, and fails nothing else.
    static std::optional<TOccurrenceMap> Read(TDatabase& database);

    [[nodiscard]] static bool ClearOccurrenceMap(TDatabase& database);

    /// Writes what differs from the stored map, and logs how to take that back.
    [[nodiscard]] bool Write(TDatabase& database, const TOccurrenceMap& stored, TUndoLog& undo);

    bool HasLostPages() const;

    std::optional<OccurrenceList> List(ListLocation location) const;

    /// Puts the list on the preferred page, or else on the first that has room; Error::RecordTooBig when none
    /// has and none can be added.
    std::optional<ListLocation> AddOccurrenceList(const OccurrenceList& list,
                                                  std::uint16_t preferredPage = 0);

    /// Gives a slot this list in place of the one that it has, elsewhere if need be. After a failure it has
    /// none.
    [[nodiscard]] bool StoreOccurrenceList(std::vector<RepeatKey>& slots, RepeatSlot slot,
                                           const OccurrenceList& list);

    void RemoveOccurrenceList(std::vector<RepeatKey>& slots, RepeatSlot slot);

    /// Empties every page, the unreadable ones too.
    void EmptyPages();

private:
    bool WritePage(TDatabase& database, std::size_t page, const TOccurrenceMap& stored, TUndoLog& undo);
    std::optional<ListLocation> AppendTo(std::size_t page, const OccurrenceList& list);

    OccurrenceMapHeader header_;
    std::vector<std::optional<TOccurrencePage>> pages_;  ///< none: unreadable
};

}  // namespace qv
