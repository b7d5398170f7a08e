#include "maildrv/common/Presence.h"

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
    if (dladdr(reinterpret_cast<const void*>(&DriverDirectory), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string file = info.dli_fname;
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace qv::maildrv
