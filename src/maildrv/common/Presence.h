#pragma once

#include <cstdint>
#include <string>

namespace qv::maildrv {

/// 0 when WIN.INI [MAIL] has the driver's switch at non-zero, -1 when it is 0 or missing.
std::int16_t CheckMailSwitch(const char* key);

/// The file of the mail layer, which a driver loads by name.
const char* MailLayerFile();

/// The directory that holds the driver itself, with its '/': the program's, where the layer lies beside it.
std::string DriverDirectory();

}  // namespace qv::maildrv
