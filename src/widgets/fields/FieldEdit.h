#pragma once

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "entries/parse/FieldParser.h"
#endif
#include "widgets/AnsiEdit.h"

#include <QAbstractButton>
#include <QPointer>

#include <optional>

class QMenu;

// A typed field takes free text ("next fri", "+2w", "930pm", "1:30 hr") and turns it into a value only when
// its dialog asks, as a rule from accept(). Text that cannot be read is answered with a beep and a word in
// the status line (a box for a duration); the field then shows the value that it held before, selected,
// and the reader says false, so that the dialog can keep itself open with the focus there.

namespace qv {

class TBitmapButton;

/// A new button to place beside a date field (FieldKind::Date: the calendar's picture) or a time field (the
/// clock's), to be given to the field's constructor. It shows only its picture; Tab reaches it. The dialog
/// names it, places it and owns it.
TBitmapButton* MakePickerButton(FieldKind kind, QWidget* parent = nullptr);

/// The base of the typed fields: a text field of one FieldKind, with the Cut, Copy and Paste menu.
class TFieldEdit : public TAnsiEdit {
    Q_OBJECT

public:
    /// `textLength` counts the stored text's terminating zero, so the field takes one character less.
    TFieldEdit(FieldKind kind, int textLength, QWidget* parent = nullptr);

    FieldKind Kind() const { return kind_; }

    /// Whether a read has understood the text at least once.
    bool Parsed() const { return parsed_; }

    /// Parses the text as the field's kind. When it is unreadable, and `options.report` is set, the user
    /// hears of it and the field goes back to the text of the value it showed last (see ShowValueText), with
    /// the focus and the text selected.
    std::optional<ParseResult> ParseFieldEdit(const ParseOptions& options);

    /// Shows the text of a value, and remembers it as what to go back to when a later text is unreadable.
    void ShowValueText(const QString& text);

    /// The button that asks for the picker; null when there is none, or once the dialog has deleted it.
    QAbstractButton* PickerButton() const { return pickerButton_; }

Q_SIGNALS:
    /// A date or time field asks its owner for the picker: the Down key, or its picker button. The owner
    /// opens the picker; while no one is connected, nothing happens.
    void pickerRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

    /// Adds the field's own commands to its context menu, below Cut, Copy and Paste.
    virtual void AddMenuCommands(QMenu& menu);

    /// Makes the Down key ask for the picker, and the button (if any) too, which shows the picture unless
    /// it has one of its own. For date and time fields.
    void OfferPicker(QAbstractButton* pickerButton, const char* picture);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FallBack();

    FieldKind kind_;
    bool parsed_ = false;
    bool offersPicker_ = false;
    QPointer<QAbstractButton> pickerButton_;
    std::optional<QString> valueText_;
};

}  // namespace qv
