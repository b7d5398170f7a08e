#include "widgets/AnsiEdit.h"

#include "platform/CodePage.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"
#include "widgets/StatusWord.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>

namespace qv {
namespace {

constexpr char32_t kQuestionMark = U'?';

const char* const kConfinedProperty = "qvConfinedToAnsi";
const char* const kHostTextProperty = "qvHostText";

/// Refuses a typed character that cannot be stored, before the line edit sees it.
class TAnsiKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (const QString text = key->text(); !text.isEmpty() && ConfineTextToAnsi(text) != text) {
                gMessenger->Beep(LoadString(StringId::CharacterNotStored));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

/// Confines each line edit when it is polished, just before it is first shown.
class TAnsiEverywhere : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && Confinable(*edit))
                ConfineToAnsi(edit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool Confinable(const QLineEdit& edit)
    {
        if (edit.property(kHostTextProperty).toBool())
            return false;
        for (const QWidget* above = edit.parentWidget(); above; above = above->parentWidget()) {
            if (qobject_cast<const QAbstractSpinBox*>(above) || qobject_cast<const QFileDialog*>(above))
                return false;
        }
        return true;
    }
};

}  // namespace

void ConfineAllLineEditsToAnsi()
{
    static TAnsiEverywhere* filter = nullptr;
    if (!filter) {
        filter = new TAnsiEverywhere(qApp);
        qApp->installEventFilter(filter);
    }
}

void KeepHostText(QLineEdit* edit)
{
    edit->setProperty(kHostTextProperty, true);
}

bool IsAnsiCharacter(char32_t character)
{
    if (character == kQuestionMark)
        return true;
    const QString text = QString::fromUcs4(&character, 1);
    return Utf8ToAnsi(text.toStdString()) != "?";
}

QString ConfineTextToAnsi(const QString& text, int* replaced)
{
    int count = 0;
    QString confined;
    confined.reserve(text.size());
    for (const char32_t character : text.toUcs4()) {
        if (IsAnsiCharacter(character)) {
            confined += QString::fromUcs4(&character, 1);
        } else {
            confined += QLatin1Char('?');
            ++count;
        }
    }
    if (replaced)
        *replaced = count;
    return confined;
}

QValidator::State TAnsiValidator::validate(QString& input, int& position) const
{
    int replaced = 0;
    QString confined = ConfineTextToAnsi(input, &replaced);
    if (replaced > 0) {
        // A character outside the basic plane is two QChars but becomes one '?'.
        position = std::min<int>(position - (input.size() - confined.size()), confined.size());
        position = std::max(position, 0);
        input = std::move(confined);
        ShowStatusWord(LoadText(StringId::PastedCharacterReplaced));
    }
    return Acceptable;
}

void TAnsiValidator::fixup(QString& input) const
{
    input = ConfineTextToAnsi(input);
}

void ConfineToAnsi(QLineEdit* edit)
{
    if (edit->property(kConfinedProperty).toBool())
        return;
    edit->setProperty(kConfinedProperty, true);
    if (!edit->validator())
        edit->setValidator(new TAnsiValidator(edit));
    edit->installEventFilter(new TAnsiKeyFilter(edit));
}

TAnsiEdit::TAnsiEdit(QWidget* parent) : QLineEdit(parent)
{
    ConfineToAnsi(this);
}

TAnsiEdit::TAnsiEdit(int maxLength, QWidget* parent) : TAnsiEdit(parent)
{
    setMaxLength(maxLength);
}

std::string TAnsiEdit::AnsiText() const
{
    return ToAnsi(text());
}

void TAnsiEdit::SetAnsiText(std::string_view text)
{
    setText(FromAnsi(text));
}

}  // namespace qv
