#pragma once

#include "shell/about/SplashWindow.h"

class QLabel;
class QLineEdit;

namespace qv {

class TLoginCheck;
class TPasswordCheck;

inline constexpr HelpContext kLoginHelp{150};
inline constexpr HelpContext kDatabasePasswordHelp{345};

/// Asks for a user's name and login password when the program starts, and logs in whoever passes the
/// check. Exit leaves the program; the third wrong password ends the dialog as Exit does.
class TLoginDialog : public TSplashDialog {
    Q_OBJECT

public:
    TLoginDialog(TLoginCheck& check, QWidget* parent);

    void accept() override;

private:
    TLoginCheck& check_;
    QLineEdit* userName_;
    QLineEdit* password_;
};

/// Asks for a password that TPasswordCheck knows: the database's, or the member's or user's login password.
class TPasswordDialog : public TSplashDialog {
    Q_OBJECT

public:
    TPasswordDialog(TPasswordCheck& check, QWidget* parent);

    void accept() override;

private:
    TPasswordCheck& check_;
    QLineEdit* password_;
};

/// For the password fields: masked, eight characters.
QLineEdit* MakePasswordEdit(const char* name);

}  // namespace qv
