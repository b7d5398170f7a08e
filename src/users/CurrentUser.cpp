/*
 * Replaces the program-wide record of who is at work. Both ways in go through TakeRecordOf, which
 * reads the preferences first and touches the other globals only once that read has succeeded.
 * LogInAtWorkstation then copies the result into the workstation's fields.
 */
#include "users/CurrentUser.h"

#include "storage/Error.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserProfile.h"
#include "users/StatusBlock.h"

namespace qv {

namespace {

bool TakeRecordOf(SystemUser user, std::uint16_t userId)
{
    if (!gPreferences.Read(ReadLock::Read, user))
        return false;
    gUserNumber = user.slot;
    gUserProfile.userDefFile = user.file;
    gStatusBlock.userId = userId;
    return true;
}

}  // namespace

bool MakeUserCurrent(TUserDefFile& file, std::string_view name)
{
    TUserNameTable names;
    if (!names.Read(file))
        return false;
    const auto slot = names.Find(name);
    if (!slot)
        return Fail(Error::RecordNotFound);
    if (!TakeRecordOf({&file, *slot}, names.UserId(*slot)))
        return false;
    // Comes last, so that a failed lookup or read keeps the old name. A name longer than
    // kLoginNameLength is cut here, and LogInAtWorkstation copies the cut form.
    gStatusBlock.loginName = std::string(name.substr(0, kLoginNameLength));
    return true;
}

bool MakeStrangerCurrent(TUserDefFile& file)
{
    return TakeRecordOf({&file, kPublicSlot}, kNoUserId);
}

bool LogInAtWorkstation(TUserDefFile& file, std::string_view name)
{
    if (!MakeUserCurrent(file, name))
        return false;
    gUserProfile.workstationFile = &file;
    gUserProfile.workstationUser = gUserNumber;
    gUserProfile.loginName = gStatusBlock.loginName;
    gUserProfile.ReadProfile();
    return true;
}

}  // namespace qv
