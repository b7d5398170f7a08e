#pragma once

#include "storage/userdef/DialCodes.h"
#include "storage/userdef/StoredRecord.h"

#include <cstdint>

namespace qv {

// The line settings are stored as a serial port's registers take them. A file may hold any other value.
enum class BaudValue : std::uint16_t {
    Baud300 = 384,
    Baud1200 = 96,
    Baud2400 = 48,
    Baud4800 = 24,
    Baud9600 = 12,
};
enum class Parity : std::uint8_t { None = 0, Odd = 8, Even = 24, Space = 40, Stick = 56 };
enum class DataBits : std::uint8_t { Seven = 2, Eight = 3 };
enum class StopBits : std::uint8_t { One = 0, Two = 4 };

enum class DialMode : std::uint8_t { Tone = 'T', Pulse = 'P' };

/// The modem's S11 value: the length of a tone in milliseconds.
enum class DialingSpeed : std::uint8_t { Slow = 255, Medium = 128, Fast = 70 };

/// Dial codes are numbered: none, then the four shared ones, then the four personal ones.
inline constexpr std::uint8_t kNoDialCode = 0;
inline constexpr std::uint8_t kFirstSharedDialCode = 1;
inline constexpr std::uint8_t kFirstPersonalDialCode = 5;

struct DialSettingsData {
    static constexpr std::size_t kStoredSize = 306;

    TerminatedText<4> localAreaCode;
    DialCodeSet personalCodes;
    TerminatedText<21> modemInitString;
    std::uint8_t lastDialCode = kNoDialCode;
    TerminatedText<21> lastNumber;
    std::uint8_t defaultDialCode = kNoDialCode;
    BaudValue baudValue{};
    std::uint8_t comPort = 0;  ///< 0 is COM1
    DialMode dialMode{};
    DialingSpeed dialingSpeed{};
    Parity parity{};
    std::uint8_t dialToneWait = 0;  ///< the modem's S6 value: 2-255 seconds
    DataBits dataBits{};
    StopBits stopBits{};
    std::uint8_t unused305 = 0;

    /// Resets the modem and the line. The port, the area code and the dial codes stay.
    void SetFactorySettings();

    void Fields(auto& io)
    {
        io(localAreaCode, personalCodes, modemInitString, lastDialCode, lastNumber, defaultDialCode,
           baudValue, comPort, dialMode, dialingSpeed, parity, dialToneWait, dataBits, stopBits, unused305);
    }
};

using TDialSettingsRecord = TStoredRecord<DialSettingsData, UserPart::DialSettings>;

}  // namespace qv
