/*
 * Runs the program from its first display check to its exit code. RunDesk makes the QApplication,
 * gives way to an instance that already runs, loads the control library and then runs one
 * TDeskApp. That object makes the frame and splash, logs the user in through a TUserSession, and
 * then starts alarms, network, mail and timer, in an order in which each finds what it needs. Work
 * arrives through the event loop as timer ticks, network notices and frame commands. Every way out
 * goes through ShutDown, which does its work once.
 */
#include "shell/app/DeskApp.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "platform/Paths.h"
#include "resources/Version.h"
#include "session/DatabaseMenus.h"
#include "session/OpenDatabase.h"
#include "shell/about/SplashWindow.h"
#include "shell/app/FrameWiring.h"
#include "shell/app/LoginDialog.h"
#include "shell/app/MainTimer.h"
#include "shell/app/SelectDatabase.h"
#include "shell/app/SingleInstance.h"
#include "shell/app/ViewChooser.h"
#include "shell/bars/ButtonBar.h"
#include "shell/bars/StatusBar.h"
#include "shell/frame/MainFrame.h"
#include "storage/MemoryReserve.h"
#include "storage/Messages.h"
#include "storage/userdef/UserProfile.h"
#include "users/StatusBlock.h"
#include "users/alarms/AlarmCheck.h"
#include "users/alarms/AlarmMailboxes.h"
#include "users/mail/MailDriverBinding.h"
#include "users/notices/NetLibraryBinding.h"
#include "users/notices/NoticeReceiver.h"
#include "users/ui/AlarmDialog.h"
#include "users/ui/MailLoginDialog.h"
#include "users/ui/UserSetupDialog.h"
#include "views/PaintReport.h"
#include "widgets/AnsiEdit.h"
#include "widgets/Help.h"
#include "widgets/MessageBoxes.h"
#include "widgets/controls/ControlsLibrary.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace qv {

TDeskApp* gApplication = nullptr;

namespace {

/// Qt's platform without windows, which it falls back to when no display answers.
constexpr char kNoWindowsPlatform[] = "minimal";

/// An empty variable counts as unset.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void IgnoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

/// While QApplication is made: unless the caller chose a platform, a display that is set but does not answer
/// leaves Qt on its platform without windows instead of aborting, and Qt's own complaints about it are not
/// shown. Afterwards the environment is as it was, for the programs that this one starts.
class TPlatformFallback {
public:
    // The old value and handler are read before the body changes the variable. Whether it was set
    // is kept apart from its value, because an empty variable must come back empty and not vanish.
    TPlatformFallback(bool platformChosen, bool wayland)
        : wasSet_(qEnvironmentVariableIsSet("QT_QPA_PLATFORM")), earlier_(qgetenv("QT_QPA_PLATFORM")),
          earlierHandler_(qInstallMessageHandler(IgnoreMessage))
    {
        // Qt tries the names from left to right, so with WAYLAND_DISPLAY set it goes to wayland,
        // then xcb, and takes minimal only when both fail.
        if (!platformChosen)
            qputenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb;minimal" : "xcb;minimal");
    }
    TPlatformFallback(const TPlatformFallback&) = delete;
    TPlatformFallback& operator=(const TPlatformFallback&) = delete;
    ~TPlatformFallback()
    {
        qInstallMessageHandler(earlierHandler_);
        if (wasSet_)
            qputenv("QT_QPA_PLATFORM", earlier_);
        else
            qunsetenv("QT_QPA_PLATFORM");
    }

private:
    bool wasSet_;
    QByteArray earlier_;
    QtMessageHandler earlierHandler_;
};

// For the message on the console: ":0" and "wayland-0" give ":0 or wayland-0". The flags must come
// from IsSet, since a std::string cannot be made from the null that getenv returns for an unset
// variable.
std::string UnreachableDisplay(bool x11, bool wayland)
{
    std::string names;
    if (x11)
        names = std::getenv("DISPLAY");
    if (wayland)
        names += (names.empty() ? "" : " or ") + std::string(std::getenv("WAYLAND_DISPLAY"));
    return names;
}

std::string WorkingDirectory()
{
    // With an error code the call does not throw; if the directory cannot be read, the result is
    // empty.
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

}  // namespace

// The services in place so far are remembered before the body puts this object's own there; the
// destructor restores them.
TDeskApp::TDeskApp(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), earlierAccessPrompts_(gDatabase.services.accessPrompts),
      earlierAlarms_(gDatabase.services.alarms), mailboxes_(std::make_unique<TAlarmMailboxes>(gDatabase))
{
    gApplication = this;
    gDatabase.services.accessPrompts = this;
    // Saves post their alarms into the mailboxes from the first database on; opening one cleans the user's.
    gDatabase.services.alarms = mailboxes_.get();
}

TDeskApp::~TDeskApp()
{
    // Shutting down comes first, while the frame and the prompts still exist. The splash is a Qt
    // child of the frame and also held by a unique_ptr, so it has to go before the frame, or it
    // would be deleted twice. The mailboxes are members and outlive this body, which takes them
    // out of the services first.
    ShutDown();
    CloseHelp();
    splash_.reset();
    entryPrompts_.reset();
    frame_.reset();
    gDatabase.services.accessPrompts = earlierAccessPrompts_;
    gDatabase.services.alarms = earlierAlarms_;
    gApplication = nullptr;
}

int TDeskApp::Run()
{
    // F1 works from the first dialog until the program really ends, also after a close that was refused.
    InstallHelpKey();

    const StartOutcome outcome = InitInstance();
    if (outcome != StartOutcome::Started) {
        // The message has to come before ShutDown, which clears gBoxesAllowed.
        if (ErrorCode == Error::OutOfMemory)
            ShowMessageRes(StringId::NotEnoughMemoryToRun, Severity::Notice);
        ShutDown();
        // Leaving by choice counts as success; any other outcome that is not Started is a failed
        // start.
        return ToInt(outcome == StartOutcome::UserExit ? ExitCode::Success : ExitCode::StartFailed);
    }
    // The views of the last session come once the frame has been painted.
    QTimer::singleShot(0, frame_.get(), [this] { HandOverFromSplash(); });
    // EndProgram supplies this code. It has shut down already by then, and the call below returns
    // at once.
    const int code = QApplication::exec();
    ShutDown();
    return code;
}

StartOutcome TDeskApp::InitInstance()
{
    const CommandLine line = ReadCommandLine(arguments_);
    programDirectory_ = GetProgramDirectory();
    const std::string systemDirectory = SystemDirectoryIn(programDirectory_);
    workstation_.SetPath(systemDirectory + std::string(kUserDefFileName));
    installation_ = ReadInstallation(systemDirectory);
    gUserProfile.singleUserInstallation = installation_.singleUser;

    // The frame and the splash come before the first question, so that the dialogs of the start
    // have a window to belong to.
    MakeFrame();
    gBoxesAllowed = true;
    if (!CheckForUpdatedVersion())
        return StartOutcome::UserExit;

    // InitStatusBlock derives the next alarm from gNow, so the time must be set first.
    gNow = GetPackedNow();
    InitStatusBlock();
    TUserSession session(workstation_, gDatabase, *this);
    const StartOutcome outcome = session.Start(line, WorkingDirectory());
    if (outcome != StartOutcome::Started)
        return outcome;

    // The frame was placed before anyone was logged in.
    frame_->RestoreFramePlacement();
    if (TButtonBar* bar = frame_->ButtonBar())
        bar->Reload();

    // This comes before the network and the timer: ReceiveNotices does nothing without a presenter
    // for notices, and the timer is handed the alarm presenter below.
    InstallAlarmWindows();
    BindNetworkLibrary();
    BindMailDriver();
    timer_ = std::make_unique<TMainTimer>(gDatabase, qApp);
    timer_->SetAlarmPresenter(alarmPresenter_);
    QObject::connect(timer_.get(), &TMainTimer::TickDuringAlarm, frame_.get(), [this] {
        // There are no such windows when a presenter was set before the start, since
        // InstallAlarmWindows then leaves it in place.
        if (timerAlarmWindows_)
            timerAlarmWindows_->TickDuringAlarm();
    });
    QObject::connect(timer_.get(), &TMainTimer::Ticked, frame_.get(), [this] {
        if (TStatusBar* status = frame_->StatusLine())
            status->UpdateClock();
    });
    timer_->Start();
    return StartOutcome::Started;
}

void TDeskApp::HandOverFromSplash()
{
    const auto canMake = [this](ViewType type) { return frame_->CanMakeView(type); };
    const auto& choices = TViewChooserDialog::Choices();
    const bool anyView =
        std::ranges::any_of(choices, [&](const auto& choice) { return canMake(choice.view); });
    // The chooser appears only when no view was restored and the frame can make at least one of
    // those offered. The splash stays up until the chooser has closed.
    if (!frame_->RestoreStartupViews() && anyView) {
        TViewChooserDialog chooser(
            canMake, [this](CommandId command) { frame_->RunCommand(command); }, frame_.get());
        chooser.exec();
    }
    splash_.reset();
}

void TDeskApp::MakeFrame()
{
    frame_ = std::make_unique<TMainFrame>();
    frame_->setObjectName(QStringLiteral("mainFrame"));
    frame_->SetApplicationCloseTest([this] { return CanClose(); });
    frame_->SetShutDown([this] { EndProgram(ExitCode::Success); });
    InstallCommands(*frame_);
    entryPrompts_ = std::make_unique<TDeskEntryPrompts>(frame_.get());
    frame_->ShowAsPlaced();
    // It paints when the event loop next runs; nothing waits for it. The login dialogs stand over it.
    splash_ = std::make_unique<TSplashWindow>(frame_.get());
    splash_->show();
}

bool TDeskApp::CheckForUpdatedVersion()
{
    // No question means the start goes on. A true answer to the question makes this false, and
    // InitInstance then returns UserExit.
    const auto question = UpdatedVersionQuestion(programDirectory_, installation_, gProgramVersion);
    return !question ||
           !ShowMessage(*question, Severity::Warning, "Updated Version Detected", Buttons::YesNo);
}

void TDeskApp::InitStatusBlock()
{
    gStatusBlock = {};
    gStatusBlock.nextAlarm = gNow.WithMinute(kNoTime);
}

void TDeskApp::InstallAlarmWindows()
{
    if (alarmPresenter_ != nullptr)
        return;
    // Only the timer's own checks count down; one that an urgent message's notice started waits for the user.
    timerAlarmWindows_ = std::make_unique<TAlarmWindows>(AlarmCountdowns::Run, alarmWindow);
    noticeAlarmWindows_ = std::make_unique<TAlarmWindows>(AlarmCountdowns::Off, alarmWindow);
    alarmPresenter_ = timerAlarmWindows_.get();
    noticePresenter_ = noticeAlarmWindows_.get();
}

void TDeskApp::BindNetworkLibrary()
{
    network_ = std::make_unique<NetLibraryBinding>(gDatabase);
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // returns the stored directory.
    network_->BindNetworkLibrary(qv::ProgramDirectory());
    ReceiveNotices();
}

void TDeskApp::BindMailDriver()
{
    // The binding keeps company with these prompts and is declared after them, so it is destroyed
    // before them.
    mailPrompts_ = std::make_unique<TMailLoginPrompts>(frame_.get());
    mail_ = std::make_unique<MailDriverBinding>(gDatabase, *mailPrompts_);
    mail_->BindMailDriver(qv::ProgramDirectory());
}

// This works before the start and during it. Before, there is no timer yet, and InitInstance
// passes the presenter on later; afterwards the timer is switched over and the notice receiver is
// rebuilt for the new presenter. Both kinds of alarm then share the one presenter.
void TDeskApp::SetAlarmPresenter(TAlarmPresenter* presenter)
{
    alarmPresenter_ = presenter;
    noticePresenter_ = presenter;
    if (timer_)
        timer_->SetAlarmPresenter(presenter);
    ReceiveNotices();
}

void TDeskApp::ReceiveNotices()
{
    // A notice may ring an alarm, so notices wait for the alarms' window.
    noticeWatch_.reset();
    if (!network_ || !network_->IsBound() || noticePresenter_ == nullptr || !frame_)
        return;
    const auto descriptor = network_->Descriptor();
    if (!descriptor)
        return;
    noticeAlarms_ = std::make_unique<TAlarmCheck>(gDatabase, *noticePresenter_);
    noticeReceiver_ = std::make_unique<TNoticeReceiver>(gDatabase, *frame_, *noticeAlarms_);
    noticeWatch_ = std::make_unique<QSocketNotifier>(*descriptor, QSocketNotifier::Read);
    QObject::connect(noticeWatch_.get(), &QSocketNotifier::activated, frame_.get(), [this] {
        // The receiver is looked up when a notice arrives, not when the connection is made.
        network_->ProcessPotentialMsg([this](ByteView notice) { noticeReceiver_->OnNetworkMessage(notice); });
    });
}

bool TDeskApp::NetworkItemsRemoved() const
{
    return !DatabaseMenusFor(gDatabase).hasNetworkItems;
}

bool TDeskApp::CanClose()
{
    // A QPointer turns null by itself when the dialog is deleted, so a finished alarm does not
    // block closing.
    if (alarmWindow) {
        RaiseFrame();
        alarmWindow->raise();
        alarmWindow->activateWindow();
        return false;
    }
    return true;
}

void TDeskApp::ShutDown()
{
    // The flag is set before the work begins, so a call from within one of the steps returns at
    // once too, as do the later ones from Run and the destructor.
    if (std::exchange(shutDown_, true))
        return;
    const TKeepError keep;
    // What can start new work stops first: the timer, then the watch for notices. The receiver and
    // the alarm check, which were given the database, go before it is closed.
    if (timer_)
        timer_->Stop();
    noticeWatch_.reset();
    if (network_)
        network_->ShutDownNet();
    if (mail_)
        mail_->FreeMailDriver();
    noticeReceiver_.reset();
    noticeAlarms_.reset();
    if (gDatabase.isOpen)
        CloseDatabase(gDatabase);
    gDatabase.systemFile.Close();
    workstation_.Close();
    // Cleared last, so the steps above still run with it set.
    gBoxesAllowed = false;
}

void TDeskApp::EndProgram(ExitCode code)
{
    // The exit call ends the event loop in Run, whose exec returns this code.
    ShutDown();
    QCoreApplication::exit(ToInt(code));
}

void TDeskApp::RaiseFrame()
{
    if (!frame_)
        return;
    if (frame_->isMinimized())
        frame_->showNormal();
    frame_->raise();
    frame_->activateWindow();
}

QWidget* TDeskApp::DialogParent() const
{
    // With a dialog already open, the new one belongs to that dialog and stands above it;
    // otherwise to the frame.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return frame_.get();
}

void TDeskApp::RunLoginDialog(TLoginCheck& check)
{
    TLoginDialog dialog(check, DialogParent());
    dialog.exec();
}

bool TDeskApp::SelectOrCreateDatabase()
{
    // The qualifier picks the free function; the plain name would find this member. RunUserDialog
    // below needs it for the same reason.
    return selectOrCreateDatabase ? selectOrCreateDatabase() : qv::SelectOrCreateDatabase(DialogParent());
}

void TDeskApp::RunPasswordDialog(TPasswordCheck& check)
{
    TPasswordDialog dialog(check, DialogParent());
    dialog.exec();
}

bool TDeskApp::RunUserDialog(UserSetupRecord& record)
{
    return qv::RunUserDialog(record, DialogParent());
}

int RunDesk(int argc, char** argv)
{
    InstallMemoryReserve();
    const bool x11 = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY");
    const bool platformChosen = IsSet("QT_QPA_PLATFORM");
    // This has to be settled before QApplication is made, which ends the process when it finds no
    // platform to run on.
    if (!x11 && !wayland && !platformChosen) {
        std::cerr
            << "qvdesk: there is no display to show its windows on (neither DISPLAY nor WAYLAND_DISPLAY "
               "is set)\n";
        return ToInt(ExitCode::NoDisplay);
    }
    // The optional lets the application be made inside the block below, where the fallback is in
    // force, and still live until this function returns.
    std::optional<QApplication> made;
    {
        const TPlatformFallback fallback(platformChosen, wayland);
        made.emplace(argc, argv);
    }
    QApplication& application = *made;
    // Ending up on minimal without having asked for it means that no display answered. A caller
    // who chose that platform himself passes.
    if (!platformChosen && QGuiApplication::platformName() == QLatin1String(kNoWindowsPlatform)) {
        std::cerr << "qvdesk: there is no display to show its windows on (the display "
                  << UnreachableDisplay(x11, wayland) << " cannot be reached)\n";
        return ToInt(ExitCode::NoDisplay);
    }
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // Closing the last window must not end the event loop; EndProgram does that after shutting
    // down.
    QApplication::setQuitOnLastWindowClosed(false);

    if (TSingleInstance::RaiseRunningInstance())
        return ToInt(ExitCode::Success);
    TSingleInstance instance;
    if (instance.Listen() == TSingleInstance::Listening::AnotherRuns)
        return ToInt(ExitCode::Success);  // it started at the same moment, and came first

    // The control library stays loaded for as long as the program has windows.
    if (const ControlsLoad controls = LoadControlsLibrary(); !controls) {
        std::cerr << "qvdesk: cannot load the control library " << qv::ProgramDirectory()
                  << kControlsLibraryName << ": " << controls.problem << '\n';
        return ToInt(ExitCode::NoControls);
    }
    ConfineAllTextFieldsToAnsi();
    InstallPaintReport();

    int code = 0;
    {
        // Declared before the desk, so it is still there while the desk's destructor runs. The
        // block ends both before the control library is unloaded, when the frame and its windows
        // are gone.
        const TUseBoxMessenger boxes;
        TDeskApp desk(std::vector<std::string>(argv + 1, argv + argc));
        QObject::connect(&instance, &TSingleInstance::RaiseRequested, &application,
                         [&desk] { desk.RaiseFrame(); });
        code = desk.Run();
    }
    UnloadControlsLibrary();
    return code;
}

}  // namespace qv
