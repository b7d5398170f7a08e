/*
 * Adds a dial command to a text field's context menu and hands the field's text to whatever
 * function gDialer holds.
 */
#include "widgets/fields/PhoneEdit.h"

#include "widgets/QtText.h"

#include <QMenu>

namespace qv {

TPhoneEdit::TPhoneEdit(int textLength, QWidget* parent) : TFieldEdit(FieldKind::Phone, textLength, parent) {}

void TPhoneEdit::CmDial()
{
    // CmDial can also be called without the menu, and calling an empty std::function throws.
    if (gDialer)
        gDialer(parentWidget() ? parentWidget() : this, AnsiText());
}

void TPhoneEdit::AddMenuCommands(QMenu& menu)
{
    menu.addSeparator();
    QAction* dial = menu.addAction(QStringLiteral("P&hone Dialer..."), this, &TPhoneEdit::CmDial);
    dial->setObjectName(QStringLiteral("dial"));
    dial->setEnabled(static_cast<bool>(gDialer));
}

}  // namespace qv
