/*
 * Moves text between a dialog field and the stored code page, telling the kind of field by
 * qobject_cast.
 */
#include "widgets/FieldText.h"

#include "widgets/QtText.h"

#include <QComboBox>
#include <QLineEdit>

namespace qv {

std::string TypedText(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return ToAnsi(edit->text());
    if (const auto* box = qobject_cast<const QComboBox*>(field))
        return ToAnsi(box->currentText());
    // A null field ends here too, since qobject_cast gives null for null.
    return {};
}

void ShowText(QWidget* field, const std::optional<std::string>& text)
{
    // An empty string is still a text, and clears the field.
    if (!text)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(FromAnsi(*text));
    else if (auto* box = qobject_cast<QComboBox*>(field))
        box->setEditText(FromAnsi(*text));
}

}  // namespace qv
