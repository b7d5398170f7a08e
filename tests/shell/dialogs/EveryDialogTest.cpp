/*
 * Runs one parameterised test per row of a table, where a row names a dialog, the database it
 * needs, a function that builds it and what Enter should do to it. The fixture creates the
 * database and keeps alive the objects a dialog refers to. The test body then makes the dialog and
 * hands it to the keyboard helpers, which open it, check its layout, press its mnemonics on each
 * page and leave it. Rows that say what Enter does get a second, untouched dialog, because the
 * first pass has pressed its buttons. The helpers send keys to the widget that has the focus, so
 * the dialog's window must be active before each key.
 */
#include "../app/StartTest.h"
#include "../preferences/DialogKeys.h"
#include "controls/SpinStyle.h"
#include "editing/entry/EntryOpening.h"
#include "editing/ui/dialer/DialCodesDialog.h"
#include "editing/ui/dialer/DialingDialog.h"
#include "editing/ui/dialer/PhoneDialerDialog.h"
#include "editing/ui/editor/FindReplaceDialogs.h"
#include "editing/ui/editor/MergeCodesDialog.h"
#include "editing/ui/editor/TabsMarginsDialog.h"
#include "editing/ui/editor/TextEditor.h"
#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/entry/TextInputDialog.h"
#include "editing/ui/followup/FollowUpDialog.h"
#include "editing/ui/multiple/WhoCatModeDialog.h"
#include "editing/ui/recurrence/ConflictDialog.h"
#include "editing/ui/recurrence/OccurrenceDialog.h"
#include "editing/ui/recurrence/RecurrenceDialog.h"
#include "editing/ui/rights/RightsDialog.h"
#include "editing/ui/stopwatch/StopWatchDialog.h"
#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "printing/PrintJob.h"
#include "printing/ui/PrintOptionsDialog.h"
#include "printing/ui/PrintPreview.h"
#include "printing/ui/PrintSubDialogs.h"
#include "printing/ui/PrintingDialog.h"
#include "resources/CommandId.h"
#include "search/ui/FilterDialogs.h"
#include "search/ui/FindDialogs.h"
#include "search/ui/SpeedupDialog.h"
#include "search/ui/WordSearchDialog.h"
#include "search/ui/whocat/MemberListDialog.h"
#include "search/ui/whocat/WhoCatAssignDialog.h"
#include "search/ui/whocat/WhoCatEditDialog.h"
#include "search/ui/whocat/WhoCatSearchDialog.h"
#include "search/ui/whocat/WhoCatSetupDialog.h"
#include "search/whocat/FindOrAdd.h"
#include "shell/about/AboutDialog.h"
#include "shell/app/LoginDialog.h"
#include "shell/app/SelectDatabase.h"
#include "shell/app/ViewChooser.h"
#include "shell/bars/ButtonBarSetup.h"
#include "shell/database/DatabaseCommands.h"
#include "shell/database/DatabaseDialog.h"
#include "shell/preferences/DatabaseOptionsDialog.h"
#include "shell/preferences/DialerSetupDialog.h"
#include "shell/preferences/PreferencesDialog.h"
#include "shell/preferences/StartupDialogs.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/UserSlots.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/OpenPrompts.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/WhenShown.h"
#include "transfer/ui/ExportDialog.h"
#include "transfer/ui/ILinkDialogs.h"
#include "transfer/ui/ImportDialog.h"
#include "transfer/ui/ReconcileDialog.h"
#include "transfer/ui/UnknownUserDialog.h"
#include "users/Passwords.h"
#include "users/notices/NetworkDirectory.h"
#include "users/ui/AlarmDialog.h"
#include "users/ui/IncomingDialog.h"
#include "users/ui/MailLoginDialog.h"
#include "users/ui/MembershipDialogs.h"
#include "users/ui/NetworkUsersDialog.h"
#include "users/ui/ProxyDialogs.h"
#include "users/ui/SystemUserDialog.h"
#include "users/ui/UserSetupDialog.h"
#include "views/ViewWindow.h"
#include "views/notebook/PositionNoteDialog.h"
#include "views/scheduler/FindTimeDialog.h"
#include "widgets/Help.h"
#include "widgets/HelpDialog.h"
#include "widgets/PagedDialog.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/controls/ControlsLibrary.h"
#include "widgets/progress/ProgressDialog.h"
#include "widgets/time/TimeControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

// Every dialog of the program, opened in a real state and worked by the keyboard alone. A new dialog is one
// more row of kDialogs.

namespace qv {
namespace {

using testing::IsEmpty;

// SetUp creates the database of the kind named here anew for each row. With Network the Supervisor
// is the member at work, so dialogs about members, rights and shared groups have a manager using
// them.
enum class Database { SingleUser, Network };

// Declared ahead because the two types need each other: a row's function takes the fixture, and
// the fixture takes its parameter type from the row.
class TDialogTest;

// An aggregate filled in the order of its fields. A row that stops after the Enter result gets
// ByEsc from the default of the last field, so only a dialog that Esc must not close names it.
struct DialogRow {
    // Ends up as the last part of the test's name and as the file name of the dialog's picture.
    // GoogleTest wants such names unique and made of letters, digits and underscores, so no spaces
    // or hyphens.
    const char* name;
    Database database;
    /// Builds the dialog; what it works on is kept by the test until the dialog has gone.
    std::function<std::unique_ptr<QDialog>(TDialogTest&)> make;
    /// What Enter ends the dialog with as it opens: Accepted where OK needs nothing typed, Rejected where the
    /// default button is Close; nothing where Enter is the first field's or OK needs input.
    std::optional<QDialog::DialogCode> enter;
    /// How the user leaves it after looking: Esc, or OK where Esc must leave the dialog standing.
    enum class Leave { ByEsc, ByOk } leave = Leave::ByEsc;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it a failing row
// would be shown as the raw bytes of the struct.
void PrintTo(const DialogRow& row, std::ostream* out)
{
    *out << row.name;
}

/// The view whose settings Save Settings offers to keep.
class TPlainView : public TViewWindow {
public:
    explicit TPlainView(ViewType type) : TViewWindow(type, ViewTitle(type)) {}
    HelpContext GetHelpContext() const override { return HelpContext{1}; }
};

/// A job that lasts until the user cancels it: the dialog stands while the job pumps, so the test works the
/// dialog from within the job. It is the deletion of several selected entries, whose topic it shows.
class TJobUntilCancelled : public TProgressDialog {
public:
    // The help context is the number of the delete command, cast from its CommandId, so the dialog
    // carries the help topic of the deletion it plays.
    TJobUntilCancelled()
        : TProgressDialog(QStringLiteral("Progress Indicator"),
                          HelpContext{static_cast<std::uint32_t>(CommandId::DeleteEntry)}, nullptr, 40, true)
    {
    }

    // Has to be set before the dialog is shown, since RunJob looks at it once. Left empty, the job
    // goes straight on to waiting for a cancel.
    std::function<void(QDialog&)> whileRunning;

protected:
    // The result tells the test whether the cancel arrived. Rejected means that PumpMessages
    // returned true within five seconds, Accepted that the time ran out, and the test accepts only
    // Rejected for this row.
    int RunJob() override
    {
        // The progress is set before the callback runs, so the layout check and the picture see a
        // job that is under way, at 10 of 40.
        SetProgress(10, 40);
        if (whileRunning)
            whileRunning(*this);
        // The wait calls PumpMessages again and again and handles events in between. The Esc that
        // the callback sent as its last key is therefore noticed here, after the callback has
        // returned.
        return QTest::qWaitFor([this] { return PumpMessages(); }, 5000) ? Rejected : Accepted;
    }
};

/// Answers any other window that opens modally over the dialog, and any menu, with Esc, as the user who only
/// looks would.
class TDismissModals : public QObject {
public:
    // The filter sits on the application because the windows to dismiss are not children known
    // beforehand. Qt drops the filter when this object is destroyed, so the dismissing lasts
    // exactly as long as the object does.
    explicit TDismissModals(QDialog& dialog) : dialog_(dialog) { qApp->installEventFilter(this); }

    // Watches the Show events of the whole application and picks out top-level windows other than
    // the dialog under test. The dialog itself is shown again by Reactivate and must not get an
    // Esc for that.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() && widget != &dialog_) {
            // At its Show event a window is not active yet and could not take a key, so the Esc
            // waits for the next turn of the event loop. The timer also runs inside the nested
            // loop of a modal window, which would otherwise block the key press that opened it.
            // The QPointer covers a window that is gone by then, and passing this object as
            // context cancels the timer if the filter goes first.
            QTimer::singleShot(0, this, [widget = QPointer<QWidget>(widget)] {
                // A menu that a mnemonic opened (the text's own menu) is left the same way.
                if (widget && (widget->isModal() || widget->inherits("QMenu")) &&
                    QTest::qWaitForWindowActive(widget))
                    QTest::keyClick(widget, Qt::Key_Escape);
            });
        }
        // The event is only observed and goes on to its receiver, or the window would miss its own
        // Show event.
        return false;
    }

private:
    QDialog& dialog_;
};

// One fixture object serves one row, and its Make can be called more than once. The row functions
// are free lambdas, so what they need from the fixture, Keep and Station, is public.
class TDialogTest : public TWorkstationTest, public testing::WithParamInterface<DialogRow> {
public:
    /// Keeps what a dialog works on until the next dialog is made.
    template <class Kept, class... Arguments>
    Kept& Keep(Arguments&&... arguments)
    {
        // A shared_ptr<void> made from a typed one still remembers how to destroy the real type,
        // so objects of unrelated classes can share one vector. Each object has its own
        // allocation, so the reference returned stays good when the vector grows.
        auto kept = std::make_shared<Kept>(std::forward<Arguments>(arguments)...);
        kept_.push_back(kept);
        return *kept;
    }

    TWorkstation& Station() { return station_; }

protected:
    void SetUp() override
    {
        // The controls library comes first, since dialogs are built from its widgets. The second
        // call in the message is evaluated only when the first one failed, to print the reason.
        ASSERT_TRUE(LoadControlsLibrary()) << LoadControlsLibrary().problem;
        if (GetParam().database == Database::SingleUser) {
            ASSERT_TRUE(station_.CreateSingleUser());
        } else {
            // ANN exists as an ordinary user beside the Supervisor. The login that follows needs
            // the database to exist already, and a failed assertion in SetUp keeps the test body
            // from running.
            ASSERT_TRUE(station_.CreateNetwork({"ANN"}));
            ASSERT_TRUE(station_.OpenAs(kSupervisorName));  // who manages it
        }
    }

    // The previous dialog must be destroyed before this is called, because clearing the kept
    // objects takes away what it refers to. The database is not reset between calls: a row
    // function that adds an entry adds another one the second time.
    std::unique_ptr<QDialog> Make()
    {
        kept_.clear();
        return GetParam().make(*this);
    }

    // The dialogs are locals of the test body, and the fixture with this member is destroyed after
    // the body has ended. So the kept objects outlive the dialogs here as well.
    std::vector<std::shared_ptr<void>> kept_;
};

// For dialogs that work on a setup object which has to be opened first. A failed opening is
// reported without stopping the row, so the dialog is still built and its own failures show up
// too.
template <class Setup>
Setup& OpenedSetup(TDialogTest& test)
{
    auto& setup = test.Keep<Setup>();
    EXPECT_EQ(setup.Open(), SetupOpening::Opened);
    return setup;
}

/// A member comes with the name that the membership list shows for him.
std::unique_ptr<QDialog> UserSetup(TDialogTest& test, const char* loginName, Flags<UserRequest> request,
                                   const char* displayName = "")
{
    // Fields not named here keep their defaults. The login name decides what Enter can do: the
    // AddUser row passes an empty one and expects nothing of Enter, while ModifyUser passes ANN
    // and expects OK to accept.
    auto& record = test.Keep<UserSetupRecord>(
        UserSetupRecord{.loginName = loginName, .displayName = displayName, .request = request});
    return std::make_unique<TUserSetupDialog>(record, nullptr);
}

// The setup is worked out from the mode and the database that SetUp opened. That is why the mode
// New has two rows, one on a single-user and one on a network database.
std::unique_ptr<QDialog> DatabaseDialog(DatabaseDialogMode mode)
{
    return std::make_unique<TDatabaseDialog>(MakeDatabaseDialogSetup(mode, gDatabase), nullptr);
}

/// What the login dialog checks against: the workstation's system.
struct LoginState {
    // Members are constructed in the order they are declared, and each one refers to the one
    // before: the session takes the prompts and the check takes the session. Changing the order
    // would pass on an object that does not exist yet.
    explicit LoginState(TWorkstation& station) : session(station.SystemFile(), gDatabase, prompts) {}
    TScriptedStart prompts;
    TUserSession session;
    TLoginCheck check{session};
};

/// A main window without views, for the proxy login.
struct TNoViewsFrame : TUserSwitchFrame {
    // With no views there is nothing that could refuse to close, so the answer is yes and a change
    // of user is not held up here.
    bool CloseAllViews() override { return true; }
    void UpdateDatabaseMenus() override {}
    void CloseMainWindow() override {}
};

/// An entry dialog as the frame's commands open it.
std::unique_ptr<QDialog> EntryDialog(TDialogTest& test, const EditRequest& request)
{
    // Joins the entry to the release of its edit. The destructor body runs while both members
    // still exist, and since the whole struct is kept by the test, that happens only after the
    // dialog has gone.
    struct Edit {
        ~Edit() { ReleaseEdit(entry, opened); }
        TEntry entry{gDatabase};
        OpenedEntry opened;
    };
    TNoOpenQuestions none;
    auto& edit = test.Keep<Edit>();
    // The result is a variant whose other alternatives mean that the entry was not opened. The
    // expectation reports that case, and std::get then throws, so no dialog is built on an entry
    // that is not open.
    auto opening = OpenForEdit(edit.entry, request, none);
    EXPECT_TRUE(std::holds_alternative<OpenedEntry>(opening));
    edit.opened = std::get<OpenedEntry>(opening);
    return std::make_unique<TEntryDialog>(edit.entry, edit.opened, nullptr);
}

/// A new Schedule entry of the member at work, as the entry dialog's sub-dialogs get it.
TEntry& NewEntry(TDialogTest& test)
{
    // The entry is only initialised in memory and not added to the database. Each call makes a new
    // one, so a row that needs the same entry twice must hold on to the reference.
    auto& entry = test.Keep<TEntry>(gDatabase);
    entry.InitNew(EntryType::Schedule);
    return entry;
}

/// A daily series from today on, read as a view reads it.
TEntry& DailySeries(TDialogTest& test)
{
    // The record is written first, at nine o'clock today (9 times 60 is minute 540), and then read
    // back. The dialogs thus get an entry with a record id, which the ConflictChecking row depends
    // on. It is read without a lock, as it is only looked at.
    const RecordId record = AddEntry(EntryType::Schedule, "standup", [](EntryBuffers& entry) {
        entry.header.mainDate = gNow.WithMinute(9 * kMinutesPerHour);
        entry.recurrence = {RecurrencePattern::Daily(), gNow.DateOnly(), {}};
    });
    auto& entry = test.Keep<TEntry>(gDatabase);
    EXPECT_TRUE(entry.Read(record, ReadMode::Full, LockType::None));
    return entry;
}

/// An editor with a line of text, which the editor's own dialogs work on.
TTextEditor& LoadedEditor(TDialogTest& test)
{
    // The editor has no parent and is not shown itself. It is kept by the test because the find,
    // replace and tabs dialogs refer to it for as long as they are open.
    auto& editor = test.Keep<TTextEditor>();
    EditorParams params;
    params.text = "Find this text";
    EXPECT_TRUE(editor.SetParameters(params));
    return editor;
}

/// Dialling here reaches no modem, whatever ports the machine has.
void NoModem()
{
    // /dev/null is a device and not a folder, so a path below it cannot be opened on any machine.
    // The rows that dial call this before they build the dialog, so that the setting is in place
    // when the ports are looked up.
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("Ports");
    EXPECT_TRUE(workstation.WriteString("COM1", "/dev/null/modem"));
}

// Loads the codes afresh for each caller. A failed load is reported, and the row goes on with
// whatever the object holds.
TDialCodes LoadedDialCodes()
{
    TDialCodes codes;
    EXPECT_TRUE(codes.Load());
    return codes;
}

/// An alarm of a recurring entry, or an urgent message, as the mailbox gives it. Its sound is the beep here,
/// where no sound system is reached.
std::unique_ptr<QDialog> AlarmDialog(TDialogTest& test, AlarmState state, RecurrencePattern pattern)
{
    // The environment belongs to the whole process, so the setting stays for the rows that run
    // afterwards. It is made before the alarm work starts, which is where sound may first be used.
    qputenv("CANBERRA_DRIVER", "none-such");
    AlarmRecord alarm;
    // Both times are now, so the alarm is due at the moment the dialog opens and has not been put
    // off.
    alarm.time = alarm.initialTime = gNow;
    alarm.pattern = pattern;
    alarm.SetState(state);
    alarm.databaseName.AssignCut("OFFICE");
    alarm.name.AssignCut("ANN");
    alarm.SetText("Standup in the small room");
    // The alarm record is a local and ends with this function. The dialog is given the kept work
    // object, which StartAlarmWork fills from the alarm and the preferences, so it has to be
    // filled before the dialog is constructed.
    auto& work = test.Keep<AlarmWork>();
    StartAlarmWork(work, alarm, gPreferences);
    return std::make_unique<TAlarmDialog>(work);
}

constexpr std::optional<QDialog::DialogCode> kAccepts = QDialog::Accepted;
constexpr std::optional<QDialog::DialogCode> kCloses = QDialog::Rejected;  ///< Close is the default
// An empty value ends the test after its first part, so such a row builds its dialog only once.
constexpr std::optional<QDialog::DialogCode> kNoEnter = std::nullopt;

/// Find Available Time over days on which nobody is busy.
class TFreeDays : public TFindTimeHost {
public:
    // The row functions and the dialog talk of days as row numbers: this page has rows 0 to 6, and
    // NextPage says there is no other, so a search cannot run on without end.
    int PageRows() const override { return 7; }
    PackedDateTime DateOf(int row) const override
    {
        // Row 0 is 10 March 2031 and each row is one day later, so row 3 is 13 March. A fixed
        // start keeps the days independent of the clock.
        PackedDateTime date{2031, 3, 10};
        DateAdd(date, row, DateUnit::Days);
        return date;
    }
    // The same untouched map answers for whichever row is asked, and it is a member because the
    // caller gets a reference.
    const TDayMap& UnionOf(int) const override { return free_; }
    bool NextPage() override { return false; }
    void Rewind() override {}
    void ShowFound(const std::optional<FreeStretch>&, int) override {}
    void AddMeeting(const FreeStretch&) override {}

private:
    TDayMap free_;
};

// The dialogs that cannot be built yet without the windows of later work: none today.
const DialogRow kDialogs[] = {
    {"Login", Database::SingleUser,
     [](TDialogTest& test) {
         // The dialog is given only the check, but the check leads to the session and the session
         // to the prompts. Keeping the whole LoginState keeps that chain alive.
         return std::make_unique<TLoginDialog>(test.Keep<LoginState>(test.Station()).check, nullptr);
     },
     kNoEnter},
    {"DatabasePassword", Database::SingleUser,
     [](TDialogTest& test) {
         // The password to match is not empty, so Enter on the empty field cannot succeed. Hence
         // no Enter result for this row and the next.
         auto& check = test.Keep<TPasswordCheck>(PasswordKind::Database, "Office", StoredPassword("Lock"));
         return std::make_unique<TPasswordDialog>(check, nullptr);
     },
     kNoEnter},
    {"LoginPassword", Database::SingleUser,
     [](TDialogTest& test) {
         auto& check = test.Keep<TPasswordCheck>(PasswordKind::Login, "ANN", StoredPassword("secret"));
         return std::make_unique<TPasswordDialog>(check, nullptr);
     },
     kNoEnter},
    {"AddUser", Database::SingleUser,
     [](TDialogTest& test) { return UserSetup(test, "", UserRequest::SystemUser); }, kNoEnter},
    {"AddNetworkUser", Database::SingleUser,
     [](TDialogTest& test) {
         return UserSetup(test, "ANN", {UserRequest::SystemUser, UserRequest::NameFromNetwork});
     },
     kAccepts},
    {"ModifyUser", Database::SingleUser,
     [](TDialogTest& test) { return UserSetup(test, "ANN", UserRequest::SystemUser); }, kAccepts},
    {"AddMember", Database::Network,
     [](TDialogTest& test) { return UserSetup(test, "BOB", UserRequest::FromMembershipDialog, "Bob"); },
     kAccepts},
    {"AddNetworkMember", Database::Network,
     [](TDialogTest& test) { return UserSetup(test, "BOB", UserRequest::NameFromNetwork, "Bob"); }, kAccepts},
    {"SystemUserSetup", Database::Network,
     [](TDialogTest&) { return std::make_unique<TSystemUserDialog>(gDatabase, nullptr); }, kCloses},
    {"NetworkUsers", Database::Network,
     [](TDialogTest& test) {
         // The second user has an empty second text, so the dialog is also laid out with that gap.
         // The directory is made up here, and the row needs no real network.
         auto& directory = test.Keep<NetworkDirectory>(NetworkDirectory{
             .users = {{"dora", "Dora Diaz"}, {"eve", ""}}, .groups = {{"sales", "Sales team", {0, 1}}}});
         return std::make_unique<TNetworkUsersDialog>(directory, nullptr);
     },
     kAccepts},
    {"ViewChooser", Database::SingleUser,
     [](TDialogTest&) {
         // Each view type is reported as available, so no choice is greyed for that reason. The
         // commands go to an empty function, so pressing the mnemonics does not open real views.
         return std::make_unique<TViewChooserDialog>([](ViewType) { return true; }, [](CommandId) {},
                                                     nullptr);
     },
     kNoEnter},
    {"SelectDatabase", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TSelectDatabaseDialog>(false, nullptr); }, kNoEnter},
    {"SelectOrCreateDatabase", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TSelectDatabaseDialog>(true, nullptr); }, kNoEnter},
    {"OpenDatabase", Database::SingleUser,
     [](TDialogTest&) { return DatabaseDialog(DatabaseDialogMode::Open); }, kNoEnter},
    {"NewDatabase", Database::SingleUser,
     [](TDialogTest&) { return DatabaseDialog(DatabaseDialogMode::New); }, kNoEnter},
    {"RenameDatabase", Database::SingleUser,
     [](TDialogTest&) { return DatabaseDialog(DatabaseDialogMode::Rename); }, kNoEnter},
    {"TranslateDatabase", Database::SingleUser,
     [](TDialogTest&) { return DatabaseDialog(DatabaseDialogMode::Translate); }, kNoEnter},
    {"RebuildDatabase", Database::SingleUser,
     [](TDialogTest&) { return DatabaseDialog(DatabaseDialogMode::Rebuild); }, kNoEnter},
    {"NewNetworkDatabase", Database::Network,
     [](TDialogTest&) { return DatabaseDialog(DatabaseDialogMode::New); }, kNoEnter},
    {"About", Database::SingleUser, [](TDialogTest&) { return std::make_unique<TAboutDialog>(nullptr); },
     kCloses},
    {"Credits", Database::SingleUser, [](TDialogTest&) { return std::make_unique<TCreditsDialog>(nullptr); },
     kCloses},
    {"SystemInformation", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TSystemInfoDialog>(GatherSystemInformation(), nullptr); },
     kCloses},
    {"Preferences", Database::SingleUser,
     [](TDialogTest& test) {
         // The hooks are left empty, so the dialog works on its opened setup alone. The network
         // row below is the same code on the other kind of database.
         return std::make_unique<TPreferencesDialog>(OpenedSetup<TPreferencesSetup>(test), PreferencesHooks{},
                                                     nullptr);
     },
     kAccepts},
    {"NetworkPreferences", Database::Network,
     [](TDialogTest& test) {
         return std::make_unique<TPreferencesDialog>(OpenedSetup<TPreferencesSetup>(test), PreferencesHooks{},
                                                     nullptr);
     },
     kAccepts},
    {"DatabaseOptions", Database::SingleUser,
     [](TDialogTest& test) {
         return std::make_unique<TDatabaseOptionsDialog>(OpenedSetup<TDatabaseOptionsSetup>(test), nullptr);
     },
     kAccepts},
    {"NetworkDatabaseOptions", Database::Network,
     [](TDialogTest& test) {
         return std::make_unique<TDatabaseOptionsDialog>(OpenedSetup<TDatabaseOptionsSetup>(test), nullptr);
     },
     kAccepts},
    {"DatabaseManager", Database::Network,
     [](TDialogTest&) { return std::make_unique<TDatabaseManagerDialog>(gDatabase, nullptr); }, kAccepts},
    {"DatabaseMembership", Database::Network,
     [](TDialogTest&) { return std::make_unique<TDatabaseMembershipDialog>(gDatabase, nullptr); }, kCloses},
    {"SharedRights", Database::Network,
     [](TDialogTest&) { return std::make_unique<TSharedRightsDialog>(gDatabase, nullptr); }, kAccepts},
    {"SetupDialer", Database::SingleUser,
     [](TDialogTest& test) {
         return std::make_unique<TDialerSetupDialog>(OpenedSetup<TDialerSetup>(test), nullptr);
     },
     kAccepts},
    {"StartupScreen", Database::SingleUser,
     [](TDialogTest&) {
         return std::make_unique<TStartupScreenDialog>(StartupChoice{StartupMode::UseStartupScreen, false},
                                                       nullptr);
     },
     kAccepts},
    {"SaveSettings", Database::SingleUser,
     [](TDialogTest& test) {
         // The view is kept because the dialog refers to it, and it is never shown. DailyPlanner
         // merely gives it a type and a title.
         return std::make_unique<TSaveSettingsDialog>(test.Keep<TPlainView>(ViewType::DailyPlanner), nullptr);
     },
     kAccepts},
    {"CustomiseButtonBar", Database::SingleUser,
     // Enter in the list that has the focus as it opens adds the button chosen.
     [](TDialogTest&) { return std::make_unique<TButtonBarDialog>(DefaultButtonLayout(), nullptr); },
     kNoEnter},
    {"Progress", Database::SingleUser, [](TDialogTest&) { return std::make_unique<TJobUntilCancelled>(); },
     kNoEnter},
    {"SpinButtonStyle", Database::SingleUser,
     [](TDialogTest&) {
         // The callback says yes to whatever text it is given, so a change of style is not turned
         // down and OK can end the dialog.
         return std::make_unique<TSpinStyleDialog>(SpinStyleRecord{QStringLiteral("daySpin"), 1u},
                                                   [](const QString&) { return true; });
     },
     kAccepts},
    {"DateSelection", Database::SingleUser,
     [](TDialogTest&) {
         return std::make_unique<TDateSelectionDialog>(PackedDateTime{2031, 3, 12}, std::nullopt, nullptr,
                                                       nullptr);
     },
     kAccepts},
    {"TimePicker", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TTimePickerDialog>(9 * kMinutesPerHour, std::nullopt); },
     kAccepts},
    {"ScheduleEntry", Database::SingleUser,
     [](TDialogTest& test) { return EntryDialog(test, {.type = EntryType::Schedule}); }, kAccepts},
    {"TaskEntry", Database::SingleUser,
     [](TDialogTest& test) { return EntryDialog(test, {.type = EntryType::Task}); }, kAccepts},
    {"AddressEntry", Database::SingleUser,
     [](TDialogTest& test) { return EntryDialog(test, {.type = EntryType::Address}); }, kAccepts},
    {"NoteEntry", Database::SingleUser,
     [](TDialogTest& test) { return EntryDialog(test, {.type = EntryType::Note}); }, kNoEnter},
    {"MessageEntry", Database::Network,
     [](TDialogTest& test) {
         // A new message asks for its subject first.
         test.Keep<TWhenShown>("textInput", [](QWidget* prompt) { static_cast<QDialog*>(prompt)->reject(); });
         // The watcher above is kept and not a local, so it still stands when the dialog is shown
         // after this function has returned. It is also in place before the dialog is built. A
         // prompt without it would wait for an answer that no one gives.
         return EntryDialog(test, {.type = EntryType::Message});
     },
     kNoEnter},
    {"TextInput", Database::SingleUser,
     [](TDialogTest&) {
         return std::make_unique<TTextInputDialog>(QStringLiteral("New Message"), QStringLiteral("Subject"),
                                                   "", 80, nullptr);
     },
     kAccepts},
    {"WhoCatMode", Database::Network,
     [](TDialogTest&) { return std::make_unique<TWhoCatModeDialog>(true, WhoCatChoice::NotAsked, nullptr); },
     kAccepts},
    {"Rights", Database::Network,
     [](TDialogTest& test) {
         return std::make_unique<TRightsDialog>(NewEntry(test), false, RightsAnswers{}, nullptr);
     },
     kAccepts},
    {"RightsMultipleModify", Database::Network,
     [](TDialogTest& test) {
         return std::make_unique<TRightsDialog>(NewEntry(test), false, RightsAnswers::ForMultipleModify(),
                                                nullptr);
     },
     kAccepts},
    {"CategoryAssignment", Database::SingleUser,
     [](TDialogTest& test) {
         // The entry and its sections must come from the same object. Calling NewEntry in both
         // arguments would make two entries, and the dialog would show the lists of one while it
         // works on the other.
         TEntry& entry = NewEntry(test);
         return std::make_unique<TWhoCatAssignDialog>(entry, WhoCatClass::Categories, AssignMode::Categories,
                                                      SectionsOf(entry.buffers.whoCat.items.categories),
                                                      false, nullptr);
     },
     kAccepts},
    {"AssignTo", Database::Network,
     [](TDialogTest& test) {
         TEntry& entry = NewEntry(test);
         // Puts the Supervisor on the list before the sections are taken from it, so the dialog
         // opens with one assignee already chosen.
         entry.buffers.whoCat.items.assignees.sharedNames.Add(kSupervisorMember);
         return std::make_unique<TWhoCatAssignDialog>(entry, WhoCatClass::Assignees, AssignMode::Assignees,
                                                      SectionsOf(entry.buffers.whoCat.items.assignees), false,
                                                      nullptr);
     },
     kAccepts},
    {"MailTo", Database::Network,
     [](TDialogTest& test) {
         // The sections are empty here and not read from the entry, so the list opens with nobody
         // chosen, and Enter on OK is accepted all the same.
         return std::make_unique<TWhoCatAssignDialog>(NewEntry(test), WhoCatClass::Assignees,
                                                      AssignMode::MailTo, WhoCatSections{}, false, nullptr);
     },
     kAccepts},
    {"ModifyRights", Database::Network,
     [](TDialogTest& test) {
         TEntry& entry = NewEntry(test);
         // Viewers and modifiers are two lists of one block, and RightsSections joins them. This
         // is what sets the row apart from AssignTo, which shows the assignees of the same entry.
         EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
         return std::make_unique<TWhoCatAssignDialog>(entry, WhoCatClass::Assignees, AssignMode::ModifyRights,
                                                      RightsSections(whoCat.viewers, whoCat.modifiers), false,
                                                      nullptr);
     },
     kAccepts},
    {"PhoneDialer", Database::SingleUser,
     [](TDialogTest& test) {
         // The phone number must be stored before the dialog is opened, because EntryDialog gets
         // only the record id and reads the entry itself. With the dialer flag set, it is the
         // entry dialog that serves as dialer here, while the next row builds the dialer that has
         // no address behind it.
         const RecordId address = AddEntry(EntryType::Address, "", [](EntryBuffers& buffers) {
             buffers.address.phones[0].number = "555-0100";
         });
         NoModem();
         return EntryDialog(test, {.record = address, .dialer = true});
     },
     kNoEnter},
    {"PhoneDialerWithoutAddress", Database::SingleUser,
     [](TDialogTest&) {
         NoModem();
         return std::make_unique<TPhoneDialerDialog>(LoadedDialCodes(), "555-0100", nullptr);
     },
     kNoEnter},
    {"Dialing", Database::SingleUser,
     [](TDialogTest&) {
         NoModem();
         return std::make_unique<TDialingDialog>(LoadedDialCodes().Rules().settings, "555-0100", nullptr);
     },
     kAccepts},  // Enter: done with the call
    {"DialCodes", Database::SingleUser,
     [](TDialogTest& test) {
         // The address is empty but has to exist and be kept, since the dialog is built on one.
         return std::make_unique<TDialCodesDialog>(LoadedDialCodes(), test.Keep<Address>(), nullptr);
     },
     kAccepts},
    {"MultipleModify", Database::SingleUser,
     [](TDialogTest& test) {
         return EntryDialog(test, {.type = EntryType::Multiple, .multipleModify = true});
     },
     kNoEnter},
    {"RecurringInformation", Database::SingleUser,
     [](TDialogTest&) {
         return std::make_unique<TRecurrenceDialog>(RecurrenceEdit{EntryType::Schedule, {}}, nullptr);
     },
     kAccepts},
    {"RecurringChoice", Database::SingleUser,
     [](TDialogTest& test) {
         // The series starts today, so the day passed as the chosen occurrence is its first one
         // and belongs to it.
         return std::make_unique<TRecurringChoiceDialog>(DailySeries(test), gNow,
                                                         OccurrenceQuestion::Deleting, true, nullptr);
     },
     kAccepts},
    {"ConflictChecking", Database::SingleUser,
     [](TDialogTest& test) {
         // The series is listed as being in conflict with itself. That gives the dialog one stored
         // entry to show without a second one having to be set up.
         TEntry& entry = DailySeries(test);
         return std::make_unique<TConflictDialog>(entry, std::vector<RecordId>{entry.recordId}, nullptr);
     },
     kAccepts},
    {"SearchByWord", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TWordSearchDialog>(WordCriterion{"budget"}, true, nullptr); },
     kAccepts},
    {"PrioritySearch", Database::SingleUser,
     [](TDialogTest&) {
         return std::make_unique<TPrioritySearchDialog>(PriorityRange{10, 29}, nullptr);
     },
     kAccepts},
    {"SearchByEntryType", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TEntryTypeSearchDialog>(kAllTypes, false, nullptr); },
     kAccepts},
    {"SearchByCategory", Database::Network,
     [](TDialogTest&) {
         return std::make_unique<TCategorySearchDialog>(gDatabase, Criterion<CategorySet>{}, nullptr);
     },
     kAccepts},
    {"SearchByAssignee", Database::Network,
     // OK waits for an assignee.
     [](TDialogTest&) {
         return std::make_unique<TAssigneeSearchDialog>(gDatabase, Criterion<AssigneeSet>{}, nullptr);
     },
     kNoEnter},
    {"BooleanOperator", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TBooleanOperatorDialog>(SetOperator::AllOf, nullptr); },
     kAccepts},
    {"CurrentSelection", Database::Network,
     [](TDialogTest& test) {
         // The two lists come from a search dialog that is prepared but never shown. Prepare runs
         // before the selecting, so that there are items to select. The search dialog is kept, as
         // the lists belong to it.
         auto& search = test.Keep<TAssigneeSearchDialog>(gDatabase, Criterion<AssigneeSet>{}, nullptr);
         search.Prepare();
         search.PersonalList().SelectAll(true);
         search.SharedList().SelectAll(true);
         return std::make_unique<TCurrentSelectionDialog>(nullptr, search.PersonalList(), search.SharedList(),
                                                          false);
     },
     kAccepts},
    {"CategorySetup", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TWhoCatSetupDialog>(gDatabase, true, nullptr); }, kAccepts},
    {"AssigneeSetup", Database::Network,
     [](TDialogTest&) { return std::make_unique<TWhoCatSetupDialog>(gDatabase, false, nullptr); }, kAccepts},
    {"AddWhoCatItem", Database::Network,
     // OK waits for a name.
     [](TDialogTest& test) {
         // No item is passed, which makes this the form for a new one, and its empty name is why
         // OK has to wait. The form is copied into a kept object, because the result of
         // PrepareWhoCatEdit ends with the statement.
         auto& form = test.Keep<WhoCatEditForm>(*PrepareWhoCatEdit(gDatabase, false, std::nullopt, false));
         return std::make_unique<TWhoCatEditDialog>(gDatabase, form, nullptr);
     },
     kNoEnter},
    {"ModifyWhoCatItem", Database::Network,
     [](TDialogTest& test) {
         // This function runs twice in one test, as Enter is tried on a second dialog. Asking to
         // find or add the group lets the second run use the one that is already there.
         const WhoCatItem item = WhoCatFindOrAdd(gDatabase, {WhoCatKind::SharedAssigneeGroups, "Team"}).item;
         auto& form = test.Keep<WhoCatEditForm>(*PrepareWhoCatEdit(gDatabase, false, item, false));
         return std::make_unique<TWhoCatEditDialog>(gDatabase, form, nullptr);
     },
     kAccepts},
    {"Membership", Database::Network,
     [](TDialogTest& test) {
         WhoCatFindOrAdd(gDatabase, {WhoCatKind::SharedCategoryGroups, "Team"});
         auto& form = test.Keep<WhoCatEditForm>(*PrepareWhoCatEdit(gDatabase, true, std::nullopt, false));
         // The form has to be switched to shared items before MembershipFor fills it, as the group
         // added above is a shared one. The other way round, the membership would be worked out
         // for the personal items.
         form.personal = false;
         MembershipFor(gDatabase, form);
         return std::make_unique<TMembershipDialog>(gDatabase, form, nullptr);
     },
     kAccepts},
    {"FindDate", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TFindDateDialog>(gNow, nullptr); }, kAccepts},
    {"FindOrganization", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TFindNameDialog>(FindNameKind::Organization, nullptr); },
     kAccepts},
    {"ScanTime", Database::SingleUser,
     [](TDialogTest& test) {
         // A target on which each scan finds nothing, so Forward and Back leave the date alone and
         // the dialog can be worked without a view behind it.
         struct TNothingAhead : TScanTarget {
             std::optional<PackedDateTime> ScanTime(bool) override { return std::nullopt; }
             void GoToDate(PackedDateTime) override {}
         };
         return std::make_unique<TScanTimeDialog>(test.Keep<TNothingAhead>(), nullptr);
     },
     kNoEnter},  // Forward is the default, and the dialog stays for the next step
    {"TextSearchSpeedup", Database::SingleUser,
     [](TDialogTest&) {
         // One note with text gives the index something to take in before the dialog is built.
         AddEntry(EntryType::Note, "budget");
         return std::make_unique<TIndexDialog>(gDatabase, 1, nullptr);
     },
     kNoEnter},  // Start is the default, and the dialog stays when the index is complete
    {"WordSearchProgress", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TWordSearchProgress>(WordCriterion{"budget"}, nullptr); },
     kNoEnter},
    {"FindText", Database::SingleUser,
     // Enter is Find Next, and the dialog stays.
     [](TDialogTest& test) { return std::make_unique<TFindTextDialog>(LoadedEditor(test), nullptr); },
     kNoEnter},
    {"ReplaceText", Database::SingleUser,
     [](TDialogTest& test) { return std::make_unique<TReplaceTextDialog>(LoadedEditor(test), nullptr); },
     kNoEnter},
    {"TabsAndMargins", Database::SingleUser,
     // OK without a change ends it as Cancel does.
     [](TDialogTest& test) { return std::make_unique<TTabsMarginsDialog>(LoadedEditor(test), nullptr); },
     kCloses},
    {"MailMergeCodes", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TMergeCodesDialog>(nullptr); }, kAccepts},
    {"FollowUp", Database::SingleUser,
     [](TDialogTest& test) {
         // The note is new and not stored, which is enough for the dialog to open and for OK to
         // accept. The stopwatch row below does the same with a task.
         auto& note = test.Keep<TEntry>(gDatabase);
         note.InitNew(EntryType::Note);
         return std::make_unique<TFollowUpDialog>(note, false, false, true, gNow, nullptr);
     },
     kAccepts},
    {"StopWatch", Database::SingleUser,
     [](TDialogTest& test) {
         auto& task = test.Keep<TEntry>(gDatabase);
         task.InitNew(EntryType::Task);
         return std::make_unique<TStopWatchDialog>(task, false, true, gNow, nullptr);
     },
     kAccepts},
    {"FindAvailableTime", Database::SingleUser,
     [](TDialogTest& test) {
         return std::make_unique<TFindTimeDialog>(test.Keep<TFreeDays>(), FreeTimeRules{}, nullptr);
     },
     kNoEnter},
    {"IncomingMessage", Database::Network,
     [](TDialogTest&) {
         // This row and the next two build the same class in its three forms. Each form is a
         // layout of its own and so needs its own check.
         return std::make_unique<TIncomingDialog>(IncomingForm::Message, EntryType::Message, nullptr);
     },
     kAccepts},
    {"MeetingNotificationResponse", Database::Network,
     [](TDialogTest&) {
         return std::make_unique<TIncomingDialog>(IncomingForm::Meeting, EntryType::Schedule, nullptr);
     },
     kAccepts},
    {"MessageResponse", Database::Network,
     [](TDialogTest&) {
         return std::make_unique<TIncomingDialog>(IncomingForm::Response, EntryType::Address, nullptr);
     },
     kAccepts},
    {"PositionNote", Database::SingleUser,
     [](TDialogTest&) {
         // The dialog is given a record id and not an entry, so the note has to be in the database
         // first.
         return std::make_unique<TPositionNoteDialog>(gDatabase, AddEntry(EntryType::Note, "agenda"),
                                                      nullptr);
     },
     kAccepts},
    {"ProxyLogin", Database::Network,
     [](TDialogTest& test) {
         return std::make_unique<TProxyLoginDialog>(gDatabase, test.Keep<TNoViewsFrame>(), nullptr);
     },
     kNoEnter},  // the first user has not let the Supervisor in, and the dialog stays
    {"GrantProxyRights", Database::Network,
     [](TDialogTest&) { return std::make_unique<TGrantProxyDialog>(gDatabase, nullptr); }, kAccepts},
    {"MailLogin", Database::SingleUser,
     [](TDialogTest& test) {
         return std::make_unique<TMailLoginDialog>(test.Keep<MailLogin>(MailLogin{"ann", ""}), nullptr);
     },
     kAccepts},
    {"Alarm", Database::SingleUser,
     [](TDialogTest& test) { return AlarmDialog(test, AlarmState::Armed, RecurrencePattern::Daily()); },
     kCloses},
    {"UrgentMessage", Database::SingleUser,
     [](TDialogTest& test) { return AlarmDialog(test, AlarmState::Urgent, {}); }, kCloses},
    {"Export", Database::SingleUser,
     [](TDialogTest& test) {
         return std::make_unique<TExportDialog>(nullptr, gDatabase, nullptr, test.Keep<TEntrySelection>());
     },
     kAccepts},
    // Enter on OK tries the file of the default name, which does not exist.
    {"Import", Database::Network,
     [](TDialogTest&) { return std::make_unique<TImportDialog>(gDatabase, nullptr); }, kNoEnter},
    {"Reconcile", Database::SingleUser,
     [](TDialogTest& test) {
         // Both notes are stored and read back, so the question compares two real entries. As the
         // row is made twice in one test, the database holds four such notes by the second time,
         // and each question uses the pair it has just added.
         const TEntry& existing = test.Keep<TEntry>(ReadEntry(AddEntry(EntryType::Note, "The plan")));
         const TEntry& incoming = test.Keep<TEntry>(ReadEntry(AddEntry(EntryType::Note, "The new plan")));
         const auto& question = test.Keep<ReconcileQuestion>(
             ReconcileQuestion{existing, incoming, ChangeFlags::FromBits(0x100)});
         return std::make_unique<TReconcileDialog>(question, nullptr);
     },
     kAccepts},
    // Its question must have an answer.
    {"UnknownUserName", Database::Network,
     [](TDialogTest& test) {
         // DAVE is neither ANN nor the Supervisor, so the name is truly unknown in this database.
         // The question is kept because the dialog is built on it and an answer is expected of it.
         auto& question = test.Keep<UnknownUserQuestion>();
         question.userName = "DAVE";
         question.currentMember = "ANN";
         return std::make_unique<TUnknownUserDialog>(question, nullptr);
     },
     kAccepts, DialogRow::Leave::ByOk},
    {"IntelliLinkOptions", Database::SingleUser,
     [](TDialogTest& test) {
         // Even a number and a flag are kept like larger objects. A reference to them then stays
         // good for as long as the dialog lives, where a temporary would end with this statement.
         return std::make_unique<TILinkOptionsDialog>(test.Keep<std::uint8_t>(std::uint8_t{2}),
                                                      test.Keep<bool>(false), nullptr);
     },
     kAccepts},
    {"SelectASection", Database::SingleUser,
     [](TDialogTest& test) {
         return std::make_unique<TSelectSectionDialog>(
             EntryType::Address,
             test.Keep<std::vector<std::string>>(std::vector<std::string>{"Contacts", "Clients"}), nullptr);
     },
     kAccepts},
    {"PrintMargins", Database::SingleUser,
     [](TDialogTest& test) {
         // The kind of report is set before the dialog is built, in this row and in the other
         // print rows. Label and rotary card settings, for example, are one class, and only the
         // kind tells them apart.
         auto& job = test.Keep<PrintJob>(gDatabase);
         job.kind = ReportKind::ScheduleList;
         return std::make_unique<TPrintMarginsDialog>(job, nullptr);
     },
     kAccepts},
    {"ColumnsSelection", Database::SingleUser,
     [](TDialogTest& test) {
         auto& job = test.Keep<PrintJob>(gDatabase);
         job.kind = ReportKind::AddressList;
         job.columns[0] = 1;  // Date
         return std::make_unique<TColumnsDialog>(job, nullptr);
     },
     kAccepts},
    {"CustomLabelSettings", Database::SingleUser,
     [](TDialogTest& test) {
         auto& job = test.Keep<PrintJob>(gDatabase);
         job.kind = ReportKind::Labels;
         return std::make_unique<TCustomFormDialog>(job, nullptr);
     },
     kAccepts},
    {"CustomRotaryCardSettings", Database::SingleUser,
     [](TDialogTest& test) {
         auto& job = test.Keep<PrintJob>(gDatabase);
         job.kind = ReportKind::RotaryCards;
         return std::make_unique<TCustomFormDialog>(job, nullptr);
     },
     kAccepts},
    // Every report style is a page of its own, and each is looked at.
    {"PrintOptions", Database::SingleUser,
     [](TDialogTest& test) {
         auto& job = test.Keep<PrintJob>(gDatabase);
         job.kind = ReportKind::Daily;
         return std::make_unique<TPrintOptionsDialog>(job, nullptr);
     },
     kAccepts},
    {"PrintOptionsMailMerge", Database::SingleUser,
     [](TDialogTest& test) {
         auto& job = test.Keep<PrintJob>(gDatabase);
         job.kind = ReportKind::MailMerge;
         return std::make_unique<TPrintOptionsDialog>(job, nullptr);
     },
     kAccepts},
    {"Printing", Database::SingleUser,
     [](TDialogTest&) { return std::make_unique<TPrintingDialog>(nullptr); }, QDialog::Rejected},
    {"PrintPreview", Database::SingleUser,
     [](TDialogTest&) {
         // Here the dialog takes ownership of the job, so it is moved in and not kept by the test
         // as in the other print rows.
         auto job = std::make_unique<PrintJob>(gDatabase);
         job->kind = ReportKind::Labels;
         // Three labels across and ten down make 30 to a sheet, starting at the first column and
         // the first row. The layout is given in full because the preview draws pages from it
         // without the user having chosen a form.
         job->form = FormLayout{.data = {.labelHeight = 1000,
                                         .labelWidth = 2625,
                                         .across = 3,
                                         .down = 10,
                                         .firstColumn = 1,
                                         .firstRow = 1}};
         // The PDF device stands for the printer, so the preview does not depend on one being
         // installed.
         job->printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
         auto preview = std::make_unique<TPrintPreviewDialog>(std::move(job), nullptr);
         // With the attribute set, Qt would delete the dialog when it closes. The test still reads
         // its visibility and result after that, and the unique_ptr would delete it a second time.
         preview->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
         return preview;
     },
     kNoEnter},
};

// Keys go to QApplication::focusWidget, which is null while no window of the program is active, so
// nothing may be pressed before this wait is over. The assertion leaves only this function; the
// caller carries on after a failure.
void Open(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The second run of the program has every dialog at a device pixel ratio of 2.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        // Shows that the scale really took effect. Otherwise the run at double scale could pass
        // while testing the ordinary one again.
        EXPECT_EQ(dialog.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
}

// Says whether the focus is on the target or anywhere inside it. A compound control often gives
// the focus to an inner field, so the loop climbs from the focused widget through its parents. At
// each step a widget that has the target as its focus proxy counts too. With no focus at all the
// answer is no.
bool HasFocusIn(const QWidget* target)
{
    for (const QWidget* focus = QApplication::focusWidget(); focus != nullptr;
         focus = focus->parentWidget()) {
        if (focus == target || focus->focusProxy() == target)
            return true;
    }
    return false;
}

/// Alt and the letter, as the user presses them in the dialog.
void PressAlt(QDialog& dialog, QChar letter)
{
    // Qt's key codes for letters are those of the capitals, 0x41 for A, so the cast works only for
    // an upper-case letter. The caller converts it. The dialog itself takes the key when nothing
    // in it has the focus.
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
    QTest::keyClick(receiver, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
}

/// Brings the dialog back to the front after a button of it showed or closed a window.
void Reactivate(QDialog& dialog)
{
    // Showing is needed only when the button closed the dialog, as OK or Cancel does. Activating
    // is needed either way, because a window that has just closed may have left the program
    // without an active one.
    if (!dialog.isVisible())
        dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

/// Each mnemonic of the widgets shown: a label's puts the focus on its buddy, a group's into the group, a
/// button's clicks it. A box is ticked and unticked again; a button that closes the dialog does so, and the
/// dialog is shown again.
void PressEachMnemonic(QDialog& dialog)
{
    // Lives for the whole function, so that a message or menu opened by any of the presses below
    // is closed again.
    const TDismissModals dismiss(dialog);
    // Guarded pointers, because a press can make the dialog delete and rebuild some of its
    // widgets.
    std::vector<QPointer<QWidget>> targets;
    // The list is made before the first press, as later ones change what is shown. Children that
    // are windows of their own are left out, and so are widgets on hidden pages, whose mnemonics
    // do nothing until their page is in front.
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->window() == &dialog && widget->isVisibleTo(&dialog) &&
            !test::MnemonicOf(test::TextOf(widget)).isNull())
            targets.emplace_back(widget);
    }
    for (const QPointer<QWidget>& target : targets) {
        if (!target || !target->isVisibleTo(&dialog) || !target->isEnabled())
            continue;  // an earlier key hid or greyed it
        const QChar letter = test::MnemonicOf(test::TextOf(target)).toUpper();
        const std::string what = std::string(target->metaObject()->className()) + " \"" +
                                 target->objectName().toStdString() + "\" '" +
                                 test::TextOf(target).toStdString() + "'";
        // Adds the letter and the widget to each failure below, since the same expectations run
        // for many widgets.
        SCOPED_TRACE("Alt+" + QString(letter).toStdString() + " for " + what);
        if (auto* label = qobject_cast<QLabel*>(target.data())) {
            QWidget* buddy = label->buddy();
            if (buddy == nullptr || !buddy->isEnabled())
                continue;  // the checker reports a mnemonic without a buddy
            PressAlt(dialog, letter);
            if (QApplication::focusWidget() == nullptr)
                Reactivate(dialog);  // after a menu that the letter opened, as the text's own does
            EXPECT_TRUE(HasFocusIn(buddy))
                << "the focus is on "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : std::string("nothing"));
        } else if (auto* group = qobject_cast<QGroupBox*>(target.data())) {
            PressAlt(dialog, letter);
            // A group box usually passes the focus on to one of its children, so the focus
            // anywhere inside it counts.
            EXPECT_TRUE(HasFocusIn(group));
        } else if (auto* button = qobject_cast<QAbstractButton*>(target.data())) {
            const bool checked = button->isChecked();
            // Only a box can be unticked by a second press. Radio buttons are exclusive among
            // themselves, and a button in a QButtonGroup may be, so these get one press and are
            // expected to be checked after it.
            const bool box = button->isCheckable() && !button->autoExclusive() && button->group() == nullptr;
            // A three-state box goes through its three states and back to where it was.
            auto* check = qobject_cast<QCheckBox*>(button);
            const bool threeStates = check != nullptr && check->isTristate();
            const Qt::CheckState start = check != nullptr ? check->checkState() : Qt::Unchecked;
            // The number of presses brings a box back to where it started, three for a three-state
            // box and two for an ordinary one. Later mnemonics and the final Esc then meet the
            // dialog as it was. Other buttons are pressed once.
            const int presses = threeStates ? 3 : box ? 2 : 1;
            for (int press = 0; press < presses; ++press) {
                // A new spy for each press, so that a click from the press before cannot count for
                // this one.
                QSignalSpy clicked(button, &QAbstractButton::clicked);
                PressAlt(dialog, letter);
                // Qt animates a button pressed through its mnemonic and sends clicked a moment
                // later, so a click that has not come yet is waited for, up to two seconds.
                EXPECT_TRUE(clicked.count() > 0 || clicked.wait(2000)) << "press " << press;
                if (!button)
                    break;
                if (threeStates) {
                    // The state must differ from the start after each press but the last. From
                    // unchecked, the presses give partly checked, checked and unchecked, so only
                    // press 2 may match the start.
                    EXPECT_EQ(check->checkState() == start, press == presses - 1) << "press " << press;
                } else if (button->isCheckable()) {
                    // For a box that starts unticked, press 0 must tick it and press 1 untick it;
                    // for one that starts ticked it is the reverse. Comparing (press == 0) with
                    // the first state covers both.
                    EXPECT_EQ(button->isChecked(), box ? (press == 0) != checked : true) << "press " << press;
                }
                // The press may have closed the dialog or put another window in front, and the
                // next key needs it active again.
                Reactivate(dialog);
            }
        }
    }
}

/// With QV_DIALOG_PICTURES set to a folder, each dialog as it opens (each page of a paged one) is kept there
/// as a picture, for a look at the layouts at either scale.
void KeepPicture(QDialog& dialog, int page)
{
    // An unset variable reads as an empty string, so ordinary runs save nothing.
    const QString folder = qEnvironmentVariable("QV_DIALOG_PICTURES");
    if (folder.isEmpty())
        return;
    // The full name of the test ends in a slash and the name of the row, and only the row's name
    // is kept. Page 0 has no suffix, so a paged dialog gives PrintOptions.png, PrintOptions-1.png
    // and so on. The scale is not part of the name, so runs at different scales need different
    // folders to keep both sets.
    QString name = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (page > 0)
        name += QStringLiteral("-%1").arg(page);
    EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

/// Looks at the dialog, presses its mnemonics, and leaves it with Esc, or with Enter on OK once Esc has left
/// it standing. A paged dialog does so on each page.
void WorkByKeyboard(QDialog& dialog, DialogRow::Leave leave = DialogRow::Leave::ByEsc)
{
    Open(dialog);
    // A dialog without pages counts as one with a single page, so the loop below serves both
    // kinds.
    auto* paged = dynamic_cast<TPagedDialog*>(&dialog);
    const int pages = paged != nullptr ? paged->PageCount() : 1;
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        if (paged != nullptr)
            GoToPage(dialog, page);
        // Layout check and picture come before the mnemonics, while the page is still as the user
        // first sees it. The checker returns its complaints as a list, and an empty one is a pass.
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
        KeepPicture(dialog, page);
        // Its Help button and F1 open the manual at a page of its own.
        if (dynamic_cast<THelpDialog*>(&dialog) != nullptr) {
            // The help context is global, so it is read while this page is in front and before the
            // mnemonics can move on to another window.
            EXPECT_TRUE(HasHelpTopic(gHelpContext))
                << "no page has help context " << static_cast<int>(gHelpContext);
        }
        PressEachMnemonic(dialog);
    }
    // Reactivate has shown the dialog again after each button that closed it. If it is gone at
    // this point, an Esc could prove nothing, and the function ends.
    ASSERT_TRUE(dialog.isVisible());
    Reactivate(dialog);
    // Esc in an entry's text only leaves the text; Ctrl+Tab goes on to the next field without a question.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->inherits("qv::TTextEditor"))
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    // Whether this closed the dialog is not checked here. The test looks at visibility and result
    // afterwards, once the job or the search has come to its end as well.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Escape);
    if (leave == DialogRow::Leave::ByOk) {
        EXPECT_TRUE(dialog.isVisible()) << "Esc left a dialog that must be answered";
        // The Esc before may have moved the focus, so the receiver is looked up again.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
    }
}

// The first part works the dialog thoroughly and leaves it as a user would who changed his mind.
// The second part opens a new one and presses nothing but Enter, which shows what the default
// button does in the opening state.
TEST_P(TDialogTest, LooksRightAndIsWorkedByKeyboardAlone)
{
    {
        // The block ends the life of this dialog before Make is called again below, because Make
        // destroys the objects that the dialog still refers to.
        const std::unique_ptr<QDialog> dialog = Make();
        if (auto* job = dynamic_cast<TJobUntilCancelled*>(dialog.get())) {
            // Esc only asks; the dialog closes once the job has stopped.
            job->whileRunning = [](QDialog& running) { WorkByKeyboard(running); };
            // The callback is set before this, since showing the dialog is what gets the job
            // going. The wait asks for Started as well, so that a dialog which is not up yet is
            // not taken for one that has closed. Its ten seconds are longer than the five that the
            // job waits for a cancel.
            job->show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return job->Started() && !job->isVisible(); }, 10000));
        } else if (auto* search = dynamic_cast<TWordSearchProgress*>(dialog.get())) {
            // The search moves the window between its steps until Esc stops it, and then closes it.
            QTimer::singleShot(0, search, [search] { WorkByKeyboard(*search); });
            QDeadlineTimer patience(10000);
            // The step count wraps round, so step 23 is shown as 3 of 10 and the progress stays
            // within its range however long the keys take. The zero timer above fires only when
            // events are handled, so WorkByKeyboard runs from inside this loop, and its Esc makes
            // Show return false.
            for (int step = 0; search->Show(step % 10, 10) && !patience.hasExpired(); ++step)
                QTest::qWait(1);
            // If the time ran out, the Esc did not stop the search, and the loop ended only
            // because of the limit.
            EXPECT_FALSE(patience.hasExpired());
            // Closes the window with the result of a stopped search, so that the two checks below
            // hold for this dialog as for the others.
            search->done(QDialog::Rejected);
        } else {
            WorkByKeyboard(*dialog, GetParam().leave);
        }
        EXPECT_FALSE(dialog->isVisible());
        // A dialog that must be answered has been ended with OK, the others with Esc, so the way
        // of leaving decides the result expected.
        EXPECT_EQ(dialog->result(),
                  GetParam().leave == DialogRow::Leave::ByOk ? QDialog::Accepted : QDialog::Rejected);
    }
    if (!GetParam().enter)
        return;
    // Throws away the messages collected while the mnemonics were pressed. The failure text below
    // then shows only what the user was told after Enter.
    user_.TakeTexts();
    // A new dialog with newly kept objects, so nothing typed or ticked in the first part can
    // decide what Enter does.
    const std::unique_ptr<QDialog> dialog = Make();
    Open(*dialog);
    // The key goes to the widget that has the focus on opening, and not straight to the default
    // button. A first field that uses Enter for itself would keep the dialog open and fail the
    // check that follows.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible())
        << "Enter, and the user was told " << testing::PrintToString(user_.TakeTexts());
    EXPECT_EQ(dialog->result(), *GetParam().enter);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, TDialogTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogRow>& row) { return row.param.name; });

}  // namespace
}  // namespace qv
