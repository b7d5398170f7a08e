#include "editing/stopwatch/StopWatchForm.h"

#include "entries/Now.h"
#include "support/Sandbox.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

// A Wednesday at ten in the morning.
constexpr PackedDateTime kNow{2031, 3, 12, 10 * 60};
constexpr const char* kNotPossible = "Elapsed time not possible given start date and time.";

PackedDateTime MinutesBefore(PackedDateTime time, int minutes)
{
    return time.WithMinute(time.Minute() - minutes);
}

PackedDateTime MinutesAfter(PackedDateTime time, int minutes)
{
    return time.WithMinute(time.Minute() + minutes);
}

/// A task's header with its stopwatch as stored.
EntryHeader TaskWith(Stopwatch stopwatch)
{
    EntryHeader header;
    header.SetType(EntryType::Task);
    stopwatch.WriteTo(header);
    return header;
}

const Stopwatch kNeverStarted{.start = PackedDateTime{}.WithMinute(kNoTime), .stopped = true};
/// Started 90 minutes ago, with 10 minutes of pauses: 80 minutes so far.
const Stopwatch kRunning{.start = MinutesBefore(kNow, 90), .tenths = 100};
/// Stopped at 80 minutes; it was started 120 minutes ago.
const Stopwatch kStopped{.start = MinutesBefore(kNow, 120), .tenths = 800, .stopped = true};

class StopWatchFormTest : public TSandbox {
protected:
    void SetUp() override { gNow = kNow; }
};

TEST_F(StopWatchFormTest, OpensOnWhatTheStopwatchHasDoneAndWhatOkWillDo)
{
    const struct {
        const char* what;
        Stopwatch stored;
        StopwatchAction action;
        const char* elapsed;
        PackedDateTime start;
        const char* time;
    } cases[] = {
        {"a task without a stopwatch starts now", kNeverStarted, StopwatchAction::Start, "0M", kNow,
         "10:00am"},
        {"a running one stops", kRunning, StopwatchAction::Stop, "1.33H", kRunning.start, "8:30am"},
        {"a stopped one runs on", kStopped, StopwatchAction::Restart, "1.33H", kStopped.start, "8:00am"},
    };
    for (const auto& [what, stored, action, elapsed, start, time] : cases) {
        TStopWatchForm form(TaskWith(stored), false, kNow);
        EXPECT_EQ(form.Action(), action) << what;
        EXPECT_EQ(form.ElapsedText(kNow), elapsed) << what;
        EXPECT_EQ(form.Start(), start) << what;
        EXPECT_EQ(form.StartTimeText(), time) << what;
    }
}

TEST_F(StopWatchFormTest, OkStoresTheElapsedTimeExactly)
{
    // What OK stores from each state, with the elapsed field left as it opened or typed into; OK comes
    // `later` minutes after the dialog opened.
    const struct {
        const char* what;
        Stopwatch stored;
        const char* typed;  // null: the field left as it was
        int later;
        std::int32_t tenths;
        bool stopped;
    } cases[] = {
        {"stopping keeps the time since the start less the pauses", kRunning, nullptr, 0, 800, true},
        {"and counts the minutes that the dialog was open", kRunning, nullptr, 5, 850, true},
        {"restarting turns the time not counted into pauses", kStopped, nullptr, 0, 400, false},
        {"starting deducts nothing", kNeverStarted, nullptr, 0, 0, false},
        {"a plus adds to a running stopwatch", kRunning, "+5M", 0, 850, true},
        {"a minus takes from it", kRunning, "-5M", 0, 750, true},
        {"a plus adds to a stopped one", kStopped, "+10M", 0, 300, false},
        {"an amount replaces it", kRunning, "30M", 0, 300, true},
        {"an amount of a stopped one", kStopped, "1.5H", 0, 300, false},
    };
    for (const auto& [what, stored, typed, later, tenths, stopped] : cases) {
        TStopWatchForm form(TaskWith(stored), false, kNow);
        const std::string shown = form.ElapsedText(kNow);
        const PackedDateTime ok = MinutesAfter(kNow, later);
        if (typed != nullptr) {
            EXPECT_TRUE(form.CheckElapsed(typed, kNow).ok) << what;
        }
        EXPECT_TRUE(form.CheckElapsed(typed != nullptr ? form.ElapsedText(kNow) : shown, ok).ok) << what;
        const Stopwatch result = form.Result(ok);
        EXPECT_EQ(result.tenths, tenths) << what;
        EXPECT_EQ(result.stopped, stopped) << what;
        EXPECT_EQ(result.start, stored.start.Year() != 0 ? stored.start : kNow) << what;
    }
}

TEST_F(StopWatchFormTest, AnElapsedTimeMustLieBetweenNothingAndTheTimeSinceTheStart)
{
    // 90 minutes since the start of each.
    const Stopwatch running{.start = MinutesBefore(kNow, 90), .tenths = 100};  // 80 minutes
    const Stopwatch stopped{.start = MinutesBefore(kNow, 90), .tenths = 800, .stopped = true};
    const struct {
        const char* typed;
        bool ok;
    } cases[] = {
        {"+10M", true}, {"+11M", false}, {"-80M", true}, {"-81M", false},
        {"90M", true},  {"91M", false},  {"0M", true},   {"", true},
    };
    for (const Stopwatch& stored : {running, stopped}) {
        for (const auto& [typed, ok] : cases) {
            TStopWatchForm form(TaskWith(stored), false, kNow);
            (void)form.ElapsedText(kNow);
            const FieldView view = form.CheckElapsed(typed, kNow);
            EXPECT_EQ(view.ok, ok) << typed << (stored.stopped ? " stopped" : " running");
            if (!ok) {
                EXPECT_EQ(view.error, kNotPossible) << typed;
            }
        }
    }
}

TEST_F(StopWatchFormTest, ASignedAmountCountsOnceAndIsShownAsTheResult)
{
    TStopWatchForm form(TaskWith(kRunning), false, kNow);
    (void)form.ElapsedText(kNow);
    const FieldView left = form.CheckElapsed("+10M", kNow);
    ASSERT_TRUE(left.ok);
    EXPECT_EQ(left.text, "1.50H");
    // OK checks the field again; it now shows the result, which is not added a second time.
    EXPECT_TRUE(form.CheckElapsed(*left.text, kNow).ok);
    EXPECT_EQ(form.Result(kNow).tenths, 900);
    EXPECT_TRUE(form.Changes().Has(ChangedElapsed));
}

TEST_F(StopWatchFormTest, TheRoundedTextIsNeverReadBack)
{
    // 80 minutes show as 1.33 hours, which would be 79.8 minutes.
    TStopWatchForm form(TaskWith(kStopped), false, kNow);
    ASSERT_EQ(form.ElapsedText(kNow), "1.33H");
    EXPECT_TRUE(form.CheckElapsed("1.33H", kNow).ok);
    EXPECT_EQ(form.Result(kNow).tenths, 400) << "120 minutes since the start less exactly 80";
    EXPECT_FALSE(form.Changes().Has(ChangedElapsed));
}

TEST_F(StopWatchFormTest, MovingTheStartOfARunningStopwatchMovesItsElapsedTime)
{
    TStopWatchForm form(TaskWith(kRunning), false, kNow);
    (void)form.ElapsedText(kNow);
    ASSERT_TRUE(form.CheckStartTime("7:30", kNow).ok);  // an hour earlier
    EXPECT_EQ(form.ElapsedText(kNow), "2.33H");
    EXPECT_TRUE(form.CheckElapsed("2.33H", kNow).ok);
    EXPECT_EQ(form.Result(kNow).tenths, 1400);
    EXPECT_TRUE(form.Changes().Has(ChangedTimerStart));

    // A stopped one keeps its time; one that no longer fits after its start is refused.
    TStopWatchForm later(TaskWith(kStopped), false, kNow);
    const std::string shown = later.ElapsedText(kNow);
    ASSERT_TRUE(later.CheckStartTime("9:30", kNow).ok);  // 30 minutes ago, after 80 minutes of work
    EXPECT_EQ(later.ElapsedText(kNow), shown);
    EXPECT_EQ(later.CheckElapsed(shown, kNow).error, kNotPossible);

    // One that never ran, started an hour ago: it counts the whole hour, unless a shorter time is typed,
    // which it keeps, the rest of the hour being a pause.
    for (const auto& [typed, tenths] : {std::pair{"", 0}, std::pair{"30M", 300}}) {
        TStopWatchForm fresh(TaskWith(kNeverStarted), false, kNow);
        (void)fresh.ElapsedText(kNow);
        ASSERT_TRUE(fresh.CheckStartTime("9:00", kNow).ok);
        EXPECT_EQ(fresh.ElapsedText(kNow), "60M");
        if (*typed != 0) {
            ASSERT_TRUE(fresh.CheckElapsed(typed, kNow).ok);
        }
        const Stopwatch result = fresh.Result(kNow);
        EXPECT_EQ(result.tenths, tenths) << typed;
        EXPECT_FALSE(result.stopped) << typed;
        EXPECT_EQ(result.start, MinutesBefore(kNow, 60)) << typed;
    }
}

TEST_F(StopWatchFormTest, ClearingTheStartStopsTheStopwatchAndReopensTheTask)
{
    Stopwatch finished = kRunning;
    finished.finished = PackedDateTime{2031, 3, 11, kFinishedMinute};
    finished.isFinished = true;
    TStopWatchForm form(TaskWith(finished), false, kNow);
    const FieldView view = form.CheckStartDate("", false, kNow);
    ASSERT_TRUE(view.ok);
    EXPECT_EQ(form.StartTimeText(), "");
    EXPECT_EQ(form.ElapsedText(kNow), "None");
    const Stopwatch result = form.Result(kNow);
    EXPECT_EQ(result.start.Year(), 0);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.tenths, 0);
    EXPECT_FALSE(result.isFinished);
    EXPECT_EQ(result.finished.Year(), 0);

    // Typing an elapsed time then starts it now, and only nothing fits.
    EXPECT_EQ(form.CheckElapsed("5M", kNow).error, kNotPossible);
    EXPECT_EQ(form.Start(), kNow);
}

TEST_F(StopWatchFormTest, AStartBefore1987IsRefusedByOkOnly)
{
    TStopWatchForm form(TaskWith(kNeverStarted), false, kNow);
    EXPECT_TRUE(form.CheckStartDate("12/31/1986", false, kNow).ok);
    EXPECT_EQ(form.CheckStartDate("12/31/1986", true, kNow).error, "Date must be after Jan 1, 1987.");
    EXPECT_TRUE(form.CheckStartDate("1/1/1987", true, kNow).ok);
    EXPECT_EQ(form.Start(), (PackedDateTime{1987, 1, 1, kNow.Minute()}));
}

TEST_F(StopWatchFormTest, TextThatCannotBeReadLeavesTheFieldAsItWas)
{
    TStopWatchForm form(TaskWith(kRunning), false, kNow);
    const std::string shown = form.ElapsedText(kNow);
    const struct {
        FieldView view;
        std::string text;
    } cases[] = {
        {form.CheckStartDate("xyz", false, kNow), form.StartDateText()},
        {form.CheckStartTime("xyz", kNow), "8:30am"},
        {form.CheckStartTime("", kNow), "8:30am"},  // a dated start needs its moment
        {form.CheckElapsed("a while", kNow), shown},
    };
    for (const auto& [view, text] : cases) {
        EXPECT_FALSE(view.ok) << text;
        EXPECT_EQ(view.text, text);
    }
    EXPECT_EQ(form.Result(kNow).tenths, 800);
    EXPECT_EQ(form.Changes(), ChangeFlags());
}

TEST_F(StopWatchFormTest, MultipleModifyLeavesFieldsThatReadUnchanged)
{
    TStopWatchForm form(TaskWith(kNeverStarted), true, kNow);
    EXPECT_EQ(form.StartDateText(), "Unchanged");
    EXPECT_EQ(form.StartTimeText(), "Unchanged");
    EXPECT_EQ(form.ElapsedText(kNow), "Unchanged");
    EXPECT_TRUE(form.CheckStartDate("unchanged", true, kNow).ok);
    EXPECT_TRUE(form.CheckStartTime("Changed", kNow).ok);
    EXPECT_TRUE(form.CheckElapsed("UNCHANGED", kNow).ok);
    EXPECT_EQ(form.Changes(), ChangeFlags());

    EXPECT_TRUE(form.CheckStartTime("8:00", kNow).ok);
    EXPECT_EQ(form.Changes(), ChangeFlags(ChangedTimerStart));
    // The tasks take the whole start: both fields show it from now on, as a time picked does too.
    EXPECT_NE(form.StartDateText(), "Unchanged");
    EXPECT_EQ(form.StartTimeText(), "8:00am");
    form.PickStartTime(9 * 60, kNow);
    EXPECT_EQ(form.StartTimeText(), "9:00am");
    EXPECT_EQ(form.ElapsedText(kNow), "Unchanged");
}

}  // namespace
}  // namespace qv
