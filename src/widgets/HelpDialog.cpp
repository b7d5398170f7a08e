/*
 * Builds the frame that dialogs share: a body layout above a button box, with the box's accepted,
 * rejected and help signals wired to accept(), reject() and CmHelp(). A derived dialog fills the
 * body directly or through AddForm(), and turns down bad input with Refuse(), which moves the
 * focus to the field. The help topic lives in the global gHelpContext and is read only when help
 * is asked for, so the Help button and F1 both end in CmHelp().
 */
#include "widgets/HelpDialog.h"

#include "storage/Messages.h"
#include "widgets/Help.h"
#include "widgets/QtText.h"
#include "widgets/pictures/BitmapButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qv {

// The body and the button box are made without a parent; adding them to the dialog's layout hands
// them over, and the dialog deletes them with itself.
THelpDialog::THelpDialog(const QString& title, HelpContext help, QWidget* parent, StandardButtons buttons)
    : QDialog(parent), helpContext_(gHelpContext, help), body_(new QVBoxLayout),
      buttons_(Named(new QDialogButtonBox(buttons), "buttons"))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_, 1);
    layout->addWidget(buttons_);

    ShowButtonPictures(*buttons_);
    for (const auto& [button, name] :
         {std::pair{QDialogButtonBox::Ok, "ok"}, std::pair{QDialogButtonBox::Cancel, "cancel"},
          std::pair{QDialogButtonBox::Help, "help"}})
        if (QPushButton* standard = buttons_->button(button))
            standard->setObjectName(QLatin1String(name));
    if (QPushButton* ok = buttons_->button(QDialogButtonBox::Ok))
        ok->setDefault(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons_, &QDialogButtonBox::helpRequested, this, &THelpDialog::CmHelp);
}

void THelpDialog::CmHelp()
{
    ShowHelp(this, gHelpContext);
}

void THelpDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A field that was given the focus before the dialog was shown keeps it, and so does the last
    // one used when the dialog is shown again.
    if (focusWidget())
        return;
    // Widgets follow one another in the focus chain in the order they were made, so the row of buttons,
    // made first, comes last after the fields when Tab goes round; but Qt would open on OK, the first of the
    // chain. A dialog opens on its first field.
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        // isVisibleTo() leaves out widgets hidden on purpose, and the ancestor test leaves out the
        // button box's own buttons.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(this) &&
            !buttons_->isAncestorOf(widget)) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QFormLayout* THelpDialog::AddForm()
{
    auto* form = new QFormLayout;
    body_->addLayout(form);
    return form;
}

void THelpDialog::Refuse(QWidget* field, const QString& message)
{
    ShowMessage(ToAnsi(message), Severity::Warning, kProgramCaption);
    Refuse(field);
}

void THelpDialog::Refuse(QWidget* field)
{
    field->setFocus(Qt::OtherFocusReason);
    // A field may be a line edit itself or hand its focus to one as its proxy; either way that
    // edit's text is selected, so that typing replaces it. The cast of a missing proxy gives null,
    // and such a field only gets the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (QWidget* proxy = field->focusProxy(); auto* inner = qobject_cast<QLineEdit*>(proxy))
        inner->selectAll();
}

bool THelpDialog::FocusMovedToField() const
{
    const QWidget* next = QApplication::focusWidget();
    // There is no focus widget when the focus has left the application, and another window() when
    // it went to a different dialog.
    if (next == nullptr || next->window() != this)
        return false;
    const QList<QAbstractButton*> buttons = buttons_->buttons();
    return std::find(buttons.begin(), buttons.end(), next) == buttons.end();
}

void THelpDialog::keyPressEvent(QKeyEvent* event)
{
    // F1 with Shift, Ctrl or Alt goes on to QDialog, whose handler also deals with Enter and Esc.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        CmHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace qv
