/*
 * Drives the preferences dialog through its own widgets, then checks what reached the database
 * files, the global preferences and the callbacks. The fixture opens a setup over a new database;
 * a test builds the dialog on that setup, types and presses in its pages, and ends it with OK or
 * Escape. Results are read back by separate reads, so a value held just in memory does not pass
 * for a stored one. The dialog is built on the open setup, so it has to be gone before OpenSetup
 * replaces that setup. A last test checks how fonts are named.
 */
#include "shell/preferences/PreferencesDialog.h"

#include "DialogKeys.h"
#include "SetupDialogFixture.h"
#include "storage/Scoped.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserDefFile.h"
#include "widgets/Help.h"
#include "widgets/fields/DateFields.h"
#include "widgets/time/TimeControl.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace qv {
namespace {

// The class under test is TPreferencesDialog; this fixture's name differs from it by the T alone.
class PreferencesDialog : public TSetupDialogTest {
protected:
    void SetUp() override
    {
        // The database must exist before OpenSetup can open a setup on it.
        TSetupDialogTest::SetUp();
        OpenSetup();
        hooks_.buttonLayout = [] { return DefaultButtonLayout(); };
        // The hooks write into the fixture's own members, so a test can tell how often the dialog
        // called them and with what.
        hooks_.setButtonLayout = [this](const ButtonBarLayout& layout) { layouts_.push_back(layout); };
        hooks_.resetViewFonts = [this] { ++resets_; };
    }

    /// As the command does, once the database is open.
    void OpenSetup()
    {
        // The earlier setup is destroyed before the next one is constructed, so two never exist at
        // once.
        setup_.reset();
        setup_.emplace();
        // ASSERT_EQ returns from the function it stands in, which is why this helper has to be
        // void.
        ASSERT_EQ(setup_->Open(), SetupOpening::Opened);
    }

    // Reads a new record from storage instead of looking at gPreferences, so it shows what was
    // written. EXPECT is used because ASSERT cannot return from a function that yields a value.
    static PreferencesData Stored()
    {
        TPreferencesRecord record;
        EXPECT_TRUE(record.Read());
        return record;
    }

    // Reads the option from the system file's header. The flag kept in memory,
    // gUserProfile.databaseSystemFile->shareWithDos, is a separate value and is checked on its
    // own.
    static bool StoredShareWithDos()
    {
        TSystemHeader header;
        EXPECT_TRUE(header.Read(*gUserProfile.databaseSystemFile));
        return header.options.Has(SystemOption::ShareWithDos);
    }

    // Optional, so that a test can change the stored data first and then open the setup afresh.
    std::optional<TPreferencesSetup> setup_;
    PreferencesHooks hooks_;
    std::vector<ButtonBarLayout> layouts_;
    int resets_ = 0;
};

TEST_F(PreferencesDialog, EachPageHasItsTopicAndASingleUserDatabaseHasNoMessagesPage)
{
    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    // Seven without Messages; the network test below expects eight.
    EXPECT_EQ(Find<QListWidget>(dialog, "pages")->count(), 7);
    EXPECT_EQ(gHelpContext, HelpContext{470});
    GoToPage(dialog, TPreferencesDialog::BusinessHours);
    EXPECT_EQ(gHelpContext, HelpContext{475});
    GoToPage(dialog, TPreferencesDialog::ButtonBar);
    EXPECT_EQ(gHelpContext, HelpContext{500});
    for (int page = 0; page < dialog.PageCount(); ++page) {
        GoToPage(dialog, page);
        EXPECT_TRUE(HasHelpTopic(gHelpContext)) << "page " << page;  // the manual describes it
    }
    PressEscape(dialog);
}

TEST_F(PreferencesDialog, OkWritesWhatTheFieldsSay)
{
    // A known start: displayOwnName is pressed once below and must be true after OK.
    gUserProfile.displayOwnName = false;
    const PreferencesData before = Stored();
    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    Press(dialog, "timeMilitary");
    Press(dialog, "weekMonday");
    GoToPage(dialog, TPreferencesDialog::AlarmSettings);
    // This number is also expected as the auto-snooze interval if pressing autoSnoozing turns that
    // on.
    Type(dialog, "snoozeInterval", "12");
    Type(dialog, "audioRepeatInterval", "3");
    Press(dialog, "autoSnoozing");
    GoToPage(dialog, TPreferencesDialog::BusinessHours);
    Choose(dialog, "workWeekFirst", 1);
    Choose(dialog, "workWeekLast", 4);
    Type(dialog, "businessDayStart", "7:30");
    Type(dialog, "businessDayEnd", "16:00");
    GoToPage(dialog, TPreferencesDialog::Miscellaneous);
    Press(dialog, "findConflicts");
    Press(dialog, "displayOwnName");
    GoToPage(dialog, TPreferencesDialog::Password);
    Type(dialog, "newPassword", "Door");
    // The two spellings differ in case on purpose. They must count as equal, and the stored
    // password must match "door" as well.
    Type(dialog, "verifyPassword", "DOOR");
    PressOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const PreferencesData stored = Stored();
    EXPECT_TRUE(stored.displayOptions.Has(DisplayOption::MilitaryTime));
    EXPECT_TRUE(stored.displayOptions.Has(DisplayOption::WeekStartsMonday));
    // The press flips whatever was stored before, so the check compares with the old value and not
    // with a fixed one.
    EXPECT_NE(stored.displayOptions.Has(DisplayOption::FindConflicts),
              before.displayOptions.Has(DisplayOption::FindConflicts));
    EXPECT_EQ(stored.snoozeInterval, 12);
    EXPECT_EQ(stored.audioRepeatInterval, 3);
    // Off is stored as 0 and on as the snooze interval. From 0 the press gives the 12 typed above;
    // from any other value it gives 0.
    EXPECT_EQ(stored.autoSnoozeInterval, before.autoSnoozeInterval == 0 ? 12 : 0);
    EXPECT_EQ(stored.workWeekFirst, 1);
    EXPECT_EQ(stored.workWeekLast, 4);
    // Times are stored as minutes since midnight: 7:30 is 450 and 16:00 is 960.
    EXPECT_EQ(stored.businessDayStart, 7 * 60 + 30);
    EXPECT_EQ(stored.businessDayEnd, 16 * 60);
    EXPECT_TRUE(stored.loginPassword.Matches("door"));
    // Comparing the encoded forms covers the whole record, so OK must bring the global preferences
    // in step with storage in fields this test never touched too.
    EXPECT_EQ(Encode(gPreferences), Encode(stored));
    EXPECT_TRUE(gUserProfile.displayOwnName);

    EXPECT_EQ(resets_, 1);
    ASSERT_EQ(layouts_.size(), 1U);  // every OK hands the bar its layout
    EXPECT_EQ(layouts_[0], DefaultButtonLayout());
}

TEST_F(PreferencesDialog, RefusedValuesKeepTheLastValidOnes)
{
    const PreferencesData before = Stored();
    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TPreferencesDialog::AlarmSettings);
    // An empty field and a number that is too large are both refused, and the stored intervals
    // must stay as they were.
    Type(dialog, "snoozeInterval", "");
    Type(dialog, "audioRepeatInterval", "99999");
    GoToPage(dialog, TPreferencesDialog::BusinessHours);
    // Each time can be read, but the day would start at minute 1020 and end at 540.
    Type(dialog, "businessDayStart", "5:00pm");
    Type(dialog, "businessDayEnd", "9:00am");
    // Leaving the page and coming back makes the dialog deal with the reversed pair before the
    // next one is typed.
    GoToPage(dialog, TPreferencesDialog::BusinessHours + 1);
    GoToPage(dialog, TPreferencesDialog::BusinessHours);
    Type(dialog, "businessDayStart", "8:00am");
    // Here one half is a proper time and the other is empty. Both stored times are expected
    // unchanged.
    Type(dialog, "businessDayEnd", "");
    PressOk(dialog);

    const PreferencesData stored = Stored();
    EXPECT_EQ(stored.snoozeInterval, before.snoozeInterval);
    EXPECT_EQ(stored.audioRepeatInterval, before.audioRepeatInterval);
    EXPECT_EQ(stored.businessDayStart, before.businessDayStart);
    EXPECT_EQ(stored.businessDayEnd, before.businessDayEnd);
    // Asks just for some beep, so the number of refusals that sound one is left open.
    EXPECT_FALSE(user_.beeps.empty());
}

TEST_F(PreferencesDialog, CancelChangesNothingStoredAndShareWithDosWaitsForOk)
{
    // Encoded snapshots let the test compare whole records, whichever field a cancelled dialog
    // might have touched.
    const Bytes before = Encode(Stored());
    const Bytes inMemory = Encode(gPreferences);
    const bool ownName = gUserProfile.displayOwnName;
    {
        // The inner block ends this dialog before OpenSetup, further down, destroys the setup it
        // was built on.
        TPreferencesDialog dialog(*setup_, hooks_, nullptr);
        ShowActive(dialog);
        Press(dialog, "dateDayFirst");
        GoToPage(dialog, TPreferencesDialog::Miscellaneous);
        Press(dialog, "displayOwnName");
        Press(dialog, "shareWithDos");
        GoToPage(dialog, TPreferencesDialog::Password);  // the page is left
        // Leaving a page must not write to the system file; the tick waits in the dialog until OK.
        EXPECT_FALSE(StoredShareWithDos());
        PressEscape(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Encode(Stored()), before);
    EXPECT_EQ(Encode(gPreferences), inMemory);
    EXPECT_EQ(gUserProfile.displayOwnName, ownName);
    EXPECT_FALSE(StoredShareWithDos());
    // Cancel must not hand the button bar a layout either.
    EXPECT_TRUE(layouts_.empty());

    // The first setup ended with the cancelled dialog, so the OK half of the test starts from a
    // new one.
    OpenSetup();
    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TPreferencesDialog::Miscellaneous);
    Press(dialog, "shareWithDos");
    PressOk(dialog);
    EXPECT_TRUE(StoredShareWithDos());
    // OK has to change both the file and the flag that the running session uses.
    EXPECT_TRUE(gUserProfile.databaseSystemFile->shareWithDos);
}

TEST_F(PreferencesDialog, ClearPasswordComesOnlyAfterTheOldOneWasTyped)
{
    // SetUp opened a setup before there was a password. It is cancelled, the password is written,
    // and the setup opened next starts from the record that has it.
    setup_->Cancel();
    gPreferences.loginPassword = StoredPassword("Gate");
    ASSERT_TRUE(gPreferences.Write());
    OpenSetup();

    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TPreferencesDialog::Password);
    auto* clear = Find<QCheckBox>(dialog, "clearPassword");
    EXPECT_TRUE(clear->isVisible());
    EXPECT_TRUE(Find<QLineEdit>(dialog, "oldPassword")->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    for (const char* field : {"oldPassword", "newPassword", "verifyPassword"})
        EXPECT_EQ(Find<QLineEdit>(dialog, field)->echoMode(), QLineEdit::Password) << field;

    Type(dialog, "oldPassword", "wrong");
    // Moving the focus away ends the entry in oldPassword, and the wrong password is answered with
    // a beep then.
    Find<QLineEdit>(dialog, "newPassword")->setFocus();
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(user_.beeps.empty());

    // Stored as "Gate" and typed as "GATE": case does not count here either.
    Type(dialog, "oldPassword", "GATE");
    Find<QLineEdit>(dialog, "newPassword")->setFocus();
    EXPECT_TRUE(clear->isEnabled());
    Press(dialog, "clearPassword");
    PressOk(dialog);
    EXPECT_TRUE(Stored().loginPassword.IsEmpty());
}

TEST_F(PreferencesDialog, AProxyGetsMessage162AndThePageOnViewStaysAsItIs)
{
    // Declared before the dialog, so it outlives it and the session is a proxy's for the dialog's
    // whole life.
    const TScopedValue proxy(gProxySession, true);
    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TPreferencesDialog::Miscellaneous);
    Press(dialog, "displayOwnName");
    // The pointer is kept to compare identity later: the same widget afterwards means that the
    // page was not built again.
    QWidget* ownName = Find<QCheckBox>(dialog, "displayOwnName");
    const bool ticked = Find<QCheckBox>(dialog, "displayOwnName")->isChecked();

    auto* pages = Find<QListWidget>(dialog, "pages");
    pages->setFocus();
    QTest::keyClick(pages, Qt::Key_Down);  // to Password
    // The list and the dialog must agree. A row that moved on while the page stayed would show the
    // wrong page as chosen.
    EXPECT_EQ(pages->currentRow(), TPreferencesDialog::Miscellaneous);
    EXPECT_EQ(dialog.CurrentPage(), TPreferencesDialog::Miscellaneous);
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Function not available to proxy."));
    // The refusal comes before the Password page is built, so its fields do not exist.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("newPassword")), nullptr);
    // Nothing else happens: the page was neither stored nor made again.
    EXPECT_EQ(Find<QCheckBox>(dialog, "displayOwnName"), ownName);
    EXPECT_EQ(Find<QCheckBox>(dialog, "displayOwnName")->isChecked(), ticked);
    // The pressed box shows a new state, but the form still holds the old one, because the page
    // was not left.
    EXPECT_EQ(dialog.Form().displayOwnName, setup_->Form().displayOwnName);

    QTest::keyClick(pages, Qt::Key_Down);  // and again
    EXPECT_EQ(dialog.CurrentPage(), TPreferencesDialog::Miscellaneous);
    // The refusals must not block the list: moving up to a permitted page still works.
    QTest::keyClick(pages, Qt::Key_Up);
    EXPECT_EQ(dialog.CurrentPage(), TPreferencesDialog::BusinessHours);
    PressEscape(dialog);
}

TEST_F(PreferencesDialog, EveryPageLooksRightAndIsReachedByKeyboard)
{
    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    ExpectEveryPageRight(dialog);
    PressEscape(dialog);
}

TEST_F(PreferencesDialog, TheBusinessHoursButtonsPickATime)
{
    TPreferencesDialog dialog(*setup_, hooks_, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TPreferencesDialog::BusinessHours);
    auto* start = Find<TTimeEdit>(dialog, "businessDayStart");
    // Sets the start itself, so the expected time does not depend on the stored preferences.
    start->SetTime(8 * 60);
    // In the picker: five minutes later, then Enter.
    QTimer::singleShot(0, [] {
        // The click below returns only when the modal picker has closed. The keys are therefore
        // queued beforehand, and the picker's own event loop delivers them.
        auto* picker = qobject_cast<TTimePickerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        QTest::keyClick(&picker->Control(), Qt::Key_Right);
        QTest::keyClick(&picker->Control(), Qt::Key_Return);
    });
    QTest::mouseClick(Find<QPushButton>(dialog, "pickStartTime"), Qt::LeftButton);
    int minute = 0;
    ASSERT_TRUE(start->GetTime(minute));
    // One step to the right is five minutes: 480 becomes 485.
    EXPECT_EQ(minute, 8 * 60 + 5);

    // Cancelled, the end time stays.
    auto* end = Find<TTimeEdit>(dialog, "businessDayEnd");
    end->SetTime(17 * 60);
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<TTimePickerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // The picker's time is changed before Escape, so that a cancelled change which got through
        // would show.
        QTest::keyClick(&picker->Control(), Qt::Key_Left);
        QTest::keyClick(&picker->Control(), Qt::Key_Escape);
    });
    QTest::mouseClick(Find<QPushButton>(dialog, "pickEndTime"), Qt::LeftButton);
    ASSERT_TRUE(end->GetTime(minute));
    EXPECT_EQ(minute, 17 * 60);

    PressOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored().businessDayStart, 8 * 60 + 5);
    EXPECT_EQ(Stored().businessDayEnd, 17 * 60);
}

// An own name for the network fixture, which keeps its tests in a suite of their own.
class NetworkPreferencesDialog : public TNetworkSetupDialogTest {};

TEST_F(NetworkPreferencesDialog, TheMessagesPageComesLastAndStoresTheNotifications)
{
    TPreferencesSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    // No hooks are given here, and OK must store the page all the same.
    TPreferencesDialog dialog(setup, {}, nullptr);
    ShowActive(dialog);
    ASSERT_EQ(dialog.PageCount(), 8);
    ExpectEveryPageRight(dialog);
    GoToPage(dialog, TPreferencesDialog::Miscellaneous);
    EXPECT_TRUE(Find<QCheckBox>(dialog, "shareWithDos")->isEnabled());  // the Supervisor's
    GoToPage(dialog, TPreferencesDialog::Messages);
    EXPECT_EQ(gHelpContext, HelpContext{480});
    // Read before the press, since the test expects the opposite of whatever was ticked.
    const bool schedule = Find<QCheckBox>(dialog, "notifySchedule")->isChecked();
    Press(dialog, "notifySchedule");
    PressOk(dialog);

    TPreferencesRecord stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(stored.notifyOptions.Has(NotifyOption::Schedule), !schedule);
}

TEST(ScreenFontNames, GiveTheFaceAndThePointSize)
{
    // Points are pixels times 72 divided by the resolution, rounded: 13 * 72 / 96 is 9.75, shown
    // as 10, and 8 gives exactly 6. With a resolution of 0 the height is used as it stands.
    EXPECT_EQ(FontDescription({"Arial", -13}, 96), QStringLiteral("Arial, 10 Point"));
    EXPECT_EQ(FontDescription({"MS Sans Serif", -8}, 96), QStringLiteral("MS Sans Serif, 6 Point"));
    EXPECT_EQ(FontDescription({"System", -16}, 0), QStringLiteral("System, 16 Point"));  // no screen to ask
}

}  // namespace
}  // namespace qv
