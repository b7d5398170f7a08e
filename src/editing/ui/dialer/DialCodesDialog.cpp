/*
 * Shows one list of dial codes for each phone of an address and writes the choices back on OK.
 * RunDialCodes loads the codes before it builds the dialog, whose constructor fills the lists;
 * accept() then reads them. Slot numbers tie it together: the same index picks the label, the list
 * and the address's phone.
 */
#include "editing/ui/dialer/DialCodesDialog.h"

#include "editing/ui/dialer/DialCodeCombo.h"
#include "entries/Address.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace qv {

TDialCodesDialog::TDialCodesDialog(const TDialCodes& codes, Address& address, QWidget* parent)
    : THelpDialog(QStringLiteral("Dial Codes"), kDialCodesHelp, parent), address_(address)
{
    setObjectName(QStringLiteral("dialCodes"));
    // In the order of the address's phones.
    const struct {
        const char* label;
        const char* name;
    } phones[] = {
        {"&Work", "work"}, {"&FAX", "fax"},  {"&Home", "home"},
        {"&Car", "car"},   {"&Alt", "alt1"}, {"Al&t", "alt2"},
    };
    QFormLayout* form = AddForm();
    // The table above needs a row for each entry of lists_, in the same order, or a code would go
    // to another phone.
    for (std::size_t slot = 0; slot < lists_.size(); ++slot) {
        auto* list = Named(new QComboBox(this), phones[slot].name);
        FillDialCodeCombo(*list, codes, address.phones[slot].dialCode);
        form->addRow(QString::fromLatin1(phones[slot].label), list);
        lists_[slot] = list;
    }
    form->addRow(QStringLiteral("Default Dial Code"),
                 Named(new QLabel(FromAnsi(codes.DefaultName()), this), "defaultCode"));
}

TDialCodesDialog::~TDialCodesDialog() = default;

void TDialCodesDialog::accept()
{
    // The address is written only here, so closing the dialog without OK leaves it unchanged.
    for (std::size_t slot = 0; slot < lists_.size(); ++slot)
        address_.phones[slot].dialCode = static_cast<std::int8_t>(GetSelectedDialCode(*lists_[slot]));
    THelpDialog::accept();
}

bool RunDialCodes(Address& address, QWidget* parent)
{
    TDialCodes codes;
    if (!LoadDialCodes(codes))
        return false;
    TDialCodesDialog dialog(codes, address, parent);
    return dialog.Run();
}

}  // namespace qv
