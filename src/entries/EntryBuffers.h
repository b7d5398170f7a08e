#pragma once

#include "entries/EntryHeader.h"
#include "entries/people/WhoCatBitmap.h"

#include <array>
#include <string>
#include <string_view>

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

/// Stands for an empty first or last name.
inline constexpr std::string_view EmptyNameMarker = "\x1F\x1F\x1F\x1F";

struct Phone {
    static constexpr std::size_t kMaxLength = 20;

    std::int8_t dialCode = 0;  ///< -1 to 8; 0 = none
    std::string number;        ///< may end in a colon and a label

    bool operator==(const Phone&) const = default;
};

/// The strings of an Address entry.
struct Address {
    std::string last;
    std::string first;
    std::string salutation;  ///< "Mr/Ms"
    std::string organization;
    std::string title;
    std::string line1;
    std::string line2;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
    std::string email;
    std::array<Phone, 6> phones;  ///< Work, Fax, Home, Car, Other, Other

    bool HasLast() const { return last != EmptyNameMarker; }
    bool HasFirst() const { return first != EmptyNameMarker; }
    bool operator==(const Address&) const = default;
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
