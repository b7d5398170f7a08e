/*
 * Checks how an appointment's start minute and end word become text: the end minute, the times and
 * dates of the schedule columns, the cell texts asked for by field, and the first line of a copied
 * entry. The cases build entries in memory from a start and an end word and compare exact strings,
 * padding included. Column tests depend on the global gDisplayOptions, so their fixture resets it
 * around each test and a case sets it before asking for text.
 */
#include "views/timeslots/ScheduleTimes.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/format/DateText.h"
#include "entries/kinds/EntryKind.h"
#include "storage/userdef/Preferences.h"
#include "support/OpenDatabase.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Takes the end word raw, so one helper covers an encoded length from EndAfter, a plain number
// such as 4, and kNoEnd.
EntryHeader Appointment(int startMinute, std::uint16_t endWord)
{
    EntryHeader header;
    header.SetType(EntryType::Schedule);
    header.mainDate = PackedDateTime(1994, 1, 5, startMinute);
    header.schedule.end = endWord;
    return header;
}

// The sum wraps past midnight, but an end exactly at midnight stays 1440: 1380 + 120 = 1500 gives
// 60, while 720 + 720 gives 1440 and not 0. A whole day from 23:00 comes back to 1380. Without a
// start the result is 0, a length of 1441 yields kNoTime, and kNoEnd yields the start itself.
TEST(EntryEndMinute, AddsTheDurationRoundTheClock)
{
    const struct {
        int start;
        std::uint16_t endWord;
        int expected;
    } cases[] = {
        {9 * 60, ScheduleFields::EndAfter(30), 9 * 60 + 30},
        {23 * 60, ScheduleFields::EndAfter(120), 60},
        {23 * 60, ScheduleFields::EndAfter(1440), 23 * 60},
        {12 * 60, ScheduleFields::EndAfter(720), 1440},
        {kNoTime, ScheduleFields::EndAfter(60), 0},
        {9 * 60, ScheduleFields::EndAfter(1441), kNoTime},
        {9 * 60, ScheduleFields::kNoEnd, 9 * 60},
    };
    for (const auto& [start, endWord, expected] : cases)
        EXPECT_EQ(EntryEndMinute(Appointment(start, endWord)), expected) << start << " end word " << endWord;
}

class ScheduleColumns : public TSandbox {
protected:
    // The options are global: clearing them here and in the destructor keeps a military or
    // day-first setting from reaching another test.
    ScheduleColumns() { gDisplayOptions = {}; }
    ~ScheduleColumns() override { gDisplayOptions = {}; }

    // The default size of 1 counts as having text, so BeginColumnText keeps the begin time unless
    // a case passes 0.
    TEntry Entry(int startMinute, std::uint16_t endWord, std::uint16_t textSize = 1)
    {
        TEntry entry(gDatabase);
        entry.Header() = Appointment(startMinute, endWord);
        entry.Header().textSize = textSize;
        return entry;
    }
};

TEST_F(ScheduleColumns, ShowTimesWithoutTheirSuffixUnlessAsked)
{
    const struct {
        bool military;
        int start, duration;
        bool keepSuffix;
        const char *begin, *end;
    } cases[] = {
        {false, 9 * 60 + 5, 85, false, " 9:05", "10:30"}, {false, 9 * 60 + 5, 85, true, " 9:05am", "10:30am"},
        {false, 11 * 60, 90, false, "11:00", "12:30"},    {false, 23 * 60, 120, true, "11:00pm", "1:00am"},
        {false, 23 * 60, 60, false, "11:00", "12:00"},  // midnight is 12:00M
        {true, 9 * 60 + 5, 85, true, "09:05", "10:30"},   {true, 23 * 60, 120, false, "23:00", "01:00"},
    };
    // In the first case 545 + 85 = 630, hence 10:30. A begin text pads a one-digit hour with a
    // space, as in " 9:05", whereas the end text "1:00am" has no padding; military time writes a
    // leading zero in both.
    for (const auto& [military, start, duration, keepSuffix, begin, end] : cases) {
        gDisplayOptions =
            military ? Flags<DisplayOption>(DisplayOption::MilitaryTime) : Flags<DisplayOption>();
        const TEntry entry = Entry(start, ScheduleFields::EndAfter(duration));
        EXPECT_EQ(StartText(entry, keepSuffix), begin) << start << "+" << duration;
        EXPECT_EQ(EndText(entry, keepSuffix), end) << start << "+" << duration;
    }
}

TEST_F(ScheduleColumns, ShowTheDaysOfAnEntryOverSeveralDays)
{
    // Far from today, so the dates carry their year, which the column drops.
    const TEntry entry = Entry(10 * 60, 4);
    // The end word 4 counts in days here, not minutes: the end falls on the 7th, two days after
    // the start, and no time of day appears.
    EXPECT_EQ(StartText(entry, false), "Jan 5");
    EXPECT_EQ(EndText(entry, false), "Jan 7");
    gDisplayOptions = DisplayOption::DayBeforeMonth;
    EXPECT_EQ(EndColumnText(entry), " 7 Jan");
}

TEST_F(ScheduleColumns, LeaveOutWhatTheEntryDoesNotHave)
{
    EXPECT_EQ(EndText(Entry(9 * 60, 0), false), "");
    EXPECT_EQ(EndText(Entry(9 * 60, ScheduleFields::kNoEnd), true), "");
    // No end time past the length of a day, and no begin time for an entry with neither text nor length.
    EXPECT_EQ(EndColumnText(Entry(9 * 60, ScheduleFields::EndAfter(1500))), "");
    EXPECT_EQ(BeginColumnText(Entry(9 * 60, ScheduleFields::kNoEnd, 0)), "");
    EXPECT_EQ(BeginColumnText(Entry(9 * 60, ScheduleFields::kNoEnd, 1)), " 9:00");
    EXPECT_EQ(BeginColumnText(Entry(kNoTime, ScheduleFields::EndAfter(30))), "");
}

TEST_F(ScheduleColumns, GiveTheTimeCellsOfScheduleEntriesOnly)
{
    TEntry entry = Entry(9 * 60 + 5, ScheduleFields::EndAfter(85));
    EXPECT_EQ(ScheduleTimeCellText(entry, field::kBeginTime), " 9:05");
    EXPECT_EQ(ScheduleTimeCellText(entry, field::kEndTime), "10:30");
    EXPECT_EQ(ScheduleTimeCellText(entry, field::kLineText), std::nullopt);
    // Only the type changes; start and end stay in the header, so the nullopt below comes from the
    // type alone.
    entry.Header().SetType(EntryType::Task);
    EXPECT_EQ(ScheduleTimeCellText(entry, field::kBeginTime), std::nullopt);
}

using ScheduleClipboard = TOpenDatabaseTest;

// The text is also the body of external mail, so its separators stay as they always were: the assignees end
// the prefix with a line break of their own, and another follows before each line of the text.
TEST_F(ScheduleClipboard, StartsWithTheDayTheTimesAndTheAssignees)
{
    const PackedDateTime day(2031, 3, 12, kNoTime);
    const struct {
        int start;
        std::uint16_t endWord;
        bool assigned;  ///< to the member himself, as a new entry is
        std::string prefix;
    } cases[] = {
        {9 * 60, ScheduleFields::EndAfter(30), true, " 9:00am-9:30am (Self)\r\n"},
        {9 * 60, ScheduleFields::EndAfter(30), false, " 9:00am-9:30am"},
        {14 * 60 + 5, ScheduleFields::kNoEnd, false, " 2:05pm"},
        {kNoTime, ScheduleFields::kNoEnd, false, " "},
    };
    for (const auto& [start, endWord, assigned, prefix] : cases) {
        TEntry entry(gDatabase);
        entry.InitNew(EntryType::Schedule);
        entry.buffers.text = "first\nsecond";
        // The day itself holds no time; each case supplies its own minute, and with kNoTime and no
        // end the prefix shrinks to a single space.
        entry.Header().mainDate = day.WithMinute(start);
        entry.Header().schedule.end = endWord;
        if (!assigned)
            entry.buffers.whoCat.items.assignees = {};
        // The \n between the two lines of text comes out as \r\n. With an assignee, two line
        // breaks meet, which leaves an empty line before the text.
        EXPECT_EQ(entry.Kind().ClipboardText(entry), FormatDate(day) + prefix + "\r\nfirst\r\nsecond")
            << start << " assigned " << assigned;
    }
}

}  // namespace
}  // namespace qv
