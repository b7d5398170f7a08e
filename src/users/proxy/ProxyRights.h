#pragma once

#include "storage/userdef/StoredRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

// Who may log in as whom. A user's proxy rights are a set of the slots of the users whom he lets work as him.

namespace qv {

class TUserDefFile;

/// During a proxy session: tells the user that this is not for a proxy and fails with Error::AccessFailure.
/// False while he works as himself.
[[nodiscard]] bool RefusedToProxy();

/// Whether the owner lets the user of `slot` log in as him. Empty when the owner's rights cannot be read;
/// the user was told unless a lock was refused (Error::LockFailed).
std::optional<bool> HasGrantedProxy(SystemUser owner, int slot);

/// A user whom the owner chose, as the name table had him then. A slot can pass to another user, the id
/// cannot.
struct ProxyGrantee {
    int slot = 0;
    std::uint16_t userId = 0;
};

/// Makes the grantees the only users who may log in as the current user: nobody changes another's rights.
/// Refused, and the user told, during a proxy session, and refused for a user whom the system does not know
/// (Error::AccessFailure). A grantee whose slot has since been freed or given to someone else is left out, so
/// that a stale choice cannot hand the rights to a newcomer. The rights are held under their modify lock from
/// before the name table is read until they are written, so that a deletion of a user cannot slip in between.
[[nodiscard]] bool GrantProxyRights(const std::vector<ProxyGrantee>& grantees);

}  // namespace qv
