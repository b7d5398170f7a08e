/*
 * Shows an existing entry beside the incoming one, with their differences above, and records which
 * of them the user wants to keep. The constructor builds both sides through MakeSide from
 * descriptions that take the member's viewing rights into account. Each choice button goes through
 * Decide, which stores the decision and then closes the dialog as accepted. Every other way out
 * goes through reject, so decision_ holds a valid answer however the dialog ends.
 */
#include "transfer/ui/ReconcileDialog.h"

#include "entries/Entry.h"
#include "transfer/TransferPrompts.h"
#include "transfer/import/ReconcileText.h"
#include "widgets/QtText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr HelpContext kReconcileHelp{570};

QLabel* TextLabel(const std::string& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(FromAnsi(text), parent);
    label->setObjectName(name);
    // Entry text is shown literally; with Qt's automatic format, text that looks like markup would
    // be rendered instead.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPlainTextEdit* TextBox(const std::string& text, const QString& name, QWidget* parent)
{
    auto* box = new QPlainTextEdit(FromAnsi(text), parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // The box is read-only, so Tab is of more use for moving on to the next widget.
    box->setTabChangesFocus(true);
    return box;
}

}  // namespace

// The base class is asked for a Help button only, because the three choices below take the place
// of OK and Cancel.
TReconcileDialog::TReconcileDialog(const ReconcileQuestion& question, QWidget* parent)
    : THelpDialog(LoadText(StringId::ReconcileTitle), kReconcileHelp, parent, QDialogButtonBox::Help),
      decision_(ReconcileDecision::KeepExisting)
{
    setObjectName(QStringLiteral("reconcileDialog"));
    auto* differencesRow = new QHBoxLayout;
    differencesRow->addWidget(new QLabel(LoadText(StringId::ReconcileDifferences), this));
    differencesRow->addWidget(TextLabel(DifferencesText(question.changes), "differences", this), 1);
    Body()->addLayout(differencesRow);

    // Whoever asks says whether the member may see each side; the existing one is checked here again, as
    // it is read from this database under this member's rights.
    const bool mayViewExisting = question.mayViewExisting && question.existing.CanView();
    auto* sides = new QHBoxLayout;
    sides->addWidget(MakeSide(DescribeReconcileSide(question.existing, mayViewExisting), true), 1);
    // For the incoming side the asker's flag alone decides; for the existing side both the flag
    // and CanView must be true.
    sides->addWidget(MakeSide(DescribeReconcileSide(question.incoming, question.mayViewIncoming), false), 1);
    Body()->addLayout(sides, 1);

    const struct {
        StringId text;
        const char* name;
        ReconcileDecision decision;
    } buttons[] = {
        {StringId::ReconcileExisting, "existing", ReconcileDecision::KeepExisting},
        {StringId::ReconcileIncoming, "incoming", ReconcileDecision::TakeIncoming},
        {StringId::ReconcileBoth, "both", ReconcileDecision::KeepBoth},
    };
    // The three choices stand in the row of Help: none of them is a plain OK.
    auto* choices = new QHBoxLayout;
    choices->addStretch();
    for (const auto& [text, name, decision] : buttons) {
        auto* button = Named(new QPushButton(LoadText(text), this), name);
        // The decision is captured by value, since the table and the loop's binding are gone by
        // the time of a click.
        connect(button, &QPushButton::clicked, this, [this, decision = decision] { Decide(decision); });
        // Enter therefore picks the choice that leaves the database's entry as it is.
        button->setDefault(decision == ReconcileDecision::KeepExisting);
        choices->addWidget(button);
    }
    // The button box is taken out of its old layout before it joins the row of choices, as a
    // widget belongs to one layout at a time. removeWidget does not delete it.
    ButtonBox()->parentWidget()->layout()->removeWidget(ButtonBox());
    choices->addWidget(ButtonBox());
    Body()->addLayout(choices);
}

TReconcileDialog::~TReconcileDialog() = default;

QWidget* TReconcileDialog::MakeSide(const ReconcileSide& side, bool existing)
{
    // The prefix keeps object names distinct between the two sides, as in "existingName" and
    // "incomingName".
    const QString prefix = existing ? QStringLiteral("existing") : QStringLiteral("incoming");
    const StringId title =
        side.isAddress ? (existing ? StringId::ReconcileExistingAddress : StringId::ReconcileIncomingAddress)
                       : (existing ? StringId::ReconcileExistingOther : StringId::ReconcileIncomingOther);
    auto* box = new QGroupBox(LoadText(title), this);
    box->setObjectName(prefix + QStringLiteral("Side"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(TextLabel(side.modified, prefix + QStringLiteral("Modified"), box));
    if (side.isAddress) {
        layout->addWidget(TextLabel(side.name, prefix + QStringLiteral("Name"), box));
        layout->addWidget(TextBox(side.addressLines, prefix + QStringLiteral("Address"), box), 1);
        layout->addWidget(TextBox(side.phones, prefix + QStringLiteral("Phones"), box), 1);
    } else {
        layout->addWidget(TextLabel(side.summary, prefix + QStringLiteral("Summary"), box));
        QPlainTextEdit* text = TextBox(side.text, prefix + QStringLiteral("Text"), box);
        // Without the right to view, the text box is hidden, while the modified and summary labels
        // stay with whatever the description gave them.
        text->setVisible(side.mayView);
        layout->addWidget(text, 1);
    }
    return box;
}

void TReconcileDialog::Decide(ReconcileDecision decision)
{
    // Set before accept, so the answer is in place when the dialog's run returns.
    decision_ = decision;
    THelpDialog::accept();
}

// Keeping what is there is the choice that changes nothing.
void TReconcileDialog::reject()
{
    // Escape and the window's close button arrive here too.
    decision_ = ReconcileDecision::KeepExisting;
    THelpDialog::reject();
}

}  // namespace qv
