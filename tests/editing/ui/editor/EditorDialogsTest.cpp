/*
 * Runs the editor's find, replace, margin and merge code dialogs as a user would and checks the
 * caret, text, widths and search settings they leave behind. The fixture registers one set of
 * dialogs for the life of a test, and a watcher set up beforehand answers a dialog from inside the
 * command that opens it. The answer has to close the dialog before that command can return. The
 * search history is global while the last search lives in the editor, so the steps of a test
 * depend on their order. The last test follows the widths through the entry dialog into the stored
 * entry.
 */
#include "editing/text/EditDocument.h"
#include "editing/ui/editor/FindReplaceDialogs.h"
#include "editing/ui/editor/ProgramEditorDialogs.h"
#include "editing/ui/editor/TextEditor.h"
#include "editing/ui/entry/EntryDialog.h"
#include "resources/Strings.h"
#include "search/SearchHistory.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/OpenPrompts.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An editor in a window of its own, with the program's dialogs behind its commands.
class EditorDialogs : public TSandbox {
protected:
    EditorDialogs()
    {
        // The history is global and outlives a test. Entries left by an earlier one would upset
        // the counts and the order checked below.
        gSearchHistory = TSearchHistory{};
        SetEditorDialogs(&dialogs_);
        owner_.resize(500, 240);
        (new QVBoxLayout(&owner_))->addWidget(&editor_);
    }
    // Runs before the members are destroyed, so the registered pointer is cleared while dialogs_
    // still exists.
    ~EditorDialogs() override { SetEditorDialogs(nullptr); }

    // Shows the text with the caret at its start and the editor focused, so that a key sent next
    // reaches it.
    void Open(std::string text, std::uint16_t wrapWidth = kWrapAtWindow)
    {
        EditorParams params;
        params.text = std::move(text);
        params.wrapWidth = wrapWidth;
        params.caretOffset = 0;
        ASSERT_TRUE(editor_.SetParameters(params));
        ShowActive(owner_);
        editor_.setFocus();
    }

    // Marks the text as modified first, so that SaveText hands it over even when nothing was
    // changed. This disturbs the modified state: check IsModified() before calling it, not after.
    std::string Stored()
    {
        editor_.SetModified(true);
        EditorTextInfo info;
        editor_.SaveText(info);
        return info.text;
    }

    std::string Selected() { return editor_.Document().SelectedText(); }

    /// Runs the editor's command with its dialog answered by `answer` once it is shown.
    bool RunWith(EditorCommand command, const char* dialog, std::function<void(QWidget*)> answer)
    {
        // The watcher has to exist before the command runs, since the dialog comes and goes within
        // RunCommand.
        const TWhenShown when(dialog, [answer = std::move(answer)](QWidget* shown) {
            QApplication::setActiveWindow(shown);  // for its mnemonics
            answer(shown);
            // An answer that leaves the dialog open would keep RunCommand from returning. It is
            // reported as a failure and the dialog is closed, so that the test goes on instead of
            // hanging.
            if (shown->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                static_cast<QDialog*>(shown)->reject();
            }
        });
        const bool ran = editor_.RunCommand(command);
        // Without this check a command that opens no dialog would pass, as none of the
        // expectations inside the answer would have run.
        EXPECT_TRUE(when.Ran()) << dialog;
        return ran;
    }

    TProgramEditorDialogs dialogs_;
    // Declared before editor_ on purpose. The layout makes the editor a child of this window, and
    // members are destroyed in reverse order, so the editor goes first and takes itself off the
    // window. The other way round the window would delete a member.
    QWidget owner_;
    TTextEditor editor_{nullptr, 102};
};

/// The enabled items of the editor's context menu, read while it is shown.
QStringList EnabledItems(QMenu* menu)
{
    QStringList items;
    for (QAction* action : menu->actions()) {
        // A submenu adds its enabled items in its own place, and its title is not listed. An
        // item's text is cut at the tab before its key: "&Copy Text\tCtrl+C" gives "&Copy Text".
        // Without a tab indexOf() gives -1, and left(-1) keeps the whole text.
        if (QMenu* popup = action->menu())
            items += EnabledItems(popup);
        else if (!action->isSeparator() && action->isEnabled())
            items += action->text().left(action->text().indexOf(QLatin1Char('\t')));
    }
    return items;
}

TEST_F(EditorDialogs, AreOfferedInTheContextMenuAndFromTheirKeys)
{
    QGuiApplication::clipboard()->clear();  // so that Paste is greyed
    Open("one two");
    // Reads the menu while it is up and closes it, which lets RunCommand return. Each call opens
    // the menu anew, so the same lambda serves before and after the editor turns read-only.
    const auto offered = [this] {
        QStringList items;
        const TWhenShown when("editorMenu", [&items](QWidget* menu) {
            items = EnabledItems(static_cast<QMenu*>(menu));
            menu->close();
        });
        editor_.RunCommand(EditorCommand::ContextMenu);
        EXPECT_TRUE(when.Ran());
        return items;
    };
    // Copy and Paste are absent because nothing is selected and the clipboard is empty.
    EXPECT_EQ(offered(),
              (QStringList{"Ta&bs and Margins", "Insert &Date", "Insert &Time", "Insert &Indent",
                           "Insert &Mail Merge Codes", "Delete &Line", "Delete &Word", "&Find Text...",
                           "&Replace...", "&Grow/Shrink Text", "P&hone Dialer...", "&Calendar..."}));

    for (const auto& [key, dialog] :
         {std::pair{Qt::Key_F, "findText"}, std::pair{Qt::Key_R, "replaceText"}}) {
        const TWhenShown when(dialog, [](QWidget* shown) { static_cast<QDialog*>(shown)->reject(); });
        QTest::keyClick(&editor_, key, Qt::ControlModifier);
        EXPECT_TRUE(when.Ran()) << dialog;
    }

    // Read-only: what would change the text is greyed, and Replace from its key only says why.
    editor_.SetReadOnly(true);
    EXPECT_EQ(offered(),
              (QStringList{"&Find Text...", "&Grow/Shrink Text", "P&hone Dialer...", "&Calendar..."}));
    // A watcher that must not run: if the dialog does open, it records the failure and closes it
    // so that the key press can return.
    const TWhenShown replace("replaceText", [](QWidget* shown) {
        ADD_FAILURE() << "Replace Text opened on a read-only text";
        static_cast<QDialog*>(shown)->reject();
    });
    QTest::keyClick(&editor_, Qt::Key_R, Qt::ControlModifier);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::ChangesNotAllowedReadOnly)));
}

TEST_F(EditorDialogs, FindNextFindsEachMatchInTurnAndKeepsTheTextAsSearched)
{
    Open("Plan the plan, plan");
    TFindTextDialog find(editor_, &owner_);
    ShowActive(find);
    // It stands beside the editor: under it, 5 pixels in from its left.
    const QRect editor(editor_.mapToGlobal(QPoint(0, 0)), editor_.size());
    // Only when the dialog fits below the editor is it placed there, so the position checked next
    // depends on this.
    ASSERT_LE(editor.bottom() + find.frameGeometry().height(),
              editor_.screen()->availableGeometry().bottom());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. One more is the
    // first row under the editor.
    EXPECT_EQ(find.frameGeometry().topLeft(), QPoint(editor.left() + 5, editor.bottom() + 1));
    auto* text = Find<QComboBox>(find, "searchFor");
    auto* findNext = Find<QPushButton>(find, "findNext");
    // Being the default button is what lets Return in the text field below press it.
    EXPECT_TRUE(findNext->isDefault());
    Retype(text, "PLAN");

    // The matches start at columns 0, 9 and 15. The first press accepts a match right at the
    // caret, and each later one looks from one column further on, which is why the fourth ends at
    // 16.
    std::vector<int> found;
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(text, Qt::Key_Return);
        found.push_back(editor_.CaretColumn());
    }
    EXPECT_THAT(found, ElementsAre(0, 9, 15, 16));  // the last press steps on and finds nothing
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::StringNotFound)));
    // Without Case the text is searched, shown and kept in lower case.
    EXPECT_EQ(text->currentText(), QStringLiteral("plan"));
    EXPECT_EQ(gSearchHistory.Get(0), "plan");
    // Four searches for the same text leave one entry, not four.
    EXPECT_EQ(gSearchHistory.Count(), 1u);
    EXPECT_EQ(editor_.Search().findText, "plan");

    // From the beginning, and then on downwards.
    Find<QRadioButton>(find, "fromBeginning")->click();
    // The caret stood at 16, past the last match, so finding column 0 shows that the search
    // restarted. The choice holds for one search only: the direction is back to down afterwards,
    // and the next Return goes on to 9.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(editor_.CaretColumn(), 0);
    // The match is selected as the document spells it, although the search text is in lower case.
    EXPECT_EQ(Selected(), "Plan");
    EXPECT_TRUE(Find<QRadioButton>(find, "down")->isChecked());
    EXPECT_EQ(editor_.Search().direction, 'E');
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(editor_.CaretColumn(), 9);

    // With Case a capital is not found in lower case; an empty text only beeps.
    Find<QCheckBox>(find, "matchCase")->click();
    // The text holds "Plan" and "plan" but no "PLAN". With Case on, the history also takes the
    // capitals as typed.
    Retype(text, "PLAN");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::StringNotFound)));
    EXPECT_EQ(gSearchHistory.Get(0), "PLAN");
    Retype(text, "");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(user_.beeps.size(), 1u);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(EditorDialogs, FindTextOpensWithTheEditorsLastSearchAndTheHistory)
{
    Open("abc");
    // The history lists the latest addition first, so "newest" is item 0 and "older" item 1.
    gSearchHistory.Add("older");
    gSearchHistory.Add("newest");
    {
        // The editor has not searched yet, so the field starts with the newest entry of the
        // history.
        TFindTextDialog find(editor_, &owner_);
        auto* text = Find<QComboBox>(find, "searchFor");
        EXPECT_EQ(text->currentText(), QStringLiteral("newest"));
        ASSERT_EQ(text->count(), 2);
        EXPECT_EQ(text->itemText(1), QStringLiteral("older"));
        EXPECT_TRUE(Find<QRadioButton>(find, "down")->isChecked());
    }
    // Search() gives access to the editor's own settings. Once they hold a text it goes before the
    // history, and 'B' ticks up where 'E' ticked down.
    editor_.Search().findText = "abc";
    editor_.Search().direction = 'B';
    TFindTextDialog find(editor_, &owner_);
    EXPECT_EQ(Find<QComboBox>(find, "searchFor")->currentText(), QStringLiteral("abc"));
    EXPECT_TRUE(Find<QRadioButton>(find, "up")->isChecked());
}

TEST(FindTextPosition, OpensUnderTheEditorElseAboveElseAtTheScreensBottom)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    // The dialog is 300 by 200 on a screen of 1000 by 800. In the second case it would end at 700
    // + 200 = 900, so it goes above, to 400 - 200 = 200. In the third, above would be -100, so it
    // takes 800 - 200 = 600. At the right edge x is 1000 - 300 - 5 = 695, and -50 + 5 = -45 is
    // raised to 5.
    const struct {
        QRect editor;
        QPoint expected;
    } cases[] = {
        {{100, 100, 400, 300}, {105, 400}},  // under it
        {{100, 400, 400, 300}, {105, 200}},  // above it
        {{100, 100, 400, 600}, {105, 600}},  // neither fits: flush with the bottom
        {{900, 100, 50, 100}, {695, 200}},   // 5 pixels inside the right edge
        {{-50, 100, 400, 100}, {5, 200}},
    };
    for (const auto& [editor, expected] : cases)
        EXPECT_EQ(FindTextPosition(editor, size, screen), expected) << editor.x() << "," << editor.y();
}

TEST_F(EditorDialogs, ReplaceCarriesOutWhatTheDialogWasGivenFromTheCaretOn)
{
    Open("one cat, two cats");
    // Equal ends select nothing and just place the caret, here in front of "cat".
    editor_.SetSelection(4, 4, true);
    RunWith(EditorCommand::Replace, "replaceText", [](QWidget* dialog) {
        // OK with both texts empty is Cancel.
        EXPECT_EQ(QApplication::focusWidget(), Find(*dialog, "replaceWhat"));
        QTest::keyClick(Find(*dialog, "replaceWhat"), Qt::Key_Return);
        // The result of a dialog that is still open is Rejected as well. That it did close is
        // checked by RunWith.
        EXPECT_EQ(static_cast<QDialog*>(dialog)->result(), QDialog::Rejected);
    });
    EXPECT_FALSE(editor_.IsModified());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    RunWith(EditorCommand::Replace, "replaceText", [](QWidget* dialog) {
        EXPECT_TRUE(Find<QCheckBox>(*dialog, "verify")->isChecked());
        Retype(Find(*dialog, "replaceWhat"), "CAT");
        Retype(Find(*dialog, "replaceWith"), "dog");
        // Verify would ask about each match. With it off, both are replaced without a message box.
        Find<QCheckBox>(*dialog, "verify")->click();
        OkButton(*dialog)->click();
    });
    EXPECT_TRUE(editor_.IsModified());
    // The last replacement stays selected. "CAT" matched "cat" and the start of "cats", because
    // Case is off.
    EXPECT_EQ(Selected(), "dog");
    EXPECT_EQ(Stored(), "one dog, two dogs");
    // Unlike the text of a search without Case, this one keeps the capitals it was typed with.
    EXPECT_EQ(editor_.Search().replaceText, "CAT");
    EXPECT_FALSE(editor_.Search().matchCase);

    // Verify is ticked again; Yes replaces the one match left.
    editor_.SetSelection(0, 0, true);
    editor_.Search().replaceText = "two";
    // The message box comes up within the same RunCommand call as the dialog, so its watcher has
    // to be in place before RunWith starts.
    const TWhenShown yes("messageBox", [](QWidget* box) {
        static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    RunWith(EditorCommand::Replace, "replaceText", [](QWidget* dialog) { OkButton(*dialog)->click(); });
    EXPECT_TRUE(yes.Ran());
    // Nothing was typed into the dialog this time: "two" came from the editor's settings and "dog"
    // was kept from the last replacement.
    EXPECT_EQ(Stored(), "one dog, dog dogs");
}

TEST_F(EditorDialogs, TabsAndMarginsChecksBothFieldsBeforeSettingEither)
{
    Open("a\tb c d e f g h i j k l m n o p q r s t u v w x y z", 40);
    // The dialog's fields count in inches and the editor in pixels. At 96 dots per inch, 0.5
    // becomes 48 and 1 becomes 96.
    const int dpi = editor_.logicalDpiX();
    const int tab = editor_.TabWidthPixels();
    const int wrap = editor_.WrapWidthPixels();

    // OK without a change changes nothing and the text is not modified.
    EXPECT_TRUE(RunWith(EditorCommand::TabsAndMargins, "tabsAndMargins",
                        [](QWidget* dialog) { OkButton(*dialog)->click(); }));
    // The command returned true all the same, so its result does not tell whether anything was
    // changed.
    EXPECT_FALSE(editor_.IsModified());

    // A refused margin keeps the dialog open, and Cancel then leaves the tab width too.
    RunWith(EditorCommand::TabsAndMargins, "tabsAndMargins", [this](QWidget* dialog) {
        // The tab width is valid and the margin is not. If the dialog set the first before
        // checking the second, Cancel would leave a changed tab width behind.
        Retype(Find(*dialog, "tabEvery"), "0.5");
        Retype(Find(*dialog, "wrapWidth"), "50");
        OkButton(*dialog)->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::ValueTooBig)));
        EXPECT_EQ(QApplication::focusWidget(), Find(*dialog, "wrapWidth"));
        Retype(Find(*dialog, "wrapWidth"), "0.01");
        OkButton(*dialog)->click();
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::ValueTooBigOrTooSmall)));
        // The refused values have kept the dialog open, so the answer has to cancel it itself.
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(editor_.TabWidthPixels(), tab);
    EXPECT_EQ(editor_.WrapWidthPixels(), wrap);
    EXPECT_FALSE(editor_.IsModified());

    RunWith(EditorCommand::TabsAndMargins, "tabsAndMargins", [](QWidget* dialog) {
        Retype(Find(*dialog, "tabEvery"), "0.5");
        Retype(Find(*dialog, "wrapWidth"), "1");
        OkButton(*dialog)->click();
    });
    EXPECT_EQ(editor_.TabWidthPixels(), dpi / 2);
    EXPECT_EQ(editor_.WrapWidthPixels(), dpi);
    EXPECT_TRUE(editor_.IsModified());
    EXPECT_GT(editor_.Document().Lines().Count(), 1);  // re-wrapped at the new margin at once

    RunWith(EditorCommand::TabsAndMargins, "tabsAndMargins", [](QWidget* dialog) {
        // The run before set a fixed margin, so the field starts enabled. Wrapping at the window
        // greys it.
        EXPECT_TRUE(Find(*dialog, "wrapWidth")->isEnabled());
        Find<QRadioButton>(*dialog, "wrapAtWindow")->click();
        EXPECT_FALSE(Find(*dialog, "wrapWidth")->isEnabled());
        OkButton(*dialog)->click();
    });
    EXPECT_TRUE(editor_.WrapsAtWindow());
    EXPECT_EQ(editor_.Document().Lines().Count(), 1);
}

TEST_F(EditorDialogs, MailMergeCodesInsertsTheTickedCodesAtTheCaret)
{
    Open("Dear ");
    editor_.SetSelection(5, 5, true);
    RunWith(EditorCommand::MailMergeCodes, "mergeCodes",
            [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(editor_.IsModified());

    RunWith(EditorCommand::MailMergeCodes, "mergeCodes", [](QWidget* dialog) {
        // Zip Code is ticked before State, yet State is inserted first: the order is the dialog's
        // own and not that of the clicks.
        Find<QCheckBox>(*dialog, "zipCode")->click();
        Find<QCheckBox>(*dialog, "state")->click();
        OkButton(*dialog)->click();
    });
    EXPECT_EQ(Stored(), "Dear [State]  [Zip Code]");
}

/// The entry dialog takes the widths that Tabs and Margins set into the entry's header.
class EntryTextWidths : public TOpenDatabaseTest {
protected:
    EntryTextWidths() { SetEditorDialogs(&dialogs_); }
    ~EntryTextWidths() override { SetEditorDialogs(nullptr); }

    TProgramEditorDialogs dialogs_;
};

TEST_F(EntryTextWidths, AreStoredWithTheEntry)
{
    const RecordId note = AddEntry(EntryType::Note, "Agenda");
    TEntry entry(session_);
    TNoOpenQuestions questions;
    auto opening = OpenForEdit(entry, {.record = note}, questions);
    // std::get below throws if the entry could not be opened, so the kind of the result is checked
    // first.
    ASSERT_TRUE(std::holds_alternative<OpenedEntry>(opening));
    TEntryDialog dialog(entry, std::get<OpenedEntry>(opening), nullptr);
    ShowActive(dialog);
    auto* text = Find<TTextEditor>(dialog, "text");
    const int dpi = text->logicalDpiX();
    const int average = text->Document().AverageWidthPixels();
    {
        const TWhenShown when("tabsAndMargins", [](QWidget* tabs) {
            QApplication::setActiveWindow(tabs);
            Retype(Find(*tabs, "tabEvery"), "0.33");
            // Chosen before the width is typed, as the width field is disabled while the text
            // wraps at the window.
            Find<QRadioButton>(*tabs, "wrapAt")->click();
            Retype(Find(*tabs, "wrapWidth"), "3");
            OkButton(*tabs)->click();
        });
        ASSERT_TRUE(text->RunCommand(EditorCommand::TabsAndMargins));
    }
    // The new widths are in the editor so far. Saving the entry dialog is what carries them into
    // the entry, which is then read back.
    OkButton(dialog)->click();
    ASSERT_TRUE(dialog.Saved());

    const TEntry stored = ReadEntry(note);
    EXPECT_EQ(stored.buffers.text, "Agenda");
    // The header counts in average character widths. 0.33 inch is dpi * 33 / 100 pixels, and the
    // hundredths cancel out: at 96 dpi and a width of 8.00 pixels, 96 * 33 / 800 gives 3.
    EXPECT_EQ(stored.Header().tabInterval, dpi * 33 / text->Document().AverageWidthHundredths());
    // Three inches at 96 dpi and 8 pixels a character are 36 columns. The right margin is the last
    // of them, hence the 1 taken off.
    EXPECT_EQ(stored.Header().rightMargin, stored.Header().leftMargin + 3 * dpi / average - 1);
}

}  // namespace
}  // namespace qv
