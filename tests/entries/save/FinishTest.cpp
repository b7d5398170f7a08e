/*
 * Runs Finish on entries of different types and checks the stored header, the remaining days of
 * the series and the alarms that the fake services noted. The fixture reads each entry with its
 * modify lock and an old copy before finishing it, and teardown then checks that no lock or
 * inconsistency stays behind. Expected days follow from the test clock, which stands at 12 March
 * unless a test moves it.
 */
#include "SaveFixture.h"
#include "support/FileSetCheck.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class FinishTest : public TSaveTest {
protected:
    bool Finish(RecordId record) { return ReadForChange(record).Finish(); }

    // Sets both a noon alarm and a week's advance notice, so that tests can see whether finishing
    // ends the two together.
    const EntryEdit reminded_ = WithAlarm(kNoon) + [](EntryBuffers& entry) {
        entry.header.advanceNotice = {1, DateUnit::Weeks};
    };
};

TEST_F(FinishTest, MarksATaskAndEndsItsReminders)
{
    const RecordId record = AddEntry(EntryType::Task, "x", On(March(20)) + reminded_);
    ASSERT_TRUE(Finish(record));

    const EntryHeader header = Stored(record).header;
    EXPECT_TRUE(header.IsFinished());
    EXPECT_EQ(header.task.finished, March(12, kFinishedMinute));
    EXPECT_EQ(header.mainDate, March(20));
    // Only the count drops to zero; the unit stays Weeks.
    EXPECT_EQ(header.advanceNotice, AdvanceNotice(0, DateUnit::Weeks));
    EXPECT_FALSE(header.HasAlarm());
    EXPECT_THAT(above_.alarms, IsEmpty());
}

TEST_F(FinishTest, StopsOnlyAStopwatchThatRuns)
{
    // For a running stopwatch, 24 h 30 min make 1470 minutes or 14700 tenths of a minute, and
    // 14700 less the 25 already in the field is 14675. A stopped one keeps its 25, and so does a
    // Task.
    const struct {
        EntryType type;
        bool stopped;
        int tenths;
    } cases[] = {
        {EntryType::RUrezu, false, 14675}, {EntryType::RUrezu, true, 25}, {EntryType::Task, false, 25}};
    for (const auto& test : cases) {
        // The previous pass left the clock on 13 March.
        SetNow(kTestNow);
        const RecordId record = AddEntry(test.type, "x", [&](EntryBuffers& entry) {
            entry.header.typeByte.Set(TypeFlag::StopwatchStopped, test.stopped);
            entry.header.task.stopwatchTenths = 25;
        });
        SetNow(March(13, kTestNow.Minute() + 30));
        ASSERT_TRUE(Finish(record));
        EXPECT_EQ(Stored(record).header.task.stopwatchTenths, test.tenths);
        EXPECT_TRUE(Stored(record).header.typeByte.Has(TypeFlag::StopwatchStopped));
    }
}

TEST_F(FinishTest, SplitsTheEarliestOccurrenceOffARecurringTask)
{
    // Occurs on the 5th and the 12th. The first Finish takes off the 5th and moves the alarm to
    // the 12th; the second takes the last day, and the series entry goes with it.
    const RecordId series = AddEntry(EntryType::Task, "Water", Wednesdays(5, 12) + reminded_);
    ASSERT_TRUE(Finish(series));
    EXPECT_THAT(DaysOf(series), ElementsAre(12));
    EXPECT_THAT(above_.alarms, ElementsAre(Pair(series, March(12, kNoon))));

    ASSERT_TRUE(Finish(series));
    EXPECT_FALSE(Exists(series));
    EXPECT_THAT(above_.alarms, IsEmpty());

    const auto copies = ReadAllStoredEntries(session_.engine);
    EXPECT_EQ(copies.size(), 2);
    for (const auto& [record, copy] : copies) {
        EXPECT_EQ(copy.text, "Water");
        EXPECT_EQ(copy.header.originRecord, record);
        // A copy bears the day of finishing, so even the one split off from the 5th is dated the
        // 12th.
        EXPECT_EQ(copy.header.mainDate, kTestNow);
        EXPECT_TRUE(copy.header.IsFinished());
        EXPECT_FALSE(copy.header.HasRepeatSlot() || copy.header.HasAlarm());
    }
}

TEST_F(FinishTest, MovesAFollowUpPastTodayOrTakesItsDateAway)
{
    // The first day goes in any case, and so do the days up to today: 5, 12, 19, 26 leaves 19 and
    // 26, while 19, 26 leaves 26 although the 19th was still to come. With no day left the entry
    // stays, but undated.
    const struct {
        EntryEdit when;
        std::vector<int> daysLeft;
    } cases[] = {
        {Wednesdays(5, 26), {19, 26}}, {Wednesdays(12, 26), {19, 26}}, {Wednesdays(19, 26), {26}},
        {Wednesdays(5, 12), {}},       {Wednesdays(26, 26), {}},       {On(March(20)), {}},
    };
    for (const EntryType type : {EntryType::Note, EntryType::Address}) {
        for (const auto& [when, daysLeft] : cases) {
            const RecordId record = AddEntry(type, "x", when + reminded_);
            ASSERT_TRUE(Finish(record));
            const EntryHeader header = ReadEntry(record).Header();
            const bool goesOn = !daysLeft.empty();
            EXPECT_EQ(DaysOf(record), daysLeft) << "entry " << record;
            EXPECT_EQ(header.mainDate.IsDated(), goesOn);
            EXPECT_EQ(header.advanceNotice.Count() != 0, goesOn);
            // For an entry without an alarm operator[] yields a default PackedDateTime, so one
            // comparison serves both outcomes.
            EXPECT_EQ(above_.alarms[record], goesOn ? March(daysLeft[0], kNoon) : PackedDateTime{});
        }
    }
}

TEST_F(FinishTest, RefusesWhatCannotOrMayNotBeFinished)
{
    const RecordId annsTask = AddEntry(EntryType::Task, "x");
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId meeting = AddEntry(EntryType::Schedule, "x");
    const RecordId finished = AddEntry(EntryType::Task, "x");
    ASSERT_TRUE(Finish(finished));
    // Taken after the last arranging write, so that a difference can come only from a refused
    // Finish.
    const TFileSetImage files(session_.engine.path);

    for (const RecordId record : {annsTask, meeting, finished})
        EXPECT_FALSE(Finish(record)) << record;
    EXPECT_TRUE(files.IsUnchanged());
}

TEST_F(FinishTest, AnswersOnlyAnotherMembersUnreadMessage)
{
    const RecordId record = AddEntry(EntryType::Message, "x", SentTo({kBob, kCy}));
    ASSERT_TRUE(ChangeEntry(record, [](EntryBuffers& entry) { entry.whoCat.read.Add(kCy); }));
    // BOB has to come last, because responses is a running total that must still be 0 after ANN
    // and CY. Finish returns true for them as well, though it asks nothing.
    for (const std::string_view user : {"ANN", "CY", "BOB"}) {
        ASSERT_TRUE(station_.OpenAs(user));
        EXPECT_TRUE(Finish(record));
        EXPECT_EQ(above_.responses, user == "BOB" ? 1 : 0);
    }
    // Finishing asks only the question: the message is answered in the Messages view.
    EXPECT_THAT(above_.scopes, testing::ElementsAre(AnswerOptions::Scope::Question));
}

}  // namespace
}  // namespace qv
