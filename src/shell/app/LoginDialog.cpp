/*
 * Shows the login and password prompts and passes what was typed to a check object, which judges
 * each attempt. Confirming calls accept, which closes the dialog only when the check has passed or
 * allows no more tries; otherwise the dialog stays open. The checks are held by reference and must
 * outlive their dialogs.
 */
#include "shell/app/LoginDialog.h"

#include "shell/app/UserSession.h"
#include "users/Passwords.h"
#include "widgets/QtText.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

// Changes only the label; the button still rejects the dialog. A box without a Cancel button is
// left alone.
void RenameCancel(QDialogButtonBox* buttons, const QString& text)
{
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setText(text);
}

void TryAgain(QLineEdit* field)
{
    field->clear();
    field->setFocus();
}

}  // namespace

QLineEdit* MakePasswordEdit(const char* name)
{
    auto* edit = Named(new QLineEdit, name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(8);
    return edit;
}

TLoginDialog::TLoginDialog(TLoginCheck& check, QWidget* parent)
    : TSplashDialog(QStringLiteral("Quorvane Login"), kLoginHelp, parent), check_(check),
      userName_(Named(new QLineEdit, "userName")), password_(MakePasswordEdit("password"))
{
    RenameCancel(ButtonBox(), QStringLiteral("E&xit"));
    userName_->setMaxLength(8);
    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("&User name:"), userName_);
    form->addRow(QStringLiteral("&Password:"), password_);
    userName_->setFocus();
}

void TLoginDialog::accept()
{
    switch (check_.Try(ToAnsi(userName_->text()), ToAnsi(password_->text()))) {
    case TLoginCheck::Result::Passed:
        return TSplashDialog::accept();
    case TLoginCheck::Result::Failed:
        // Gives the same dialog result as Exit, so the caller cannot tell the two apart by that
        // result.
        return reject();
    case TLoginCheck::Result::UnknownUser:
        // The name is selected so that typing replaces it, and the password is kept. After a wrong
        // password it is the other way round: the name stays and the password is cleared.
        userName_->setFocus();
        return userName_->selectAll();
    case TLoginCheck::Result::WrongPassword:
        return TryAgain(password_);
    }
}

TPasswordDialog::TPasswordDialog(TPasswordCheck& check, QWidget* parent)
    : TSplashDialog(check.Kind() == PasswordKind::Database ? QStringLiteral("Database Password")
                                                           : QStringLiteral("Password"),
                    check.Kind() == PasswordKind::Database ? kDatabasePasswordHelp : kLoginHelp, parent),
      check_(check), password_(MakePasswordEdit("password"))
{
    const QString name = FromAnsi(check.Name());
    QFormLayout* form = AddForm();
    if (check.Kind() == PasswordKind::Database) {
        // One argument is enough, since arg replaces every %1 in the text.
        auto* text =
            Named(new QLabel(QStringLiteral("Database %1 is password protected.\n\nTo access database %1 "
                                            "please enter password now:")
                                 .arg(name)),
                  "prompt");
        text->setWordWrap(true);
        // Position 0 puts the text above the form, although the form was added first.
        Body()->insertWidget(0, text);
    } else {
        form->addRow(QStringLiteral("User name:"), Named(new QLabel(name), "userName"));
    }
    form->addRow(QStringLiteral("&Password:"), password_);
    // The database prompt keeps its Cancel label.
    if (check.Kind() != PasswordKind::Database)
        RenameCancel(ButtonBox(), QStringLiteral("E&xit"));
    password_->setFocus();
}

void TPasswordDialog::accept()
{
    // The attempt must come first, as both questions below ask about its outcome. Passing is
    // tested before being over, so a correct last try still succeeds.
    check_.Try(ToAnsi(password_->text()));
    if (check_.Passed())
        return TSplashDialog::accept();
    if (check_.IsOver())
        return reject();
    TryAgain(password_);
}

}  // namespace qv
