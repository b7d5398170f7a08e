#pragma once

#include "storage/BitSet.h"
#include "storage/PackedDate.h"
#include "storage/storfmgr/RecordTypes.h"

namespace qv {

enum class NoticeKind : std::uint16_t {
    NewEntry = 1,
    UrgentMessage = 2,
    AlarmToday = 3,
    StopIndexing = 4,
    EntryChanged = 5,
    Test = 254,
};

/// What one workstation tells the others.
struct EntryNotice {
    static constexpr std::size_t kStoredSize = 54;

    NoticeKind kind{};
    UserSet users;  ///< to whom it is addressed; EntryChanged goes to everyone
    std::array<std::uint8_t, 6> unused{};
    ShortId record = 0;
    PackedDateTime time;  ///< when the urgent message was saved, or when the alarm is due
    std::uint32_t database = 0;
    std::int32_t system = 0;

    bool operator==(const EntryNotice&) const = default;
    void Fields(auto& io) { io(kind, users, unused, record, time, database, system); }
};

}  // namespace qv
