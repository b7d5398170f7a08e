/*
 * Asks which part of a recurring entry an edit or a deletion applies to, and turns the answer into
 * an OccurrenceChoice. The three radio buttons set the scope, and the date field counts only for a
 * single occurrence. ScopeChanged keeps the field in step with the buttons, and accept checks the
 * date against the series before it settles the choice. AskWhichOccurrence runs the dialog, and
 * AskRecurringOccurrence passes its answer on to ApplyEditChoice.
 */
#include "editing/ui/recurrence/OccurrenceDialog.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "widgets/QtText.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"

#include <QButtonGroup>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr HelpContext kOccurrenceHelp{310};
constexpr std::size_t kDateTextLength = 15;

/// The entry as the question names it: the first line of its text.
QString EntryLine(const TEntry& entry)
{
    const std::string& text = entry.buffers.text;
    // Text without a line break is taken whole, as npos reaches to the end: "Lunch\nRoom 4" gives
    // "Lunch", and "Lunch" stays "Lunch".
    std::string line = text.substr(0, text.find('\n'));
    std::erase(line, '\x7F');
    return FromAnsi(line);
}

}  // namespace

struct TRecurringChoiceDialog::Widgets {
    QLabel* dateLabel = nullptr;
    TDateEdit* date = nullptr;
    QAbstractButton* picker = nullptr;
    QRadioButton* single = nullptr;
    QRadioButton* whole = nullptr;
    QRadioButton* allSelected = nullptr;
};

TRecurringChoiceDialog::TRecurringChoiceDialog(const TEntry& series, PackedDateTime proposed,
                                               OccurrenceQuestion question, bool severalSelected,
                                               QWidget* parent)
    : THelpDialog(question == OccurrenceQuestion::Modifying ? QStringLiteral("Modifying Recurring Entry")
                                                            : QStringLiteral("Deleting Recurring Entry"),
                  kOccurrenceHelp, parent),
      series_(series), question_(question), choice_(std::make_unique<OccurrenceChoice>()),
      widgets_(std::make_unique<Widgets>())
{
    Widgets& w = *widgets_;
    Body()->addWidget(new QLabel(QStringLiteral("Which occurrence of"), this));
    auto* entryText = Named(new QLabel(EntryLine(series), this), "entryText");
    // Without this the label could take entry text that looks like markup for rich text.
    entryText->setTextFormat(Qt::PlainText);
    // The entry stands out from the question about it.
    QFont bold = entryText->font();
    bold.setBold(true);
    entryText->setFont(bold);
    Body()->addWidget(entryText);
    Body()->addSpacing(entryText->fontMetrics().height() / 2);

    w.picker = MakePickerButton(FieldKind::Date, this);
    w.picker->setObjectName(QStringLiteral("datePicker"));
    w.date = Named(new TDateEdit(this, w.picker), "date");
    w.date->ShowValueText(FromAnsi(FormatDate(proposed, DateStyle::Automatic, kDateTextLength)));
    ConnectPicker(*w.date);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(w.date, 1);
    dateRow->addWidget(w.picker);
    QFormLayout* form = AddForm();
    w.dateLabel = new QLabel(QStringLiteral("&Date:"), this);
    w.dateLabel->setBuddy(w.date);
    form->addRow(w.dateLabel, dateRow);

    w.single = Named(new QRadioButton(QStringLiteral("&Single occurrence"), this), "single");
    w.whole = Named(new QRadioButton(QStringLiteral("&All Occurrences of this entry"), this), "whole");
    w.allSelected =
        Named(new QRadioButton(QStringLiteral("All &occurrences of all selected recurring entries"), this),
              "allSelected");
    auto* scopes = new QButtonGroup(this);
    Body()->addSpacing(entryText->fontMetrics().height() / 2);
    for (QRadioButton* button : {w.single, w.whole, w.allSelected}) {
        scopes->addButton(button);
        Body()->addWidget(button);
    }
    // Checked before the signal is connected, so ScopeChanged does not run during construction;
    // the date row is enabled by default, which fits this scope.
    w.single->setChecked(true);
    // An edit never offers this scope. A deletion shows it, but greyed out unless several entries
    // are selected.
    w.allSelected->setVisible(question == OccurrenceQuestion::Deleting);
    w.allSelected->setEnabled(question == OccurrenceQuestion::Deleting && severalSelected);
    connect(scopes, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        // A change of scope toggles two buttons, one off and one on; acting on the second alone
        // updates the fields once.
        if (on)
            ScopeChanged();
    });
    w.date->setFocus();
}

TRecurringChoiceDialog::~TRecurringChoiceDialog() = default;

const OccurrenceChoice& TRecurringChoiceDialog::Choice() const
{
    return *choice_;
}

void TRecurringChoiceDialog::ScopeChanged()
{
    Widgets& w = *widgets_;
    const bool single = w.single->isChecked();
    for (QWidget* widget :
         {static_cast<QWidget*>(w.dateLabel), static_cast<QWidget*>(w.date), static_cast<QWidget*>(w.picker)})
        widget->setEnabled(single);
    if (single)
        w.date->setFocus();
}

// Settles the choice before the dialog closes. A refused date returns early, so choice_ keeps its
// former value and the dialog stays open.
void TRecurringChoiceDialog::accept()
{
    Widgets& w = *widgets_;
    if (w.single->isChecked()) {
        std::string message;
        // The text is read here whatever way it got into the field, typed or picked, so the series
        // has the last word on the date.
        const auto date = ReadOccurrenceDate(series_, ToAnsi(w.date->text()), &message);
        // An empty message means there is no particular reason to show, and the field is refused
        // without one.
        if (!date)
            return message.empty() ? Refuse(w.date) : Refuse(w.date, FromAnsi(message));
        *choice_ = {OccurrenceChoice::Scope::SingleOccurrence, *date};
    } else if (w.allSelected->isChecked() && question_ == OccurrenceQuestion::Deleting) {
        *choice_ = {OccurrenceChoice::Scope::AllSelectedSeries, {}};
    } else {
        *choice_ = {OccurrenceChoice::Scope::WholeSeries, {}};
    }
    THelpDialog::accept();
}

std::optional<OccurrenceChoice> AskWhichOccurrence(const TEntry& series, PackedDateTime proposed,
                                                   OccurrenceQuestion question, bool severalSelected,
                                                   QWidget* parent)
{
    TRecurringChoiceDialog dialog(series, proposed, question, severalSelected, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Choice();
}

EditChoice AskRecurringOccurrence(TEntry& entry, PackedDateTime proposed, QWidget* parent)
{
    // A cancelled question is passed on too, as an empty optional, so ApplyEditChoice must be
    // called with either outcome. The false has no visible effect, since the button it governs is
    // hidden for an edit.
    return ApplyEditChoice(entry,
                           AskWhichOccurrence(entry, proposed, OccurrenceQuestion::Modifying, false, parent));
}

}  // namespace qv
