/*
 * Works the setup dialogs by keys alone and then looks at what reached the disk and the copies in
 * memory. For the database and the dialer, a setup object is opened first and handed to the
 * dialog; OK stores its values, while Escape must leave everything as it was. A page has to be
 * gone to before its widgets are used. The startup dialog only returns a choice, which a separate
 * call stores, and the save-settings dialog stores by itself on Yes.
 */
#include "DialogKeys.h"
#include "SetupDialogFixture.h"
#include "shell/preferences/DatabaseOptionsDialog.h"
#include "shell/preferences/DialerSetupDialog.h"
#include "shell/preferences/StartupDialogs.h"
#include "storage/Layout.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserDefFile.h"
#include "views/ViewWindow.h"
#include "widgets/Help.h"

#include <QLabel>
#include <QRadioButton>

namespace qv {
namespace {

class DatabaseOptionsDialog : public TSetupDialogTest {};

TEST_F(DatabaseOptionsDialog, OkStoresTheQuarterStartAndThePassword)
{
    // A copy of its own, to compare with the session's header after OK has renewed it.
    const std::string directory(SessionHeader().directory.View());
    TDatabaseOptionsSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDatabaseOptionsDialog dialog(setup, nullptr);
    ShowActive(dialog);
    EXPECT_EQ(Find<QListWidget>(dialog, "pages")->count(),
              2);  // no membership pages in a single-user database
    // The help context follows the page: 520 here, 525 on the quarter's page below.
    EXPECT_EQ(gHelpContext, HelpContext{520});
    Type(dialog, "newPassword", "Key");
    // Typed in another case on purpose: the two are taken as equal, and the stored password
    // matches "key" as well.
    Type(dialog, "verifyPassword", "KEY");
    GoToPage(dialog, TDatabaseOptionsDialog::QuarterStart);
    EXPECT_EQ(gHelpContext, HelpContext{525});
    // Indexes count from 0, so 2 is March and 14 is the 15th. They are stored as month * 100 +
    // day: 3 * 100 + 15 = 315.
    Choose(dialog, "quarterMonth", 2);
    Choose(dialog, "quarterDay", 14);
    PressOk(dialog);

    EXPECT_EQ(StoredHeader().quarterStart, 315);
    EXPECT_TRUE(StoredHeader().password.Matches("key"));
    // OK has to renew the session's header too, not just the one on disk, and keep its directory.
    EXPECT_EQ(SessionHeader().quarterStart, 315);
    EXPECT_EQ(SessionHeader().directory.View(), directory);
}

TEST_F(DatabaseOptionsDialog, CancelChangesNothingAndAnUntouchedPasswordStays)
{
    // Comparing the encoded bytes covers the whole header, so a change in a field that this test
    // does not name shows up too.
    const Bytes before = Encode(StoredHeader());
    const Bytes session = Encode(SessionHeader());
    {
        TDatabaseOptionsSetup setup;
        ASSERT_EQ(setup.Open(), SetupOpening::Opened);
        TDatabaseOptionsDialog dialog(setup, nullptr);
        ShowActive(dialog);
        GoToPage(dialog, TDatabaseOptionsDialog::QuarterStart);
        Choose(dialog, "quarterMonth", 5);
        PressEscape(dialog);
    }
    EXPECT_EQ(Encode(StoredHeader()), before);
    EXPECT_EQ(Encode(SessionHeader()), session);

    TDatabaseOptionsSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDatabaseOptionsDialog dialog(setup, nullptr);
    ShowActive(dialog);
    PressOk(dialog);  // the Password page was seen, but nothing typed
    // Empty password fields mean no change, and here the password was empty before.
    EXPECT_TRUE(StoredHeader().password.IsEmpty());
}

TEST_F(DatabaseOptionsDialog, EveryPageLooksRightAndIsReachedByKeyboard)
{
    TDatabaseOptionsSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDatabaseOptionsDialog dialog(setup, nullptr);
    ShowActive(dialog);
    ExpectEveryPageRight(dialog);
    PressEscape(dialog);
}

// The same dialog on a network database, where it has four pages instead of two.
class NetworkDatabaseOptionsDialog : public TNetworkSetupDialogTest {};

TEST_F(NetworkDatabaseOptionsDialog, TheRightsPageStoresWhatNonMembersAndNewEntriesGet)
{
    TDatabaseOptionsSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDatabaseOptionsDialog dialog(setup, nullptr);
    ShowActive(dialog);
    ASSERT_EQ(dialog.PageCount(), 4);
    // Ends on the last page; GoToPage starts with Home, so the next call works from there.
    ExpectEveryPageRight(dialog);
    GoToPage(dialog, TDatabaseOptionsDialog::Membership);
    EXPECT_EQ(Find<QLabel>(dialog, "managerName")->text(), QStringLiteral("Supervis"));
    GoToPage(dialog, TDatabaseOptionsDialog::RightsAccess);
    // The space bar toggles, so this relies on the box being unticked at first.
    Press(dialog, "publicView");
    Press(dialog, "rightsViewable");
    PressOk(dialog);

    const DatabaseHeader stored = StoredHeader();
    EXPECT_TRUE(stored.options.Has(DatabaseOption::NonMembersView));
    // The box for this one was left alone, so viewing must not bring modifying with it.
    EXPECT_FALSE(stored.options.Has(DatabaseOption::NonMembersModify));
    EXPECT_EQ(stored.GetDefaultRights(), DefaultRights::Viewable);
    EXPECT_TRUE(SessionHeader().IsNetworkDatabase());
}

class DialerSetupDialog : public TSetupDialogTest {
protected:
    // Reads the record afresh at each call. EXPECT_TRUE is used because ASSERT_TRUE returns
    // without a value and does not compile here.
    static DialSettingsData StoredSettings()
    {
        TDialSettingsRecord record;
        EXPECT_TRUE(record.Read());
        return record;
    }
};

TEST_F(DialerSetupDialog, OkStoresEveryPage)
{
    TDialerSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDialerSetupDialog dialog(setup, nullptr);
    ShowActive(dialog);
    // findChild searches hidden children too, so null means that the modem page's widgets do not
    // exist until the page is visited.
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("factorySettings")), nullptr);
    Type(dialog, "areaCode", "2125");  // three characters at most
    EXPECT_EQ(Find<QLineEdit>(dialog, "areaCode")->text(), QStringLiteral("212"));
    Press(dialog, "includeWhenDialing");

    GoToPage(dialog, TDialerSetupDialog::ModemSettings);
    EXPECT_TRUE(Find<QPushButton>(dialog, "factorySettings")->isEnabled());
    Choose(dialog, "comPort", 2);
    Choose(dialog, "dialingSpeed", 1);
    Choose(dialog, "baudRate", 3);
    Choose(dialog, "parity", 2);
    Press(dialog, "pulseDial");
    Press(dialog, "dataBits7");
    Press(dialog, "stopBits2");
    // Stored as 2, twice the figure typed.
    Type(dialog, "dialToneWait", "1 Seconds");
    // 23 characters typed, of which the field takes 19: "ATZ", the ten digits and "ABCDEF".
    Type(dialog, "modemInit", "ATZ0123456789ABCDEFGHIJ");
    EXPECT_EQ(Find<QLineEdit>(dialog, "modemInit")->text().size(), 19);

    GoToPage(dialog, TDialerSetupDialog::DialCodes);
    auto* codes = Find<QListWidget>(dialog, "dialCodes");
    EXPECT_EQ(codes->count(), 4);
    codes->setFocus();
    // One step down from the first row, so the edits below belong to row 1 and are stored at index
    // 1.
    QTest::keyClick(codes, Qt::Key_Down);
    // Cut to 20 characters, which end in the "f" of "from".
    Type(dialog, "dialCodeName", "An office far away from here");
    Type(dialog, "dialCode", "9,^");
    Press(dialog, "useAsDefault");
    EXPECT_EQ(Find<QLabel>(dialog, "defaultDialCode")->text(), QStringLiteral("An office far away f"));
    // The list shows the new name at once, before OK.
    EXPECT_EQ(codes->item(1)->text(), QStringLiteral("An office far away f"));
    PressOk(dialog);

    const DialSettingsData stored = StoredSettings();
    EXPECT_EQ(stored.localAreaCode.Text(), "212");
    EXPECT_EQ(stored.comPort, 2);
    EXPECT_EQ(stored.dialingSpeed, DialingSpeed::Medium);
    EXPECT_EQ(stored.baudValue, BaudValue::Baud9600);
    EXPECT_EQ(stored.parity, Parity::Even);
    EXPECT_EQ(stored.dialMode, DialMode::Pulse);
    EXPECT_EQ(stored.dataBits, DataBits::Seven);
    EXPECT_EQ(stored.stopBits, StopBits::Two);
    EXPECT_EQ(stored.dialToneWait, 2);
    EXPECT_EQ(stored.modemInitString.Text(), "ATZ0123456789ABCDEF");
    EXPECT_EQ(stored.personalCodes.names[1].Text(), "An office far away f");
    EXPECT_EQ(stored.personalCodes.codes[1].Text(), "9,^");
    // Row 1 of the list is stored as 6, so this number is not the row itself.
    EXPECT_EQ(stored.defaultDialCode, 6);
    // This box is kept in the user's preferences and not in the dialer's record.
    EXPECT_TRUE(gPreferences.userOptions.Has(UserOption::DialLocalAreaCode));
}

TEST_F(DialerSetupDialog, CancelKeepsEverythingAndFactorySettingsResetTheModem)
{
    const Bytes before = Encode(StoredSettings());
    // Held apart from the record, so the encoded bytes would not show a change to it.
    const bool include = gPreferences.userOptions.Has(UserOption::DialLocalAreaCode);
    {
        TDialerSetup setup;
        ASSERT_EQ(setup.Open(), SetupOpening::Opened);
        TDialerSetupDialog dialog(setup, nullptr);
        ShowActive(dialog);
        Type(dialog, "areaCode", "415");
        Press(dialog, "includeWhenDialing");
        GoToPage(dialog, TDialerSetupDialog::ModemSettings);
        PressEscape(dialog);
    }
    EXPECT_EQ(Encode(StoredSettings()), before);
    EXPECT_EQ(gPreferences.userOptions.Has(UserOption::DialLocalAreaCode), include);

    TDialerSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDialerSetupDialog dialog(setup, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TDialerSetupDialog::ModemSettings);
    Choose(dialog, "baudRate", 0);
    Type(dialog, "modemInit", "X");
    // Pressed twice to show that a second reset adds nothing to the lists: the baud rates still
    // number four below.
    for (int twice = 0; twice < 2; ++twice)
        Press(dialog, "factorySettings");
    EXPECT_EQ(Find<QComboBox>(dialog, "baudRate")->count(), 4);
    // Index 1 is 1200 baud, as the stored value confirms after OK.
    EXPECT_EQ(Find<QComboBox>(dialog, "baudRate")->currentIndex(), 1);
    EXPECT_EQ(Find<QLineEdit>(dialog, "modemInit")->text(), QStringLiteral("Q0E0V0X4"));
    PressOk(dialog);
    EXPECT_EQ(StoredSettings().baudValue, BaudValue::Baud1200);
}

TEST_F(DialerSetupDialog, EveryPageLooksRightAndIsReachedByKeyboard)
{
    TDialerSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDialerSetupDialog dialog(setup, nullptr);
    ShowActive(dialog);
    ExpectEveryPageRight(dialog);
    PressEscape(dialog);
}

class StartupScreenDialog : public TSetupDialogTest {};

TEST_F(StartupScreenDialog, OkStoresTheChoiceInTheUsersSettings)
{
    TStartupScreenDialog dialog({StartupMode::UseStartupScreen, false}, nullptr);
    ShowActive(dialog);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "useStartupScreen")->isChecked());
    EXPECT_THAT(test::CheckDialog(&dialog), testing::IsEmpty());
    Press(dialog, "saveViewsAtExit");
    Press(dialog, "includeSearch");
    PressOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting the dialog stores nothing yet; this call does.
    ASSERT_TRUE(ApplyStartupChoice(dialog.Choice(), nullptr));

    // Set back to other values first, so that the checks below can pass only if ReadProfile finds
    // the stored choice.
    gUserProfile.startupMode = StartupMode::UseStartupScreen;
    gUserProfile.saveSearchWithViews = false;
    gUserProfile.ReadProfile();
    EXPECT_EQ(gUserProfile.startupMode, StartupMode::SaveViewsAtExit);
    EXPECT_TRUE(gUserProfile.saveSearchWithViews);
}

// The least a view needs to be handed to the dialog: a type, the title that goes with it and a
// help context.
class TPlainView : public TViewWindow {
public:
    explicit TPlainView(ViewType type) : TViewWindow(type, ViewTitle(type)) {}
    HelpContext GetHelpContext() const override { return HelpContext{1}; }
};

class SaveSettingsDialog : public TSetupDialogTest {};

TEST_F(SaveSettingsDialog, YesSavesTheViewsSettingsUnderItsKindAndNoSavesNothing)
{
    TPlainView view(ViewType::DailyPlanner);
    // Opens the profile anew at each call, so it sees what the dialog has just written. A missing
    // section or key gives an empty string.
    const auto savedType = [] {
        TUserProfileFile profile;
        std::string type;
        return profile.OpenSection("Daily Planner") && profile.ReadString("Type", type) ? type
                                                                                        : std::string();
    };
    {
        TSaveSettingsDialog dialog(view, nullptr);
        ShowActive(dialog);
        EXPECT_EQ(Find<QLabel>(dialog, "question")->text(),
                  QStringLiteral("Save current settings as default for Daily Planner?"));
        EXPECT_FALSE(Find<QLabel>(dialog, "viewIcon")->pixmap().isNull());
        EXPECT_THAT(test::CheckDialog(&dialog), testing::IsEmpty());
        PressButton(dialog, QDialogButtonBox::No);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Nothing may be stored after No; this also shows that the value found after Yes was not there
    // before.
    EXPECT_EQ(savedType(), "");

    TSaveSettingsDialog dialog(view, nullptr);
    ShowActive(dialog);
    Press(dialog, "includeSearch");
    PressButton(dialog, QDialogButtonBox::Yes);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(savedType(), "7");
}

}  // namespace
}  // namespace qv
