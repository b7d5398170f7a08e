#pragma once

#include "editing/dialing/DialCodes.h"
#include "storage/settings/Profile.h"

#include <gtest/gtest.h>

#include <string>

// The workstation and dial settings that the dialer tests dial with.

namespace qv::test {

/// Puts the workstation's COM1 on the device.
inline void NameDialPort(const std::string& device)
{
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("Ports");
    ASSERT_TRUE(workstation.WriteString("COM1", device));
}

/// Stores the factory dial settings with the local area code 212 and a first personal dial code, "Outside",
/// that dials 9 and a pause before the number; `written` gets them as stored.
inline void WriteDialSettings(DialSettingsData& written)
{
    TDialSettingsRecord settings;
    ASSERT_TRUE(settings.Read(ReadLock::Modify));
    settings.SetFactorySettings();
    ASSERT_TRUE(settings.localAreaCode.Assign("212"));
    ASSERT_TRUE(settings.personalCodes.names[0].Assign("Outside"));
    ASSERT_TRUE(settings.personalCodes.codes[0].Assign("9,^"));
    ASSERT_TRUE(settings.Write());
    written = settings;
}

}  // namespace qv::test
