#pragma once

#include "entries/people/WhoCatBitmap.h"
#include "storage/storfmgr/Records.h"

#include <array>
#include <optional>

// One byte for each shared item. The counters wrap.

namespace qv {

struct SharedItemCounters {
    std::array<std::uint8_t, 256> assigneeNames{};
    std::array<std::uint8_t, 48> assigneeGroups{};
    std::array<std::uint8_t, 720> categoryNames{};
    std::array<std::uint8_t, 48> categoryGroups{};

    /// By item number; empty for a personal list.
    ByteSpan Of(WhoCatKind kind);
    ByteView Of(WhoCatKind kind) const;

    bool operator==(const SharedItemCounters&) const = default;
};

/// How often each item was given to an entry. Comparing the database's counters with a member's own copy
/// tells which items have gained entries since that member last looked.
struct UsageCounters : SharedItemCounters {
    static constexpr std::size_t kStoredSize = 1074;

    std::uint16_t changeCount = 0;

    /// What a new database and a new member start with.
    static UsageCounters Fresh() { return {{}, 1}; }

    bool operator==(const UsageCounters&) const = default;
    void Fields(auto& io) { io(changeCount, assigneeNames, assigneeGroups, categoryNames, categoryGroups); }
};

/// Reads misc::kUsageCounters or a member's copy. A damaged record is replaced by fresh counters.
std::optional<UsageCounters> LoadUsageCounters(TDatabase& database, RecordId record, LockType lock);
[[nodiscard]] bool SaveUsageCounters(TDatabase& database, RecordId record, const UsageCounters& counters);

/// How many members have each item in their default assignment.
struct DefaultAssignmentCounters : SharedItemCounters {
    static constexpr std::size_t kStoredSize = 1072;

    void Fields(auto& io) { io(categoryNames, categoryGroups, assigneeNames, assigneeGroups); }
};

std::optional<DefaultAssignmentCounters> ReadDefaultAssignmentCounters(TDatabase& database, LockType lock);
[[nodiscard]] bool WriteDefaultAssignmentCounters(TDatabase& database,
                                                  const DefaultAssignmentCounters& counters);

}  // namespace qv
