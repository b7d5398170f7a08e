/*
 * Fills the modem and line fields with fixed starting values, leaving the port, codes and last
 * number alone.
 */
#include "storage/userdef/DialSettings.h"

namespace qv {

void DialSettingsData::SetFactorySettings()
{
    modemInitString.AssignCut("Q0E0V0X4");
    baudValue = BaudValue::Baud1200;
    dialMode = DialMode::Tone;
    dialingSpeed = DialingSpeed::Fast;
    parity = Parity::None;
    dialToneWait = 2;
    dataBits = DataBits::Eight;
    stopBits = StopBits::One;
}

}  // namespace qv
