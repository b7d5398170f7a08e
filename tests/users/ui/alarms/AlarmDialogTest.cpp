/*
 * Rings alarms and urgent messages in real Alarm dialogs and checks what the user sees, hears and
 * keeps in the mailbox. A dialog runs while the check that opened it waits, so a TAnswerAlarms has
 * to be in place first; it acts from inside the dialog and closes it with Esc if need be. RingAt
 * puts this together for the timer's check: it sets the clock, keeps what Read finds in shown_,
 * and runs the test's own work. Two TAlarmWindows share shownWord_, and time passes in an open
 * dialog by calls of TickDuringAlarm, four to a minute, not by waiting.
 */
#include "users/ui/AlarmDialog.h"

#include "entries/Now.h"
#include "storage/Layout.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserProfile.h"
#include "users/alarms/AlarmFixture.h"
#include "users/alarms/Mailbox.h"
#include "users/notices/NoticeReceiver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace qv {
namespace {

// Replaces the shared names among an entry's assignees with the given members. The set is built at
// once and captured by value, since the initializer list does not outlive the call.
EntryEdit For(std::initializer_list<int> names)
{
    return
        [set = MemberSet::Of(names)](EntryBuffers& entry) { entry.whoCat.items.assignees.sharedNames = set; };
}

/// Wednesday the 12th of March is the third day of ten.
const EntryEdit kTenDays = EveryDay(10, 20);

/// What the Alarm dialog showed as it opened.
struct ShownAlarm {
    std::string alarm;
    std::string person;
    std::string text;
    bool mayDisable = false;
    bool maySnooze = false;
    bool active = false;
    // The length of user_.beeps at the moment of reading, not a count kept for each dialog.
    std::size_t beeps = 0;
};

/// Does the action in every Alarm dialog that opens, once it is active, and closes it if the action did not.
class TAnswerAlarms : public QObject {
public:
    explicit TAnswerAlarms(std::function<void(TAlarmDialog&)> action) : action_(std::move(action))
    {
        // A filter on the application object also sees the events of dialogs that do not exist
        // yet. Qt drops it when this object is destroyed, so it works just as long as its scope
        // lasts.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = dynamic_cast<TAlarmDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr) {
            ++shown;
            // The Show event comes before the window is active, so the action is put off until the
            // event loop runs. The QPointer turns null if the dialog is destroyed in the meantime.
            QTimer::singleShot(0, this, [this, dialog = QPointer<TAlarmDialog>(dialog)] {
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                action_(*dialog);
                // Without this key the check that waits for the dialog would not return. The
                // action may have closed or even destroyed the dialog, so both are tested.
                if (dialog && dialog->isVisible())
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
        }
        // Lets the event go on to the dialog; true would swallow it.
        return false;
    }

    int shown = 0;

private:
    std::function<void(TAlarmDialog&)> action_;
};

/// ANN's workstation with her mailboxes, whose alarms ring in real Alarm dialogs: one for the main timer's
/// checks and one for those that notices start. No sound system is reached, so each sound is four beeps.
class AlarmDialog : public TWithAlarms<TNetworkDatabaseTest> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(setenv("CANBERRA_DRIVER", "none-such", 1), 0);
        TWithAlarms::SetUp();
        // With ten minutes, an alarm that rings at 10:00 and is snoozed comes back at 10:10.
        gPreferences.snoozeInterval = 10;
    }

    /// Sets the clock, runs the timer's check and does `work` in the one dialog that it is to open.
    void RingAt(PackedDateTime now, const std::function<void(TAlarmDialog&)>& work)
    {
        SetNow(now);
        const TAnswerAlarms answer([&](TAlarmDialog& dialog) {
            EXPECT_EQ(shownWord_, &dialog);
            // Read comes before the work, which may close the dialog, so that the test can still
            // look at shown_ after RingAt has returned.
            shown_ = Read(dialog);
            work(dialog);
        });
        // Comes back only after the dialog has closed, which is why the answer is set up above it.
        TAlarmCheck(gDatabase, timerWindows_).CheckAlarms();
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(shownWord_, nullptr) << "the program may end again";
    }

    // Needs an open dialog, since isVisible is false for the children of a hidden window. The
    // Snooze button may be missing, which counts as not offered.
    ShownAlarm Read(TAlarmDialog& dialog) const
    {
        const auto text = [&](const char* name) {
            return dialog.findChild<QLabel*>(QLatin1String(name))->text().toStdString();
        };
        const auto* snooze = dialog.findChild<QPushButton*>(QStringLiteral("snooze"));
        return {text("alarmLine"),
                text("person"),
                text("text"),
                dialog.findChild<QCheckBox*>(QStringLiteral("disable"))->isVisible(),
                snooze != nullptr && snooze->isVisible(),
                QApplication::activeWindow() == &dialog,
                user_.beeps.size()};
    }

    // Sends the key where a real keyboard would, to the widget with the focus, or to the dialog
    // itself when nothing has it.
    static void Press(TAlarmDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, key, modifiers);
    }

    // Points to the open Alarm dialog and is null between dialogs. Both window objects below take
    // it in their constructors and set it from there, so it is declared before them.
    QPointer<QWidget> shownWord_;
    TAlarmWindows timerWindows_{AlarmCountdowns::Run, shownWord_};
    TAlarmWindows noticeWindows_{AlarmCountdowns::Off, shownWord_};
    ShownAlarm shown_;
};

TEST_F(AlarmDialog, ShowsWhenWhereAndForWhomItRingsInFrontWithoutASoundDevice)
{
    AddAlarm("Dentist\nBring the card", March(12, At(10)));
    AddAlarm("Board meeting", March(12, At(11)), For({kAnn, kBob}));
    const auto answer = [](TAlarmDialog& dialog) { Press(dialog, Qt::Key_Return); };

    RingAt(March(12, At(10)), answer);
    EXPECT_EQ(shown_.alarm, "Alarm at 10:00am in database TEST.");
    EXPECT_EQ(shown_.person, "For:  ANN");
    EXPECT_EQ(shown_.text, "Dentist\nBring the card");
    EXPECT_TRUE(shown_.active);
    EXPECT_EQ(shown_.beeps, 4U) << "the sound, as beeps";
    EXPECT_FALSE(shown_.mayDisable);
    EXPECT_TRUE(shown_.maySnooze);

    // The name that a workstation without members gives its user's own alarm, in the second record.
    Bytes self(kItemNameLength, 0);
    std::ranges::copy(std::string_view("self"), self.begin());
    // The offset skips the file header and one whole record, then 26 bytes up to the name. The new
    // name is padded with zeros to kItemNameLength, so nothing of the old one stays behind.
    PatchFile(MailboxFile("ANN"), AlarmFileHeader::kStoredSize + AlarmRecord::kStoredSize + 26, self);
    RingAt(March(12, At(11)), answer);
    EXPECT_EQ(shown_.text, "Board meeting");
    EXPECT_EQ(shown_.person, " ") << "no For line";
    EXPECT_THAT(AlarmsOf("ANN"), IsEmpty()) << "Enter closed them";
}

TEST_F(AlarmDialog, StandsAloneInTheMiddleOfTheScreen)
{
    AddAlarm("Standup", March(12, At(10)), kTenDays);
    RingAt(March(12, At(10)), [](TAlarmDialog& dialog) {
        const QRect area = dialog.screen()->availableGeometry();
        const QPoint centre = dialog.frameGeometry().center();
        // One pixel of slack, since QRect::center rounds to whole pixels: the centres can differ
        // by one when one side is odd and the other even.
        EXPECT_LE(std::abs(centre.x() - area.center().x()), 1) << "centred";
        EXPECT_LE(std::abs(centre.y() - area.center().y()), 1);
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Quorvane Alarm");
    });
}

TEST_F(AlarmDialog, SnoozesOrDisablesARecurringAlarmAsTheUserAnswers)
{
    // A mnemonic clicks its button a moment after the key.
    const auto snooze = [](TAlarmDialog& dialog) {
        Press(dialog, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
    };
    const auto disable = [](TAlarmDialog& dialog) {
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("disable"));
        Press(dialog, Qt::Key_D, Qt::AltModifier);
        // Enter has to wait until the box is ticked; sent at once, it could close the dialog
        // before disabling was chosen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked(); }));
        Press(dialog, Qt::Key_Return);
    };
    const auto nextDay = ElementsAre(IsAlarm(March(13, At(10)), AlarmState::Rearmed));
    // Each row gives the answer in the dialog, the replies queued for the question that may
    // follow, and the alarms that ANN has left. The action in the last row does nothing, so
    // TAnswerAlarms closes the dialog with Esc, which moves the alarm to the next day just as a No
    // does.
    const struct {
        const char* name;
        std::function<void(TAlarmDialog&)> answer;
        std::deque<Answer> confirmation;
        testing::Matcher<std::vector<AlarmRecord>> left;
    } cases[] = {
        {"snoozed", snooze, {}, ElementsAre(IsAlarm(March(12, At(10, 10)), AlarmState::Snoozed))},
        {"disabled", disable, {Answer::Yes}, IsEmpty()},
        {"not disabled after all", disable, {Answer::No}, nextDay},
        {"dismissed", [](TAlarmDialog&) {}, {}, nextDay},
    };
    for (const auto& [name, answer, confirmation, left] : cases) {
        SCOPED_TRACE(name);
        const RecordId entry = AddAlarm("Standup", March(12, At(10)), kTenDays);
        user_.answers = confirmation;
        RingAt(March(12, At(10)), answer);
        EXPECT_TRUE(shown_.mayDisable && shown_.maySnooze);
        // One text for each queued reply: one in the two cases that tick the box, none when the
        // alarm is snoozed or dismissed.
        EXPECT_EQ(user_.TakeTexts().size(), confirmation.size())
            << "the check asks whether disabling is meant";
        EXPECT_THAT(AlarmsOf("ANN"), left);
        // A leftover entry would ring again in the next case and spoil its list of alarms.
        ASSERT_TRUE(RemoveEntry(entry));
    }
}

TEST_F(AlarmDialog, CountsDownForTheTimersCheck)
{
    AddAlarm("Standup", March(12, At(10)), kTenDays);
    gPreferences.autoSnoozeInterval = 0;
    gPreferences.audioRepeatInterval = 1;
    RingAt(March(12, At(10)), [&](TAlarmDialog& dialog) {
        std::vector<std::size_t> beeps;
        // Four ticks make a minute and the sound repeats each minute, so forty ticks give ten
        // readings. Four beeps on opening and four at tick 4 make 8; after tick 40 there are 4 +
        // 10 * 4 = 44.
        for (int tick = 1; tick <= 40; ++tick) {
            timerWindows_.TickDuringAlarm();
            if (tick % 4 == 0)
                beeps.push_back(user_.beeps.size());
        }
        EXPECT_EQ(beeps.front(), 8U) << "the sound again after a minute";
        EXPECT_EQ(beeps.back(), 44U);
        EXPECT_TRUE(dialog.isVisible()) << "no auto-snooze: it waits for the user";
    });
    EXPECT_THAT(AlarmsOf("ANN"), ElementsAre(IsAlarm(March(13, At(10)), AlarmState::Rearmed)));

    // Standup is now set for the 13th, so Lunch is the one alarm due at noon on the 12th, and
    // RingAt gets the single dialog it expects.
    AddAlarm("Lunch", March(12, At(12)));
    gPreferences.autoSnoozeInterval = 2;
    RingAt(March(12, At(12)), [&](TAlarmDialog& dialog) {
        // Two minutes are eight ticks. Seven leave the dialog open; the eighth, on which a repeat
        // of the sound would also fall due, snoozes it without a beep.
        for (int tick = 1; tick < 8; ++tick)
            timerWindows_.TickDuringAlarm();
        EXPECT_TRUE(dialog.isVisible());
        const std::size_t beeps = user_.beeps.size();
        timerWindows_.TickDuringAlarm();
        EXPECT_FALSE(dialog.isVisible()) << "snoozed by itself after two minutes";
        EXPECT_EQ(user_.beeps.size(), beeps) << "and so silent";
    });
    EXPECT_THAT(AlarmsOf("ANN"), ElementsAre(IsAlarm(March(13, At(10)), AlarmState::Rearmed),
                                             IsAlarm(March(12, At(12, 10)), AlarmState::Snoozed)));
}

TEST_F(AlarmDialog, AnUrgentMessageThatTheTimersCheckShowsRepeatsItsSoundAndSnoozesByItself)
{
    AddEntry(EntryType::Message, "Fire drill", [&](EntryBuffers& message) {
        message.header.flagByte.Set(EntryFlag::Urgent);
        message.whoCat.recipients = {MemberSet::Of({kBob})};
    });
    ASSERT_TRUE(station_.OpenAs("BOB"));
    gPreferences.snoozeInterval = 10;  // BOB's own preferences came with his login
    gPreferences.autoSnoozeInterval = 2;
    gPreferences.audioRepeatInterval = 1;
    RingAt(March(12, At(10)), [&](TAlarmDialog& dialog) {
        // Tick 4 repeats the sound once, which makes 4 + 4 = 8 beeps. Tick 8 ends the two minutes
        // and puts the message off from 10:00 to 10:10.
        for (int tick = 1; tick < 8; ++tick)
            timerWindows_.TickDuringAlarm();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(user_.beeps.size(), 8U) << "the sound again after a minute";
        timerWindows_.TickDuringAlarm();
        EXPECT_FALSE(dialog.isVisible()) << "put off by itself after two minutes";
    });
    EXPECT_FALSE(shown_.maySnooze) << "though the user cannot put it off";
    EXPECT_THAT(AlarmsOf("BOB"), ElementsAre(IsAlarm(March(12, At(10, 10)), AlarmState::Urgent)))
        << "still urgent, and back after the snooze";
}

TEST_F(AlarmDialog, AnUrgentMessageFromANoticeWaitsForTheUserAndGoesWhenClosed)
{
    AddEntry(EntryType::Message, "Fire drill", [&](EntryBuffers& message) {
        message.header.flagByte.Set(EntryFlag::Urgent);
        message.whoCat.recipients = {MemberSet::Of({kBob})};
    });
    ASSERT_TRUE(station_.OpenAs("BOB"));
    gPreferences.autoSnoozeInterval = 1;
    gPreferences.audioRepeatInterval = 1;

    // The receiver needs a listener, but what it reports there does not matter to this test, so
    // the calls are ignored.
    struct TNoFrame : TNoticeListener {
        void SetNewMessageFlag(RecordId) override {}
        void ForEachViewSearch(const std::function<void(TViewSearch&)>&) override {}
        void EntryChangedElsewhere(RecordId) override {}
    } frame;
    TAlarmCheck noticeAlarms(gDatabase, noticeWindows_);
    TNoticeReceiver receiver(gDatabase, frame, noticeAlarms);
    // RingAt would run the timer's check; here the notice itself has to open the dialog, by way of
    // noticeAlarms.
    const TAnswerAlarms answer([&](TAlarmDialog& dialog) {
        shown_ = Read(dialog);
        // The main timer ticks on while the notice's check shows the message.
        for (int tick = 0; tick < 8; ++tick) {
            // Eight ticks are two minutes, past both intervals of one minute. The countdowns of
            // noticeWindows_ are off, and timerWindows_ did not open this dialog, so neither
            // repeats the sound nor snoozes.
            noticeWindows_.TickDuringAlarm();
            timerWindows_.TickDuringAlarm();
        }
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(user_.beeps.size(), 4U) << "the sound once, as it opened";
        Press(dialog, Qt::Key_S, Qt::AltModifier);  // there is no Snooze
        // A mnemonic takes effect a moment after the key, so without the wait the dialog would
        // still be open even if the key did something.
        QTest::qWait(300);
        EXPECT_TRUE(dialog.isVisible());
        Press(dialog, Qt::Key_Return);
    });
    // The current user is BOB by now, and the ids are those of the open database. The call returns
    // after the dialog has been closed.
    receiver.OnNetworkMessage(Encode(EntryNotice{.kind = NoticeKind::UrgentMessage,
                                                 .users = UserSet::Of({gUserNumber}),
                                                 .time = gNow,
                                                 .database = gDatabase.header.databaseId,
                                                 .system = gDatabase.header.systemId}));
    ASSERT_EQ(answer.shown, 1);
    EXPECT_EQ(shown_.alarm, "Urgent Message from database TEST.");
    EXPECT_EQ(shown_.person, "From:  ANN");
    EXPECT_EQ(shown_.text, "Fire drill");
    EXPECT_FALSE(shown_.mayDisable || shown_.maySnooze);
    EXPECT_THAT(AlarmsOf("BOB"), IsEmpty()) << "read";
}

TEST_F(AlarmDialog, ShowsAPrivateEntryToNobodyWhoMayNotSeeIt)
{
    // Whom an entry is for may see it as it is saved; its owner then takes that right away again.
    const RecordId salaries = AddAlarm("Salaries", March(12, At(10)), For({kAnn, kBob}));
    TEntry hidden(session_);
    ASSERT_TRUE(hidden.Read(salaries, ReadMode::Full, LockType::Modify));
    hidden.SaveOriginal();
    // Without the two rights for everyone, the entry goes by its own lists, which name ANN alone.
    // BOB stays among those it is for.
    hidden.Header().rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
    hidden.buffers.whoCat.viewers = {MemberSet::Of({kAnn})};
    hidden.buffers.whoCat.modifiers = {MemberSet::Of({kAnn})};
    hidden.ComputeChanges();
    ASSERT_TRUE(SaveEntry(hidden));
    AddAlarm("Picnic", March(12, At(10)), For({kAnn, kBob}));

    ASSERT_TRUE(station_.OpenAs("BOB"));
    std::vector<std::string> texts;
    SetNow(March(12, At(10)));
    // Both alarms are due at 10:00 and meant for BOB, so the collected texts tell which of them
    // opened a dialog. Salaries would add a second text if his missing right to view it were not
    // heeded.
    const TAnswerAlarms answer([&](TAlarmDialog& dialog) { texts.push_back(Read(dialog).text); });
    TAlarmCheck(gDatabase, timerWindows_).CheckAlarms();
    EXPECT_THAT(texts, ElementsAre("Picnic"));
}

}  // namespace
}  // namespace qv
