#pragma once

#include "storage/userdef/DialSettings.h"

#include <optional>
#include <string>

namespace qv {

/// The line settings of the modem's port, as the dial settings give them. A stored value that names no
/// setting gives 1200 baud, no parity, 8 data bits or 1 stop bit.
struct SerialLine {
    int baud = 1200;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;

    bool operator==(const SerialLine&) const = default;
};

SerialLine LineOf(const DialSettingsData& settings);

/// "COM1" for port 0. Nothing for an index above 8: the port's name has one digit.
std::optional<std::string> PortName(std::uint8_t comPort);

/// The device of a port: the one that the workstation's WIN.INI names under [Ports] (for example
/// "COM2=/dev/ttyUSB0"), else /dev/ttyS0 for COM1 to /dev/ttyS3 for COM4, and so on.
std::optional<std::string> PortDevice(std::uint8_t comPort);

}  // namespace qv
