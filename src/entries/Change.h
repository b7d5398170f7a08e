#pragma once

#include "storage/Flags.h"

#include <cstdint>

namespace qv {

/// What an edit did to an entry. Saving chooses its steps by these.
enum Change : std::uint32_t {
    ChangedAddress = 0x1,
    ChangedPhones = 0x2,
    ChangedDate = 0x4,
    ChangedAdvance = 0x8,
    ChangedAlarm = 0x10,
    ChangedAssignees = 0x20,
    ChangedCategories = 0x40,
    ChangedRecipients = 0x80,
    ChangedText = 0x100,
    ChangedRights = 0x200,
    ChangedPriority = 0x400,
    ChangedStartTime = 0x800,
    ChangedEnd = 0x1000,
    ChangedKeep = 0x2000,
    ChangedRecurrence = 0x4000,
    ChangedTimerStart = 0x8000,
    ChangedElapsed = 0x10000,
    ChangedFinished = 0x20000,
    ChangedUrgent = 0x40000,
    ChangedType = 0x80000,
    ChangedListOrder = 0x100000,  ///< set by whoever moves a note, never by comparing
    ChangedRepeatKind = 0x400000,
};

using ChangeFlags = Flags<Change>;
inline constexpr ChangeFlags kEverythingChanged = ChangeFlags::FromBits(0xFFFFFFFF);

}  // namespace qv
