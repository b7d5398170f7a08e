#pragma once

#include "storage/BitSet.h"

namespace qv {

/// A member's number, 0-255, is also the number of the shared assignee that bears the member's name.
using MemberNumber = std::uint16_t;

inline constexpr MemberNumber kSupervisorMember = 0;

/// Whoever is no member, and the one user of a single-user database.
inline constexpr MemberNumber kPublicMember = 2046;
inline constexpr int kPublicAssignee = 1;

/// The member's place in a MemberSet and among the shared assignees.
constexpr int MemberBit(MemberNumber member)
{
    return member == kPublicMember ? kPublicAssignee : member;
}

using MemberSet = BitSet<32>;

/// Bit n is shared group n.
using GroupSet = BitSet<6>;

/// Who is at work in the open database.
inline MemberNumber gMemberNumber = kPublicMember;

}  // namespace qv
