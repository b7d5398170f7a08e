/*
 * Decides whether a name may be used, by refusing device names and then testing each character
 * after the optional conversion to OEM.
 */
#include "users/UserNames.h"

#include "platform/CodePage.h"
#include "storage/Text.h"

#include <algorithm>
#include <array>

namespace qv {

bool IsValidName(std::string_view ansiName, NameRules rules)
{
    const std::string name = rules.toOem ? AnsiToOem(ansiName) : std::string(ansiName);
    constexpr std::array<std::string_view, 12> kDevices = {"Nul",  "Aux",  "Clock", "Con",  "Com1", "Com2",
                                                           "Com3", "Com4", "Lpt1",  "Lpt2", "Lpt3", "Prn"};
    // The sizes must be equal, so only a whole name counts, in any case: "CON" is refused and
    // "Console" is not.
    if (name.empty() || std::ranges::any_of(kDevices, [&](std::string_view device) {
            return device.size() == name.size() && FarStrNCmpI(device, name, device.size()) == 0;
        }))
        return false;
    // Letters are plain ASCII only, so an accented one is refused with or without the conversion.
    return std::ranges::all_of(name, [&](char c) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        return plain || (rules.allowDot && c == '.') ||
               (rules.allowPath && (c == '\\' || c == '/' || c == ':'));
    });
}

}  // namespace qv
