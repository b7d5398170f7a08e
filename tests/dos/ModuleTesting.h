#pragma once

#include "RealModeMachine.h"
#include "entries/EntryNotice.h"
#include "storage/Layout.h"

#include <initializer_list>

// What the tests of the message modules share: where the client keeps things, and notices to receive.

inline constexpr std::uint16_t kModule = 0x1000;
inline constexpr FarPointer kStatus{0x3000, 0x0100};
inline constexpr FarPointer kCallerBuffer{0x3000, 0x0400};
inline constexpr std::uint32_t kSystem = 0x00C0FFEE, kDatabase = 0x12345678;
inline constexpr int kSlot = 77;
// Status block fields that the module writes.
inline constexpr std::uint32_t kEarliestAlarm = 86, kUrgentRecord = 122, kWaiting = 124, kStopIndexing = 126;

/// Builds a notice as the program lays it out.
inline std::vector<std::uint8_t> Notice(qv::NoticeKind kind, std::initializer_list<int> users = {kSlot},
                                        std::uint32_t system = kSystem, std::uint32_t database = kDatabase,
                                        std::uint32_t time = 0, std::uint16_t record = 0)
{
    qv::EntryNotice notice;
    notice.kind = kind;
    for (const int user : users)
        notice.users.Add(user);
    notice.record = record;
    notice.time = qv::PackedDateTime::FromBits(time);
    notice.database = database;
    notice.system = static_cast<std::int32_t>(system);
    const auto bytes = qv::Encode(notice);
    return {bytes.begin(), bytes.end()};
}
