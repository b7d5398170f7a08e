#include "users/proxy/ProxyRights.h"

#include "storage/Messages.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserParts.h"
#include "storage/userdef/UserProfile.h"
#include "users/StatusBlock.h"

namespace qv {

bool RefusedToProxy()
{
    if (!gProxySession)
        return false;
    ShowMessageRes(StringId::NotAvailableToProxy, Severity::Notice, kProgramCaption);
    ErrorCode = Error::AccessFailure;
    return true;
}

std::optional<bool> HasGrantedProxy(SystemUser owner, int slot)
{
    TProxyRightsRecord rights;
    if (!rights.Read(ReadLock::Read, owner))
        return std::nullopt;
    return rights.Has(slot);
}

bool GrantProxyRights(const std::vector<ProxyGrantee>& grantees)
{
    // A proxy could otherwise let anyone work as the user who let him in.
    if (RefusedToProxy())
        return false;
    // A stranger works under Public's record, whose rights are not his to give.
    if (gStatusBlock.userId == kNoUserId)
        return Fail(Error::AccessFailure);

    const SystemUser owner = CurrentUser();
    TProxyRightsRecord rights;
    if (!rights.Read(ReadLock::Modify, owner))
        return false;
    TUserNameTable names;
    if (!names.Read(*owner.file)) {
        TProxyRightsRecord::Unlock(owner);
        return false;
    }
    rights.Clear();
    for (const auto& [slot, userId] : grantees)
        if (IsUserSlot(slot) && userId != kNoUserId && names.UserId(slot) == userId &&
            !names.Name(slot).empty())
            rights.Add(slot);
    return rights.Write(AfterWrite::Release, owner);
}

}  // namespace qv
