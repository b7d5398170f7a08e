/*
 * Builds the password page and ties its fields to a TPasswordChange that the caller owns. Focus on
 * the new password drives it: the event filter calls NewPasswordEntered, which opens Verify and
 * has the old password confirmed before Clear Password is enabled. Store hands the final texts and
 * the check box to the same object, which decides the outcome.
 */
#include "shell/preferences/PasswordPage.h"

#include "shell/app/LoginDialog.h"
#include "widgets/HelpDialog.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace qv {

TPasswordPage::TPasswordPage(TPasswordChange& change, QWidget& page)
    : QObject(&page), change_(change), old_(MakePasswordEdit("oldPassword")),
      new_(MakePasswordEdit("newPassword")), verify_(MakePasswordEdit("verifyPassword")),
      clear_(Named(new QCheckBox(QStringLiteral("&Clear Password")), "clearPassword"))
{
    auto* form = new QFormLayout(&page);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    oldLabel_ = new QLabel(QStringLiteral("&Old:"));
    oldLabel_->setBuddy(old_);
    auto* newLabel = new QLabel(QStringLiteral("&New:"));
    newLabel->setBuddy(new_);
    verifyLabel_ = new QLabel(QStringLiteral("&Verify:"));
    verifyLabel_->setBuddy(verify_);
    form->addRow(oldLabel_, old_);
    form->addRow(newLabel, new_);
    form->addRow(verifyLabel_, verify_);
    form->addRow(clear_);

    // Verify waits until the user comes to the new password.
    verifyLabel_->setEnabled(false);
    verify_->setEnabled(false);
    clear_->setVisible(change_.HasPassword());
    clear_->setEnabled(change_.MayClear());
    oldLabel_->setEnabled(change_.HasPassword());
    old_->setEnabled(change_.HasPassword());
    // The filter is used because QLineEdit has no signal for gaining focus.
    new_->installEventFilter(this);
}

bool TPasswordPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == new_ && event->type() == QEvent::FocusIn)
        NewPasswordEntered();
    // The focus event is only watched: the base class returns false, so the field still receives
    // it.
    return QObject::eventFilter(watched, event);
}

void TPasswordPage::NewPasswordEntered()
{
    verifyLabel_->setEnabled(true);
    verify_->setEnabled(true);
    // With no old password there is nothing to confirm, and the clear box stays hidden.
    if (!change_.HasPassword())
        return;
    if (!change_.ConfirmOld(ToAnsi(old_->text()))) {
        // Not from inside the focus change itself.
        QTimer::singleShot(0, old_, [old = old_] {
            old->setFocus(Qt::OtherFocusReason);
            old->selectAll();
        });
        return;
    }
    clear_->setEnabled(true);
}

TPasswordChange::Outcome TPasswordPage::Store(StoredPassword& password) const
{
    return change_.Apply(clear_->isChecked(), ToAnsi(new_->text()), ToAnsi(verify_->text()), password);
}

}  // namespace qv
