#pragma once

#include "storage/settings/Profile.h"
#include "storage/userdef/UserProfile.h"

namespace qv {

/// One user's own settings file, which is named after him and lies beside a user-definition file.
class TUserProfileFile : public TProfile {
public:
    /// The logged-in user's, beside the workstation's file. Has no file when BuildFileName refuses.
    explicit TUserProfileFile(const TUserProfile& profile = gUserProfile);

    /// Moves to the same user's file beside another user-definition file.
    bool Retarget(const TUserDefFile& file);

    /// Error::InternalCorruption for a name that is empty or holds a path separator.
    static std::optional<std::string> BuildFileName(const TUserDefFile& file, std::string_view loginName);

private:
    std::string loginName_;
};

}  // namespace qv
