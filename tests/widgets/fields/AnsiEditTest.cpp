/*
 * Checks that text fields hold only characters that the program's single-byte text can store. A
 * typed character that cannot be stored is refused with a beep, while pasted or composed text goes
 * in with a question mark for each such character and a note in the status line. The tests cover
 * the program's own field, line edits and multi-line editors confined one by one, and the switch
 * that confines them all. Beeps are counted in user_ and status words in words_, so a test that
 * checks editors in turn has to empty both in between.
 */
#include "widgets/AnsiEdit.h"

#include "support/Sandbox.h"
#include "widgets/StatusWord.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

namespace qv {
namespace {

class AnsiEdit : public TSandbox {
protected:
    AnsiEdit()
    {
        gStatusHooks.showWord = [this](const QString& word) { words_.push_back(word); };
        field_.setObjectName(QStringLiteral("name"));
        field_.show();
        // EXPECT, because ASSERT cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&field_));
        field_.setFocus();
    }
    // The hook captures this and must go before the fixture does.
    ~AnsiEdit() override { gStatusHooks = {}; }

    /// A key whose character is the text, as a keyboard layout would send it.
    void Press(const QString& text)
    {
        // The key code is unknown on purpose: the field has to judge the character by the text of
        // the event.
        QTest::sendKeyEvent(QTest::Press, &field_, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &field_, Qt::Key_unknown, text, Qt::NoModifier);
    }

    // Takes at most 20 characters, which the long paste below runs into.
    TAnsiEdit field_{20, nullptr};
    std::vector<QString> words_;
};

TEST_F(AnsiEdit, KnowsWhichCharactersCanBeStored)
{
    // Being outside ASCII does not decide it: é, the euro sign and œ can be stored, while omega,
    // the Chinese character and the emoji cannot.
    const std::pair<char32_t, bool> cases[] = {
        {U'a', true},       {U'?', true},           {U'\u00e9', true},  // é
        {U'\u20ac', true},   // the euro sign has a place in the page
        {U'\u0153', true},   // œ
        {U'\u03a9', false},  // Greek capital omega
        {U'\u4e2d', false}, {U'\U0001F600', false},
    };
    for (const auto& [character, storable] : cases)
        EXPECT_EQ(IsAnsiCharacter(character), storable) << static_cast<std::uint32_t>(character);

    int replaced = 0;
    // The emoji takes two QChars in a QString but becomes one question mark and counts once, so
    // the total is 2 and not 3.
    EXPECT_EQ(ConfineTextToAnsi(QString::fromUtf8("a\u03a9b\U0001F600c"), &replaced),
              QStringLiteral("a?b?c"));
    EXPECT_EQ(replaced, 2);
}

TEST_F(AnsiEdit, RefusesACharacterAsItIsTyped)
{
    QTest::keyClicks(&field_, QStringLiteral("Caf"));
    Press(QString::fromUtf8("\u00e9"));
    Press(QString::fromUtf8("\u03a9"));
    // The omega leaves no trace in the text, not even a question mark. In the stored form é is the
    // single byte e9.
    EXPECT_EQ(field_.text(), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(field_.AnsiText(), "Caf\xe9");
    ASSERT_EQ(user_.beeps.size(), 1U);
    EXPECT_THAT(user_.beeps[0], testing::HasSubstr("cannot be stored"));
}

TEST_F(AnsiEdit, ShowsAPastedCharacterThatCannotBeStoredAsAQuestionMark)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x\u03a9y\u00e9"));
    QTest::keyClicks(&field_, QStringLiteral("ab"));
    QTest::keyClick(&field_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field_.text(), QString::fromUtf8("abx?y\u00e9"));
    // Two typed characters and four pasted ones put the cursor at 6, after the paste.
    EXPECT_EQ(field_.cursorPosition(), 6);
    ASSERT_EQ(words_.size(), 1U);
    EXPECT_TRUE(words_[0].contains(QStringLiteral("'?'")));
    // A paste is changed rather than refused, so it gives a status word and no beep.
    EXPECT_TRUE(user_.beeps.empty());

    // What a paste may not make longer than the field takes.
    field_.clear();
    QGuiApplication::clipboard()->setText(QString(40, QLatin1Char('z')));
    QTest::keyClick(&field_, Qt::Key_V, Qt::ControlModifier);
    // Of the 40 pasted characters only the first 20 fit.
    EXPECT_EQ(field_.text().size(), 20);
}

TEST_F(AnsiEdit, ConfinesAnyLineEditOnce)
{
    QLineEdit other;
    ConfineToAnsi(&other);
    // The second call must add nothing: confined twice over, the field would beep twice for one
    // key.
    ConfineToAnsi(&other);
    other.show();
    other.setFocus();
    QTest::sendKeyEvent(QTest::Press, &other, Qt::Key_unknown, QString::fromUtf8("\u4e2d"), Qt::NoModifier);
    QTest::keyClicks(&other, QStringLiteral("ok"));
    EXPECT_EQ(other.text(), QStringLiteral("ok"));
    EXPECT_EQ(user_.beeps.size(), 1U);
}

/// Types, presses and pastes into a multi-line editor as the user would, and checks each step's text.
template <class Editor>
void CheckMultiLineEditor(Editor& editor, TRecordingMessenger& user, std::vector<QString>& words)
{
    // Expects user and words to be empty on entry, since the counts below start from zero.
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("ab"));
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Press, &editor, Qt::Key_unknown, QString::fromUtf8("\u03a9"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Press, &editor, Qt::Key_unknown, QString::fromUtf8("\u00e9"), Qt::NoModifier);
    // Tab is text in these editors, as they do not pass the focus on with it by default.
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(editor.toPlainText(), QString::fromUtf8("ab\n\u00e9\t"));
    EXPECT_EQ(user.beeps.size(), 1U);
    EXPECT_TRUE(words.empty());

    // A paste of two lines, one character of which is beyond the basic plane, and Undo takes it back whole.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x\u03a9y\nz\U0001F600"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.toPlainText(), QString::fromUtf8("ab\n\u00e9\tx?y\nz?"));
    // Compared in QChars, which works because each replaced character is now a single one.
    EXPECT_EQ(editor.textCursor().position(), editor.toPlainText().size());
    // One status word for the whole paste, although two characters were replaced.
    EXPECT_EQ(words.size(), 1U);
    // Takes back the paste and nothing typed before it, so the replacement must not be an undo
    // step of its own.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.toPlainText(), QString::fromUtf8("ab\n\u00e9\t"));

    // What an input method composes.
    QInputMethodEvent composed;
    // Committed text is treated like a paste: the character becomes a question mark, the rest goes
    // in, and one more status word follows.
    composed.setCommitString(QString::fromUtf8("\u4e2d!"));
    QApplication::sendEvent(&editor, &composed);
    EXPECT_EQ(editor.toPlainText(), QString::fromUtf8("ab\n\u00e9\t?!"));
    EXPECT_EQ(words.size(), 2U);

    // A read-only editor shows what it is given.
    editor.setReadOnly(true);
    editor.setPlainText(QString::fromUtf8("\u4e2d"));
    EXPECT_EQ(editor.toPlainText(), QString::fromUtf8("\u4e2d"));
}

TEST_F(AnsiEdit, ConfinesMultiLineTextAsItConfinesAField)
{
    {
        QPlainTextEdit plain;
        ConfineToAnsi(&plain);
        // Confined twice here as well; the helper's count of one beep would show a doubled filter.
        ConfineToAnsi(&plain);
        CheckMultiLineEditor(plain, user_, words_);
    }
    // The rich editor is checked with the same counts, so what the plain one recorded is cleared.
    user_ = {};
    words_.clear();
    {
        QTextEdit rich;
        ConfineToAnsi(&rich);
        CheckMultiLineEditor(rich, user_, words_);
    }
}

TEST_F(AnsiEdit, ConfinesEveryTextFieldOfTheProgramButThoseOfPathsAndTheManual)
{
    // From here on, editors made later are confined without a call of their own.
    ConfineAllTextFieldsToAnsi();
    {
        QPlainTextEdit plain;
        CheckMultiLineEditor(plain, user_, words_);
    }
    QTextBrowser browser;
    // Made writable, since a read-only editor is left alone anyway and would not show that the
    // browser is an exception.
    browser.setReadOnly(false);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.setPlainText(QString::fromUtf8("\u4e2d"));
    EXPECT_EQ(browser.toPlainText(), QString::fromUtf8("\u4e2d"));

    // The same keys go to both fields. The ordinary one drops the middle character, and the one
    // marked by KeepHostText() keeps it.
    const struct {
        bool hostText;
        const char* expected;
    } cases[] = {{false, "ab"}, {true, "a\u4e2db"}};
    for (const auto& [hostText, expected] : cases) {
        QLineEdit edit;
        if (hostText)
            KeepHostText(&edit);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("a"));
        QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QString::fromUtf8("\u4e2d"),
                            Qt::NoModifier);
        QTest::keyClicks(&edit, QStringLiteral("b"));
        EXPECT_EQ(edit.text(), QString::fromUtf8(expected)) << hostText;
    }
}

}  // namespace
}  // namespace qv
