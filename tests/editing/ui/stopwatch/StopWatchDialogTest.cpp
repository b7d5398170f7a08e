/*
 * Opens the stopwatch dialog from a task's entry dialog and follows the start and elapsed time
 * from the fields shown to the entry in memory and, in some tests, to the stored record. A test
 * opens an entry with Open, works the sub-dialog in InStopWatch, then checks entry_; storing needs
 * the entry dialog's own OK as well. SetNow fixes the clock, which a test may move on while the
 * stopwatch dialog is open. The entry, its edit state and the dialog are shared through the
 * fixture, and TearDown gives them up in order.
 */
#include "editing/ui/stopwatch/StopWatchDialog.h"

#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/multiple/MultipleModifyRun.h"
#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/EntryDialogs.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/time/TimeControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <functional>

namespace qv {
namespace {

// A Wednesday at ten in the morning.
constexpr PackedDateTime kNow{2031, 3, 12, 10 * 60};
constexpr PackedDateTime kDue{2031, 3, 20, kNoTime};

class StopWatchDialogTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        SetNow(kNow);
    }
    void TearDown() override
    {
        // The dialog works on entry_, so it goes before the edit is released. The two globals
        // outlive the fixture and are cleared so that the next test starts without a selection or
        // a multiple modify.
        dialog_.reset();
        ReleaseEdit(entry_, opened_);
        gMultipleModify = nullptr;
        gSelection.Clear(true, false);
    }

    /// A task due on kDue whose stopwatch started `minutesAgo` and has `tenths` in it.
    RecordId Task(int minutesAgo, std::int32_t tenths, bool stopped, bool finished = false)
    {
        return AddEntry(EntryType::Task, "report", [=](EntryBuffers& buffers) {
            buffers.header.mainDate = kDue;
            // Minutes count from midnight, so 90 minutes before 10:00 is 600 - 90 = 510, or 8:30.
            // minutesAgo must not exceed 600, or the start would fall before the day begins.
            buffers.header.task.stopwatchStart = kNow.WithMinute(kNow.Minute() - minutesAgo);
            // Tenths of a minute, whose meaning depends on the flag set next. While the stopwatch
            // runs they hold the pauses; once it is stopped, the time counted. So 100 is 10
            // minutes of pauses in a running one, and 800 is 80 elapsed minutes in a stopped one.
            buffers.header.task.stopwatchTenths = tenths;
            buffers.header.typeByte.Set(TypeFlag::StopwatchStopped, stopped);
            if (finished) {
                buffers.header.typeByte.Set(TypeFlag::Finished);
                buffers.header.task.finished = PackedDateTime{2031, 3, 11, kFinishedMinute};
            }
        });
    }

    TEntryDialog& Open(const EditRequest& request)
    {
        dialog_ = OpenEntryDialog(entry_, opened_, request);
        return *dialog_;
    }

    /// Presses the entry dialog's stopwatch button and works the dialog that it opens.
    void InStopWatch(const std::function<void(QDialog&)>& work)
    {
        WorkSubDialog(*dialog_, "stopwatchButton", "stopWatch", work);
    }

    QString State() const { return Find<QLabel>(*dialog_, "stopwatch")->text(); }

    TEntry entry_{session_};
    OpenedEntry opened_;
    std::unique_ptr<TEntryDialog> dialog_;
};

TEST_F(StopWatchDialogTest, ANewTasksStopwatchStartsNow)
{
    Open({.type = EntryType::Task});
    ASSERT_EQ(State(), QStringLiteral("Inactive"));
    InStopWatch([](QDialog& stopWatch) {
        EXPECT_THAT(test::CheckDialog(&stopWatch), testing::IsEmpty());
        EXPECT_EQ(Find<QLineEdit>(stopWatch, "startDate")->text(), QStringLiteral("Wed-Mar 12"));
        EXPECT_EQ(Find<QLineEdit>(stopWatch, "startTime")->text(), QStringLiteral("10:00am"));
        EXPECT_EQ(Find<QLineEdit>(stopWatch, "elapsed")->text(), QStringLiteral("0M"));
        // The caption tells what OK will do next: start an idle stopwatch or stop a running one.
        EXPECT_EQ(OkButton(stopWatch)->text(), QStringLiteral("&Start"));
        QTest::mouseClick(OkButton(stopWatch), Qt::LeftButton);
    });
    EXPECT_EQ(State(), QStringLiteral("Active"));
    const TaskFields& task = entry_.Header().task;
    EXPECT_EQ(task.stopwatchStart, kNow);
    EXPECT_EQ(task.stopwatchTenths, 0);
    EXPECT_FALSE(entry_.Header().typeByte.Has(TypeFlag::StopwatchStopped));
}

TEST_F(StopWatchDialogTest, StoppingKeepsACorrectionAndStoresTheElapsedTime)
{
    // Started 90 minutes ago, with 10 minutes of pauses.
    const RecordId record = Task(90, 100, false);
    Open({.record = record});
    ASSERT_EQ(State(), QStringLiteral("Active"));
    InStopWatch([](QDialog& stopWatch) {
        auto* elapsed = Find<QLineEdit>(stopWatch, "elapsed");
        // 90 minutes less 10 of pauses is 80, and 80 / 60 is 1.33 hours.
        EXPECT_EQ(elapsed->text(), QStringLiteral("1.33H"));
        EXPECT_EQ(OkButton(stopWatch)->text(), QStringLiteral("&Stop"));
        // A leading plus adds to the time shown: 80 + 5 = 85 minutes, or 1.4166 hours, which is
        // cut to 1.41 and not rounded.
        Retype(elapsed, "+5 min");
        QTest::keyClick(elapsed, Qt::Key_Tab, Qt::ShiftModifier);  // Tab would go to OK, which checks itself
        EXPECT_EQ(elapsed->text(), QStringLiteral("1.41H")) << "the correction is shown once made";
        // Two minutes later.
        SetNow(kNow.WithMinute(kNow.Minute() + 2));
        QTest::mouseClick(OkButton(stopWatch), Qt::LeftButton);
    });
    EXPECT_EQ(State(), QStringLiteral("Inactive"));
    // 85 minutes in tenths. The two minutes that passed after the correction are not added, which
    // would have given 870.
    EXPECT_EQ(entry_.Header().task.stopwatchTenths, 850);
    EXPECT_TRUE(entry_.Header().typeByte.Has(TypeFlag::StopwatchStopped));

    // Up to here only the entry in memory has changed; this OK writes the record that ReadEntry
    // fetches.
    QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
    ASSERT_TRUE(dialog_->Saved());
    const TEntry stored = ReadEntry(record);
    EXPECT_EQ(stored.Header().task.stopwatchTenths, 850);
    EXPECT_TRUE(stored.Header().typeByte.Has(TypeFlag::StopwatchStopped));
}

TEST_F(StopWatchDialogTest, AStartPickedOnTheClockTakesTheElapsedTimeAlong)
{
    // Started at 8:30, with 10 minutes of pauses: 80 minutes.
    Open({.record = Task(90, 100, false)});
    InStopWatch([](QDialog& stopWatch) {
        // Five minutes later on the clock, then Enter.
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<TTimePickerDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            QTest::keyClick(&picker->Control(), Qt::Key_Right);
            QTest::keyClick(&picker->Control(), Qt::Key_Return);
        });
        QTest::mouseClick(Find(stopWatch, "timePicker"), Qt::LeftButton);
        EXPECT_EQ(Find<QLineEdit>(stopWatch, "startTime")->text(), QStringLiteral("8:35am"));
        // The start moves from 8:30 to 8:35 and the 10 minutes of pauses stay, so 85 - 10 = 75
        // minutes remain, 1.25 hours or 750 tenths.
        EXPECT_EQ(Find<QLineEdit>(stopWatch, "elapsed")->text(), QStringLiteral("1.25H"));
        QTest::mouseClick(OkButton(stopWatch), Qt::LeftButton);
    });
    EXPECT_EQ(entry_.Header().task.stopwatchStart, kNow.WithMinute(8 * 60 + 35));
    EXPECT_EQ(entry_.Header().task.stopwatchTenths, 750);
    EXPECT_TRUE(entry_.Header().typeByte.Has(TypeFlag::StopwatchStopped));
}

TEST_F(StopWatchDialogTest, AnImpossibleElapsedTimeIsRefusedAsTheFieldIsLeft)
{
    Open({.record = Task(120, 800, true)});
    InStopWatch([this](QDialog& stopWatch) {
        auto* elapsed = Find<QLineEdit>(stopWatch, "elapsed");
        // Started two hours ago, the stopwatch can have counted 120 minutes at most, so 180 is
        // refused.
        Retype(elapsed, "3 hr");
        QTest::keyClick(elapsed, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !user_.boxes.empty(); }));
        EXPECT_THAT(user_.TakeTexts(),
                    testing::ElementsAre("Elapsed time not possible given start date and time."));
        EXPECT_EQ(QApplication::focusWidget(), elapsed);
        stopWatch.reject();
    });
    EXPECT_TRUE(entry_.Header().typeByte.Has(TypeFlag::StopwatchStopped));
    EXPECT_EQ(entry_.Header().task.stopwatchTenths, 800);
}

TEST_F(StopWatchDialogTest, ClearingTheStartReopensAFinishedTask)
{
    Open({.record = Task(30, 300, true, true)});
    ASSERT_EQ(Find<QRadioButton>(*dialog_, "single")->text(), QStringLiteral("Finishe&d"));
    InStopWatch([](QDialog& stopWatch) {
        auto* date = Find<QLineEdit>(stopWatch, "startDate");
        // Without a start date there is no start at all: the time goes blank and the elapsed time
        // turns to "None". OK then also takes away the finished state.
        Retype(date, "");
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(Find<QLineEdit>(stopWatch, "startTime")->text(), QString());
        EXPECT_EQ(Find<QLineEdit>(stopWatch, "elapsed")->text(), QStringLiteral("None"));
        QTest::mouseClick(OkButton(stopWatch), Qt::LeftButton);
    });
    EXPECT_FALSE(entry_.Header().IsFinished());
    // Year 0 marks a stopwatch with no start.
    EXPECT_EQ(entry_.Header().task.stopwatchStart.Year(), 0);
    // The date field edits the due date again.
    EXPECT_EQ(Find<QRadioButton>(*dialog_, "single")->text(), QStringLiteral("&Date"));
    EXPECT_EQ(Find<QLineEdit>(*dialog_, "date")->text(), QStringLiteral("Thu-Mar 20,2031"));
}

TEST_F(StopWatchDialogTest, MultipleModifyGivesTheSelectedTasksTheStartTyped)
{
    InstallMultipleModify();
    gSelection.Clear(true, false);
    // One running and one stopped, so a change to either state would show in typeByte.
    const RecordId tasks[] = {Task(90, 100, false), Task(120, 800, true)};
    // Toggle would drop a record that is already selected, so the selection is emptied first.
    for (const RecordId record : tasks)
        gSelection.Toggle({.record = record, .type = EntryType::Task}, Anchor::Keep);
    const EntryHeader before[] = {ReadEntry(tasks[0]).Header(), ReadEntry(tasks[1]).Header()};

    Open({.type = EntryType::Multiple, .multipleModify = true});
    EXPECT_EQ(State(), QStringLiteral("Unchanged"));
    InStopWatch([](QDialog& stopWatch) {
        EXPECT_EQ(OkButton(stopWatch)->text(), QStringLiteral("OK")) << "it neither starts nor stops";
        auto* time = Find<QLineEdit>(stopWatch, "startTime");
        EXPECT_EQ(time->text(), QStringLiteral("Unchanged"));
        // Only the time is typed. Both stopwatches started on 12 March, and that day is kept while
        // the time becomes 7:15, minute 435.
        Retype(time, "7:15");
        QTest::keyClick(time, Qt::Key_Tab);
        QTest::mouseClick(OkButton(stopWatch), Qt::LeftButton);
    });
    EXPECT_EQ(State(), QStringLiteral("Changed")) << "no stopwatch is started or stopped";
    QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
    ASSERT_TRUE(dialog_->Saved());

    for (std::size_t n = 0; n < std::size(tasks); ++n) {
        const EntryHeader header = ReadEntry(tasks[n]).Header();
        EXPECT_EQ(header.task.stopwatchStart, kNow.WithMinute(7 * 60 + 15)) << n;
        // Only the start: the due date keeps its time of day, and the time counted stays.
        EXPECT_EQ(header.mainDate, before[n].mainDate) << n;
        EXPECT_EQ(header.task.stopwatchTenths, before[n].task.stopwatchTenths) << n;
        EXPECT_EQ(header.typeByte, before[n].typeByte) << n;
    }
}

}  // namespace
}  // namespace qv
