#pragma once

#include "storage/FixedText.h"
#include "storage/userdef/SectionLock.h"
#include "storage/userdef/UserSetupRecord.h"
#include "storage/userdef/UserSlots.h"

#include <array>
#include <optional>
#include <vector>

namespace qv {

class TUserDefFile;

enum class NameEdit { Add, Rename };

/// The login names and ids of a system's users. Names are passed in ANSI, count by their first eight
/// characters and are compared without regard to case.
class TUserNameTable {
public:
    static constexpr std::size_t kStoredSize = 3074;

    /// As for the other system sections. A modify read needs an open file (Error::InternalCorruption), and a
    /// sorted index that names no slot is Error::FileCorrupted.
    [[nodiscard]] bool Read(TUserDefFile& file, ReadLock lock = ReadLock::Read);
    [[nodiscard]] bool Write(TUserDefFile& file, AfterWrite after = AfterWrite::Release) const;
    static void Unlock(TUserDefFile& file);

    /// Empty and 0 for a number that is no slot. A free slot has no name.
    std::string Name(int slot) const;
    std::uint16_t UserId(int slot) const;

    std::optional<int> Find(std::string_view name) const;

    /// The used slots in the order of their names.
    std::vector<int> SortedSlots() const;

    /// Add gives the request's login name the first free slot and a new user id, and notes both in the
    /// request. Rename gives the name to the request's slot. A refusal changes nothing here and says why in
    /// the request's result; when Add finds the name taken, the request gets that user's id.
    [[nodiscard]] bool Edit(NameEdit edit, UserSetupRecord& request);

    /// Frees the slot. False when no user is listed in it.
    [[nodiscard]] bool Remove(int slot);

    void Fields(auto& io) { io(names_, sorted_, userIds_, nextUserId_); }

private:
    bool Add(UserSetupRecord& request);
    bool Rename(UserSetupRecord& request);
    void Enter(int slot, std::string_view name);

    std::array<PaddedText<kLoginNameLength>, kUserSlots> names_;  ///< in OEM, as they are stored
    std::array<std::uint16_t, kUserSlots> sorted_{};              ///< one valid entry for each used slot
    std::array<std::uint16_t, kUserSlots> userIds_{};
    std::uint16_t nextUserId_ = 1;  ///< 0 once all are spent
};

}  // namespace qv
