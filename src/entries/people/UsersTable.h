#pragma once

#include "entries/people/Members.h"
#include "storage/FixedText.h"
#include "storage/storfmgr/Records.h"
#include "storage/userdef/UserSlots.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qv {

/// The members of a database. Slot 0 is the Supervisor's and slot 1 Public's, as among the system's users;
/// the other slots have nothing to do with those. A member is never removed, only marked as deleted.
///
/// Names are passed in ANSI, count by their first eight characters and are compared without regard to case.
/// Asking about a number that is no used slot is harmless; changing one is not allowed.
class UsersTable {
public:
    static constexpr std::size_t kStoredSize = 4096;

    /// A table without members.
    UsersTable();

    bool IsUsed(int slot) const { return IsUserSlot(slot) && records_[slot] != kNoShortId; }

    /// Also true of a slot that the name order lacks.
    bool IsDeleted(int slot) const;

    std::string Name(int slot) const;
    bool HasName(int slot, std::string_view name) const;
    std::uint16_t UserId(int slot) const { return IsUsed(slot) ? userIds_[slot] : 0; }
    RecordId MemberRecordId(int slot) const { return IsUsed(slot) ? records_[slot] : 0; }

    /// Nothing when the slot has no number that a member can have.
    std::optional<MemberNumber> Number(int slot) const;

    /// These find deleted members too.
    std::optional<int> Find(std::string_view name) const;
    std::optional<int> FindMember(MemberNumber member) const;

    std::optional<int> FirstFreeSlot() const;

    /// The used slots in the order of their names.
    std::vector<int> SortedSlots() const;

    void Add(int freeSlot, std::string_view name, std::uint16_t userId, MemberNumber number, RecordId record);
    void Rename(int slot, std::string_view name);
    void SetUserId(int slot, std::uint16_t userId) { userIds_[slot] = userId; }
    void SetUserDeleted(int slot) { MarkDeleted(slot, true); }
    void ClearUserDeleted(int slot) { MarkDeleted(slot, false); }

    void Fields(auto& io) { io(names_, order_, numbers_, records_, userIds_); }

private:
    using OrderWord = std::uint16_t;  ///< a slot and its deleted mark

    std::vector<OrderWord> Order() const;
    std::optional<std::size_t> FindUserNumber(int slot) const;
    void MarkDeleted(int slot, bool deleted);
    void EnterInOrder(std::vector<OrderWord> order, OrderWord word);

    std::array<PaddedText<kLoginNameLength>, kUserSlots> names_;  ///< in OEM, as they are stored
    std::array<OrderWord, kUserSlots> order_{};                   ///< one valid word for each used slot
    std::array<MemberNumber, kUserSlots> numbers_{};
    std::array<ShortId, kUserSlots> records_{};
    std::array<std::uint16_t, kUserSlots> userIds_{};
};

/// A table that is missing or damaged is reported. A failed read holds no lock.
std::optional<UsersTable> ReadUsersTable(TDatabase& database, LockType lock);

/// Ends the modify lock under which the table was read.
[[nodiscard]] bool WriteUsersTable(TDatabase& database, const UsersTable& table);

}  // namespace qv
