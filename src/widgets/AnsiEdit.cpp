#include "widgets/AnsiEdit.h"

#include "platform/CodePage.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"
#include "widgets/StatusWord.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>
#include <utility>
#include <vector>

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

/// Turns what has just come into a document (paste, drop, an input method's text) into storable text: each
/// character that cannot be stored becomes '?', joined to the step of Undo that brought it.
class TAnsiDocumentFixer : public QObject {
public:
    TAnsiDocumentFixer(QTextDocument* document, std::function<bool()> readOnly, QObject* parent)
        : QObject(parent), document_(document), readOnly_(std::move(readOnly))
    {
        connect(document, &QTextDocument::contentsChange, this, &TAnsiDocumentFixer::OnChange);
    }

private:
    void OnChange(int position, int /*removed*/, int added)
    {
        if (fixing_ || added <= 0 || readOnly_())
            return;
        // The change may reach past the end, where the document keeps its closing paragraph mark.
        const int end = std::min(position + added, document_->characterCount() - 1);
        QTextCursor cursor(document_);
        cursor.setPosition(position);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        const QString text = cursor.selectedText();

        // Where the characters that cannot be stored lie, in the document's positions. The document's own
        // marks for a paragraph's end, a line break and an embedded object are no characters of the text.
        std::vector<std::pair<int, int>> spans;
        int at = position;
        for (const char32_t character : text.toUcs4()) {
            const int width = QChar::requiresSurrogates(character) ? 2 : 1;
            const bool mark = character == QChar::ParagraphSeparator || character == QChar::LineSeparator ||
                              character == QChar::ObjectReplacementCharacter;
            if (!mark && !IsAnsiCharacter(character))
                spans.emplace_back(at, width);
            at += width;
        }
        if (spans.empty())
            return;

        fixing_ = true;
        cursor.joinPreviousEditBlock();
        // From the end, so that the positions before stay good; one by one, so that formats stay.
        for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
            cursor.setPosition(span->first);
            cursor.setPosition(span->first + span->second, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral("?"));
        }
        cursor.endEditBlock();
        fixing_ = false;
        ShowStatusWord(LoadText(StringId::PastedCharacterReplaced));
    }

    QTextDocument* document_;
    std::function<bool()> readOnly_;
    bool fixing_ = false;
};

template <class Editor>
void ConfineEditor(Editor* edit)
{
    if (edit->property(kConfinedProperty).toBool())
        return;
    edit->setProperty(kConfinedProperty, true);
    new TAnsiDocumentFixer(
        edit->document(), [edit] { return edit->isReadOnly(); }, edit);
    edit->installEventFilter(new TAnsiKeyFilter(edit));
}

/// Confines each text field when it is polished, just before it is first shown.
class TAnsiEverywhere : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType() &&
            Confinable(*static_cast<QWidget*>(watched))) {
            if (auto* line = qobject_cast<QLineEdit*>(watched))
                ConfineToAnsi(line);
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
                ConfineToAnsi(plain);
            else if (auto* rich = qobject_cast<QTextEdit*>(watched);
                     rich && !qobject_cast<QTextBrowser*>(rich))
                ConfineToAnsi(rich);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool Confinable(const QWidget& field)
    {
        if (field.property(kHostTextProperty).toBool())
            return false;
        for (const QWidget* above = field.parentWidget(); above; above = above->parentWidget()) {
            if (qobject_cast<const QAbstractSpinBox*>(above) || qobject_cast<const QFileDialog*>(above))
                return false;
        }
        return true;
    }
};

}  // namespace

void ConfineAllTextFieldsToAnsi()
{
    static TAnsiEverywhere* filter = nullptr;
    if (!filter) {
        filter = new TAnsiEverywhere(qApp);
        qApp->installEventFilter(filter);
    }
}

void KeepHostText(QWidget* field)
{
    field->setProperty(kHostTextProperty, true);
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

void ConfineToAnsi(QPlainTextEdit* edit)
{
    ConfineEditor(edit);
}

void ConfineToAnsi(QTextEdit* edit)
{
    ConfineEditor(edit);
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
