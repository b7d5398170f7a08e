#pragma once

#include "users/proxy/UserSwitch.h"
#include "widgets/HelpDialog.h"

#include <memory>
#include <vector>

class QListWidget;
class QPushButton;

// Working as another user: the Proxy command, the Proxy Login dialog that it opens outside a proxy session,
// and the dialog in which users say who may log in as them. The rights are checked by the login itself.

namespace qv {

class TDatabaseSession;
class TUserNameTable;

inline constexpr HelpContext kGrantProxyHelp{255};
inline constexpr HelpContext kProxyLoginHelp{260};

/// Chooses the user to log in as, among all of the system's login names. OK, or a double click, tries the
/// login: after a refusal the dialog stays; a login closes it as OK; a session that cannot go on closes it
/// with Result() LoginResult::Failed.
class TProxyLoginDialog : public THelpDialog {
    Q_OBJECT

public:
    TProxyLoginDialog(TDatabaseSession& session, TUserSwitchFrame& frame, QWidget* parent);
    ~TProxyLoginDialog() override;

    void accept() override;

    /// Refused when it was cancelled.
    LoginResult Result() const { return result_; }

private:
    void GrantOrRevoke();

    TDatabaseSession& session_;
    TUserSwitchFrame& frame_;
    std::unique_ptr<TUserNameTable> names_;
    QListWidget* users_;
    LoginResult result_ = LoginResult::Refused;
};

/// Lets the current user choose who may log in as him: the rows of the users in his proxy rights are
/// selected as it opens, and OK stores the selected rows as his rights.
class TGrantProxyDialog : public THelpDialog {
    Q_OBJECT

public:
    TGrantProxyDialog(TDatabaseSession& session, QWidget* parent);
    ~TGrantProxyDialog() override;

    void accept() override;

private:
    bool Fill();

    TDatabaseSession& session_;
    std::unique_ptr<TUserNameTable> names_;
    QListWidget* users_;
};

/// The Proxy command. True when the user changed, into a proxy session or out of one.
bool RunProxyCommand(TDatabaseSession& session, TUserSwitchFrame& frame, QWidget* parent);

}  // namespace qv
