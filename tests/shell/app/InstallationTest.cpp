/*
 * Checks how version numbers are parsed and ordered, how an installation record is read back from
 * a settings file, and which question a newer installed version brings up. The tests of the parser
 * and the comparison call plain functions. The others work on the sandbox directory, where the
 * settings and the setup program are files written before the call that looks for them.
 */
#include "shell/app/Installation.h"

#include "storage/settings/Profile.h"
#include "support/Sandbox.h"

namespace qv {
namespace {

TEST(UpdatedVersion, ComparesTheHighHalfBeforeTheLowHalf)
{
    // The first differing number from the left decides. {2, 0, 65535, 9} is not newer, since 0 is
    // below 1 before the 65535 is looked at, and an equal version is not newer either.
    const VersionNumber running = {2, 1, 0, 5};
    const struct {
        VersionNumber installed;
        bool newer;
    } cases[] = {
        {{2, 1, 0, 5}, false}, {{2, 1, 0, 6}, true},      {{2, 1, 1, 0}, true},
        {{2, 2, 0, 0}, true},  {{2, 0, 65535, 9}, false},  // a lower first half with a higher second half
        {{3, 0, 0, 0}, true},  {{1, 9, 9, 9}, false},
    };
    for (const auto& [installed, newer] : cases)
        EXPECT_EQ(IsNewerVersion(installed, running), newer) << testing::PrintToString(installed);
}

TEST(UpdatedVersion, ReadsOnlyFourNumbersOfSixteenBits)
{
    EXPECT_EQ(ParseVersion("2.1.0.1"), (VersionNumber{2, 1, 0, 1}));
    EXPECT_EQ(ParseVersion("65535.0.0.0"), (VersionNumber{65535, 0, 0, 0}));
    for (const char* wrong :
         {"", "2.1.0", "2.1.0.1.", "2.1.0.1.4", "2.1.x.1", "65536.0.0.0", "-1.0.0.0", " 2.1.0.1"})
        EXPECT_EQ(ParseVersion(wrong), std::nullopt) << wrong;
}

class TInstallationTest : public TSandbox {};

TEST_F(TInstallationTest, ReadsTheKindAndVersionThatTheInstallerRecorded)
{
    EXPECT_FALSE(ReadInstallation(directory_).singleUser) << "without a record, everyone logs in by name";

    TProfile settings(Path("QVDESK.INI"));
    settings.SetSection("Installation");
    ASSERT_TRUE(settings.WriteString("Kind", "Single-user") && settings.WriteString("Version", "2.1.0.9"));
    const InstallationRecord single = ReadInstallation(directory_);
    EXPECT_TRUE(single.singleUser);
    EXPECT_EQ(single.version, (VersionNumber{2, 1, 0, 9}));

    // The changed key shows in the next call, so the record must come from the file each time and
    // not from a kept copy.
    ASSERT_TRUE(settings.WriteString("Kind", "Network"));
    EXPECT_FALSE(ReadInstallation(directory_).singleUser);
}

TEST_F(TInstallationTest, AsksOnlyWhenTheInstalledProgramsAreNewer)
{
    const VersionNumber running = {2, 1, 0, 1};
    // A record without a version gives no question, just as an equal version does.
    EXPECT_EQ(UpdatedVersionQuestion(directory_, {}, running), std::nullopt);
    EXPECT_EQ(UpdatedVersionQuestion(directory_, {.version = running}, running), std::nullopt);

    const InstallationRecord newer{.version = VersionNumber{2, 1, 0, 2}};
    EXPECT_EQ(UpdatedVersionQuestion(directory_, newer, running),
              "An updated version of Quorvane exists in " + directory_ + ".\n\nExit program?");
    // That the file exists is enough to change the advice; its single byte is no program.
    WriteFile(Path("qvsetup"), Bytes{0});
    EXPECT_EQ(UpdatedVersionQuestion(directory_, newer, running),
              "An updated version of Quorvane is available,\nand can be retrieved by running " + directory_ +
                  "qvsetup.\n\nExit program?");
}

}  // namespace
}  // namespace qv
