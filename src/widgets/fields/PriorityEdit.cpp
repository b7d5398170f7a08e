/*
 * Lets the user type a priority or pick one from a list, and converts between the field's text and
 * a number from 0 to 255. SetPriority remembers the number it shows, and GetPriority goes back to
 * that number when the text can't be parsed and reporting is on.
 */
#include "widgets/fields/PriorityEdit.h"

#include "entries/format/NumberText.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QLineEdit>

namespace qv {
namespace {

constexpr const char* kChoices[] = {"High", "1",  "2",  "3", "A",  "A1", "A2", "A3",  "B",
                                    "B1",   "B2", "B3", "C", "C1", "C2", "C3", "Low", "None"};

/// Longer than any priority, so that "High" and "None" fit.
constexpr int kTypedLength = 9;

}  // namespace

TPriorityEdit::TPriorityEdit(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    for (const char* choice : kChoices)
        addItem(QLatin1String(choice));
    setMaxVisibleItems(static_cast<int>(std::size(kChoices)));
    ConfineToAnsi(lineEdit());
    lineEdit()->setMaxLength(kTypedLength);
    // Adding the first item to an empty combo box makes it current, so the choice is cleared here;
    // otherwise a new field would show "High".
    setCurrentIndex(-1);
    setEditText({});
}

void TPriorityEdit::SetPriority(int priority)
{
    shown_ = priority;
    setCurrentIndex(-1);
    setEditText(priority >= 0 && priority <= 255
                    ? FromAnsi(FormatPriority(static_cast<std::uint8_t>(priority)))
                    : QString());
}

std::optional<std::uint8_t> TPriorityEdit::GetPriority(ZeroDigit zeroDigit, bool report)
{
    const std::string text = ToAnsi(currentText()).substr(0, kTypedLength);
    const auto priority = ParsePriority(text, zeroDigit);
    if (!priority && report) {
        gMessenger->Beep(Printf(LoadString(StringId::NotAPriority), text.c_str()));
        // shown_ is changed by SetPriority only. After SetPriority(5), a successful read of "A2"
        // leaves it at 5, and unreadable text after that brings 5 back.
        SetPriority(shown_);
        lineEdit()->selectAll();
        setFocus(Qt::OtherFocusReason);
    }
    return priority;
}

}  // namespace qv
