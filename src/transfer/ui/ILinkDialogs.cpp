/*
 * Asks the user two questions of an IntelliLink transfer: which port and RAM card setting to use,
 * and which section one kind of entry belongs to. The options dialog keeps references to its
 * caller's two variables, reads them while it is built and writes them on OK, so both must outlive
 * it. The section dialog keeps only its list. AskSection builds it, runs it and turns the current
 * row into an optional index.
 */
#include "transfer/ui/ILinkDialogs.h"

#include "entries/kinds/EntryKind.h"
#include "resources/Strings.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Both tables run in step with ports_: index 0 is port 1 and index 3 is port 4.
constexpr std::array<StringId, 4> kPortTexts{StringId::ComPort1, StringId::ComPort2, StringId::ComPort3,
                                             StringId::ComPort4};
constexpr std::array<const char*, 4> kPortNames{"com1", "com2", "com3", "com4"};

}  // namespace

TILinkOptionsDialog::TILinkOptionsDialog(std::uint8_t& comPort, bool& ramCard, QWidget* parent)
    : THelpDialog(LoadText(StringId::ILinkOptionsTitle), kILinkOptionsHelp, parent), comPort_(comPort),
      ramCard_(ramCard)
{
    setObjectName(QStringLiteral("iLinkOptionsDialog"));
    auto* group = new QGroupBox(LoadText(StringId::ComPortGroup));
    auto* row = new QHBoxLayout(group);
    auto* exclusive = new QButtonGroup(this);
    for (std::size_t port = 0; port < ports_.size(); ++port) {
        ports_[port] = Named(new QRadioButton(LoadText(kPortTexts[port])), kPortNames[port]);
        exclusive->addButton(ports_[port]);
        row->addWidget(ports_[port]);
        // The setting counts from 1 and the array from 0, so a comPort of 3 checks ports_[2].
        ports_[port]->setChecked(comPort == port + 1);
    }
    Body()->addWidget(group);
    ramCardBox_ = Named(new QCheckBox(LoadText(StringId::ILinkRamCard)), "ramCard");
    ramCardBox_->setChecked(ramCard);
    Body()->addWidget(ramCardBox_);
}

void TILinkOptionsDialog::accept()
{
    for (std::size_t port = 0; port < ports_.size(); ++port) {
        if (ports_[port]->isChecked())
            comPort_ = static_cast<std::uint8_t>(port + 1);
    }
    ramCard_ = ramCardBox_->isChecked();
    THelpDialog::accept();
}

TSelectSectionDialog::TSelectSectionDialog(EntryType type, const std::vector<std::string>& sections,
                                           QWidget* parent)
    : THelpDialog(LoadText(StringId::SelectSectionTitle), kSelectSectionHelp, parent),
      list_(Named(new QListWidget, "sections"))
{
    setObjectName(QStringLiteral("selectSectionDialog"));
    auto* prompt = Named(
        new QLabel(
            LoadText(StringId::SelectSectionPrompt).replace(QStringLiteral("%s"), FromAnsi(TypeName(type)))),
        "sectionPrompt");
    prompt->setBuddy(list_);
    Body()->addWidget(prompt);
    Body()->addWidget(list_);
    for (const std::string& section : sections)
        list_->addItem(FromAnsi(section));
    list_->setCurrentRow(0);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TSelectSectionDialog::Chosen() const
{
    // The current row is -1 while no row is selected, as in an empty list. The answer is then 0,
    // which is an index into the sections only if there is one.
    return std::max(list_->currentRow(), 0);
}

std::optional<int> AskSection(QWidget* parent, EntryType type, const std::vector<std::string>& sections)
{
    TSelectSectionDialog dialog(type, sections, parent);
    // Row 0 is a real answer, so a cancelled dialog needs nullopt to be told apart from it.
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Chosen();
}

}  // namespace qv
