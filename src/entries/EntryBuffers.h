#pragma once

#include "entries/Address.h"
#include "entries/EntryHeader.h"
#include "entries/people/WhoCatBitmap.h"

#include <array>
#include <string>

namespace qv {

/// Without the terminating NUL.
inline constexpr std::size_t kMaxTextLength = 64087;

/// Some members and some groups of members.
struct Audience {
    MemberSet members;
    GroupSet groups;

    bool IsEmpty() const { return members.IsEmpty() && groups.IsEmpty(); }
    bool operator==(const Audience&) const = default;
    void Fields(auto& io) { io(members, groups); }
};

/// Whom an entry concerns, and who may see and change it.
struct EntryWhoCatBlock {
    static constexpr std::size_t kStoredSize = 450;

    WhoCatBitmap items;
    Audience viewers;
    Audience modifiers;
    Audience recipients;
    MemberSet read;      ///< recipients who have read or answered it
    MemberSet kept;      ///< members who keep it in their message lists
    MemberSet declined;  ///< members who declined the meeting
    std::array<std::uint8_t, 64> reserved{};

    bool operator==(const EntryWhoCatBlock&) const = default;
    void Fields(auto& io) { io(items, viewers, modifiers, recipients, read, kept, declined, reserved); }
};

/// The whole of an entry in memory. The header's AnsiText flag says in which character set its strings are.
struct EntryBuffers {
    EntryHeader header;
    EntryWhoCatBlock whoCat;
    Address address;  ///< of Address entries only
    std::string text;
    RecurrenceInfo recurrence;

    bool operator==(const EntryBuffers&) const = default;
};

}  // namespace qv
