/*
 * Runs two modal dialogs that narrow a view by priority and by entry type. Each keeps its outcome
 * in answer_, and the Run functions hand that back only when the dialog was not cancelled. OK goes
 * through the accept override, which has the input checked by the functions of SearchForms and
 * writes answer_ only when they agree. Clear writes the widest answer itself and closes through
 * the base class, past those checks.
 */
#include "search/ui/FilterDialogs.h"

#include "search/ui/SearchForms.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"
#include "widgets/fields/PriorityEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

/// What a priority field takes; longer than any priority, so that "High" and "None" fit.
constexpr int kPriorityLength = 10;

// An absent bound becomes -1, which no std::uint8_t can hold, so it stays distinct from a bound of
// 0.
int Shown(const std::optional<std::uint8_t>& bound)
{
    return bound ? *bound : -1;
}

QPushButton* AddClear(QDialogButtonBox& buttons)
{
    QPushButton* clear =
        Named(buttons.addButton(QStringLiteral("C&lear"), QDialogButtonBox::ResetRole), "clear");
    // Qt makes the push buttons of a dialog auto-default. Left so, Enter with the focus on Clear
    // would press it and drop the search instead of taking OK.
    clear->setAutoDefault(false);
    return clear;
}

struct TypeBox {
    EntryType type;
    const char* text;
    const char* name;
};

constexpr TypeBox kBoxes[] = {
    {EntryType::Schedule, "&Schedule", "schedule"},
    {EntryType::Task, "&Task", "task"},
    {EntryType::Note, "&Note", "note"},
    {EntryType::Address, "&Address", "address"},
    {EntryType::Message, "&Message", "message"},
};
// Compares the counts only: that both tables list the same types must be kept by hand, as must the
// size of boxes_.
static_assert(std::size(kBoxes) == std::size(kTypeBoxes));

}  // namespace

TPrioritySearchDialog::TPrioritySearchDialog(const PriorityRange& present, QWidget* parent)
    : THelpDialog(QStringLiteral("Priority Search"), kPrioritySearchHelp, parent),
      from_(Named(new TPriorityEdit(this), "from")), to_(Named(new TPriorityEdit(this), "to")),
      answer_(present)
{
    setObjectName(QStringLiteral("prioritySearch"));
    for (TPriorityEdit* field : {from_, to_})
        field->lineEdit()->setMaxLength(kPriorityLength);
    from_->SetPriority(Shown(present.lower));
    to_->SetPriority(Shown(present.upper));

    QFormLayout* form = AddForm();
    for (const auto& [text, field] : {std::pair{"&From:", from_}, std::pair{"&To:", to_}}) {
        auto* label = new QLabel(QLatin1String(text), this);
        label->setBuddy(field);
        form->addRow(label, field);
    }
    // The call names the base class on purpose: this class's own accept would read the fields
    // again and overwrite the empty range.
    connect(AddClear(*ButtonBox()), &QPushButton::clicked, this, [this] {
        answer_ = {};
        THelpDialog::accept();
    });
}

TPrioritySearchDialog::~TPrioritySearchDialog() = default;

void TPrioritySearchDialog::accept()
{
    const auto range = ReadPriorityRange(ToAnsi(from_->currentText()), ToAnsi(to_->currentText()));
    if (!range) {
        // Finds the field to go back to by reading From again beside "no", the word that also
        // stands in for an empty To. If that works, To was at fault; if both are bad, From comes
        // first.
        const bool fromIsRead = ReadPriorityRange(ToAnsi(from_->currentText()), "no").has_value();
        return Refuse(fromIsRead ? to_ : from_, LoadText(StringId::AllowedPriorityFormats));
    }
    answer_ = *range;
    THelpDialog::accept();
}

std::optional<PriorityRange> RunPrioritySearch(QWidget* parent, const PriorityRange& present)
{
    TPrioritySearchDialog dialog(present, parent);
    // Nothing means cancelled and differs from an empty PriorityRange, which is what Clear
    // answers.
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Answer();
}

TEntryTypeSearchDialog::TEntryTypeSearchDialog(TypeMask present, bool offerMessages, QWidget* parent)
    : THelpDialog(QStringLiteral("Search by Entry Type"), kTypeSearchHelp, parent),
      offerMessages_(offerMessages), answer_(present)
{
    setObjectName(QStringLiteral("typeSearch"));
    Body()->addWidget(new QLabel(QStringLiteral("Only display entries of the following types:"), this));
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        const TypeBox& box = kBoxes[i];
        QCheckBox* check = Named(new QCheckBox(QLatin1String(box.text), this), box.name);
        // A box that is not offered is also unchecked, whatever the view had. With Task and
        // Message present but messages not offered, OK at once answers Task alone.
        const bool offered = box.type != EntryType::Message || offerMessages;
        check->setEnabled(offered);
        check->setChecked(offered && (present & MaskOf(box.type)) != 0);
        Body()->addWidget(check);
        boxes_[i] = check;
    }
    connect(AddClear(*ButtonBox()), &QPushButton::clicked, this, [this] {
        answer_ = kAllTypes;
        THelpDialog::accept();
    });
}

TEntryTypeSearchDialog::~TEntryTypeSearchDialog() = default;

void TEntryTypeSearchDialog::accept()
{
    TypeMask checked = 0;
    for (std::size_t i = 0; i < std::size(kBoxes); ++i)
        if (boxes_[i]->isChecked())
            checked |= MaskOf(kBoxes[i].type);
    const auto chosen = ChosenTypes(checked, offerMessages_);
    if (!chosen) {
        gMessenger->Beep(LoadString(StringId::ChooseAnEntryType));
        // The first box is Schedule, which is never greyed, so the user lands on one that can be
        // checked.
        return Refuse(boxes_.front());
    }
    answer_ = *chosen;
    THelpDialog::accept();
}

std::optional<TypeMask> RunEntryTypeSearch(QWidget* parent, TypeMask present, bool offerMessages)
{
    TEntryTypeSearchDialog dialog(present, offerMessages, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Answer();
}

}  // namespace qv
