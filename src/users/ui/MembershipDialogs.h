#pragma once

#include "widgets/HelpDialog.h"

#include <memory>
#include <vector>

class QListWidget;
class QPushButton;

// The three dialogs of the Database Options' Membership and Rights/Access pages. Each only shows and takes
// what users/membership decides, and that also refuses anyone but the manager and the Supervisor. Without an
// open database, or when its data cannot be read, a dialog closes as soon as it is shown.

namespace qv {

class TDatabaseSession;
class TMembershipEditor;
class TUserNameTable;

inline constexpr HelpContext kDatabaseManagerHelp{245};
inline constexpr HelpContext kDatabaseMembershipHelp{250};
inline constexpr HelpContext kSharedRightsHelp{270};

/// The base of the three: a dialog that has nothing to show leaves as soon as it is shown.
class TMemberDialog : public THelpDialog {
    Q_OBJECT

public:
    using THelpDialog::THelpDialog;

protected:
    void CloseWhenShown();
    bool HasNothingToShow() const { return nothingToShow_; }
    void showEvent(QShowEvent* event) override;

private:
    bool nothingToShow_ = false;
};

/// Chooses the member who manages the database, in the session's header; the Database Options write it. A
/// double click chooses at once. On closing the current member's record is read again.
class TDatabaseManagerDialog : public TMemberDialog {
    Q_OBJECT

public:
    TDatabaseManagerDialog(TDatabaseSession& session, QWidget* parent);

    void accept() override;
    void done(int result) override;

private:
    TDatabaseSession& session_;
    QListWidget* members_;
    std::vector<int> slots_;  ///< of each row
};

/// Grants the system's users membership and revokes it. "&Grant Membership" needs a login name selected, and
/// "&Revoke Membership" a member; choosing in one list clears the other's choice, and a double click on a
/// login name grants. The users table stays under its modify lock until the dialog closes.
class TDatabaseMembershipDialog : public TMemberDialog {
    Q_OBJECT

public:
    TDatabaseMembershipDialog(TDatabaseSession& session, QWidget* parent);
    ~TDatabaseMembershipDialog() override;

    void done(int result) override;

private:
    void Grant();
    void Revoke();
    void FillMembers();
    void SelectionChanged(QListWidget* list);
    void CloseSoon();

    TDatabaseSession& session_;
    std::unique_ptr<TMembershipEditor> editor_;
    std::unique_ptr<TUserNameTable> users_;
    QListWidget* loginNames_;
    QListWidget* members_;
    QPushButton* grant_;
    QPushButton* revoke_;
    std::vector<int> memberSlots_;
};

/// Picks the members who may add and change the shared assignees and categories, beside the Supervisor and
/// the manager, who always may.
class TSharedRightsDialog : public TMemberDialog {
    Q_OBJECT

public:
    TSharedRightsDialog(TDatabaseSession& session, QWidget* parent);

    void accept() override;

private:
    TDatabaseSession& session_;
    QListWidget* members_;
    std::vector<int> assignees_;  ///< of each row
};

}  // namespace qv
