/*
 * Asks what becomes of an unknown user's entries and stays open until OK yields an answer. The
 * constructor starts with one button checked, accept() turns the checked button into the answer
 * and then lets the base class end the dialog, while reject() and closeEvent() keep it open.
 */
#include "transfer/ui/UnknownUserDialog.h"

#include "storage/Text.h"
#include "transfer/TransferPrompts.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

constexpr HelpContext kUnknownUserHelp{210};
constexpr std::size_t kShownNameLength = 8;

struct TUnknownUserDialog::Widgets {
    QRadioButton* add = nullptr;
    QRadioButton* assign = nullptr;
    QRadioButton* skip = nullptr;
};

// The question is kept by reference and accept() reads it again, so it must outlive the dialog.
TUnknownUserDialog::TUnknownUserDialog(const UnknownUserQuestion& question, QWidget* parent)
    : THelpDialog(LoadText(StringId::UnknownUserTitle), kUnknownUserHelp, parent,
                  QDialogButtonBox::Ok | QDialogButtonBox::Help),
      question_(question), answer_(std::make_unique<UnknownUserAnswer>()),
      widgets_(std::make_unique<Widgets>())
{
    setObjectName(QStringLiteral("unknownUserDialog"));
    Widgets& w = *widgets_;
    // The name is cut for display only: "Administrator" shows as "Administ", while a shorter or
    // empty name stays whole.
    const std::string user = question.userName.substr(0, kShownNameLength);
    auto* text =
        Named(new QLabel(FromAnsi(Printf(LoadString(StringId::UserNotMemberOfDatabase), user.c_str())), this),
              "question");
    // Otherwise QLabel could take a name with tags in it for rich text.
    text->setTextFormat(Qt::PlainText);
    Body()->addWidget(text);
    Body()->addSpacing(text->fontMetrics().height() / 2);

    const std::string member = question.currentMember.substr(0, kShownNameLength);
    w.add = Named(new QRadioButton(LoadText(StringId::UnknownUserAdd), this), "add");
    w.assign = Named(
        new QRadioButton(FromAnsi(Printf(LoadString(StringId::UnknownUserAssign), member.c_str())), this),
        "assign");
    w.skip = Named(new QRadioButton(LoadText(StringId::UnknownUserSkip), this), "skip");
    auto* choices = new QButtonGroup(this);
    for (QRadioButton* button : {w.add, w.assign, w.skip}) {
        choices->addButton(button);
        Body()->addWidget(button);
    }
    w.add->setEnabled(question.mayAdd);
    (question.mayAdd ? w.add : w.assign)->setChecked(true);
}

// Defined here, where Widgets and UnknownUserAnswer are complete, as unique_ptr needs to delete
// them.
TUnknownUserDialog::~TUnknownUserDialog() = default;

void TUnknownUserDialog::accept()
{
    const Widgets& w = *widgets_;
    if (w.skip->isChecked()) {
        *answer_ = {UnknownUserAnswer::Choice::Skipped, kPublicMember};
    } else if (w.assign->isChecked()) {
        *answer_ = {UnknownUserAnswer::Choice::Assigned, kPublicMember};
    } else {
        // The run's own check refuses anyone but the Supervisor, whatever state the button is in.
        const std::optional<MemberNumber> member =
            question_.mayAdd && question_.addUser ? question_.addUser() : std::nullopt;
        // There is no number when adding is not allowed, addUser is unset, or addUser gives none;
        // the base accept() is then not reached and the answer stays as it was.
        if (!member)
            return Refuse(w.add, LoadText(StringId::UnknownUserNotAdded));
        *answer_ = {UnknownUserAnswer::Choice::Added, *member};
    }
    THelpDialog::accept();
}

// The question must have its answer: a dialog that merely went away would leave the import without one.
void TUnknownUserDialog::reject() {}

void TUnknownUserDialog::closeEvent(QCloseEvent* event)
{
    // Qt hides a window whose close event is accepted.
    event->ignore();
}

}  // namespace qv
