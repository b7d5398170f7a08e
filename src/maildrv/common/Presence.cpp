/*
 * Answers a driver's questions about its surroundings: its switch in the settings, the mail
 * layer's file name and its own directory.
 */
#include "maildrv/common/Presence.h"

#include "platform/Paths.h"
#include "storage/settings/Profile.h"

#include <dlfcn.h>

namespace qv::maildrv {

std::int16_t CheckMailSwitch(const char* key)
{
    TProfile profile = TProfile::OpenWorkstationProfile();
    profile.SetSection("MAIL");
    std::int32_t value = 0;
    profile.ReadLong(key, value);
    return value != 0 ? 0 : -1;
}

const char* MailLayerFile()
{
    return "libqvmail.so";
}

std::string DriverDirectory()
{
    Dl_info info{};
    // The function's own address makes dladdr name the file that contains this code.
    if (dladdr(reinterpret_cast<const void*>(&DriverDirectory), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return DirectoryOf(info.dli_fname);
}

}  // namespace qv::maildrv
