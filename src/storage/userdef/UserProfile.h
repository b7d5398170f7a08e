#pragma once

#include "storage/userdef/UserSlots.h"

#include <string>

namespace qv {

class TUserDefFile;

/// Screen fonts are bold and upright.
struct ScreenFont {
    static constexpr std::size_t kFaceLength = 32;

    std::string face;
    int height = 0;  ///< in pixels: of the characters when negative, of their cell when positive

    bool operator==(const ScreenFont&) const = default;
};

struct ScreenFonts {
    ScreenFont daily{"MS Sans Serif", -10};  ///< the weekly planner's too
    ScreenFont monthly{"MS Sans Serif", -8};
    ScreenFont other{"MS Sans Serif", -13};
    ScreenFont editor{"System", -13};

    bool operator==(const ScreenFonts&) const = default;
};

enum class StartupMode { UseStartupScreen = 0, SaveCurrentViews = 1, SaveViewsAtExit = 2 };

/// What the user's own settings file says about the program as a whole.
struct ProfileSettings {
    ScreenFonts fonts;
    StartupMode startupMode = StartupMode::UseStartupScreen;
    bool saveSearchWithViews = false;
    bool displayOwnName = false;  ///< whether planners show the user's own default assignment

    bool operator==(const ProfileSettings&) const = default;
};

/// Who is working, and where his settings are kept. It owns none of the files.
struct TUserProfile : ProfileSettings {
    /// Holds the record of gUserNumber.
    TUserDefFile* userDefFile = nullptr;

    /// The open database's; null while none is open.
    TUserDefFile* databaseSystemFile = nullptr;

    /// This installation's own file, and the slot and name under which the user logged in there. Neither a
    /// proxy login nor a database of another system changes them.
    TUserDefFile* workstationFile = nullptr;
    int workstationUser = kNoUser;
    std::string loginName;
    bool singleUserInstallation = false;

    /// Whatever the file lacks, or holds in a form that makes no sense, gets its default. ErrorCode stays as
    /// it is.
    void ReadProfile();
    [[nodiscard]] bool WriteProfile() const;
};

inline TUserProfile gUserProfile;

/// The current user's slot in gUserProfile.userDefFile.
inline int gUserNumber = kNoUser;

/// True while the user works as another user.
inline bool gProxySession = false;

}  // namespace qv
