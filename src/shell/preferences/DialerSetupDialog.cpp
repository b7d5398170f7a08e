/*
 * Edits the dialer's settings on three pages over form_, a working copy that accept() commits;
 * reject() cancels the setup instead. EnterPage builds a page from form_ and LeavePage writes it
 * back, both through the pointers in PageWidgets. The Dial Codes page also saves while it is open,
 * since one pair of fields serves all the listed codes: StoreDialCode moves their text into form_
 * when an edit ends, before another code is shown and before a code is made the default. shownRow
 * ties the fields to their code.
 */
#include "shell/preferences/DialerSetupDialog.h"

#include "widgets/AnsiEdit.h"
#include "widgets/ChoiceBox.h"
#include "widgets/FieldSizes.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qv {

namespace {

// Indexed by the Page enum, from LocalAreaCode to DialCodes, so a page added there needs an entry
// in each of the three arrays.
constexpr HelpContext kPageHelp[] = {HelpContext{505}, HelpContext{510}, HelpContext{515}};
constexpr const char* kPageTitles[] = {"Local Area Code", "Modem Settings", "Dial Codes"};
constexpr const char* kPagePictures[] = {picture::kPageAreaCode, picture::kPageModem,
                                         picture::kPageDialCodes};
// The list index is itself the stored port number: comPort 2 is "Com3". Another order here would
// change what saved settings mean.
constexpr const char* kPorts[] = {"Com1", "Com2", "Com3", "Com4"};
constexpr int kToneWaitLength = 15;
constexpr int kListedCodes = 8;  ///< as many as a network database lists

// Taking the array by reference lets one function serve lists of different lengths. The items keep
// the array's order, which matters because the selected index is later turned back into a setting.
template <std::size_t N>
QComboBox* MakeList(const char* name, const char* const (&items)[N], int selected)
{
    auto* list = Named(new QComboBox, name);
    for (const char* item : items)
        list->addItem(QString::fromLatin1(item));
    list->setCurrentIndex(selected);
    return list;
}

QRadioButton* MakeRadio(const char* text, const char* name)
{
    return Named(new QRadioButton(QString::fromLatin1(text)), name);
}

}  // namespace

// Only the entered page's pointers are set. A null codes or a shownRow of -1 means that no dial
// code is on show, and StoreDialCode then does nothing.
struct TDialerSetupDialog::PageWidgets {
    TAnsiEdit* areaCode = nullptr;
    QCheckBox* includeWhenDialing = nullptr;

    QComboBox* port = nullptr;
    QComboBox* speed = nullptr;
    QComboBox* baud = nullptr;
    QComboBox* parity = nullptr;
    QRadioButton* tone = nullptr;
    QRadioButton* pulse = nullptr;
    QRadioButton* sevenBits = nullptr;
    QRadioButton* eightBits = nullptr;
    QRadioButton* oneStopBit = nullptr;
    QRadioButton* twoStopBits = nullptr;
    TAnsiEdit* toneWait = nullptr;
    TAnsiEdit* modemInit = nullptr;

    QListWidget* codes = nullptr;
    QLabel* defaultCode = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* codeLabel = nullptr;
    TAnsiEdit* name = nullptr;
    TAnsiEdit* code = nullptr;
    QPushButton* useAsDefault = nullptr;
    int shownRow = -1;  ///< the list row whose code the fields show
};

TDialerSetupDialog::TDialerSetupDialog(TDialerSetup& setup, QWidget* parent)
    : TPagedDialog(QStringLiteral("Setup Dialer"), parent), setup_(setup), form_(setup.Form()),
      widgets_(std::make_unique<PageWidgets>())
{
    setObjectName(QStringLiteral("setupDialer"));
    for (int page = LocalAreaCode; page <= DialCodes; ++page)
        AddPage(QString::fromLatin1(kPageTitles[page]), kPageHelp[page], kPagePictures[page]);
    SizePages();
    *widgets_ = {};
}

TDialerSetupDialog::~TDialerSetupDialog() = default;

void TDialerSetupDialog::EnterPage(int index, QWidget& page)
{
    *widgets_ = {};
    PageWidgets& w = *widgets_;
    switch (index) {
    case LocalAreaCode: {
        auto* form = new QFormLayout(&page);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        w.areaCode = Named(new TAnsiEdit(static_cast<int>(kAreaCodeLength), nullptr), "areaCode");
        w.areaCode->SetAnsiText(form_.settings.localAreaCode.View());
        FitToCharacters(*w.areaCode, static_cast<int>(kAreaCodeLength) + 1);
        w.includeWhenDialing =
            Named(new QCheckBox(QStringLiteral("&Include when dialing")), "includeWhenDialing");
        w.includeWhenDialing->setChecked(form_.includeWhenDialing);
        form->addRow(QStringLiteral("Local &area code:"), w.areaCode);
        form->addRow(w.includeWhenDialing);
        break;
    }
    case ModemSettings: {
        auto* layout = new QVBoxLayout(&page);
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        // Index 0 is only a start for these lists; ShowModemSettings selects the real values once
        // all the widgets of the page are made.
        w.port = MakeList("comPort", kPorts, 0);
        w.speed = MakeList("dialingSpeed", kSpeedChoices, 0);
        w.baud = MakeList("baudRate", kBaudChoices, 0);
        w.parity = MakeList("parity", kParityChoices, 0);
        w.toneWait = Named(new TAnsiEdit(kToneWaitLength, nullptr), "dialToneWait");
        w.modemInit = Named(new TAnsiEdit(static_cast<int>(kModemInitLength), nullptr), "modemInit");
        FitToCharacters(*w.modemInit, static_cast<int>(kModemInitLength));
        form->addRow(QStringLiteral("&Port:"), w.port);
        form->addRow(QStringLiteral("Dialing &speed:"), w.speed);
        form->addRow(QStringLiteral("&Baud rate:"), w.baud);
        form->addRow(QStringLiteral("Pa&rity:"), w.parity);
        form->addRow(QStringLiteral("&Wait for tone:"), w.toneWait);
        form->addRow(QStringLiteral("&Initialization string:"), w.modemInit);
        layout->addLayout(form);
        w.tone = MakeRadio("&Touch Tone", "toneDial");
        w.pulse = MakeRadio("R&otary", "pulseDial");
        w.sevenBits = MakeRadio("&7", "dataBits7");
        w.eightBits = MakeRadio("&8", "dataBits8");
        w.oneStopBit = MakeRadio("&1", "stopBits1");
        w.twoStopBits = MakeRadio("&2", "stopBits2");
        auto* choices = new QHBoxLayout;
        choices->addWidget(MakeChoiceBox(QStringLiteral("Dialing"), {w.tone, w.pulse}));
        choices->addWidget(MakeChoiceBox(QStringLiteral("Data bits"), {w.sevenBits, w.eightBits}));
        choices->addWidget(MakeChoiceBox(QStringLiteral("Stop bits"), {w.oneStopBit, w.twoStopBits}));
        choices->addStretch();
        layout->addLayout(choices);
        // It serves this page alone.
        auto* factory = Named(new QPushButton(QStringLiteral("&Factory Settings")), "factorySettings");
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter could then
        // press this one in place of the dialog's own default button.
        factory->setAutoDefault(false);
        connect(factory, &QPushButton::clicked, this, &TDialerSetupDialog::SetFactorySettings);
        layout->addWidget(factory, 0, Qt::AlignLeft);
        layout->addStretch();
        ShowModemSettings();
        break;
    }
    case DialCodes: {
        auto* layout = new QVBoxLayout(&page);
        w.codes = Named(new QListWidget, "dialCodes");
        auto* codesLabel = new QLabel(QStringLiteral("Dial &codes:"));
        codesLabel->setBuddy(w.codes);
        layout->addWidget(codesLabel);
        layout->addWidget(w.codes);
        // From here on, row numbers of this list serve as indices into ListedDialCodes(form_). The
        // rows are filled once for each entry of the page, so the slots must keep their number and
        // order while it is open.
        for (const DialCodeSlot slot : ListedDialCodes(form_))
            w.codes->addItem(FromAnsi(DialCodeListName(form_, slot)));
        // Follows the filling because FitToRows measures the first row, and has only the font
        // height to go by in an empty list.
        FitToRows(*w.codes, kListedCodes);

        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        w.defaultCode = Named(new QLabel(FromAnsi(DefaultDialCodeName(form_))), "defaultDialCode");
        w.name = Named(new TAnsiEdit(static_cast<int>(kDialCodeNameLength), nullptr), "dialCodeName");
        w.code = Named(new TAnsiEdit(static_cast<int>(kDialCodeLength), nullptr), "dialCode");
        FitToCharacters(*w.name, static_cast<int>(kDialCodeNameLength));
        // The field shows fewer characters than the longest code has. Multiplying first matters in
        // integer arithmetic: a length of 10 would give 30 / 4 = 7, whereas 3 / 4 taken alone is
        // 0.
        FitToCharacters(*w.code, static_cast<int>(kDialCodeLength) * 3 / 4);
        w.nameLabel = new QLabel(QStringLiteral("D&escription:"));
        w.nameLabel->setBuddy(w.name);
        w.codeLabel = new QLabel(QStringLiteral("Co&de:"));
        w.codeLabel->setBuddy(w.code);
        w.useAsDefault = Named(new QPushButton(QStringLiteral("&Use as default")), "useAsDefault");
        w.useAsDefault->setAutoDefault(false);
        form->addRow(QStringLiteral("Default:"), w.defaultCode);
        form->addRow(w.nameLabel, w.name);
        form->addRow(w.codeLabel, w.code);
        form->addRow(QString(), w.useAsDefault);
        layout->addLayout(form);
        layout->addStretch();

        connect(w.codes, &QListWidget::currentRowChanged, this, &TDialerSetupDialog::ShowDialCode);
        connect(w.name, &QLineEdit::editingFinished, this, &TDialerSetupDialog::StoreDialCode);
        connect(w.code, &QLineEdit::editingFinished, this, &TDialerSetupDialog::StoreDialCode);
        connect(w.useAsDefault, &QPushButton::clicked, this, &TDialerSetupDialog::UseAsDefault);
        // Selecting the first row fires currentRowChanged, and ShowDialCode then fills the fields.
        // It therefore has to follow the connections and the making of the widgets that
        // ShowDialCode touches.
        w.codes->setCurrentRow(0);
        break;
    }
    default:
        break;
    }
}

void TDialerSetupDialog::ShowModemSettings()
{
    const PageWidgets& w = *widgets_;
    const DialSettingsData& settings = form_.settings;
    // A port outside the list falls back to the first: 7 shows "Com1", and leaving the page then
    // stores 0.
    w.port->setCurrentIndex(settings.comPort < 4 ? settings.comPort : 0);
    w.speed->setCurrentIndex(SpeedChoice(settings.dialingSpeed));
    w.baud->setCurrentIndex(BaudChoice(settings.baudValue));
    w.parity->setCurrentIndex(ParityChoice(settings.parity));
    (settings.dialMode == DialMode::Tone ? w.tone : w.pulse)->setChecked(true);
    (settings.dataBits == DataBits::Seven ? w.sevenBits : w.eightBits)->setChecked(true);
    (settings.stopBits == StopBits::One ? w.oneStopBit : w.twoStopBits)->setChecked(true);
    w.toneWait->SetAnsiText(FormatDialToneWait(settings.dialToneWait));
    w.modemInit->SetAnsiText(settings.modemInitString.View().substr(0, kModemInitLength));
}

void TDialerSetupDialog::ShowDialCode(int row)
{
    PageWidgets& w = *widgets_;
    // Must run first, while shownRow and the fields still belong to the code being left. Going
    // from row 0 to row 2 saves the text into the slot of row 0; once shownRow had moved, the same
    // text would go to row 2.
    StoreDialCode();
    const auto listed = ListedDialCodes(form_);
    // Qt sends row -1 when no item is current. That, or a row past the last slot, leaves the old
    // text in the fields, but with shownRow at -1 it is no longer saved anywhere.
    w.shownRow = row >= 0 && row < static_cast<int>(listed.size()) ? row : -1;
    w.useAsDefault->setEnabled(w.shownRow >= 0);
    if (w.shownRow < 0)
        return;
    const DialCodeSlot slot = listed[static_cast<std::size_t>(w.shownRow)];
    // Both blockers last until the function returns, so neither the filling nor a loss of focus
    // when a field is disabled below can send editingFinished and set off StoreDialCode.
    const QSignalBlocker quietName(w.name);
    const QSignalBlocker quietCode(w.code);
    w.name->SetAnsiText(DialCodeName(form_, slot));
    w.code->SetAnsiText(DialCodeText(form_, slot));
    const bool editable = MayEditDialCode(form_, slot);
    // The element type is spelled out because the pointers are of different classes, from which
    // none would be deduced.
    for (QWidget* field : std::initializer_list<QWidget*>{w.name, w.code, w.nameLabel, w.codeLabel})
        field->setEnabled(editable);
}

void TDialerSetupDialog::StoreDialCode()
{
    PageWidgets& w = *widgets_;
    if (w.codes == nullptr || w.shownRow < 0)
        return;
    const DialCodeSlot slot = ListedDialCodes(form_)[static_cast<std::size_t>(w.shownRow)];
    // The fields of such a code are disabled, yet this point is still reached for it, for instance
    // when the page is left.
    if (!MayEditDialCode(form_, slot))
        return;
    // The qv:: is needed: inside the class the plain name finds the member, which takes no
    // arguments. The row's caption is rewritten only when the call returns true.
    if (qv::StoreDialCode(form_, slot, w.name->AnsiText(), w.code->AnsiText()))
        w.codes->item(w.shownRow)->setText(FromAnsi(DialCodeListName(form_, slot)));
}

void TDialerSetupDialog::UseAsDefault()
{
    PageWidgets& w = *widgets_;
    // Saved first, so that a description just typed can be in form_ when the name of the default
    // is read from it below.
    StoreDialCode();
    if (w.shownRow < 0)
        return;
    qv::UseAsDefault(form_, ListedDialCodes(form_)[static_cast<std::size_t>(w.shownRow)]);
    w.defaultCode->setText(FromAnsi(DefaultDialCodeName(form_)));
}

void TDialerSetupDialog::SetFactorySettings()
{
    form_.settings.SetFactorySettings();
    // On the other pages the modem widgets are null and must not be touched. The new values are in
    // form_ by then, and the page shows them when it is next entered.
    if (CurrentPage() == ModemSettings)
        ShowModemSettings();
}

bool TDialerSetupDialog::LeavePage(int index)
{
    const PageWidgets& w = *widgets_;
    DialSettingsData& settings = form_.settings;
    switch (index) {
    case LocalAreaCode:
        settings.localAreaCode.AssignCut(w.areaCode->AnsiText());
        form_.includeWhenDialing = w.includeWhenDialing->isChecked();
        break;
    case ModemSettings:
        // currentIndex() is -1 when nothing is selected, and the cast alone would make 255 of it;
        // std::max turns it into 0, the first port.
        settings.comPort = static_cast<std::uint8_t>(std::max(0, w.port->currentIndex()));
        settings.dialMode = w.tone->isChecked() ? DialMode::Tone : DialMode::Pulse;
        settings.dialingSpeed = SpeedOfChoice(w.speed->currentIndex());
        settings.dialToneWait = ReadDialToneWait(w.toneWait->AnsiText());
        settings.baudValue = BaudOfChoice(w.baud->currentIndex());
        settings.parity = ParityOfChoice(w.parity->currentIndex());
        settings.dataBits = w.sevenBits->isChecked() ? DataBits::Seven : DataBits::Eight;
        settings.stopBits = w.oneStopBit->isChecked() ? StopBits::One : StopBits::Two;
        settings.modemInitString.AssignCut(w.modemInit->AnsiText().substr(0, kModemInitLength));
        break;
    case DialCodes:
        StoreDialCode();
        break;
    default:
        break;
    }
    return true;
}

void TDialerSetupDialog::accept()
{
    StorePage();
    std::ignore = setup_.Commit(form_);  // a failed write has been told of
    TPagedDialog::accept();
}

void TDialerSetupDialog::reject()
{
    setup_.Cancel();
    TPagedDialog::reject();
}

void RunSetupDialer(QWidget* parent)
{
    // Has to outlive the dialog, which works on it by reference up to Commit or Cancel.
    TDialerSetup setup;
    if (setup.Open() != SetupOpening::Opened)
        return;
    TDialerSetupDialog dialog(setup, parent);
    dialog.Run();
}

}  // namespace qv
