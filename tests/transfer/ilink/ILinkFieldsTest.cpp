/*
 * Checks how single entry fields are turned into ILink texts and back. ApplyILinkField puts a text
 * into an EntryBuffers, ILinkFieldText produces the text for a field, and the parse and format
 * functions for dates and times are also tested directly. The clock is held at kTestNow, because
 * some results depend on today's date or the current time. Fields are applied one at a time and
 * some build on earlier ones, so the order of the calls matters; FinishILinkFields comes last for
 * tasks with a stopwatch.
 */
#include "transfer/ilink/ILinkFields.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/people/WhoCatLists.h"
#include "support/Workstation.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using F = EntryFieldCode;

// An entry dated 20 March 2031 with nothing else filled in. Minute 0 is midnight, a real time, so
// the absence of a time has to be set as kNoTime for the date, the alarm and the stopwatch.
EntryBuffers NewEntry(EntryType type)
{
    EntryBuffers entry;
    entry.header.SetType(type);
    entry.header.mainDate = PackedDateTime(2031, 3, 20).WithMinute(kNoTime);
    entry.header.alarm = entry.header.alarm.WithMinute(kNoTime);
    entry.header.task.priority = kNoPriority;
    entry.header.task.stopwatchStart = PackedDateTime().WithMinute(kNoTime);
    entry.address = EmptyAddress();
    return entry;
}

std::string Text(const EntryBuffers& entry, F field)
{
    return ILinkFieldText(gDatabase, entry, field);
}

// Sets the clock before each test and clears the setting afterwards, so that kTestNow does not
// carry over into other tests.
class ILinkFields : public testing::Test {
protected:
    void SetUp() override { SetNow(kTestNow); }
    void TearDown() override { SetNow({}); }

    // Nothing is returned, so a text that was refused can be recognised only by the entry it left
    // unchanged.
    void Apply(EntryBuffers& entry, F field, std::string_view text)
    {
        ApplyILinkField(lists_, entry, field, text);
    }

    TWhoCatLists lists_;
};

TEST_F(ILinkFields, DatesAndTimesTakeOnlyTheirExactForm)
{
    // Years run from 1753 to 2099, and the day must exist: 2000 was a leap year, 1900 was not.
    // Anything but eight digits is refused.
    const struct {
        std::string_view text;
        std::optional<PackedDateTime> date;
    } dates[] = {
        {"20310312", PackedDateTime(2031, 3, 12)},
        {"20000229", PackedDateTime(2000, 2, 29)},
        {"17530101", PackedDateTime(1753, 1, 1)},
        {"19000229", std::nullopt},
        {"20311301", std::nullopt},
        {"20310400", std::nullopt},
        {"17521231", std::nullopt},
        {"21000101", std::nullopt},
        {"2031031", std::nullopt},
        {"2031-3-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, date] : dates)
        EXPECT_EQ(ParseILinkDate(text), date) << text;

    // A time is given as minutes since midnight: "0905" is 9 * 60 + 5 = 545. "2400" is accepted as
    // the end of the day. "None" and "no" yield kNoTime, a valid answer, whereas an empty or
    // malformed text yields no value at all.
    const struct {
        std::string_view text;
        std::optional<int> minute;
    } times[] = {
        {"0905", 545},          {"0000", 0},           {"2400", 1440},          {"2401", std::nullopt},
        {"1260", std::nullopt}, {"905", std::nullopt}, {"09:05", std::nullopt}, {"None", kNoTime},
        {"no", kNoTime},        {"", std::nullopt},
    };
    for (const auto& [text, minute] : times)
        EXPECT_EQ(ParseILinkTime(text), minute) << text;

    EXPECT_EQ(FormatILinkDate(PackedDateTime(1994, 3, 4)), "19940304");
    EXPECT_EQ(FormatILinkDate(PackedDateTime().WithMinute(kNoTime)), "");
    EXPECT_EQ(FormatILinkTime(545), "0905");
    EXPECT_EQ(FormatILinkTime(kEndOfDay), "2400");
    EXPECT_EQ(FormatILinkTime(kNoTime), "");
}

TEST_F(ILinkFields, ScheduleTimesAndNoticeGoOutAsTheirDates)
{
    EntryBuffers entry = NewEntry(EntryType::Schedule);
    entry.header.mainDate = PackedDateTime(1994, 3, 4, 9 * 60 + 5);
    // The end is kept as a duration: 545 + 85 = 630 minutes, which goes out as "1030".
    entry.header.schedule.end = ScheduleFields::EndAfter(85);
    entry.header.alarm = PackedDateTime(1994, 3, 4, 8 * 60 + 50);
    entry.header.advanceNotice = {2, DateUnit::Weeks};
    EXPECT_EQ(Text(entry, F::Date), "19940304");
    EXPECT_EQ(Text(entry, F::BeginTime), "0905");
    EXPECT_EQ(Text(entry, F::EndTime), "1030");
    EXPECT_EQ(Text(entry, F::AlarmTime), "0850");
    EXPECT_EQ(Text(entry, F::AdvanceNotice), "19940218");

    // A multi-day entry gives its first day as the date, and no times.
    entry.header.schedule.end = 4;
    // The date now comes from the start of the recurrence, 1 March, although mainDate still says 4
    // March. The notice is counted from there too: two weeks before 1 March is 15 February.
    entry.recurrence = {RecurrencePattern::Daily(), PackedDateTime(1994, 3, 1), PackedDateTime(1994, 3, 3)};
    EXPECT_EQ(Text(entry, F::Date), "19940301");
    EXPECT_EQ(Text(entry, F::AdvanceNotice), "19940215");
    EXPECT_EQ(Text(entry, F::BeginTime), "");
    EXPECT_EQ(Text(entry, F::EndTime), "");
}

TEST_F(ILinkFields, PriorityGoesOutFromOneTo99)
{
    EntryBuffers task = NewEntry(EntryType::Task);
    // Low priority and no priority both go out as "99", so the text alone cannot tell them apart.
    const struct {
        std::uint8_t stored;
        const char* text;
    } cases[] = {{kHighPriority, "1"}, {5, "5"}, {99, "99"}, {kLowPriority, "99"}, {kNoPriority, "99"}};
    for (const auto& [stored, text] : cases) {
        task.header.task.priority = stored;
        EXPECT_EQ(Text(task, F::Priority), text) << int{stored};
    }
}

TEST_F(ILinkFields, AdvanceNoticeComesBackInTheLargestUnitThatDividesIt)
{
    // The notice arrives as a date and is stored as the distance to the entry's date. 14 days make
    // 2 weeks, 10 days are no whole number of weeks and stay days, and 730 days are 2 * 365. A
    // date on or after the entry's, or one that cannot be read, leaves no notice.
    const struct {
        const char* notice;
        AdvanceNotice expected;
    } cases[] = {
        {"20310306", {2, DateUnit::Weeks}},  // 14 days before 20 March
        {"20310310", {10, DateUnit::Days}},
        {"20290320", {2, DateUnit::Years}},  // 730 days
        {"20310320", {}},                    // not before the date
        {"20310401", {}},
        {"203103", {}},
    };
    for (const auto& [notice, expected] : cases) {
        EntryBuffers entry = NewEntry(EntryType::Schedule);
        Apply(entry, F::AdvanceNotice, notice);
        EXPECT_EQ(entry.header.advanceNotice, expected) << notice;
    }
    EntryBuffers undated = NewEntry(EntryType::Note);
    // Without a date there is nothing to count back from, so even a valid notice date is dropped.
    undated.header.mainDate = {};
    Apply(undated, F::AdvanceNotice, "20310306");
    EXPECT_EQ(undated.header.advanceNotice, AdvanceNotice());
}

TEST_F(ILinkFields, DateDecidesWhetherAnEntryIsDated)
{
    // A schedule entry must have a date, so an empty or impossible one becomes today. A task loses
    // its date when the text is empty but keeps it when the text is unreadable. A note keeps its
    // date when the text is empty.
    const struct {
        const char* text;
        PackedDateTime expected;
        EntryType type;
    } cases[] = {
        {"20310401", PackedDateTime(2031, 4, 1, kNoTime), EntryType::Schedule},
        {"20311340", kTestNow.WithMinute(kNoTime), EntryType::Schedule},
        {"", kTestNow.WithMinute(kNoTime), EntryType::Schedule},
        {"", PackedDateTime().WithMinute(kNoTime), EntryType::Task},
        {"garbage", PackedDateTime(2031, 3, 20, kNoTime), EntryType::Task},
        {"", PackedDateTime(2031, 3, 20, kNoTime), EntryType::Note},
    };
    for (const auto& [text, expected, type] : cases) {
        EntryBuffers entry = NewEntry(type);
        Apply(entry, F::Date, text);
        EXPECT_EQ(entry.header.mainDate, expected) << static_cast<int>(type) << " " << text;
    }
}

TEST_F(ILinkFields, TimesOfAScheduleEntry)
{
    EntryBuffers entry = NewEntry(EntryType::Schedule);
    // The begin time goes first because the end is stored as minutes after it: 1030 less 0900
    // gives 90.
    Apply(entry, F::BeginTime, "0900");
    Apply(entry, F::EndTime, "1030");
    Apply(entry, F::AlarmTime, "0845");
    EXPECT_EQ(entry.header.mainDate, PackedDateTime(2031, 3, 20, 540));
    EXPECT_EQ(entry.header.schedule.end, ScheduleFields::EndAfter(90));
    EXPECT_EQ(entry.header.alarm, PackedDateTime(2031, 3, 20, 525));

    // An end before the begin is ignored.
    Apply(entry, F::EndTime, "0800");
    EXPECT_EQ(entry.header.schedule.end, ScheduleFields::EndAfter(90));

    // Without a begin time there is no end, and an undated entry takes no alarm.
    EntryBuffers untimed = NewEntry(EntryType::Schedule);
    Apply(untimed, F::EndTime, "1030");
    EXPECT_EQ(untimed.header.schedule.end, 0);
    EntryBuffers undated = NewEntry(EntryType::Note);
    undated.header.mainDate = {};
    Apply(undated, F::AlarmTime, "0845");
    EXPECT_FALSE(undated.header.HasAlarm());
}

TEST_F(ILinkFields, TaskFieldsAndItsStopwatch)
{
    EntryBuffers finished = NewEntry(EntryType::Task);
    Apply(finished, F::DateFinished, "20310310");
    Apply(finished, F::Priority, "Lo");
    Apply(finished, F::ElapsedTime, "90");
    Apply(finished, F::StartDate, "20310309");
    Apply(finished, F::StartTime, "1000");
    // Needed after the last field: elapsed time, start and finished state arrive separately, and
    // what the stopwatch has to store depends on them together.
    FinishILinkFields(finished);
    EXPECT_TRUE(finished.header.IsFinished());
    EXPECT_EQ(finished.header.task.finished, PackedDateTime(2031, 3, 10, kFinishedMinute));
    EXPECT_EQ(finished.header.task.priority, kLowPriority);
    EXPECT_EQ(finished.header.task.stopwatchStart, PackedDateTime(2031, 3, 9, 600));
    // Elapsed time comes in minutes and is stored in tenths of a minute, so 90 becomes 900. As the
    // task is finished, the stopwatch counts as stopped and the value is the time spent.
    EXPECT_EQ(finished.header.task.stopwatchTenths, 900);
    EXPECT_TRUE(finished.header.typeByte.Has(TypeFlag::StopwatchStopped));

    // A running stopwatch keeps what is to be deducted: started an hour before now, 20 minutes spent.
    EntryBuffers running = NewEntry(EntryType::Task);
    Apply(running, F::ElapsedTime, "20");
    Apply(running, F::StartDate, "20310312");
    Apply(running, F::StartTime, "0800");
    FinishILinkFields(running);
    // From 0800 to now are 60 minutes. Of these 20 were spent, so 40 minutes, or 400 tenths, are
    // to be deducted while the stopwatch runs.
    EXPECT_EQ(running.header.task.stopwatchTenths, 400);
    EXPECT_FALSE(running.header.typeByte.Has(TypeFlag::StopwatchStopped));

    // Dates after today are refused; an empty elapsed time is accepted as none.
    EntryBuffers future = NewEntry(EntryType::Task);
    // Today is 12 March 2031 in these tests, so the 13th is the first day that is refused.
    Apply(future, F::DateFinished, "20310313");
    Apply(future, F::StartDate, "20310313");
    Apply(future, F::ElapsedTime, "");
    Apply(future, F::ElapsedTime, "1.5");
    EXPECT_FALSE(future.header.IsFinished());
    EXPECT_FALSE(future.header.task.stopwatchStart.IsDated());
    EXPECT_EQ(future.header.task.stopwatchTenths, 0);
}

TEST_F(ILinkFields, AddressFieldsAreCutToTheirRoomAndCleaned)
{
    EntryBuffers entry = NewEntry(EntryType::Address);
    Apply(entry, F::LastName, "");
    Apply(entry, F::FirstName, "Ann");
    // The control character and the line break are dropped and the tab stays. Cleaning comes
    // before cutting: the 25 characters kept are counted without the dropped ones.
    Apply(entry, F::City, "Bad\x01Kreuz\tnach\r\nOrt und noch viel mehr dazu");
    Apply(entry, F::Zip, "12345-67890");
    Apply(entry, F::HomePhone, "555 0100 extension 1234567");
    // An empty last name is stored as a marker, which the export below turns back into an empty
    // text.
    EXPECT_EQ(entry.address.last, EmptyNameMarker);
    EXPECT_EQ(entry.address.first, "Ann");
    EXPECT_EQ(entry.address.city, "BadKreuz\tnachOrt und noch");
    EXPECT_EQ(entry.address.zip, "12345-6789");
    EXPECT_EQ(entry.address.phones[2].number, "555 0100 extension 1");

    EXPECT_EQ(Text(entry, F::LastName), "");
    EXPECT_EQ(Text(entry, F::HomePhone), "555 0100 extension 1");
}

TEST_F(ILinkFields, TextIsCutOnTheWayOutAndKeptToItsLimitOnTheWayIn)
{
    EntryBuffers entry = NewEntry(EntryType::Note);
    // One \x7F stands inside the exported part and has to come out as a space; the other lies
    // behind the cut and does not appear.
    entry.text = std::string(30000, 'a') + "\x7F";
    entry.text[5] = '\x7F';
    const std::string out = Text(entry, F::Text);
    EXPECT_EQ(out.size(), kILinkExportTextLength);
    EXPECT_EQ(out[5], ' ');

    // A text that is too long is shortened to the limit and not refused, so the entry still
    // receives its beginning.
    Apply(entry, F::Text, std::string(70000, 'b'));
    EXPECT_EQ(entry.text.size(), kMaxTextLength);
}

}  // namespace
}  // namespace qv
