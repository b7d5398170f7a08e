/*
 * Builds one dialog in three shapes from the form it is given, and turns its buttons into an
 * answer when the user accepts. The constructor makes only the controls of its form and leaves the
 * other pointers in the widget struct null, so accept() has to branch on the same form before it
 * reads them. The answer is written only on acceptance, and AskIncoming hands it out only then.
 */
#include "users/ui/IncomingDialog.h"

#include "widgets/ChoiceBox.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {
namespace {

QString CaptionOf(IncomingForm form)
{
    switch (form) {
    case IncomingForm::Message:
        return QStringLiteral("Incoming Message");
    case IncomingForm::Meeting:
        return QStringLiteral("Meeting Notification Response");
    case IncomingForm::Response:
        // Response leaves the switch for the return below it, so a value outside the three forms
        // also gets a caption.
        break;
    }
    return QStringLiteral("Message Response");
}

/// A titled group of exclusive choices, the first of them chosen.
QGroupBox* ChoiceGroup(const QString& title, std::initializer_list<QRadioButton*> choices)
{
    (*choices.begin())->setChecked(true);
    return MakeChoiceBox(title, choices);
}

}  // namespace

// Qt's parent owns the controls; these pointers only find them again. The two "No" buttons have
// none, since they are read as the absence of the other choices.
struct TIncomingDialog::Widgets {
    QCheckBox* saveToHistory = nullptr;
    QCheckBox* createTask = nullptr;
    QRadioButton* attend = nullptr;
    QRadioButton* replyWithOriginal = nullptr;
    QRadioButton* replyWithoutOriginal = nullptr;
};

TIncomingDialog::TIncomingDialog(IncomingForm form, EntryType type, QWidget* parent)
    : THelpDialog(CaptionOf(form), kIncomingHelp, parent), form_(form),
      answer_(std::make_unique<IncomingAnswer>()), w_(std::make_unique<Widgets>())
{
    setObjectName(QStringLiteral("incoming"));
    Widgets& w = *w_;
    if (form == IncomingForm::Message) {
        w.saveToHistory = Named(new QCheckBox(QStringLiteral("&Save To History"), this), "saveToHistory");
        w.createTask = Named(new QCheckBox(QStringLiteral("&Create Task"), this), "createTask");
        Body()->addWidget(w.saveToHistory);
        Body()->addWidget(w.createTask);
    } else {
        // A meeting is always in the Daily Planner.
        const EntryType shown = form == IncomingForm::Meeting ? EntryType::Schedule : type;
        auto* where = Named(new QLabel(FromAnsi(WhereToFind(shown)), this), "foundIn");
        where->setTextFormat(Qt::PlainText);
        Body()->addWidget(where);
    }
    if (form == IncomingForm::Meeting) {
        w.attend = Named(new QRadioButton(QStringLiteral("Yes"), this), "attendYes");
        Body()->addWidget(
            ChoiceGroup(QStringLiteral("&Can You Attend?"),
                        {w.attend, Named(new QRadioButton(QStringLiteral("No"), this), "attendNo")}));
    }

    w.replyWithOriginal =
        Named(new QRadioButton(QStringLiteral("Include Original Text"), this), "replyWithOriginal");
    w.replyWithoutOriginal =
        Named(new QRadioButton(QStringLiteral("Without Original Text"), this), "replyWithoutOriginal");
    Body()->addWidget(ChoiceGroup(QStringLiteral("Send &Reply"),
                                  {Named(new QRadioButton(QStringLiteral("No"), this), "replyNo"),
                                   w.replyWithOriginal, w.replyWithoutOriginal}));
}

// Defined here, where Widgets is complete, as its unique_ptr needs to delete it.
TIncomingDialog::~TIncomingDialog() = default;

void TIncomingDialog::accept()
{
    const Widgets& w = *w_;
    IncomingAnswer answer;
    // A Response has neither boxes nor the attend question, so keep and createTask stay at their
    // defaults.
    if (form_ == IncomingForm::Message) {
        answer.keep = w.saveToHistory->isChecked();
        answer.createTask = w.createTask->isChecked();
    } else if (form_ == IncomingForm::Meeting) {
        answer.keep = w.attend->isChecked();
    }
    // With "No" chosen neither branch runs and reply keeps its default.
    if (w.replyWithOriginal->isChecked())
        answer.reply = ReplyMode::WithOriginal;
    else if (w.replyWithoutOriginal->isChecked())
        answer.reply = ReplyMode::WithoutOriginal;
    *answer_ = answer;
    THelpDialog::accept();
}

std::optional<IncomingAnswer> AskIncoming(IncomingForm form, EntryType type, QWidget* parent)
{
    TIncomingDialog dialog(form, type, parent);
    if (!dialog.Run())
        return std::nullopt;
    // Answer() refers into the dialog, so it is copied into the optional before the dialog is
    // destroyed.
    return dialog.Answer();
}

}  // namespace qv
