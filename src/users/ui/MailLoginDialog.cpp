#include "users/ui/MailLoginDialog.h"

#include "resources/Strings.h"
#include "widgets/AnsiEdit.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"

#include <QFormLayout>

namespace qv {

TMailLoginDialog::TMailLoginDialog(MailLogin& login, QWidget* parent)
    : THelpDialog(LoadText(StringId::MailLoginTitle), kMailLoginHelp, parent), login_(login),
      name_(Named(new TAnsiEdit(MailLogin::kLongest, nullptr), "name")),
      password_(Named(new TAnsiEdit(MailLogin::kLongest, nullptr), "password"))
{
    setObjectName(QStringLiteral("mailLogin"));
    password_->setEchoMode(QLineEdit::Password);
    name_->SetAnsiText(login_.name);
    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("&Name:"), name_);
    form->addRow(QStringLiteral("&Password:"), password_);
    // The name is usually right; it is the password that the user has come to type.
    (login_.name.empty() ? name_ : password_)->setFocus();
}

void TMailLoginDialog::accept()
{
    login_ = {name_->AnsiText(), password_->AnsiText()};
    THelpDialog::accept();
}

bool RunMailLoginDialog(MailLogin& login, QWidget* owner)
{
    TMailLoginDialog dialog(login, owner);
    return dialog.Run();
}

bool TMailLoginPrompts::AskMailLogin(MailLogin& login)
{
    // A save may be asking: the timer and the notices wait until the user has answered.
    const TDatabaseBusy busy;
    login.password.clear();
    return RunMailLoginDialog(login, owner_);
}

}  // namespace qv
