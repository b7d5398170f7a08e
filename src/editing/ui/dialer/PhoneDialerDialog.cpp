/*
 * Puts a number field, a list of dial codes and a keypad in one dialog, and leaves the dialling to
 * shared helpers that work on those fields. RunPhoneDialer loads the dial codes first and moves
 * them into the dialog. Pressing Dial ends in accept(), which closes the dialog according to what
 * DialFromFields returns.
 */
#include "editing/ui/dialer/PhoneDialerDialog.h"

#include "editing/ui/dialer/DialCodeCombo.h"
#include "editing/ui/dialer/Keypad.h"
#include "widgets/AnsiEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

namespace {

constexpr int kNumberLength = 40;

}  // namespace

TPhoneDialerDialog::TPhoneDialerDialog(TDialCodes codes, const std::string& number, QWidget* parent)
    : THelpDialog(QStringLiteral("Phone Dialer"), kPhoneDialerHelp, parent), codes_(std::move(codes)),
      number_(Named(new TAnsiEdit(kNumberLength, this), "number")),
      dialCode_(Named(new QComboBox(this), "dialCode"))
{
    setObjectName(QStringLiteral("phoneDialer"));
    ButtonBox()->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Dial"));

    auto* row = new QHBoxLayout;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Number To Dial"), number_);
    form->addRow(QStringLiteral("Dial &Codes"), dialCode_);
    auto* last = Named(new QPushButton(QStringLiteral("&Last Number"), this), "lastNumber");
    // An auto-default button would take Enter from Dial while it has the focus.
    last->setAutoDefault(false);
    connect(last, &QPushButton::clicked, this, &TPhoneDialerDialog::ShowLastNumber);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(last);
    lastRow->addStretch(1);
    form->addRow(nullptr, lastRow);
    row->addLayout(form, 1);

    // The keypad types into the number, as on a telephone.
    QGridLayout* keypad = BuildKeypad(*this, *number_, [this] { number_->setFocus(); });
    row->addLayout(keypad);
    Body()->addLayout(row);

    // The member is read here because the parameter was moved from in the initialiser list.
    FillDialCodeCombo(*dialCode_, codes_, kDefaultDialCode);
    // This comes after BuildKeypad, whose connections record the selection made here, so the first
    // key pressed replaces the whole number.
    number_->SetAnsiText(number);
    number_->selectAll();
    number_->setFocus();
}

TPhoneDialerDialog::~TPhoneDialerDialog() = default;

void TPhoneDialerDialog::ShowLastNumber()
{
    if (ShowLastNumberIn(*number_, *dialCode_))
        number_->setFocus();
}

void TPhoneDialerDialog::accept()
{
    // On Cancelled the base accept() is skipped, so the dialog stays open with its fields as they
    // were.
    if (DialFromFields(*number_, *dialCode_, codes_, this) != DialingResult::Cancelled)
        THelpDialog::accept();
}

void RunPhoneDialer(QWidget* parent, const std::string& number)
{
    TDialCodes codes;
    if (!LoadDialCodes(codes))
        return;
    TPhoneDialerDialog dialer(std::move(codes), number, parent);
    dialer.exec();
}

}  // namespace qv
