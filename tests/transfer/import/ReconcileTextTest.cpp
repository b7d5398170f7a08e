/*
 * Checks the wording of two functions that put entries and their differences into text.
 * DifferencesText runs from a table of bit patterns and length limits, with no database. The other
 * tests store an entry, read it back by its record number and hand it to DescribeReconcileSide,
 * whose second argument says whether the entry may be viewed. The returned strings are compared in
 * full where the wording is fixed and searched where only the content matters.
 */
#include "transfer/import/ReconcileText.h"

#include "entries/Entry.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ReconcileDifferences, NameTheChangedFieldsInBitOrderUpToTheLimit)
{
    // Names follow the value of the bits, not the order in which a row writes them, and two bits
    // that share a name yield it twice. "Date, Text" has ten characters, so a limit of 10 holds it
    // and 9 leaves just "Date". In the last row "Advance Notice, Text" would be exactly 20 long,
    // yet the name between them does not fit and stops the list.
    const struct {
        std::uint32_t bits;
        std::size_t limit;
        const char* expected;
    } cases[] = {
        {0x104, 100, "Date, Text"},
        {0x10000, 100, "Elapsed Time"},
        {0x1 | 0x2 | 0x80, 100, "Name, Phone, Addressee"},
        {0x4000 | 0x40000 | 0x400000, 100, "Boundaries, Urgent, Boundaries"},
        {0x8000 | 0x20000 | 0x800 | 0x1000, 100, "Begin Time, End Time, Start Date, Date Finished"},
        // Rights, the keep mark, the type and the note order have no name.
        {0x200 | 0x2000 | 0x80000 | 0x100000, 100, ""},
        {0x104, 10, "Date, Text"},
        {0x104, 9, "Date"},
        // A name that does not fit ends the list, though a shorter one after it would fit.
        {0x8 | 0x20 | 0x100, 20, "Advance Notice"},
    };
    for (const auto& [bits, limit, expected] : cases)
        EXPECT_EQ(DifferencesText(ChangeFlags::FromBits(bits), limit), expected) << std::hex << bits;

    // With no limit passed, the default must still cap the text at 100 characters.
    const std::string all = DifferencesText(kEverythingChanged);
    EXPECT_LE(all.size(), 100U);
    EXPECT_EQ(all.rfind("Name, Phone, Date, ", 0), 0U) << all;
}

class ReconcileSides : public TOpenDatabaseTest {};

// A new entry is assigned to its owner, whom a single-user database calls Self.
TEST_F(ReconcileSides, AScheduleEntryShowsItsTypeDateTimesAndAssigneesOnOneLine)
{
    const RecordId record = AddEntry(EntryType::Schedule, "Budget review", [](EntryBuffers& entry) {
        entry.header.mainDate = March(14, 10 * 60);
        // The field holds twice the length plus one, here 181, so 10:00am plus 90 minutes gives
        // the 11:30am expected below.
        entry.header.schedule.end = 90 * 2 + 1;  // an hour and a half, on the same day
    });
    const TEntry entry = ReadEntry(record);

    const ReconcileSide side = DescribeReconcileSide(entry, true);
    EXPECT_FALSE(side.isAddress);
    EXPECT_EQ(side.summary, "Schedule: Mar 14,2031 - 10:00am-11:30am (Self)");
    EXPECT_EQ(side.text, "Budget review");
    EXPECT_NE(side.modified.find(": "), std::string::npos) << side.modified;
}

TEST_F(ReconcileSides, ATaskShowsItsPriorityAndAnUndatedOneNoDate)
{
    const RecordId dated = AddEntry(EntryType::Task, "Call", [](EntryBuffers& entry) {
        entry.header.mainDate = March(14);
        entry.header.task.priority = 3;
    });
    const RecordId undated = AddEntry(EntryType::Task, "Write", [](EntryBuffers& entry) {
        entry.header.mainDate = {};
        entry.header.task.priority = 3;
    });
    EXPECT_EQ(DescribeReconcileSide(ReadEntry(dated), true).summary, "Task: Mar 14,2031 - Priority 3 (Self)");
    // Without a date its separator goes too, so no stray dash is left before the priority.
    EXPECT_EQ(DescribeReconcileSide(ReadEntry(undated), true).summary, "Task: Priority 3 (Self)");
}

TEST_F(ReconcileSides, AnAddressShowsItsNameItsLinesAndTheNumbersThatAreGiven)
{
    const RecordId record = AddEntry(EntryType::Address, "", [](EntryBuffers& entry) {
        entry.address.last = "Miller";
        entry.address.first = "Ruth";
        entry.address.line1 = "12 Elm Street";
        entry.address.city = "Springfield";
        // Slot 1 stays empty between two given numbers; the single line break counted below shows
        // that it adds no blank line.
        entry.address.phones[0].number = "555-0100";
        entry.address.phones[2].number = "555-0199";
    });
    const ReconcileSide side = DescribeReconcileSide(ReadEntry(record), true);
    ASSERT_TRUE(side.isAddress);
    EXPECT_EQ(side.name, "Miller, Ruth");
    EXPECT_NE(side.addressLines.find("12 Elm Street"), std::string::npos) << side.addressLines;
    EXPECT_NE(side.addressLines.find("Springfield"), std::string::npos) << side.addressLines;
    EXPECT_NE(side.phones.find("555-0100"), std::string::npos) << side.phones;
    EXPECT_NE(side.phones.find("555-0199"), std::string::npos) << side.phones;
    EXPECT_EQ(std::count(side.phones.begin(), side.phones.end(), '\n'), 1) << side.phones;
}

TEST_F(ReconcileSides, ASideThatMayNotBeViewedShowsNothingOfTheEntry)
{
    const RecordId note = AddEntry(EntryType::Note, "The salaries of next year");
    const RecordId address = AddEntry(EntryType::Address, "", Named("Secret", "Agent"));
    // An address is tried as well as a note, because its name and numbers travel in other fields
    // than the text. Even isAddress stays false, so the kind of entry is not given away.
    for (const RecordId record : {note, address}) {
        const ReconcileSide side = DescribeReconcileSide(ReadEntry(record), false);
        EXPECT_FALSE(side.mayView);
        EXPECT_FALSE(side.isAddress);
        EXPECT_EQ(side.summary, "No Viewing Rights.");
        EXPECT_EQ(side.text, "");
        EXPECT_EQ(side.modified, "");
        EXPECT_EQ(side.name + side.addressLines + side.phones, "");
    }
}

}  // namespace
}  // namespace qv
