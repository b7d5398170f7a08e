#pragma once

#include "resources/HelpContext.h"
#include "users/mail/MailLogin.h"
#include "widgets/HelpDialog.h"

namespace qv {

class TAnsiEdit;

inline constexpr HelpContext kMailLoginHelp{170};

/// Asks for the login to the outside mail system: the name, shown as it was, and a masked password, which
/// starts empty. OK puts both into the login.
class TMailLoginDialog : public THelpDialog {
    Q_OBJECT

public:
    TMailLoginDialog(MailLogin& login, QWidget* parent);

    void accept() override;

private:
    MailLogin& login_;
    TAnsiEdit* name_;
    TAnsiEdit* password_;
};

/// Runs the dialog over the owner. True on OK.
bool RunMailLoginDialog(MailLogin& login, QWidget* owner);

/// The mail binding's questions, as dialogs owned by the main window.
class TMailLoginPrompts : public TMailPrompts {
public:
    explicit TMailLoginPrompts(QWidget* owner) : owner_(owner) {}

    bool AskMailLogin(MailLogin& login) override;

    /// Handles events by elapsed time, with the wait cursor shown and the database busy; Esc stops the wait.
    bool KeepAliveWhileMailWaits(bool waiting) override;

private:
    QWidget* owner_;
};

}  // namespace qv
