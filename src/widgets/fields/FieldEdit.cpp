/*
 * Gives the typed fields their shared behaviour: parsing with a way back, an edit menu and the
 * request for a picker. Values shown through ShowValueText are remembered, and a failed
 * ParseFieldEdit that reports restores the last of them. The picker is only asked for here: the
 * Down key and the button both end in pickerRequested, which a connected owner answers.
 */
#include "widgets/fields/FieldEdit.h"

#include "widgets/Icons.h"
#include "widgets/QtText.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <functional>

namespace qv {

TBitmapButton* MakePickerButton(FieldKind kind, QWidget* parent)
{
    const bool date = kind == FieldKind::Date;
    auto* button = new TBitmapButton(date ? picture::kDatePicker : picture::kTimePicker, parent);
    const QString what = date ? QStringLiteral("Calendar") : QStringLiteral("Time Chooser");
    button->setToolTip(what);
    button->setAccessibleName(what);
    return button;
}

// A textLength of 6 allows 5 characters; the lower bound of 1 keeps the limit positive for lengths
// of 0 or 1.
TFieldEdit::TFieldEdit(FieldKind kind, int textLength, QWidget* parent)
    : TAnsiEdit(std::max(textLength - 1, 1), parent), kind_(kind)
{
}

std::optional<ParseResult> TFieldEdit::ParseFieldEdit(const ParseOptions& options)
{
    auto result = ParseFieldText(kind_, ToAnsi(text()), options);
    // Nothing sets this back to false, so it tells of any earlier success and not of the current
    // text.
    if (result)
        parsed_ = true;
    else if (options.report)
        FallBack();
    return result;
}

void TFieldEdit::ShowValueText(const QString& text)
{
    // An empty text counts as a remembered value too, so after it an unreadable entry clears the
    // field.
    valueText_ = text;
    setText(text);
}

void TFieldEdit::FallBack()
{
    // A field whose value was never shown through ShowValueText keeps what was typed, to be corrected.
    if (valueText_)
        setText(*valueText_);
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TFieldEdit::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("fieldMenu"));

    const bool hasSelection = hasSelectedText();
    // The clipboard may have no data object to offer, hence the null test before hasText.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = !isReadOnly() && clipboard && clipboard->hasText();
    const struct {
        const char* name;
        QString text;
        bool enabled;
        std::function<void()> command;
    } kCommands[] = {
        {"cut", QStringLiteral("Cu&t"), hasSelection && !isReadOnly(), [this] { cut(); }},
        {"copy", QStringLiteral("&Copy"), hasSelection, [this] { copy(); }},
        {"paste", QStringLiteral("&Paste"), canPaste, [this] { paste(); }},
    };
    for (const auto& command : kCommands) {
        QAction* action = menu.addAction(command.text, this, command.command);
        action->setObjectName(QLatin1String(command.name));
        action->setEnabled(command.enabled);
    }
    // Must come before exec, which blocks until the menu closes.
    AddMenuCommands(menu);
    menu.exec(event->globalPos());
    event->accept();
}

void TFieldEdit::AddMenuCommands(QMenu&) {}

void TFieldEdit::OfferPicker(QAbstractButton* pickerButton, const char* picture)
{
    offersPicker_ = true;
    pickerButton_ = pickerButton;
    if (!pickerButton)
        return;
    // A bitmap button is judged by its bitmap and another button by its icon. The second branch
    // tests for the type again so that a bitmap button with its own picture is left alone.
    if (auto* bitmapButton = qobject_cast<TBitmapButton*>(pickerButton);
        bitmapButton && bitmapButton->Bitmap().IsNull())
        bitmapButton->SetPicture(picture);
    else if (!bitmapButton && pickerButton->icon().isNull())
        pickerButton->setIcon(LoadIcon(picture));
    connect(pickerButton, &QAbstractButton::clicked, this, &TFieldEdit::pickerRequested);
}

void TFieldEdit::keyPressEvent(QKeyEvent* event)
{
    // Alt and the keypad flag are masked out, so Alt+Down and the keypad's Down also ask for the
    // picker, while Shift+Down or Ctrl+Down goes on to the base class.
    if (offersPicker_ && event->key() == Qt::Key_Down &&
        (event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        Q_EMIT pickerRequested();
        event->accept();
        return;
    }
    TAnsiEdit::keyPressEvent(event);
}

}  // namespace qv
