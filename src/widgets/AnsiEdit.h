#pragma once

#include <QLineEdit>
#include <QValidator>

class QPlainTextEdit;
class QTextEdit;

// What a field shows is what is stored, and stored text is code page 1252. A character outside it is refused
// as it is typed, and becomes '?' as it is pasted, dropped or composed by an input method; either way the
// status line says why. This holds for single-line fields and for multi-line text alike.

namespace qv {

/// Whether the character, a whole code point, has a place in code page 1252.
bool IsAnsiCharacter(char32_t character);

/// The text with every character that code page 1252 lacks replaced by '?'. `replaced` counts them.
QString ConfineTextToAnsi(const QString& text, int* replaced = nullptr);

/// Turns what arrives other than by a key (paste, drop, input methods) into storable text.
class TAnsiValidator : public QValidator {
    Q_OBJECT

public:
    explicit TAnsiValidator(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
};

/// Confines any line edit to code page 1252, also the one inside an editable combo box: a validator for
/// pasted text and a filter that refuses a key whose character cannot be stored. A second call does nothing.
void ConfineToAnsi(QLineEdit* edit);

/// Confines a multi-line text editor: a typed character that cannot be stored is refused, and one that comes
/// in any other way becomes '?' within the same step of Undo. While the editor is read-only nothing is
/// changed. A second call does nothing.
void ConfineToAnsi(QPlainTextEdit* edit);
void ConfineToAnsi(QTextEdit* edit);

/// Confines every line edit and every text editor of the program as it is first shown, so that no dialog
/// can forget it: the program's start calls it once. Those marked by KeepHostText are left alone, and so are
/// those of file dialogs (a path is the host's own bytes and is never converted) and the manual's browser.
void ConfineAllTextFieldsToAnsi();
void KeepHostText(QWidget* field);

/// The program's single-line text field. Every dialog uses it, or calls ConfineToAnsi, for its text fields.
/// `maxLength` counts bytes of the stored text, which in code page 1252 are characters.
class TAnsiEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TAnsiEdit(QWidget* parent = nullptr);
    TAnsiEdit(int maxLength, QWidget* parent);

    /// The stored form of the text, and back.
    std::string AnsiText() const;
    void SetAnsiText(std::string_view text);
};

}  // namespace qv
