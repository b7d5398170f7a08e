/*
 * Shows the program's messages through Qt. ShowBox() makes the buttons from a table of choices,
 * runs the box modally and looks the pressed button up in the same table to get the Answer. Beeps
 * and lock waits go to the status line, lock waits through hooks that may be empty. A
 * TUseBoxMessenger points the global gMessenger at its own messenger for as long as it lives.
 */
#include "widgets/MessageBoxes.h"

#include "widgets/Busy.h"
#include "widgets/QtText.h"
#include "widgets/StatusWord.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace qv {
namespace {

QMessageBox::Icon QtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    Answer answer;
};

/// The first button of each row is the default; Esc gives the last.
std::vector<ButtonChoice> ChoicesOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::RetryCancel:
        return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    }
    // Reached only by a value that is none of the enumerators. The list must never be empty,
    // because ShowBox() takes its front and back.
    return {{QMessageBox::Ok, Answer::Ok}};
}

}  // namespace

Answer TBoxMessenger::ShowBox(const MessageBox& box)
{
    const TDatabaseBusy busy;
    // An open modal dialog comes before the active window, so that the box belongs to the dialog
    // that blocks the rest. With neither, the box has no owner.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox dialog(QtIcon(box.icon), FromAnsi(box.caption), FromAnsi(box.text), QMessageBox::NoButton,
                       owner);
    dialog.setObjectName(QStringLiteral("messageBox"));
    const auto choices = ChoicesOf(box.buttons);
    for (const auto& choice : choices)
        dialog.addButton(choice.button);
    dialog.setDefaultButton(choices.front().button);
    dialog.setEscapeButton(choices.back().button);

    const auto pressed = static_cast<QMessageBox::StandardButton>(dialog.exec());
    for (const auto& choice : choices) {
        if (choice.button == pressed)
            return choice.answer;
    }
    // A result that is not in the table counts as the last choice, as Esc does: Cancel for
    // OkCancel, No for YesNo.
    return choices.back().answer;
}

void TBoxMessenger::Beep(std::string_view reason)
{
    QApplication::beep();
    ShowStatusWord(FromAnsi(reason));
}

void TBoxMessenger::BeginLockWait(std::string_view status)
{
    // Calling an empty std::function throws, so the hook is tested first; without one the base
    // class deals with the wait.
    if (gStatusHooks.beginLockWait)
        gStatusHooks.beginLockWait(FromAnsi(status));
    else
        TMessenger::BeginLockWait(status);
}

void TBoxMessenger::EndLockWait()
{
    if (gStatusHooks.endLockWait)
        gStatusHooks.endLockWait();
}

TUseBoxMessenger::TUseBoxMessenger() : earlier_(gMessenger)
{
    gMessenger = &messenger_;
}

TUseBoxMessenger::~TUseBoxMessenger()
{
    // The messenger is a member and dies with this object, so the global must stop pointing at it
    // here. Nested scopes have to end in the reverse order of their start.
    gMessenger = earlier_;
}

}  // namespace qv
