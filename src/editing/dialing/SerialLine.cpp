/*
 * Turns the stored dial settings into what opening the modem's port needs: line settings limited
 * to known values, and a device path that the workstation's profile may override.
 */
#include "editing/dialing/SerialLine.h"

#include "storage/Error.h"
#include "storage/settings/Profile.h"

namespace qv {

namespace {

constexpr std::uint8_t kLastPortIndex = 8;
constexpr std::size_t kLongestDevice = 255;

int BaudOf(BaudValue value)
{
    switch (value) {
    case BaudValue::Baud9600:
        return 9600;
    case BaudValue::Baud4800:
        return 4800;
    case BaudValue::Baud2400:
        return 2400;
    case BaudValue::Baud300:
        return 300;
    case BaudValue::Baud1200:
        break;
    }
    // Reached for Baud1200 and for a stored number that matches no enumerator.
    return 1200;
}

Parity ParityOf(Parity stored)
{
    // The stored value may be outside the enumeration, so only the listed parities pass through.
    switch (stored) {
    case Parity::Odd:
    case Parity::Even:
    case Parity::Space:
    case Parity::Stick:
        return stored;
    case Parity::None:
        break;
    }
    return Parity::None;
}

}  // namespace

SerialLine LineOf(const DialSettingsData& settings)
{
    return {
        .baud = BaudOf(settings.baudValue),
        .parity = ParityOf(settings.parity),
        .dataBits = settings.dataBits == DataBits::Seven ? 7 : 8,
        .stopBits = settings.stopBits == StopBits::Two ? 2 : 1,
    };
}

std::optional<std::string> PortName(std::uint8_t comPort)
{
    // Index 8 still gives "COM9"; 9 gives nothing.
    if (comPort > kLastPortIndex)
        return std::nullopt;
    return "COM" + std::to_string(comPort + 1);
}

std::optional<std::string> PortDevice(std::uint8_t comPort)
{
    const std::optional<std::string> name = PortName(comPort);
    if (!name)
        return std::nullopt;
    const TKeepError keep;  // a port that WIN.INI does not name is no error
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("Ports");
    // Devices count from 0 but names from 1: port 1 is looked up as "COM2" and falls back to
    // "/dev/ttyS1".
    std::string device = "/dev/ttyS" + std::to_string(comPort);
    std::string named;
    // An empty entry counts as none, so the default stays.
    if (workstation.ReadString(*name, named, kLongestDevice) && !named.empty())
        device = named;
    return device;
}

}  // namespace qv
