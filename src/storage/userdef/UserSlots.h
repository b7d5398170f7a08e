#pragma once

#include "storage/Text.h"

#include <cstddef>
#include <cstdint>

namespace qv {

/// A user's slot is his place in the user name table and the number of his record.
inline constexpr int kUserSlots = 256;
inline constexpr int kSupervisorSlot = 0;
inline constexpr int kPublicSlot = 1;
inline constexpr int kNoUser = -1;

/// Unlike a slot, a user's id is never given to another. Ids count from 1.
inline constexpr std::uint16_t kNoUserId = 0;

/// Login names count only up to this length: "Supervisor" is stored as "Supervis".
inline constexpr std::size_t kLoginNameLength = 8;
inline constexpr char kSupervisorName[] = "Supervisor";
inline constexpr char kPublicName[] = "Public";

constexpr bool IsUserSlot(int slot)
{
    return slot >= 0 && slot < kUserSlots;
}

inline int CompareLoginNames(std::string_view a, std::string_view b)
{
    return FarStrNCmpI(a, b, kLoginNameLength);
}

}  // namespace qv
