/*
 * Checks how the date and time of the last export are read from the Date value in the Export
 * section of a user's INI file, and what stands in for parts that are missing or unreadable.
 */
#include "transfer/import/ImportSettings.h"

#include "storage/Scoped.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/Preferences.h"
#include "support/Sandbox.h"

namespace qv {
namespace {

// Read takes the text of a whole INI file, writes it over the one before and returns what
// ReadLastExportDate makes of it.
class LastExportDate : public TSandbox {
protected:
    PackedDateTime Read(std::string_view section)
    {
        WriteFile(Path("ANN.INI"), AsBytes(std::string(section)));
        TProfile profile;
        EXPECT_TRUE(profile.OpenFile(Path("ANN.INI")));
        return ReadLastExportDate(profile);
    }
};

TEST_F(LastExportDate, IsReadFromTheDateListOfTheExportSection)
{
    // The time is in minutes, so 17:30 is 17 * 60 + 30 = 1050, and the year 94 becomes 1994. A
    // time that is missing or unreadable counts as 0, but the word No gives kNoTime. Without a
    // Date value in the Export section the result is kNoExportYet.
    const struct {
        const char* section;
        PackedDateTime expected;
    } cases[] = {
        {"[Export]\r\nDate=03/04/94,17:30\r\n", {1994, 3, 4, 17 * 60 + 30}},
        {"[Export]\r\nDate=03/04/94\r\n", {1994, 3, 4, 0}},
        {"[Export]\r\nDate=03/04/94,No\r\n", {1994, 3, 4, kNoTime}},
        {"[Export]\r\nDate=03/04/94,late\r\n", {1994, 3, 4, 0}},
        // What is no date leaves the earliest one, though the time still counts.
        {"[Export]\r\nDate=yesterday,17:30\r\n", {1753, 1, 1, 17 * 60 + 30}},
        {"[Export]\r\nExportFlag=TRUE\r\n", kNoExportYet},
        {"[Misc]\r\nDate=03/04/94,17:30\r\n", kNoExportYet},
    };
    for (const auto& [section, expected] : cases)
        EXPECT_EQ(Read(section), expected) << section;
}

TEST_F(LastExportDate, PutsTheDayFirstWhenTheUserDoes)
{
    // A changed copy, so that the user's other display options stay as they are.
    Flags<DisplayOption> options = gDisplayOptions;
    options.Set(DisplayOption::DayBeforeMonth);
    // Puts the old options back at the end of the test; otherwise later tests would read 03/04/94
    // as 3 April too.
    TScopedValue dayFirst(gDisplayOptions, options);
    EXPECT_EQ(Read("[Export]\r\nDate=03/04/94,17:30\r\n"), (PackedDateTime{1994, 4, 3, 17 * 60 + 30}));
}

}  // namespace
}  // namespace qv
