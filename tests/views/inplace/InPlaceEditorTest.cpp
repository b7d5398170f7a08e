#include "views/inplace/InPlaceEditor.h"

#include "editing/ui/editor/TextEditor.h"
#include "entries/selection/EntrySelection.h"
#include "platform/Faults.h"
#include "storage/Error.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"

#include <QMdiArea>

namespace qv {
namespace {

class TNotesView : public TViewWindow {
public:
    TNotesView() : TViewWindow(ViewType::Notebook, QStringLiteral("Notebook"))
    {
        EXPECT_TRUE(CreatePanes());
        ResetPanes(false);
    }
    HelpContext GetHelpContext() const override { return HelpContext{42}; }
    void PlacePane(PaneSlot& slot) override
    {
        QRect rect = ClientRect();
        if (IsEditorShown())
            rect.setBottom(EditorTop() - 1);
        slot.rect = rect;
        slot.pane->ClearColumns();
        slot.pane->AddColumn(field::kText, ColumnAlign::Left, 0, -1);
    }
};

class InPlaceEditor : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        record_ = AddEntry(EntryType::Note, "Shopping", On(March(12)));
        other_ = AddEntry(EntryType::Note, "Garden", On(March(13)));
        desktop_.resize(640, 480);
        desktop_.show();
        view_ = new TNotesView;
        desktop_.addSubWindow(view_);
        view_->resize(600, 440);
        view_->show();
        view_->Activate(true);
        ASSERT_TRUE(view_->CurrentPane()->Fill());
        view_->CmToggleEditor();
        ASSERT_TRUE(view_->IsEditorShown());
    }

    void TearDown() override
    {
        ClearWriteFault();
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::None);
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, other_), LockType::None);
    }

    TInPlaceEditor& Area() { return *view_->InPlaceEditor(); }
    TTextEditor& Editor() { return Area().Editor(); }

    /// Makes the editor writable on the current entry and types at its start.
    void Type(std::string_view text)
    {
        ASSERT_TRUE(view_->LoadEditor(EditorMode::Modify));
        ASSERT_FALSE(Editor().IsReadOnly());
        Editor().SetSelection(0, 0, true);
        Editor().ReplaceSelection(text);
    }

    std::string StoredText(RecordId record) { return ReadEntry(record).buffers.text; }

    QMdiArea desktop_;
    TNotesView* view_ = nullptr;
    RecordId record_ = 0;
    RecordId other_ = 0;
};

TEST_F(InPlaceEditor, ShowsTheCurrentEntryReadOnlyAndStoresWhatWasTypedWhenHidden)
{
    EXPECT_EQ(Area().EditedRecord(), record_);
    EXPECT_TRUE(Editor().IsReadOnly());
    Type("Milk. ");
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::Modify);
    view_->CmToggleEditor();
    EXPECT_FALSE(view_->IsEditorShown());
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");
}

TEST_F(InPlaceEditor, KeepsTheTextAndItsLockWhenStoringFails)
{
    Type("Milk. ");
    InjectWriteFault(1, WriteFault::DiskFull);
    user_.answers.clear();  // no file for the text
    EXPECT_FALSE(view_->CommitEditor(EditorPrompt::Quiet, EditorMode::ReadOnly));
    view_->CmToggleEditor();
    EXPECT_FALSE(view_->CanClose());
    ClearWriteFault();
    ErrorCode = Error::None;

    // Nothing that hid or closed the view dropped it: it is still there, changed, and can be stored now.
    EXPECT_TRUE(view_->IsEditorShown());
    EXPECT_TRUE(Editor().IsModified());
    EXPECT_FALSE(Editor().IsReadOnly());
    EXPECT_EQ(StoredText(record_), "Shopping");
    EXPECT_TRUE(view_->CommitEditor(EditorPrompt::Quiet, EditorMode::ReadOnly));
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");
}

TEST_F(InPlaceEditor, HandsTheSameEntryOverWithItsLockAndStoresAnotherFirst)
{
    Type("Milk. ");
    TEntry elsewhere(session_);
    elsewhere.recordId = other_;
    EXPECT_EQ(view_->SaveEditedEntry(elsewhere), EditedEntry::None);
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");

    Type("Eggs. ");
    TEntry same(session_);
    same.recordId = record_;
    ASSERT_EQ(view_->SaveEditedEntry(same), EditedEntry::Stored);
    EXPECT_EQ(same.buffers.text, "Eggs. Milk. Shopping");
    EXPECT_TRUE(same.changeFlags.Has(ChangedText));
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::Modify);
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");
    UnlockRecordIfHeld(session_.engine, Mapper::Entry, record_);
}

TEST_F(InPlaceEditor, IsRefusedWithABeepInAViewTooLowForIt)
{
    view_->CmToggleEditor();
    ASSERT_FALSE(view_->IsEditorShown());
    view_->resize(600, 120);
    view_->CmToggleEditor();
    EXPECT_FALSE(view_->IsEditorShown());
    EXPECT_EQ(user_.beeps.size(), 1);
}

}  // namespace
}  // namespace qv
