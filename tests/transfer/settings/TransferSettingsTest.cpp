/*
 * Checks how transfer settings and the export mark travel between the Export section of a profile
 * file and their structures. The fixture's text helpers and its profile object share one file in
 * the sandbox, so a test can store raw text and read it through the library, or write through the
 * library and look at the raw text. The tests of the mark depend on the order of exports and
 * imports, because an import decides whether the next export stores a new date.
 */
#include "transfer/settings/TransferSettings.h"

#include "storage/Scoped.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/Preferences.h"
#include "support/Sandbox.h"

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class TransferSettingsFile : public TSandbox {
protected:
    // Each call sets the file's time back by one second more than the call before: 1, then 2, then
    // 3. Two texts written within one clock tick still differ in time, which lets a loop put many
    // texts before the one profile object.
    void Given(const std::string& text)
    {
        WriteFile(path_, AsBytes(text));
        // So that the change shows however coarse the file system's clock is.
        std::filesystem::last_write_time(path_, std::filesystem::last_write_time(path_) - ++age_);
    }
    std::string Stored() const { return std::string(AsText(ReadFile(path_))); }

    TransferSettings Read()
    {
        TransferSettings settings;
        ReadTransferSettings(profile_, settings);
        return settings;
    }

    // The unused tail is None, so comparing two rows also shows that nothing follows the named
    // fields. The list must not be longer than a FieldList, as the copy does not check.
    static FieldList Row(std::initializer_list<EntryFieldCode> fields)
    {
        FieldList row;
        row.fill(EntryFieldCode::None);
        std::copy(fields.begin(), fields.end(), row.begin());
        return row;
    }

    // Stands before the profile, which is built from it: members are initialised in the order of
    // their declaration.
    const std::string path_ = Path("USER.INI");
    TProfile profile_{path_};
    std::chrono::seconds age_{0};
};

TEST_F(TransferSettingsFile, AMissingSectionKeepsEveryDefault)
{
    const TransferSettings settings = Read();
    EXPECT_EQ(settings.exportOrders, DefaultAsciiOrders());
    EXPECT_EQ(settings.importOrders, DefaultAsciiOrders());
    EXPECT_EQ(settings.comPort, 2);
    EXPECT_FALSE(settings.ramCard);
    EXPECT_TRUE(settings.iLinkApp.empty());
}

TEST_F(TransferSettingsFile, AStoredOrderKeepsOnlyTheKnownFieldsInTheirOrder)
{
    Given("[Export]\nXTask=Bogus,Priority,Text,Nonsense\nINote=Text\nCommPort=3\nRAMCard=TRUE\n");
    const TransferSettings settings = Read();
    EXPECT_EQ(settings.exportOrders[1], Row({EntryFieldCode::Priority, EntryFieldCode::Text}));
    EXPECT_EQ(settings.importOrders[4], Row({EntryFieldCode::Text}));
    // The rows that have no key keep the built-in order.
    EXPECT_EQ(settings.exportOrders[0], DefaultAsciiOrders()[0]);
    EXPECT_EQ(settings.importOrders[1], DefaultAsciiOrders()[1]);
    EXPECT_EQ(settings.comPort, 3);
    EXPECT_TRUE(settings.ramCard);
}

TEST_F(TransferSettingsFile, APortOutsideOneToFourIsIgnored)
{
    // The last two would pass if they were cut to 16 bits before the range check: 65539 - 65536 is
    // 3, and -65535 + 65536 is 1.
    for (const char* port : {"7", "0", "-1", "x", "65539", "-65535"}) {
        Given(std::string("[Export]\nCommPort=") + port + "\n");
        EXPECT_EQ(Read().comPort, 2) << port;
    }
}

TEST_F(TransferSettingsFile, OrdersAreWrittenAsNamesEachOnceAndReadBack)
{
    TransferSettings settings;
    settings.exportOrders[0] = Row({EntryFieldCode::Date, EntryFieldCode::Text, EntryFieldCode::Date});
    ASSERT_TRUE(WriteTransferSettings(profile_, settings, {.orders = true, .prefix = OrderPrefix::Export}));
    EXPECT_THAT(Stored(), HasSubstr("XSchedule=Date,Text\r\n"));
    // The other prefix and the IntelliLink keys are not touched.
    EXPECT_THAT(Stored(), Not(HasSubstr("ISchedule")));
    EXPECT_THAT(Stored(), Not(HasSubstr("CommPort")));
    EXPECT_EQ(Read().exportOrders[0], Row({EntryFieldCode::Date, EntryFieldCode::Text}));
}

TEST_F(TransferSettingsFile, AnEmptyFileNameLosesNoLaterKey)
{
    // The old key is stored first, so that its absence afterwards shows that the write removed it.
    Given("[Export]\nILinkTask=old.tsk\n");
    TransferSettings settings;
    settings.iLinkApp = "Planner";
    settings.iLinkFiles = {"a.cal", "", "c.not", "d.adr"};
    settings.comPort = 4;
    settings.ramCard = true;
    ASSERT_TRUE(WriteTransferSettings(profile_, settings, {.iLink = true}));
    const std::string stored = Stored();
    EXPECT_THAT(stored, Not(HasSubstr("ILinkTask")));
    EXPECT_THAT(stored, HasSubstr("ILinkNote=c.not"));
    EXPECT_THAT(stored, HasSubstr("ILinkAddress=d.adr"));
    const TransferSettings back = Read();
    EXPECT_EQ(back.iLinkApp, "Planner");
    EXPECT_EQ(back.iLinkFiles, settings.iLinkFiles);
    EXPECT_EQ(back.comPort, 4);
    EXPECT_TRUE(back.ramCard);
}

TEST_F(TransferSettingsFile, TheFirstExportAfterAnImportMarksTheMoment)
{
    const PackedDateTime first{2031, 3, 12, 9 * 60 + 5};
    const PackedDateTime second{2031, 4, 1, 17 * 60};
    EXPECT_FALSE(ReadExportMark(profile_).exportFlag);
    ASSERT_TRUE(MarkOwnFormatExport(profile_, first));
    EXPECT_THAT(Stored(), HasSubstr("Date=03/12/31,09:05"));
    // A second export keeps the moment of the first.
    ASSERT_TRUE(MarkOwnFormatExport(profile_, second));
    ExportMark mark = ReadExportMark(profile_);
    EXPECT_TRUE(mark.exportFlag);
    EXPECT_EQ(mark.date, first);
    // An import clears the flag, and the next export marks anew.
    ASSERT_TRUE(MarkOwnFormatImport(profile_));
    // Only the flag goes. The date of the first export stays until an export finds the flag clear
    // and stores its own.
    mark = ReadExportMark(profile_);
    EXPECT_FALSE(mark.exportFlag);
    EXPECT_EQ(mark.date, first);
    ASSERT_TRUE(MarkOwnFormatExport(profile_, second));
    EXPECT_EQ(ReadExportMark(profile_).date, second);
}

TEST_F(TransferSettingsFile, TheMarkIsReadFromTheDateListOfTheExportSection)
{
    // Date and time are judged apart. 24:00 counts as 1440 minutes, but 10:60 is no time and gives
    // minute 0, as a missing time does; No gives kNoTime. 29 February is a date in 1996 and none
    // in 1995.
    const struct {
        const char* section;
        PackedDateTime expected;
    } cases[] = {
        {"[Export]\r\nDate=03/04/94,17:30\r\n", {1994, 3, 4, 17 * 60 + 30}},
        {"[Export]\r\nDate=02/29/1996,24:00\r\n", {1996, 2, 29, 24 * 60}},
        {"[Export]\r\nDate=03/04/94\r\n", {1994, 3, 4, 0}},
        {"[Export]\r\nDate=03/04/94,No\r\n", {1994, 3, 4, kNoTime}},
        {"[Export]\r\nDate=03/04/94,late\r\n", {1994, 3, 4, 0}},
        {"[Export]\r\nDate=03/04/94,10:60\r\n", {1994, 3, 4, 0}},
        // What is no date leaves the earliest one, though the time still counts.
        {"[Export]\r\nDate=yesterday,17:30\r\n", {1753, 1, 1, 17 * 60 + 30}},
        {"[Export]\r\nDate=02/29/95,17:30\r\n", {1753, 1, 1, 17 * 60 + 30}},
        {"[Export]\r\nDate=13/01/95,17:30\r\n", {1753, 1, 1, 17 * 60 + 30}},
        {"[Export]\r\nExportFlag=TRUE\r\n", kNoExportYet},
        {"[Misc]\r\nDate=03/04/94,17:30\r\n", kNoExportYet},
    };
    for (const auto& [section, expected] : cases) {
        Given(section);
        EXPECT_EQ(ReadExportMark(profile_).date, expected) << section;
    }
}

TEST_F(TransferSettingsFile, TheMarkPutsTheDayFirstWhenTheUserDoes)
{
    Flags<DisplayOption> options = gDisplayOptions;
    options.Set(DisplayOption::DayBeforeMonth);
    // The option is global, so the changed copy is lent to it for this test alone; the other tests
    // expect the month first.
    const TScopedValue dayFirst(gDisplayOptions, options);
    // Written as the delimited text files write a date, and read back as the same moment.
    const PackedDateTime moment{2031, 3, 12, 14 * 60 + 30};
    ASSERT_TRUE(MarkOwnFormatExport(profile_, moment));
    EXPECT_THAT(Stored(), HasSubstr("Date=12/03/31,14:30"));
    EXPECT_EQ(ReadExportMark(profile_).date, moment);
    Given("[Export]\r\nDate=03/04/94,17:30\r\n");
    // With the month first the same text gave 4 March; here it gives 3 April.
    EXPECT_EQ(ReadExportMark(profile_).date, (PackedDateTime{1994, 4, 3, 17 * 60 + 30}));
}

}  // namespace
}  // namespace qv
