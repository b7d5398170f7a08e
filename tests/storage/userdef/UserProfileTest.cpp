/*
 * Writes a user's profile to its INI file, compares the text byte for byte and reads it back, then
 * reads a file with unusable values to see which defaults remain.
 */
#include "support/SystemFile.h"

namespace qv {
namespace {

using UserProfile = TSystemFileTest;

TEST_F(UserProfile, IsKeptInTheUsersOwnFile)
{
    gUserProfile.startupMode = StartupMode::SaveViewsAtExit;
    gUserProfile.displayOwnName = true;
    gUserProfile.fonts.editor = {"Liberation Mono", -16};
    const ProfileSettings written = gUserProfile;
    ASSERT_TRUE(gUserProfile.WriteProfile());
    EXPECT_EQ(AsText(ReadFile(Path("Supervis.INI"))),
              "[Startup]\r\nStartup=2\r\nSave Search=FALSE\r\n\r\n"
              "[Fonts]\r\nDaily=MS Sans Serif,-10\r\nMonthly=MS Sans Serif,-8\r\nOther=MS Sans Serif,-13\r\n"
              "Editor=Liberation Mono,-16\r\n\r\n"
              "[Misc]\r\nDisplay Own Name=TRUE\r\n");

    gUserProfile.loginName = "NEWCOMER";
    gUserProfile.ReadProfile();
    // The earlier values must be gone here, or the comparison after the next read would prove
    // nothing.
    EXPECT_EQ(gUserProfile, ProfileSettings());
    gUserProfile.loginName = "SUPERVIS";
    gUserProfile.ReadProfile();
    EXPECT_EQ(gUserProfile, written);
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(UserProfile, KeepsTheDefaultsForWhatMakesNoSense)
{
    WriteFile(Path("Supervis.INI"), AsBytes("[Startup]\nStartup=3\nSave Search=yes\n"
                                            "[Fonts]\nDaily=Arial,0\nMonthly=Times\nOther=,-20\n"));
    gUserProfile.ReadProfile();
    // Each half of a font falls back alone: "Arial,0" keeps the name and gets -10, while ",-20"
    // keeps the size and gets the default name.
    const ProfileSettings expected{
        .fonts = {.daily = {"Arial", -10}, .monthly = {"Times", -8}, .other = {"MS Sans Serif", -20}}};
    EXPECT_EQ(gUserProfile, expected);
}

}  // namespace
}  // namespace qv
