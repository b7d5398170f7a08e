/*
 * Derives the path of a settings file from a login name and leaves reading and writing to
 * TProfile.
 */
#include "storage/settings/UserProfileFile.h"

#include "storage/Error.h"
#include "storage/StoredDirectory.h"
#include "storage/userdef/UserDefFile.h"

namespace qv {

TUserProfileFile::TUserProfileFile(const TUserProfile& profile) : loginName_(profile.loginName)
{
    if (profile.workstationFile != nullptr)
        Retarget(*profile.workstationFile);
}

bool TUserProfileFile::Retarget(const TUserDefFile& file)
{
    const auto path = BuildFileName(file, loginName_);
    // A refused name clears the path instead of keeping the former one, so later calls fail rather
    // than work on the file left behind.
    SetFileName(path.value_or(""));
    return path.has_value();
}

std::optional<std::string> TUserProfileFile::BuildFileName(const TUserDefFile& file,
                                                           std::string_view loginName)
{
    if (!CanNameFile(loginName))
        return Fail(Error::InternalCorruption);
    return NamedPath(file.GetPathDirectory(), loginName) + ".INI";
}

}  // namespace qv
