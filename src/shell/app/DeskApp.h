#pragma once

#include "entries/SessionServices.h"
#include "shell/app/EntryPrompts.h"
#include "shell/app/ExitCode.h"
#include "shell/app/Installation.h"
#include "shell/app/UserSession.h"
#include "storage/userdef/UserDefFile.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QWidget;

namespace qv {

class MailDriverBinding;
class NetLibraryBinding;
class TAlarmCheck;
class TAlarmMailboxes;
class TAlarmPresenter;
class TAlarmWindows;
class TMainFrame;
class TMailLoginPrompts;
class TMainTimer;
class TNoticeReceiver;
class TSplashWindow;

/// The program between its start and its end: it makes the frame, logs the user in, opens his database,
/// binds the network library, runs the main timer and, when the frame has closed every view, lets go of all
/// of it again.
class TDeskApp : public TStartPrompts, public TAccessPrompts {
public:
    /// The arguments after the program's name.
    explicit TDeskApp(std::vector<std::string> arguments);
    TDeskApp(const TDeskApp&) = delete;
    TDeskApp& operator=(const TDeskApp&) = delete;
    ~TDeskApp() override;

    /// Starts, and runs until the user leaves. Returns the exit code.
    int Run();

    /// The frame asks first when the user closes it: not while an Alarm dialog is open.
    bool CanClose();

    /// Once every view has closed: the timer, the network library, the database and the system files. It may
    /// be called again.
    void ShutDown();

    /// Ends the program from within, when it has no database left to work on: the views are gone already.
    void EndProgram(ExitCode code);

    /// For a later program of the same home directory.
    void RaiseFrame();

    TMainFrame* Frame() const { return frame_.get(); }
    TMainTimer* MainTimer() const { return timer_.get(); }
    const std::string& ProgramDirectory() const { return programDirectory_; }
    bool IsSingleUserInstallation() const { return installation_.singleUser; }

    /// Whether the menus of the open database lack the network's commands; it follows Open and New Database.
    bool NetworkItemsRemoved() const;

    // What is wired in from the other windows. Each may be left empty.

    /// In place of the "No Databases Found" dialog; false when the user chose Exit.
    std::function<bool()> selectOrCreateDatabase;

    /// Shows the alarms that come due, in place of the Alarm dialog that start-up installs otherwise.
    void SetAlarmPresenter(TAlarmPresenter* presenter);

    /// The Alarm dialog while it is open: closing the frame brings it to the front instead.
    QPointer<QWidget> alarmWindow;

    // TStartPrompts
    void RunLoginDialog(TLoginCheck& check) override;
    bool SelectOrCreateDatabase() override;

    // TAccessPrompts
    void RunPasswordDialog(TPasswordCheck& check) override;
    bool RunUserDialog(UserSetupRecord& record) override;

private:
    StartOutcome InitInstance();
    bool CheckForUpdatedVersion();
    void MakeFrame();
    void HandOverFromSplash();
    void InitStatusBlock();
    void InstallAlarmWindows();
    void BindNetworkLibrary();
    void BindMailDriver();
    void ReceiveNotices();
    QWidget* DialogParent() const;

    std::vector<std::string> arguments_;
    std::string programDirectory_;
    InstallationRecord installation_;
    TUserDefFile workstation_;
    bool shutDown_ = false;

    TAccessPrompts* earlierAccessPrompts_;
    TAlarms* earlierAlarms_;
    std::unique_ptr<TAlarmMailboxes> mailboxes_;
    std::unique_ptr<TMainFrame> frame_;
    std::unique_ptr<TDeskEntryPrompts> entryPrompts_;
    std::unique_ptr<TSplashWindow> splash_;
    std::unique_ptr<TMainTimer> timer_;
    TAlarmPresenter* alarmPresenter_ = nullptr;
    TAlarmPresenter* noticePresenter_ = nullptr;
    std::unique_ptr<TAlarmWindows> timerAlarmWindows_;
    std::unique_ptr<TAlarmWindows> noticeAlarmWindows_;
    std::unique_ptr<NetLibraryBinding> network_;
    std::unique_ptr<TAlarmCheck> noticeAlarms_;
    std::unique_ptr<TNoticeReceiver> noticeReceiver_;
    std::unique_ptr<QSocketNotifier> noticeWatch_;
    std::unique_ptr<TMailLoginPrompts> mailPrompts_;
    std::unique_ptr<MailDriverBinding> mail_;
};

/// The running program; null before it starts and after it ends.
extern TDeskApp* gApplication;

/// All of qvdesk: one program for each home directory, the control library, then TDeskApp.
int RunDesk(int argc, char** argv);

}  // namespace qv
