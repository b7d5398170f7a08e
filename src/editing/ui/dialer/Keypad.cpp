#include "editing/ui/dialer/Keypad.h"

#include "editing/entry/EntryForm.h"
#include "widgets/HelpDialog.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace qv {

namespace {

/// A line edit drops its selection when it loses the focus, or when its window becomes active while the
/// focus is elsewhere; the number shown for a phone is to be typed over all the same. So the keypad keeps
/// the selection that the number last had while the user was not working in it.
struct KeptSelection {
    int start = -1;
    int length = 0;
};

void KeepSelection(QLineEdit& number, const std::shared_ptr<KeptSelection>& kept)
{
    QObject::connect(&number, &QLineEdit::selectionChanged, &number, [&number, kept] {
        if (number.hasSelectedText())
            *kept = {number.selectionStart(), static_cast<int>(number.selectedText().size())};
        else if (number.hasFocus())
            *kept = {};  // the user moved the caret
    });
    QObject::connect(&number, &QLineEdit::textChanged, &number, [&number, kept] {
        if (!number.hasSelectedText())
            *kept = {};
    });
}

void TypeOver(QLineEdit& number, KeptSelection& kept, char character)
{
    if (!number.hasSelectedText() && kept.start >= 0 && kept.start + kept.length <= number.text().size())
        number.setSelection(kept.start, kept.length);
    kept = {};
    number.insert(QString(QLatin1Char(character)));
}

}  // namespace

QGridLayout* BuildKeypad(QWidget& parent, QLineEdit& number, std::function<void()> typed)
{
    auto kept = std::make_shared<KeptSelection>();
    KeepSelection(number, kept);
    auto* keypad = new QGridLayout;
    const char* names[kKeypadKeys] = {"key0", "key1", "key2", "key3", "key4",    "key5",
                                      "key6", "key7", "key8", "key9", "keyStar", "keyHash"};
    // Row by row from the top left; 0 sits between * and #.
    const int places[kKeypadKeys] = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    for (int key = 0; key < kKeypadKeys; ++key) {
        const char character = KeypadCharacter(key);
        auto* button = Named(new QPushButton(QString(QLatin1Char(character)), &parent), names[key]);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        keypad->addWidget(button, places[key] / 3, places[key] % 3);
        QObject::connect(button, &QPushButton::clicked, &number, [&number, kept, character, typed] {
            TypeOver(number, *kept, character);
            typed();
        });
    }
    return keypad;
}

}  // namespace qv
