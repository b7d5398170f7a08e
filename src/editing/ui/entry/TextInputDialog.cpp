/*
 * Builds a labelled one-line edit into a help dialog and runs it modally, reading the text back
 * before the dialog is destroyed.
 */
#include "editing/ui/entry/TextInputDialog.h"

#include "widgets/AnsiEdit.h"

#include <QFormLayout>
#include <QLabel>

namespace qv {

TTextInputDialog::TTextInputDialog(const QString& caption, const QString& prompt, const std::string& answer,
                                   int limit, QWidget* parent)
    : THelpDialog(caption, kTextInputHelp, parent), answer_(Named(new TAnsiEdit(limit, this), "answer"))
{
    setObjectName(QStringLiteral("textInput"));
    answer_->SetAnsiText(answer);
    answer_->selectAll();
    answer_->setMinimumWidth(answer_->fontMetrics().averageCharWidth() * 40);
    // The ampersand makes the prompt's first character the shortcut: "Subject" gives Alt+S, which
    // moves the focus to the buddy set below.
    auto* label = new QLabel(QLatin1Char('&') + prompt, this);
    label->setBuddy(answer_);
    AddForm()->addRow(label, answer_);
}

TTextInputDialog::~TTextInputDialog() = default;

std::string TTextInputDialog::Answer() const
{
    return answer_->AnsiText();
}

std::optional<std::string> AskTextInput(const QString& caption, const QString& prompt,
                                        const std::string& answer, int limit, QWidget* parent)
{
    TTextInputDialog dialog(caption, prompt, answer, limit, parent);
    // Cancel gives nullopt, while OK on an emptied field gives an empty string, so callers can
    // tell the two apart.
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Answer();
}

}  // namespace qv
