/*
 * Works the follow-up dialog as a user reaches it, through the Follow-Up button of the entry
 * dialog, and checks both the entry in memory and the one stored. A test opens the entry dialog
 * with Open, does its typing and clicking inside InFollowUp, and then reads the followUpDate label
 * and entry_. Two steps are kept apart throughout: OK in the follow-up dialog changes entry_, and
 * OK in the entry dialog writes it to the database, where ReadEntry fetches it afresh. The last
 * test takes the same path over a selection of notes in Multiple Modify, where entry_ is a
 * template and not a note.
 */
#include "editing/ui/followup/FollowUpDialog.h"

#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/multiple/MultipleModifyRun.h"
#include "entries/Now.h"
#include "entries/format/RecurrenceText.h"
#include "entries/selection/EntrySelection.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/EntryDialogs.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

#include <functional>

namespace qv {
namespace {

// 12 March 2031, a Wednesday, at 9:00am: the fourth value counts minutes from midnight, so 9 * 60
// is 540. SetNow makes it the current time, which lets a test predict the days that the dialog
// fills in by itself.
constexpr PackedDateTime kToday{2031, 3, 12, 9 * 60};
// A Thursday, eight days after kToday. It carries no time of day, because the time of a follow-up
// is held in the alarm.
constexpr PackedDateTime kFollowUp{2031, 3, 20, kNoTime};

// Keeps one entry open at a time, together with the dialog that edits it.
class FollowUpDialogTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        SetNow(kToday);
    }
    void TearDown() override
    {
        // The dialog goes first, since it was opened on entry_ and opened_, which ReleaseEdit then
        // gives back. The two globals outlive a test and would hand its selection and its Multiple
        // Modify run to the next one.
        dialog_.reset();
        ReleaseEdit(entry_, opened_);
        gMultipleModify = nullptr;
        gSelection.Clear(true, false);
    }

    /// A note that is to be followed up on kFollowUp at 10:00, with two days' notice.
    RecordId DatedNote()
    {
        return AddEntry(EntryType::Note, "call back", [](EntryBuffers& buffers) {
            buffers.header.mainDate = kFollowUp;
            buffers.header.alarm = kFollowUp.WithMinute(600);
            buffers.header.advanceNotice = AdvanceNotice(2, DateUnit::Days);
        });
    }

    /// The entry dialog of the entry, as the launcher opens it.
    TEntryDialog& Open(const EditRequest& request)
    {
        // The dialog works on entry_ itself, so a test can see there what has not been stored yet.
        // A dialog still held in dialog_ would be destroyed only after the new one was made, which
        // is why a test that opens several resets dialog_ in between.
        dialog_ = OpenEntryDialog(entry_, opened_, request);
        return *dialog_;
    }

    /// Presses the entry dialog's Follow-Up button and works the dialog that it opens.
    void InFollowUp(const std::function<void(QDialog&)>& work)
    {
        // Open must have been called before, as dialog_ is dereferenced here. The work has been
        // done by the time this returns, so the checks after it see the outcome.
        WorkSubDialog(*dialog_, "followUp", "followUp", work);
    }

    // What the entry dialog says of the follow-up: a day, a recurrence in words, or Unchanged and
    // Changed in Multiple Modify.
    QString FollowUpText() const { return Find<QLabel>(*dialog_, "followUpDate")->text(); }

    // dialog_ is declared after the entry and its opened state, so it is also destroyed before
    // them if TearDown has not reset it.
    TEntry entry_{session_};
    OpenedEntry opened_;
    std::unique_ptr<TEntryDialog> dialog_;
};

TEST_F(FollowUpDialogTest, ADayAndAnAlarmReachTheEntryAtOkAndItsTemplateWordsStayAsTheyWere)
{
    const RecordId record = DatedNote();
    Open({.record = record});
    ASSERT_EQ(FollowUpText(), QStringLiteral("Thu-Mar 20,2031"));
    // A copy and not a reference, since entry_ changes when the follow-up dialog closes with OK.
    const EntryHeader before = entry_.Header();

    InFollowUp([](QDialog& followUp) {
        EXPECT_THAT(test::CheckDialog(&followUp), testing::IsEmpty());
        auto* date = Find<QLineEdit>(followUp, "date");
        EXPECT_EQ(QApplication::focusWidget(), date);
        Retype(date, "3/25/2031");
        Retype(Find(followUp, "alarm"), "4:30pm");
        // Once the focus has moved on, the date reads in the program's own form: the typed
        // 3/25/2031 has become Tue-Mar 25,2031.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(date->text(), QStringLiteral("Tue-Mar 25,2031"));
        QTest::mouseClick(OkButton(followUp), Qt::LeftButton);
        EXPECT_FALSE(followUp.isVisible());
    });
    EXPECT_EQ(FollowUpText(), QStringLiteral("Tue-Mar 25,2031"));
    const EntryHeader& header = entry_.Header();
    EXPECT_EQ(header.mainDate, (PackedDateTime{2031, 3, 25, kNoTime}));
    // Only a time was typed for the alarm; its day comes from the date field. 4:30pm is minute 16
    // * 60 + 30 = 990, while mainDate stays without a time.
    EXPECT_EQ(header.alarm, (PackedDateTime{2031, 3, 25, 16 * 60 + 30}));
    // The words in which a Multiple Modify template carries its steps are the queue's links, the text's size
    // and a word list in a stored entry.
    EXPECT_EQ(header.queueNext, before.queueNext);
    EXPECT_EQ(header.queuePrev, before.queuePrev);
    EXPECT_EQ(header.textSize, before.textSize);
    EXPECT_EQ(header.oldWordList, before.oldWordList);
    EXPECT_EQ(header.newWordList, before.newWordList);

    // So far the change is in entry_ alone; this OK stores it.
    QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
    ASSERT_TRUE(dialog_->Saved());
    const TEntry stored = ReadEntry(record);
    EXPECT_EQ(stored.Header().mainDate, (PackedDateTime{2031, 3, 25, kNoTime}));
    EXPECT_EQ(stored.Header().alarm.Minute(), 16 * 60 + 30);
}

TEST_F(FollowUpDialogTest, ClearingTheDayClearsTheAlarmAndTheNoticeAsTheFocusMovesOn)
{
    Open({.record = DatedNote()});
    InFollowUp([](QDialog& followUp) {
        auto* alarm = Find<QLineEdit>(followUp, "alarm");
        auto* notice = Find<QComboBox>(followUp, "notice");
        EXPECT_EQ(alarm->text(), QStringLiteral("10:00am"));
        EXPECT_EQ(notice->currentText(), QStringLiteral("2 Days"));
        // Without a day there is nothing for an alarm or a notice to belong to, so 10:00am must
        // turn empty and 2 Days must turn to No while the dialog is still open.
        Retype(Find(followUp, "date"), "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(alarm->text(), QString());
        EXPECT_EQ(notice->currentText(), QStringLiteral("No"));
        // And an alarm gives it the view's day again, which is today without a view.
        Retype(alarm, "8:00");
        QTest::keyClick(alarm, Qt::Key_Tab);
        EXPECT_EQ(Find<QLineEdit>(followUp, "date")->text(), QStringLiteral("Wed-Mar 12,2031"));
        followUp.accept();
    });
    // No day was typed after the date was emptied, yet the alarm has one: it took today's, at
    // minute 8 * 60 = 480. The 8:00 without am or pm counts as morning.
    EXPECT_EQ(entry_.Header().alarm, kToday.WithMinute(8 * 60));
}

TEST_F(FollowUpDialogTest, ARecurringFollowUpShowsItsSeriesAndIsSavedAsOne)
{
    const RecordId record = DatedNote();
    Open({.record = record});
    InFollowUp([this](QDialog& followUp) {
        // A new series is daily.
        TWhenShown series("", [](QWidget* recurrence) { static_cast<QDialog*>(recurrence)->accept(); });
        QTest::mouseClick(Find<QPushButton>(followUp, "recurring"), Qt::LeftButton);
        EXPECT_TRUE(series.Ran());
        // A widget has the focus only in the active window, so the dialog is made active again
        // after the recurrence dialog has closed; the focus check on the notice below depends on
        // it.
        QApplication::setActiveWindow(&followUp);
        // For a series the text of the recurrence is shown and the single day is hidden.
        EXPECT_FALSE(Find(followUp, "date")->isVisible());
        EXPECT_TRUE(Find(followUp, "recurrenceText")->isVisible());
        EXPECT_FALSE(Find<QRadioButton>(followUp, "single")->isChecked());
        Retype(Find(followUp, "alarm"), "7:45");
        // The notice of two days would reach the next day's follow-up.
        QTest::mouseClick(OkButton(followUp), Qt::LeftButton);
        // OK is refused because a daily series leaves no whole day between two follow-ups. The
        // dialog stays open with the focus on the field to be corrected, and with the first item
        // of that list the same OK goes through.
        EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Advanced Notice Can't Exceed 0 Day(s)."));
        auto* notice = Find<QComboBox>(followUp, "notice");
        EXPECT_TRUE(notice->hasFocus());
        notice->setCurrentIndex(0);
        QTest::mouseClick(OkButton(followUp), Qt::LeftButton);
        EXPECT_FALSE(followUp.isVisible());
    });
    const RecurrenceInfo& recurrence = entry_.buffers.recurrence;
    ASSERT_TRUE(recurrence.IsSeries());
    EXPECT_EQ(FollowUpText().toStdString(), FormatRecurrence(recurrence.pattern));
    // A series leaves no day in mainDate, whose year reads 0; its days come from the recurrence.
    // That one starts on 12 March, today, and not on 20 March, the day the note had before.
    EXPECT_EQ(entry_.Header().mainDate.Year(), 0) << "the entry dialog took the mark away";
    EXPECT_EQ(recurrence.first, kToday.DateOnly()) << "a note's series starts on the view's day";

    QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
    ASSERT_TRUE(dialog_->Saved());
    const TEntry stored = ReadEntry(record);
    EXPECT_TRUE(stored.Header().HasRepeatSlot());
    EXPECT_EQ(stored.buffers.recurrence.pattern, recurrence.pattern);
    EXPECT_EQ(stored.Header().alarm.Minute(), 7 * 60 + 45);
}

TEST_F(FollowUpDialogTest, CancelAndARefusedOkLeaveTheEntryAsItWas)
{
    Open({.record = DatedNote()});
    // Taken after Open, so that only what the follow-up dialog does can make a difference.
    const EntryBuffers before = entry_.buffers;

    // A series chosen, then Cancel.
    InFollowUp([](QDialog& followUp) {
        TWhenShown series("", [](QWidget* recurrence) { static_cast<QDialog*>(recurrence)->accept(); });
        QTest::mouseClick(Find<QPushButton>(followUp, "recurring"), Qt::LeftButton);
        QApplication::setActiveWindow(&followUp);
        followUp.reject();
    });
    EXPECT_EQ(entry_.buffers.recurrence, before.recurrence);
    EXPECT_EQ(entry_.Header(), before.header);
    EXPECT_EQ(FollowUpText(), QStringLiteral("Thu-Mar 20,2031"));

    // A day typed, and an alarm that OK cannot read; then Cancel.
    InFollowUp([](QDialog& followUp) {
        // A day that can be read, so that the refusal below is due to the alarm alone.
        Retype(Find(followUp, "date"), "4/2/2031");
        auto* alarm = Find<QLineEdit>(followUp, "alarm");
        Retype(alarm, "qqq");
        QTest::mouseClick(OkButton(followUp), Qt::LeftButton);
        EXPECT_TRUE(followUp.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), alarm);
        EXPECT_EQ(alarm->text(), QStringLiteral("10:00am")) << "the alarm as it was";
        followUp.reject();
    });
    // The readable day must not have reached the entry either, although it was typed before the
    // alarm was refused.
    EXPECT_EQ(entry_.buffers.recurrence, before.recurrence);
    EXPECT_EQ(entry_.Header(), before.header);
}

TEST_F(FollowUpDialogTest, ASeriesCanBeMadeASingleDayAgain)
{
    const RecordId record = AddEntry(EntryType::Note, "weekly", [](EntryBuffers& buffers) {
        // Starts today and runs to MaxDate, so the note has no single day when the dialog opens.
        buffers.recurrence = {RecurrencePattern::Daily(), kToday.DateOnly(), MaxDate};
    });
    Open({.record = record});
    ASSERT_EQ(FollowUpText().toStdString(), FormatRecurrence(RecurrencePattern::Daily()));
    InFollowUp([](QDialog& followUp) {
        // With a series the focus starts on the recurring button, whereas a dated note starts on
        // the date.
        EXPECT_EQ(QApplication::focusWidget(), Find(followUp, "recurring"));
        QTest::mouseClick(Find<QRadioButton>(followUp, "single"), Qt::LeftButton);
        auto* date = Find<QLineEdit>(followUp, "date");
        EXPECT_TRUE(date->isVisible());
        Retype(date, "3/30/2031");
        QTest::mouseClick(OkButton(followUp), Qt::LeftButton);
    });
    EXPECT_EQ(FollowUpText(), QStringLiteral("Sun-Mar 30,2031"));
    QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
    ASSERT_TRUE(dialog_->Saved());
    const TEntry stored = ReadEntry(record);
    // Both halves must be stored: the repeat slot has to go, or the note would still count as a
    // series beside its new day.
    EXPECT_FALSE(stored.Header().HasRepeatSlot());
    EXPECT_EQ(CompareDates(stored.Header().mainDate, PackedDateTime{2031, 3, 30}), 0);
}

// In Multiple Modify the dialog's answer reaches the selected notes only through OK, and only what was typed.
TEST_F(FollowUpDialogTest, MultipleModifyMovesTheSelectedFollowUpsOnlyAfterOk)
{
    InstallMultipleModify();
    gSelection.Clear(true, false);
    std::vector<RecordId> notes;
    // Two different days, so that a step can be told from a fixed date: +2 d must give 22 and 27
    // March and not the same day twice.
    for (const int day : {20, 25}) {
        notes.push_back(AddEntry(EntryType::Note, "note", [day](EntryBuffers& buffers) {
            buffers.header.mainDate = PackedDateTime{2031, 3, day, kNoTime};
            buffers.header.alarm = PackedDateTime{2031, 3, day, 600};
        }));
        gSelection.Toggle({.record = notes.back(), .type = EntryType::Note}, Anchor::Keep);
    }
    std::vector<EntryHeader> before;
    for (const RecordId record : notes)
        before.push_back(ReadEntry(record).Header());
    // With ok the follow-up dialog is closed by OK, without it by Cancel; with again it is opened
    // a second time. The entry dialog itself is closed by OK in either case, so a cancelled step
    // that had still left a trace would show up in the notes.
    const auto run = [this](bool ok, bool again) {
        // A new template for each run; the old one would bring along the steps of the run before.
        entry_ = TEntry(session_);
        Open({.type = EntryType::Multiple, .multipleModify = true});
        EXPECT_EQ(FollowUpText(), QStringLiteral("Unchanged"));
        InFollowUp([ok](QDialog& followUp) {
            EXPECT_FALSE(Find(followUp, "recurring")->isEnabled());
            auto* date = Find<QLineEdit>(followUp, "date");
            Retype(date, "+2 d");
            // Checked as the focus moves on: a cancelled dialog must not leave its mark all the same.
            QTest::keyClick(date, Qt::Key_Tab);
            if (ok)
                QTest::mouseClick(OkButton(followUp), Qt::LeftButton);
            else
                followUp.reject();
        });
        EXPECT_EQ(FollowUpText(), ok ? QStringLiteral("Changed") : QStringLiteral("Unchanged"));
        if (again) {
            // Opened again and left as it reads: the step taken before still stands.
            InFollowUp([](QDialog& followUp) {
                EXPECT_EQ(Find<QLineEdit>(followUp, "date")->text(), QStringLiteral("Unchanged"));
                QTest::mouseClick(OkButton(followUp), Qt::LeftButton);
            });
            EXPECT_EQ(FollowUpText(), QStringLiteral("Changed"));
        }
        QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
        EXPECT_TRUE(dialog_->Saved());
        // The next run replaces entry_, so the dialog opened on it has to be gone by then.
        dialog_.reset();
    };

    run(false, false);
    for (std::size_t n = 0; n < notes.size(); ++n)
        EXPECT_EQ(ReadEntry(notes[n]).Header().mainDate, before[n].mainDate) << n;

    // Opening the dialog again must neither lose the step nor take it twice: the notes move from
    // 20 to 22 and from 25 to 27 March, not to 24 and 29.
    run(true, true);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const EntryHeader header = ReadEntry(notes[n]).Header();
        EXPECT_EQ(header.mainDate, AddDays(before[n].mainDate, 2)) << n;
        EXPECT_EQ(header.alarm.Minute(), 600) << n << ": the alarm's time was not typed";
        EXPECT_EQ(header.advanceNotice, before[n].advanceNotice) << n;
    }
}

}  // namespace
}  // namespace qv
