/*
 * Sends keys, clicks, focus changes and input method events to a bare editor and checks the text
 * it would store, the signals it sends and what it paints. Most tests make their own editor, load
 * it through the fixture's Open and read the result back with Stored, which marks the text as
 * modified to get it. Key, shortcut and focus tests need an active window, so the window is shown
 * and activated before the events are sent. No editor dialogs are registered here, so commands
 * that need one stay disabled.
 */
#include "editing/ui/editor/TextEditor.h"

#include "editing/text/EditDocument.h"
#include "resources/Strings.h"
#include "support/Sandbox.h"

#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;

// Holds no editor of its own: a test passes one in, so that a loop can start each case with a
// fresh editor.
class TextEditor : public TSandbox {
protected:
    void Open(TTextEditor& editor, std::string text, bool readOnly = false)
    {
        EditorParams params;
        params.text = std::move(text);
        params.readOnly = readOnly;
        params.wrapWidth = 40;
        editor.resize(400, 200);
        ASSERT_TRUE(editor.SetParameters(params));
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        // Lets the showing, activation and focus take effect before a test sends its first key.
        QApplication::processEvents();
    }

    /// What the editor would store, changed or not.
    static std::string Stored(TTextEditor& editor)
    {
        // SaveText then gives the text even if it was not changed. The modified state is no longer
        // what the test left, so look at IsModified() first.
        editor.SetModified(true);
        EditorTextInfo info;
        editor.SaveText(info);
        return info.text;
    }
};

TEST_F(TextEditor, KeepsCtrlIAndCtrlMApartFromTabAndEnter)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // One expected text is written as two literals because a hex escape takes in every hex
        // digit that follows: "\x7Fab" would be read as a single number.
        const char* stored;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "\tab"},
        {Qt::Key_I, Qt::ControlModifier,
         "\x7F"
         "ab"},
        {Qt::Key_Return, Qt::NoModifier, "\nab"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\nab"},
        {Qt::Key_M, Qt::ControlModifier, "ab"},
        {Qt::Key_Plus, Qt::KeypadModifier, "+ab"},  // keypad keys type, like the main ones
        {Qt::Key_Minus, Qt::NoModifier, "-ab"},
    };
    for (const auto& [key, modifiers, stored] : cases) {
        TTextEditor editor;
        Open(editor, "ab");
        QTest::keyClick(&editor, key, modifiers);
        EXPECT_EQ(Stored(editor), stored) << key;
    }
}

TEST_F(TextEditor, TellsItsOwnerOfAcceptAndEscape)
{
    TTextEditor editor;
    Open(editor, "abc");
    QSignalSpy accepted(&editor, &TTextEditor::ChildAccept);

    QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
    // Selects one character, so that the first Escape has something to clear. Four keys thus give
    // two signals: 13 for Ctrl+Enter and 27 for the second Escape.
    QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Escape);  // only clears the selection
    EXPECT_FALSE(editor.HasSelection());
    QTest::keyClick(&editor, Qt::Key_Escape);
    ASSERT_EQ(accepted.count(), 2);
    EXPECT_EQ(accepted[0][0].toInt(), 13);
    EXPECT_EQ(accepted[1][0].toInt(), 27);
}

TEST_F(TextEditor, AnnouncesEachChangeOfItsModifiedStateOnce)
{
    TTextEditor editor;
    Open(editor, "abc");
    QSignalSpy changed(&editor, &TTextEditor::ChildChanged);
    // Two characters are typed but the state changes once, from unmodified to modified, so there
    // is one signal. Saving turns it back and sends the second.
    QTest::keyClicks(&editor, "xy");
    EXPECT_EQ(changed.count(), 1);
    EditorTextInfo info;
    EXPECT_EQ(editor.SaveText(info), SaveResult::Stored);
    EXPECT_EQ(info.text, "xyabc");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(TextEditor, TakesTextFromAnInputMethod)
{
    TTextEditor editor;
    Open(editor, "");
    // Text still being composed is not part of the document, so the editor stays unmodified until
    // the commit string arrives.
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QApplication::sendEvent(&editor, &composing);
    EXPECT_FALSE(editor.IsModified());
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u00e9\u0142"));  // the second has no place in code page 1252
    QApplication::sendEvent(&editor, &committed);
    // The first character is E9 in code page 1252. The one without a place there is stored as a
    // question mark rather than dropped.
    EXPECT_EQ(Stored(editor), "\xe9?");
}

TEST_F(TextEditor, RefusesChangesWhenReadOnlyButStillCopies)
{
    TTextEditor editor;
    Open(editor, "abc", true);
    QTest::keyClicks(&editor, "x");
    // The typed letter and the delete line key are refused separately, which makes two messages.
    QTest::keyClick(&editor, Qt::Key_L, Qt::ControlModifier);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::ChangesNotAllowedReadOnly),
                                               LoadString(StringId::ChangesNotAllowedReadOnly)));
    EXPECT_FALSE(editor.IsModified());
    // Selects "ab". Copy becomes available, while Cut stays disabled because it would change the
    // text.
    editor.SetSelection(0, 2, false);
    EXPECT_TRUE(editor.IsCommandEnabled(EditorCommand::Copy));
    EXPECT_FALSE(editor.IsCommandEnabled(EditorCommand::Cut));
    EXPECT_TRUE(editor.RunCommand(EditorCommand::Copy));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
}

TEST_F(TextEditor, TakesItsKeysBeforeTheWindowsShortcutsButLeavesTheFrameItsOwnInAView)
{
    for (const bool inDialog : {false, true}) {
        // The kind of window is what differs between the passes: a dialog, or a plain window
        // standing for the view's frame.
        std::unique_ptr<QWidget> window =
            inDialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* editor = new TTextEditor(window.get());
        layout->addWidget(editor);
        int frameLines = 0;
        int frameNews = 0;
        int frameF12s = 0;
        // The window has shortcuts on the same keys as the editor. Qt offers a key to the focused
        // widget as a ShortcutOverride event before it matches shortcuts, which is how a widget
        // can claim it first. The counters show who got each key.
        const auto* deleteLine = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), window.get());
        const auto* newEntry = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), window.get());
        const auto* f12 = new QShortcut(QKeySequence(QStringLiteral("F12")), window.get());
        QObject::connect(deleteLine, &QShortcut::activated, [&] { ++frameLines; });
        QObject::connect(newEntry, &QShortcut::activated, [&] { ++frameNews; });
        QObject::connect(f12, &QShortcut::activated, [&] { ++frameF12s; });
        window->show();
        EditorParams params;
        params.text = "abc";
        editor->SetParameters(params);
        window->activateWindow();
        editor->setFocus();
        QApplication::processEvents();
        // A shortcut of this kind fires only in the active window. Without the wait the counts
        // expected to be 0 would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_F12);  // the editor keeps it, and does nothing
        EXPECT_EQ(frameF12s, 0) << inDialog;
        EXPECT_EQ(frameLines, 0) << inDialog;
        // The delete line key removed the only line, so the key did reach the editor and was not
        // merely lost on the way to the frame.
        EXPECT_EQ(Stored(*editor), "") << inDialog;
        // In a plain window Ctrl+N is left to the frame. In a dialog the frame's shortcut does not
        // fire.
        EXPECT_EQ(frameNews, inDialog ? 0 : 1) << inDialog;
    }
}

TEST_F(TextEditor, SignalsFocusAndOffersItsMenuItemsWhileFocused)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new TTextEditor(&window, 102);
    auto* other = new TTextEditor(&window);
    layout->addWidget(editor);
    layout->addWidget(other);
    window.show();
    EditorParams params;
    params.text = "abc";
    editor->SetParameters(params);
    other->SetParameters(params);
    // The spies start after the editors are loaded, so they count only what the focus changes
    // below bring about.
    QSignalSpy gained(editor, &TTextEditor::FocusGained);
    QSignalSpy lost(editor, &TTextEditor::FocusLost);
    window.activateWindow();
    // A widget gets its focus events only in the active window, so this comes before the focus is
    // moved.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->setFocus();
    other->setFocus();
    ASSERT_EQ(gained.count(), 1);
    // The signal carries the number given to the editor's constructor, so an owner can tell its
    // editors apart.
    EXPECT_EQ(gained[0][0].toInt(), 102);
    EXPECT_EQ(lost.count(), 1);

    editor->setFocus();
    EXPECT_EQ(TTextEditor::Focused(), editor);
    const auto items = editor->EditMenuItems();
    const auto copy = std::find_if(items.begin(), items.end(), [](const EditorMenuItem& item) {
        return item.command == EditorCommand::Copy;
    });
    // Checked before the iterator is used, as the end of the list cannot be dereferenced.
    ASSERT_NE(copy, items.end());
    EXPECT_EQ(copy->text, QStringLiteral("&Copy Text\tCtrl+C"));
    EXPECT_EQ(copy->replaces, static_cast<std::uint16_t>(EditorCommand::Copy));
    // Until its dialog is there, Replace is grey and its key does nothing.
    EXPECT_FALSE(editor->IsCommandEnabled(EditorCommand::Replace));
    // This fixture registers no dialogs, and without them the command is refused instead of
    // failing halfway.
    EXPECT_FALSE(editor->RunCommand(EditorCommand::Replace));
}

TEST_F(TextEditor, TakesTheFocusOnAClickOnlyWhenAsked)
{
    for (const bool focusOnClick : {true, false}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto* editor = new TTextEditor(&window);
        layout->addWidget(other);
        layout->addWidget(editor);
        window.show();
        EditorParams params;
        params.text = "abc def";
        params.focusOnClick = focusOnClick;
        ASSERT_TRUE(editor->SetParameters(params));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The other widget has the focus before the click, so if the editor has it afterwards the
        // click gave it.
        other->setFocus();
        // Sent to the viewport, whose coordinates count from the text area's corner. At x = 40 the
        // click falls beyond the first character, so the caret has to leave column 0.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
        EXPECT_EQ(editor->hasFocus(), focusOnClick) << focusOnClick;
        EXPECT_GT(editor->CaretColumn(), 0) << focusOnClick;  // the click places the caret either way
    }
}

TEST_F(TextEditor, PaintsEveryVisibleRow)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    TTextEditor editor;
    EditorParams params;
    params.text = text;
    ASSERT_TRUE(editor.SetParameters(params));
    // Tall enough for more than 150 rows. There must not be more rows than the 300 lines either,
    // since a row without a line has no ink to find.
    editor.resize(200, 4000);
    editor.show();
    QApplication::processEvents();
    const int rows = editor.Document().LinesPerPage();
    ASSERT_GT(rows, 150);

    const QImage image = editor.viewport()->grab().toImage();
    // Whole-number division drops the unfinished row at the bottom. With rows of 16 pixels and a
    // viewport of 3990, 249 rows fit, and 3990 / 249 gives 16 again.
    const int rowHeight = editor.viewport()->height() / rows;
    const QColor background = editor.palette().color(QPalette::Base);
    int painted = 0;
    // A row counts as painted at the first pixel that differs from the background. The first 40
    // pixels are enough, as each line's text starts there.
    for (int row = 0; row < rows; ++row) {
        bool ink = false;
        for (int y = row * rowHeight; y < (row + 1) * rowHeight && !ink; ++y)
            for (int x = 0; x < 40 && !ink; ++x)
                ink = image.pixelColor(x, y) != background;
        painted += ink ? 1 : 0;
    }
    EXPECT_EQ(painted, rows);
}

}  // namespace
}  // namespace qv
