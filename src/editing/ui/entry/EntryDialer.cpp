#include "editing/entry/EntryOpening.h"
#include "editing/ui/dialer/DialCodeCombo.h"
#include "editing/ui/dialer/DialCodesDialog.h"
#include "editing/ui/dialer/Keypad.h"
#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/entry/EntryDialogParts.h"
#include "widgets/AnsiEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The Phone Dialer form of an address, and the Dial Codes of an address's phones.

namespace qv {

using namespace entry_dialog;

void TEntryDialog::BuildDialer()
{
    const Address& address = entry_.buffers.address;
    DialerState& dialer = w_->dialer;
    Body()->addWidget(Named(new QLabel(Text(DialerName(address)), this), "callee"));

    auto* row = new QHBoxLayout;
    QFormLayout* numbers = new QFormLayout;
    w_->phoneList = Named(new QListWidget(this), "phones");
    w_->dialerLines = DialerLines(address);
    for (const DialerLine& line : w_->dialerLines)
        w_->phoneList->addItem(Text(line.text));
    numbers->addRow(Buddy(w_->phoneList, "&Phones"), w_->phoneList);
    w_->number = Named(new TAnsiEdit(40, this), "number");
    numbers->addRow(Buddy(w_->number, "Num&ber"), w_->number);
    dialer.dialCode = Named(new QComboBox(this), "dialCode");
    numbers->addRow(Buddy(dialer.dialCode, "Dial &Codes"), dialer.dialCode);
    auto* dialCodes = Named(new QPushButton(QStringLiteral("D&ial Codes..."), this), "dialCodes");
    dialCodes->setAutoDefault(false);
    dialCodes->setEnabled(opened_.mayModify);
    connect(dialCodes, &QPushButton::clicked, this, &TEntryDialog::EditDialCodes);
    // Under the number, as wide as its own text.
    auto* codes = new QHBoxLayout;
    codes->addWidget(dialCodes);
    codes->addStretch(1);
    numbers->addRow(nullptr, codes);
    row->addLayout(numbers, 1);

    // The keypad types into the number, as on a telephone; the Dial button then waits for Enter.
    QGridLayout* keypad = BuildKeypad(*this, *w_->number, [this] {
        if (auto* dial = findChild<QPushButton*>(QStringLiteral("dial")))
            dial->setFocus();
    });
    // The keys keep their size at the top, however tall the list of phones beside them is.
    auto* keys = new QVBoxLayout;
    keys->addLayout(keypad);
    keys->addStretch(1);
    row->addLayout(keys);
    Body()->addLayout(row);

    // Without the dial codes nothing can be dialled: the form closes as soon as it runs.
    if (!LoadDialCodes(dialer.codes)) {
        QMetaObject::invokeMethod(this, &TEntryDialog::reject, Qt::QueuedConnection);
        return;
    }
    FillDialCodeCombo(*dialer.dialCode, dialer.codes, kDefaultDialCode);

    // Each line knows its own phone; an address without phones has no lines and starts on an empty number.
    const auto showPhone = [this](int line) {
        if (line < 0 || static_cast<std::size_t>(line) >= w_->dialerLines.size())
            return;
        const Phone& phone =
            entry_.buffers.address.phones[w_->dialerLines[static_cast<std::size_t>(line)].slot];
        SelectDialCode(*w_->dialer.dialCode, phone.dialCode);
        w_->number->SetAnsiText(phone.number);
        w_->number->selectAll();
    };
    connect(w_->phoneList, &QListWidget::currentRowChanged, this, showPhone);
    // A double click brings back a number that was typed over.
    connect(w_->phoneList, &QListWidget::itemDoubleClicked, this,
            [this, showPhone](QListWidgetItem* item) { showPhone(w_->phoneList->row(item)); });
    if (!w_->dialerLines.empty())
        w_->phoneList->setCurrentRow(0);
}

void TEntryDialog::EditDialCodes()
{
    if (!RunDialCodes(entry_.buffers.address, this) || w_->dialer.dialCode == nullptr)
        return;
    // The list shows the new code of the phone on view.
    const int line = w_->phoneList->currentRow();
    if (line >= 0 && static_cast<std::size_t>(line) < w_->dialerLines.size()) {
        const std::size_t slot = w_->dialerLines[static_cast<std::size_t>(line)].slot;
        SelectDialCode(*w_->dialer.dialCode, entry_.buffers.address.phones[slot].dialCode);
    }
}

void TEntryDialog::Dial()
{
    (void)DialFromFields(*w_->number, *w_->dialer.dialCode, w_->dialer.codes, this);
    if (QPushButton* ok = ButtonBox()->button(QDialogButtonBox::Ok)) {
        ok->setDefault(true);
        ok->setFocus();
    }
}

void TEntryDialog::ShowLastNumber()
{
    (void)ShowLastNumberIn(*w_->number, *w_->dialer.dialCode);
}

}  // namespace qv
