/*
 * Tests the window that lists entries of every type by their last change. The fixture opens it on
 * a desktop and reads back the record ids its pane shows. Tests move the clock with SetNow before
 * storing entries, so the expected order follows from the days chosen, and as a rule open the view
 * once the entries exist. Some then change an entry behind the view, type in its in-place editor
 * or reload its settings, and look at the same pane again.
 */
#include "views/global/GlobalView.h"

#include "editing/ui/editor/TextEditor.h"
#include "entries/kinds/FieldCode.h"
#include "storage/settings/Profile.h"
#include "views/inplace/InPlaceEditor.h"
#include "views/messages/MessageFixture.h"
#include "views/pane/ViewPane.h"

#include <QTest>

namespace qv {
namespace {

class GlobalView : public TMessagesFixture {
protected:
    TGlobalView* Open()
    {
        // The desktop takes ownership in addSubWindow, so no test deletes its view.
        auto* view = new TGlobalView;
        desktop_.addSubWindow(view);
        view->resize(700, 500);
        view->show();
        return view;
    }

    // front() needs at least one pane, so this holds only for a view whose panes already exist.
    static TViewPane& PaneOf(TGlobalView& view) { return *view.Panes().front().pane; }

    // Refreshes and fills the pane before reading it, so the result is the current list and not
    // what was last drawn. The check is EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    static std::vector<RecordId> Shown(TGlobalView& view)
    {
        TViewPane& pane = PaneOf(view);
        pane.Refresh(false, true);
        EXPECT_TRUE(pane.Fill());
        return ShownRecords(pane);
    }
};

TEST_F(GlobalView, ListsEveryTypeLatestChangeFirstAndOnlyTheMembersOwnMessages)
{
    // The index orders the changes by their day: within a day by type, and then by the order of saving.
    SetNow(AddDays(kTestNow, -3));
    const RecordId note = AddEntry(EntryType::Note, "a note");
    SetNow(AddDays(kTestNow, -2));
    // The task and the three messages share one day, so only type and order of saving can separate
    // them: the messages come before the task, and the later message before the earlier.
    const RecordId task = AddEntry(EntryType::Task, "a task");
    const RecordId received = Send("BOB", {kAnn}, "to Ann");
    // Ann neither wrote nor receives this one, so it must be missing from the list.
    const RecordId others = Send("BOB", {kCy}, "to Cy");
    const RecordId sent = Send("ANN", {kCy}, "from Ann");
    ASSERT_TRUE(note && task && received && others && sent);

    TGlobalView* view = Open();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Global List"));
    EXPECT_EQ(view->Flags(), view_flag::kAddresses);
    EXPECT_EQ(Shown(*view), (std::vector<RecordId>{sent, received, task, note}));

    // A change made elsewhere brings the entry to the top once the views are told.
    SetNow(AddDays(kTestNow, 1));
    ASSERT_TRUE(ChangeEntry(note, [](EntryBuffers& entry) { entry.text = "a note, changed"; }));
    // Read again after the change, so that the view is told of the entry as it is now stored.
    TEntry changed = ReadEntry(note);
    ASSERT_TRUE(view->EntryChanged(&changed));
    view->RefreshIfDirty(false);
    // Fills without Shown, whose own Refresh would hide a view that had missed the change.
    ASSERT_TRUE(PaneOf(*view).Fill());
    ASSERT_NE(PaneOf(*view).TopBox(), nullptr);
    EXPECT_EQ(PaneOf(*view).TopBox()->record, note);
    EXPECT_EQ(Shown(*view), (std::vector<RecordId>{note, sent, received, task}));
}

// Its flags carry the address bit, but the switches and orders of the other lists are not its own.
TEST_F(GlobalView, AnswersNoSwitchOrOrderOfTheOtherListsAlthoughItShowsAddresses)
{
    TGlobalView* view = Open();
    EXPECT_FALSE(view->ToggleShowAddresses());
    EXPECT_FALSE(view->ToggleTimer());
    // These calls give no result to test, so the flags here and the pane's index and direction
    // below show that nothing moved.
    view->ViewMenuCommand(CommandId::SortByName);
    view->ViewMenuCommand(CommandId::FinishedTasks);
    EXPECT_EQ(view->Flags(), view_flag::kAddresses);
    for (const CommandId command :
         {CommandId::ToggleAddresses, CommandId::ToggleTimer, CommandId::SortByName})
        EXPECT_FALSE(view->IsCommandOn(command)) << static_cast<int>(command);
    EXPECT_EQ(view->ViewMenuCommands(),
              (std::vector<CommandId>{TViewWindow::kMenuSeparator, CommandId::SaveSettings}));
    EXPECT_EQ(PaneOf(*view).Index(), IndexKind::Modified);
    EXPECT_TRUE(PaneOf(*view).IsDescending());
}

TEST_F(GlobalView, TextStoredOnBeginningAnEditBringsItsEntryToTheTop)
{
    SetNow(AddDays(kTestNow, -3));
    const RecordId note = AddEntry(EntryType::Note, "a note");
    SetNow(AddDays(kTestNow, -2));
    const RecordId task = AddEntry(EntryType::Task, "a task");
    ASSERT_TRUE(note && task);
    // Later than both entries, so that storing the note puts it ahead of the task.
    SetNow(kTestNow);
    TGlobalView* view = Open();
    view->Activate(true);
    ASSERT_EQ(Shown(*view), (std::vector<RecordId>{task, note}));
    // Moves from the task in the first row to the note in the second, which the editor then opens
    // on.
    QTest::keyClick(&PaneOf(*view), Qt::Key_Down);
    view->CmToggleEditor();
    ASSERT_TRUE(view->IsEditorShown());
    TTextEditor& editor = view->InPlaceEditor()->Editor();
    ASSERT_TRUE(view->LoadEditor(EditorMode::Modify));
    // An empty selection at 0 makes the replacement an insertion: "still " before "a note" gives
    // "still a note".
    editor.SetSelection(0, 0, true);
    editor.ReplaceSelection("still ");

    // Ctrl+Enter stores the typed text first: the note is now the latest change.
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(view->InPlaceEditor()->IsEditing());
    EXPECT_EQ(ReadEntry(note).buffers.text, "still a note");
    // Reads the pane without refreshing it: storing the text must already have reordered the list.
    EXPECT_EQ(ShownRecords(PaneOf(*view)), (std::vector<RecordId>{note, task}));
    QTest::keyClick(&editor, Qt::Key_Escape);
    view->Activate(false);
}

TEST_F(GlobalView, AnAddressShowsItsNameBlockWithItsAddress)
{
    // The entry has no text, so what is found below must come from the address fields.
    const RecordId address = AddEntry(EntryType::Address, "", [](EntryBuffers& entry) {
        entry.address.last = "Smith";
        entry.address.first = "Jo";
        entry.address.line1 = "12 Elm Street";
        entry.address.city = "Springfield";
    });
    ASSERT_NE(address, 0);
    TGlobalView* view = Open();
    PaneOf(*view).SetLinesPerEntry(5);
    ASSERT_EQ(Shown(*view), std::vector<RecordId>{address});
    const std::string_view cached = PaneOf(*view).Cache().Bytes();
    EXPECT_NE(cached.find("Smith"), std::string_view::npos) << cached;
    EXPECT_NE(cached.find("12 Elm Street"), std::string_view::npos) << cached;
}

TEST_F(GlobalView, WhoOfAMessageIsItsRecipientsForTheWriterAndItsSenderForOthers)
{
    const RecordId received = Send("BOB", {kAnn}, "to Ann");
    const RecordId sent = Send("ANN", {kCy}, "from Ann");
    const RecordId task = AddEntry(EntryType::Task, "a task");
    ASSERT_TRUE(received && sent && task);
    TGlobalView* view = Open();
    const struct {
        RecordId record;
        std::optional<std::string> who;
    } cases[] = {{received, "BOB"}, {sent, "CY"}, {task, std::nullopt}};
    // Ann is the reader: she sees BOB on what she received and CY on what she sent. For the task
    // the view supplies no text of its own.
    for (const auto& [record, who] : cases)
        EXPECT_EQ(view->OwnCellText(ReadEntry(record), field::kWho), who) << record;
}

TEST_F(GlobalView, KeepsTheLinesPerEntryOfItsPaneOnly)
{
    TProfile profile(Path("ANN.INI"));
    TGlobalView* saved = Open();
    PaneOf(*saved).SetLinesPerEntry(6);
    ASSERT_TRUE(saved->SaveSettings(profile, "View4", false));
    TGlobalView* restored = Open();
    restored->LoadSettings(profile, "View4");
    EXPECT_EQ(PaneOf(*restored).LinesPerEntry(), 6);

    // Writes 11 straight into the section the view loads from. Loading must not take it over, and
    // the pane stays at 6.
    profile.SetSection("View4");
    ASSERT_TRUE(profile.WriteInt("LinesPerEntry", 11));
    restored->LoadSettings(profile, "View4");
    EXPECT_EQ(PaneOf(*restored).LinesPerEntry(), 6);
}

}  // namespace
}  // namespace qv
