#pragma once

#include "widgets/HelpDialog.h"

#include <memory>

class QListWidget;
class QPushButton;

namespace qv {

class TDatabaseSession;

inline constexpr HelpContext kSystemUserSetupHelp{265};

/// System User Setup: the system's login names, to add, change and delete. It holds the database's setup
/// lock for as long as it is open, so that only one administrator at a time changes the users.
class TSystemUserDialog : public THelpDialog {
    Q_OBJECT

public:
    /// Takes the setup lock and lists the names. When another workstation holds the lock the user is told,
    /// and the dialog is not to be shown: IsReady() is false.
    TSystemUserDialog(TDatabaseSession& session, QWidget* parent);

    /// Reads the current member's record afresh, which an addition may have touched, and releases the lock.
    ~TSystemUserDialog() override;

    bool IsReady() const { return ready_; }

private:
    class THold;

    void Refill();
    int SelectedSlot() const;
    void CmAdd();
    void CmModify();
    void CmDelete();
    void UseBindery();

    TDatabaseSession& session_;
    std::unique_ptr<THold> hold_;
    bool ready_ = false;
    QListWidget* loginNames_;
    QPushButton* useBindery_;
};

/// The command: for the Supervisor of the open network database's own system. Anyone else only hears a beep.
/// Afterwards every view searches again and lays out its panes anew.
void RunSystemUserSetup(QWidget* parent);

}  // namespace qv
