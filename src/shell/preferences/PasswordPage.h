#pragma once

#include "users/setup/PasswordChange.h"

#include <QObject>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv {

/// The Password page of the Preferences and of the Database Options: Old, New and Verify, and "Clear
/// Password". The old password is asked for as the user moves on to the new one; until it was right, Verify
/// stays disabled and the focus goes back to Old. The texts are masked and never leave the page but through
/// TPasswordChange.
class TPasswordPage : public QObject {
    Q_OBJECT

public:
    TPasswordPage(TPasswordChange& change, QWidget& page);

    /// What the fields make of `password`.
    TPasswordChange::Outcome Store(StoredPassword& password) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NewPasswordEntered();

    TPasswordChange& change_;
    QLabel* oldLabel_;
    QLineEdit* old_;
    QLineEdit* new_;
    QLabel* verifyLabel_;
    QLineEdit* verify_;
    QCheckBox* clear_;
};

}  // namespace qv
