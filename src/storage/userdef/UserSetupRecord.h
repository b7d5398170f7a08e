#pragma once

#include "storage/Flags.h"
#include "storage/Password.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

enum class UserRequest : std::uint16_t {
    FromMembershipDialog = 0x01,
    AddingAssignee = 0x02,  ///< passed on while the member's shared assignee is added
    NoQuestions = 0x04,
    SystemUser = 0x10,  ///< a system user is being added or changed, not a member
    NameFromNetwork = 0x20,
    JoinsDatabase = 0x40,
};

enum class UserResult : std::uint16_t {
    Cancelled = 0x01,
    MakeMember = 0x02,  ///< of the open database
    TableFull = 0x04,   ///< no free slot, or no user id left
    DuplicateName = 0x08,
    ReservedName = 0x10,
    ClearPassword = 0x20,
};

/// The form that the user and member dialogs fill in. It is never stored.
struct UserSetupRecord {
    static constexpr std::size_t kMailNameLength = 100;
    static constexpr std::size_t kDisplayNameLength = 12;
    static constexpr std::size_t kFullNameLength = 60;

    std::uint16_t userId = 0;
    int slot = 0;  ///< in the user name table, or for a member in the database's users table
    std::string loginName;
    StoredPassword password;
    std::optional<bool> mayIndexText;             ///< nothing: unchanged
    std::optional<std::string> externalMailName;  ///< nothing: unchanged
    std::string displayName;                      ///< the name of the member's shared assignee
    std::string fullName;                         ///< and its description
    std::uint16_t memberNumber = 0;
    Flags<UserRequest> request;
    Flags<UserResult> result;
};

}  // namespace qv
