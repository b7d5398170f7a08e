/*
 * Checks how a text editor inside a view takes over parts of the main frame while it has the
 * keyboard focus, and how the frame gets them back. The fixture opens a Daily Planner, puts an
 * editor into its client area and loads two lines of text. The tests move the focus to the editor,
 * and some of them back to the view's rows, then compare menu texts, enabled states, key handling
 * and status panes. Since focus drives all of this, the frame's window has to be active before a
 * test body runs.
 */
#include "FrameFixture.h"
#include "editing/ui/editor/TextEditor.h"
#include "shell/bars/ButtonBar.h"
#include "shell/bars/StatusBar.h"

#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace qv {
namespace {

using testing::IsEmpty;

// Flattens a menu into a list that can be compared as a whole. A separator becomes "-", and a
// shortcut written into an item stays behind its tab, so a change of order, text or key shows up
// as a difference.
QStringList Texts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

/// A frame with a Daily Planner whose in-place editor holds a short text.
class EditorMenus : public TFrameTest {
protected:
    void SetUp() override
    {
        frame_ = MakeFrame();
        frame_->resize(900, 700);
        frame_->show();
        // Qt gives a widget the keyboard focus only in an active window, so without this wait the
        // focus changes in the tests could time out.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
        ASSERT_TRUE(frame_->RunCommand(CommandId::DailyPlanner));
        view_ = dynamic_cast<TTestView*>(frame_->ActiveView());
        ASSERT_NE(view_, nullptr);
        // The view's client area is the editor's Qt parent and deletes it, so editor_ and view_
        // are plain pointers that are valid only as long as the frame's widgets live.
        editor_ = new TTextEditor(view_->Client());
        view_->Client()->layout()->addWidget(editor_);
        EditorParams params;
        params.text = "one two\nthree";
        ASSERT_TRUE(editor_->SetParameters(params));
    }

    // Waits until the focus has really arrived, because the menus and panes that the tests read
    // next depend on it.
    void Focus(QWidget* widget)
    {
        widget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
    }

    QMenu* Edit() const { return frame_->Popup(1); }
    QMenu* Search() const { return frame_->Popup(3); }

    std::unique_ptr<TMainFrame> frame_;
    TTestView* view_ = nullptr;
    TTextEditor* editor_ = nullptr;
};

TEST_F(EditorMenus, StandInTheEditAndSearchMenusOnlyWhileTheEditorHasTheFocus)
{
    using enum CommandId;
    frame_->EnableMenuCommand(Copy, true);  // as one selected entry would
    Focus(view_->rows);
    // The frame's own state, taken while the rows have the focus; each round below has to come
    // back to exactly this.
    const QStringList frameEdit = Texts(Edit());
    const QStringList frameSearch = Texts(Search());
    const bool findEnabled = frame_->IsCommandEnabled(Find);

    for (int gain = 0; gain < 2; ++gain) {  // the second time adds nothing twice
        Focus(editor_);
        EXPECT_EQ(frame_->Action(Copy)->text(), QStringLiteral("&Copy Text"));
        EXPECT_EQ(frame_->Action(Find)->text(), QStringLiteral("&Find Text..."));
        const QStringList edit = Texts(Edit());
        // The five additions are the separator, three plain items and the Insert submenu, all
        // placed after the frame's own items.
        ASSERT_EQ(edit.size(), frameEdit.size() + 5);
        EXPECT_EQ(edit.mid(frameEdit.size()),
                  (QStringList{"-", "Ta&bs and Margins", "&Insert", "Delete &Line\tCtrl+L",
                               "Delete &Word\tCtrl+Del"}));
        const auto* insert = Edit()->findChild<QMenu*>(QStringLiteral("editorInsert"));
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(Texts(insert),
                  (QStringList{"&Date\tCtrl+D", "&Time\tCtrl+T", "&Indent\tCtrl+I", "&Mail Merge Codes"}));
        // Copy Text follows the editor's selection, not the entries', on the bar too.
        EXPECT_FALSE(frame_->IsCommandEnabled(Copy));
        EXPECT_FALSE(frame_->ButtonBar()->StateOf(Copy).enabled);

        // Opening the menu takes nothing from the editor.
        const QSignalSpy lost(editor_, &TTextEditor::FocusLost);
        // Unlike exec(), popup() returns at once, so the test can wait for the menu, hide it and
        // go on.
        Edit()->popup(frame_->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Edit()->isVisible(); }));
        Edit()->hide();
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
        EXPECT_EQ(lost.count(), 0);
        EXPECT_EQ(frame_->Action(Copy)->text(), QStringLiteral("&Copy Text"));

        Focus(view_->rows);
        EXPECT_EQ(Texts(Edit()), frameEdit);
        EXPECT_EQ(Texts(Search()), frameSearch);
        EXPECT_TRUE(frame_->IsCommandEnabled(Copy));  // its former state returns
        EXPECT_TRUE(frame_->ButtonBar()->StateOf(Copy).enabled);
        EXPECT_EQ(frame_->IsCommandEnabled(Find), findEnabled);
    }
}

TEST_F(EditorMenus, LendFindToTheEditorWhileTheActiveViewsTextWaits)
{
    using enum CommandId;
    const auto find = [this] { return frame_->Action(Find)->text(); };
    const QString date = QStringLiteral("&Find Date..."), name = QStringLiteral("&Find Name"),
                  text = QStringLiteral("&Find Text...");
    // The label changes after the view was activated, so it is first checked once the Notebook has
    // been active and this view is activated again.
    view_->findLabel = StringId::FindDateItem;
    ASSERT_TRUE(frame_->RunCommand(Notebook));
    auto* notebook = dynamic_cast<TTestView*>(frame_->ActiveView());
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(find(), name);
    frame_->Desktop()->setActiveSubWindow(view_);
    Focus(view_->rows);
    EXPECT_EQ(find(), date);

    // The editor's text covers the label of whichever view is active. When the focus leaves the
    // editor, the label of the view active at that moment has to appear: the date for this view,
    // even though the Notebook's name was shown in between.
    Focus(editor_);
    EXPECT_EQ(find(), text);
    frame_->Desktop()->setActiveSubWindow(notebook);
    Focus(notebook->rows);
    EXPECT_EQ(find(), name);
    frame_->Desktop()->setActiveSubWindow(view_);
    Focus(editor_);
    EXPECT_EQ(find(), text);
    Focus(view_->rows);
    EXPECT_EQ(find(), date);

    frame_->Desktop()->closeAllSubWindows();
    EXPECT_EQ(frame_->ActiveView(), nullptr);
    // With no view left, the item falls back to the same text that the Notebook showed.
    EXPECT_EQ(find(), name);
}

TEST_F(EditorMenus, RunTheEditorsCommandsFromTheFramesItems)
{
    using enum CommandId;
    QGuiApplication::clipboard()->clear();
    Focus(editor_);
    // Shift+End selects from the start of the text to the end of the first line, and that
    // selection is what enables Copy.
    QTest::keyClick(editor_, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(frame_->IsCommandEnabled(Copy));
    EXPECT_TRUE(frame_->RunCommand(Copy));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one two\r\n"));  // End takes the line end

    // Delete Line at the start of the line takes the whole display line.
    QTest::keyClick(editor_, Qt::Key_Home);
    auto* deleteLine = Edit()->findChild<QAction*>(QStringLiteral("editorItem2050"));
    ASSERT_NE(deleteLine, nullptr);
    // Triggering the menu item instead of pressing its key tests the way from the frame's menu to
    // the editor. Of "one two" and "three" only the second line remains.
    deleteLine->trigger();
    EditorTextInfo info;
    ASSERT_EQ(editor_->SaveText(info), SaveResult::Stored);
    EXPECT_EQ(info.text, "three");

    // Read-only greys what would change the text.
    editor_->SetReadOnly(true);
    EXPECT_FALSE(deleteLine->isEnabled());
    EXPECT_FALSE(Edit()->findChild<QMenu*>(QStringLiteral("editorInsert"))->menuAction()->isEnabled());
    EXPECT_FALSE(frame_->IsCommandEnabled(Paste));
}

TEST_F(EditorMenus, LeaveTheFrameTheKeysItKeepsInAViewAndTakeTheRest)
{
    using enum CommandId;
    // Both commands get a handler and are enabled, so a count of zero means that the frame did not
    // take the key, not that it had nothing to run.
    int assignees = 0, lastSearches = 0;
    frame_->SetHandler(SearchByAssignee, [&] { ++assignees; });
    frame_->EnableMenuCommand(SearchByAssignee, true);
    frame_->SetHandler(ApplyLastSearch, [&] { ++lastSearches; });
    frame_->EnableMenuCommand(ApplyLastSearch, true);
    Focus(editor_);
    QTest::keyClick(editor_, Qt::Key_A, Qt::ControlModifier);  // the frame's Search by Assignee
    QTest::keyClick(editor_, Qt::Key_L, Qt::ControlModifier);  // the editor's Delete Line
    EXPECT_EQ(assignees, 1);
    EXPECT_EQ(lastSearches, 0);
    EditorTextInfo info;
    ASSERT_EQ(editor_->SaveText(info), SaveResult::Stored);
    // The first line is gone, so Ctrl+L did reach the editor as Delete Line.
    EXPECT_EQ(info.text, "three");
}

TEST_F(EditorMenus, ShowTheEditorsPanesInTheStatusLine)
{
    using P = TStatusBar::Pane;
    const TStatusBar* status = frame_->StatusLine();
    Focus(editor_);
    QTest::keyClick(editor_, Qt::Key_Down);
    QTest::keyClick(editor_, Qt::Key_Right);
    QTest::keyClick(editor_, Qt::Key_Insert);
    EXPECT_EQ(status->PaneText(P::Database), QStringLiteral("Line: 2"));
    EXPECT_EQ(status->PaneText(P::User), QStringLiteral("Char: 2"));
    EXPECT_EQ(status->PaneText(P::Insert), QStringLiteral("Ov"));
    editor_->SetReadOnly(true);
    EXPECT_EQ(status->PaneText(P::ReadOnly), QStringLiteral("RO"));

    Focus(view_->rows);
    EXPECT_THAT(status->PaneText(P::Insert).toStdString(), IsEmpty());
    EXPECT_THAT(status->PaneText(P::ReadOnly).toStdString(), IsEmpty());
    // Only the editor's text must be gone from this pane; what the frame shows there instead is
    // left open.
    EXPECT_FALSE(status->PaneText(P::Database).startsWith(QStringLiteral("Line:")));
}

}  // namespace
}  // namespace qv
