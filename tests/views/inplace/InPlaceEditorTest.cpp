/*
 * Tests the editor that shares a view with its pane: how it loads the current entry, takes and
 * gives back the record lock, and stores typed text. The fixture adds two notes, shows a notebook,
 * fills its pane and only then opens the editor, which shows the pane's current entry. Most tests
 * type through Type, leave the edit in one of several ways, and check that stored text, read-only
 * state and lock agree. A second database handle plays another workstation, and small view classes
 * take the part of the frame.
 */
#include "views/inplace/InPlaceEditor.h"

#include "editing/entry/EntryOpening.h"
#include "editing/ui/editor/TextEditor.h"
#include "entries/save/SaveEntry.h"
#include "entries/selection/EntrySelection.h"
#include "platform/Faults.h"
#include "storage/Error.h"
#include "storage/storfmgr/Database.h"
#include "storage/storfmgr/RecordLocks.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TNotesView : public TViewWindow {
public:
    TNotesView() : TViewWindow(ViewType::Notebook, QStringLiteral("Notebook"))
    {
        // Called from this constructor's body, where virtual calls already reach this class's
        // PlacePane. From the base constructor they would not.
        EXPECT_TRUE(CreatePanes());
        ResetPanes(false);
    }
    HelpContext GetHelpContext() const override { return HelpContext{42}; }
    // Gives the pane the whole client area, or the part above the editor when that is shown. The
    // bottom of a QRect is inclusive, hence the - 1: with the editor at 300 the pane ends at 299.
    void PlacePane(PaneSlot& slot) override
    {
        QRect rect = ClientRect();
        if (IsEditorShown())
            rect.setBottom(EditorTop() - 1);
        slot.rect = rect;
        // Cleared first, since a second layout would otherwise add the text column again.
        slot.pane->ClearColumns();
        slot.pane->AddColumn(field::kText, ColumnAlign::Left, 0, -1);
    }
};

/// A Notebook on a shown desktop, and active.
TNotesView* ShowNotebook(QMdiArea& desktop)
{
    desktop.resize(640, 480);
    desktop.show();
    auto* view = new TNotesView;
    desktop.addSubWindow(view);
    view->resize(600, 440);
    view->show();
    view->Activate(true);
    return view;
}

class InPlaceEditor : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        // Dated a day before the other note, so it is the first in the pane and the one the editor
        // opens on.
        record_ = AddEntry(EntryType::Note, "Shopping", On(March(12)));
        other_ = AddEntry(EntryType::Note, "Garden", On(March(13)));
        view_ = ShowNotebook(desktop_);
        // Has to come before the toggle: without a filled pane there is no current entry to load.
        ASSERT_TRUE(view_->CurrentPane()->Fill());
        view_->CmToggleEditor();
        ASSERT_TRUE(view_->IsEditorShown());
    }

    // Holds every test to leaving neither note locked by this session. A test that takes over a
    // lock must release it itself. The write fault is cleared first, so that one left by a test
    // that stopped early does not last beyond it.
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
        // LoadEditor also returns true when it could open the entry only for reading, so the
        // read-only state is checked as well. A failed ASSERT leaves this helper only, and the
        // calling test runs on.
        ASSERT_TRUE(view_->LoadEditor(EditorMode::Modify));
        ASSERT_FALSE(Editor().IsReadOnly());
        Editor().SetSelection(0, 0, true);
        Editor().ReplaceSelection(text);
    }

    std::string StoredText(RecordId record) { return ReadEntry(record).buffers.text; }

    /// Another workstation's hold on the entry.
    bool LockElsewhere(RecordId record)
    {
        // Opens the second handle on first use and keeps it for later calls. The lock is tried
        // only once the files are open.
        return (elsewhere_.IsOpen() || OpenDatabaseFiles(elsewhere_, Path("TEST"))) &&
               LockRecord(elsewhere_, Mapper::Entry, record, LockType::Modify);
    }
    void UnlockElsewhere(RecordId record) { UnlockRecordIfHeld(elsewhere_, Mapper::Entry, record); }

    TDatabase elsewhere_;

    // Owns the views added to it, which is why view_ is a plain pointer.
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
    // The lock comes with the switch to Modify and is held while the text is unsaved. Hiding the
    // editor stores the text, and TearDown checks that the lock is gone.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::Modify);
    view_->CmToggleEditor();
    EXPECT_FALSE(view_->IsEditorShown());
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");
}

TEST_F(InPlaceEditor, KeepsTheTextAndItsLockWhenStoringFails)
{
    Type("Milk. ");
    // From here on the store fails, and three ways out are tried in turn: committing, hiding the
    // editor and closing the view. Each must leave the typed text in place.
    InjectWriteFault(1, WriteFault::DiskFull);
    user_.answers.clear();  // no file for the text
    EXPECT_FALSE(view_->CommitEditor(EditorPrompt::Quiet, EditorMode::ReadOnly));
    view_->CmToggleEditor();
    EXPECT_FALSE(view_->CanClose());
    ClearWriteFault();
    // The error code outlives the failed calls, so it is reset before the text is stored again.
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
    // Asks for a different entry than the one being edited. The typed text goes to the database,
    // and the caller gets nothing handed over.
    elsewhere.recordId = other_;
    EXPECT_EQ(view_->SaveEditedEntry(elsewhere), EditedEntry::None);
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");

    // A caller that names no entry gets none: the text is stored first, and it reads its entry itself.
    Type("Tea. ");
    TEntry unnamed(session_);
    EXPECT_EQ(view_->SaveEditedEntry(unnamed), EditedEntry::None);
    EXPECT_EQ(StoredText(record_), "Tea. Milk. Shopping");
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::None);

    Type("Eggs. ");
    TEntry same(session_);
    same.recordId = record_;
    // Stored means here that the typed text was put into the caller's entry, with ChangedText set
    // for a later save. The database still holds "Tea. Milk. Shopping", and the lock passes to the
    // caller.
    ASSERT_EQ(view_->SaveEditedEntry(same), EditedEntry::Stored);
    EXPECT_EQ(same.buffers.text, "Eggs. Tea. Milk. Shopping");
    EXPECT_TRUE(same.changeFlags.Has(ChangedText));
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::Modify);
    EXPECT_EQ(StoredText(record_), "Tea. Milk. Shopping");
    // The test is the caller that took over the lock, so it has to give it back before TearDown
    // looks.
    UnlockRecordIfHeld(session_.engine, Mapper::Entry, record_);
}

TEST_F(InPlaceEditor, ShowsAnEntryHeldElsewhereReadOnlyAfterSayingSo)
{
    ASSERT_TRUE(LockElsewhere(record_));
    // Succeeds although the entry is held elsewhere: the text is shown, but read-only, and the
    // user gets one message.
    EXPECT_TRUE(view_->LoadEditor(EditorMode::Modify));
    EXPECT_TRUE(Editor().IsReadOnly());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Entry in use or being indexed.")));
    UnlockElsewhere(record_);
}

TEST_F(InPlaceEditor, KeepsTypedTextWhoseLockAnotherTookUntilItCanBeStored)
{
    Type("Milk. ");
    // The lock went (as after a save that failed) and another workstation took it meanwhile.
    UnlockRecordIfHeld(session_.engine, Mapper::Entry, record_);
    ASSERT_TRUE(LockElsewhere(record_));

    // Storing needs the lock again, which the other workstation now holds. Neither this call nor
    // hiding the editor may drop the text, so it stays modified and writable.
    EXPECT_FALSE(view_->CommitEditor(EditorPrompt::Quiet, EditorMode::ReadOnly));
    view_->CmToggleEditor();
    EXPECT_TRUE(view_->IsEditorShown());
    EXPECT_TRUE(Editor().IsModified());
    EXPECT_FALSE(Editor().IsReadOnly());
    EXPECT_FALSE(user_.beeps.empty());
    ErrorCode = Error::None;

    UnlockElsewhere(record_);
    EXPECT_TRUE(view_->CommitEditor(EditorPrompt::Quiet, EditorMode::ReadOnly));
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");
}

TEST_F(InPlaceEditor, CtrlEnterEditsAndEscEndsEditing)
{
    QTest::keyClick(&Editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(Editor().IsReadOnly());
    EXPECT_TRUE(Area().IsEditing());
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::Modify);
    // isVisibleTo asks whether the button would show if the view did, so the answer does not
    // depend on the view's own visibility.
    EXPECT_TRUE(view_->findChild<QWidget*>(QStringLiteral("doneTextButton"))->isVisibleTo(view_));

    QTest::keyClick(&Editor(), Qt::Key_Escape);
    EXPECT_TRUE(Editor().IsReadOnly());
    EXPECT_FALSE(Area().IsEditing());
    EXPECT_FALSE(view_->findChild<QWidget*>(QStringLiteral("doneTextButton"))->isVisibleTo(view_));
    // Nothing was typed, yet the lock must still be given back.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::None);
}

TEST_F(InPlaceEditor, AClickInTheTextEditsAndAClickOnThePaneStoresWithoutAsking)
{
    // Mouse events of a scroll area go to its viewport, so the click is sent there and not to the
    // editor itself.
    QWidget* text = Editor().viewport();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_FALSE(Editor().IsReadOnly());
    EXPECT_TRUE(Area().IsEditing());
    Editor().SetSelection(0, 0, true);
    Editor().ReplaceSelection("Milk. ");

    // Puts the focus in the text first, so that the click on the pane takes the user out of an
    // editor in use.
    Editor().setFocus();
    QTest::mouseClick(view_->CurrentPane(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_TRUE(user_.boxes.empty());
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");
    EXPECT_TRUE(Editor().IsReadOnly());
    EXPECT_FALSE(Area().IsEditing());
}

/// Tells every view of the desktop of a saved entry, as the frame does.
class TDesktopViews : public TViews {
public:
    explicit TDesktopViews(QMdiArea& desktop) : desktop_(desktop) {}
    void NotifyViewsEntryChanged(TEntry& entry) override
    {
        // Windows that are not views give a null cast and are passed over. The result of
        // EntryChanged does not matter here.
        for (QMdiSubWindow* window : desktop_.subWindowList())
            if (auto* view = qobject_cast<TViewWindow*>(window))
                (void)view->EntryChanged(&entry);
    }

private:
    QMdiArea& desktop_;
};

/// The active view is the test's view, as the frame makes it.
class TActiveDesktop : public TDesktopViews, public TOpenPrompts {
public:
    TActiveDesktop(QMdiArea& desktop, TViewWindow& view) : TDesktopViews(desktop), view_(view) {}
    std::optional<ActiveView> Active() const override
    {
        return ActiveView{view_.Type(), view_.CurrentDate()};
    }
    // Hands the request on to the one view, whose editor may hold unsaved text and the lock for
    // the entry about to be opened.
    EditedEntry SaveEditedEntry(TEntry& entry) override { return view_.SaveEditedEntry(entry); }

    void NoViewingRights() override {}
    // Declines to open for reading only, so an entry that cannot be locked is not opened that way.
    bool OfferReadOnly() override { return false; }
    std::optional<OccurrenceChoice> AskOccurrence(const TEntry&, PackedDateTime) override { return {}; }

private:
    TViewWindow& view_;
};

TEST_F(InPlaceEditor, OpeningTheEntryTakesOverTheTypedTextAndTheLock)
{
    TActiveDesktop views(desktop_, *view_);
    // The services will point at a local object, so the earlier pointer is kept and put back
    // before that object goes out of scope.
    TViews* earlier = session_.services.views;
    session_.services.views = &views;
    Type("Milk. ");

    TEntry entry(session_);
    // The typed text must arrive in the entry without passing through the database, which still
    // holds "Shopping" until SaveEntry below.
    auto opening = OpenForEdit(entry, {.record = record_, .type = EntryType::Note}, views);
    ASSERT_TRUE(std::holds_alternative<OpenedEntry>(opening));
    OpenedEntry& opened = std::get<OpenedEntry>(opening);
    EXPECT_EQ(opened.locked, record_);
    EXPECT_EQ(entry.buffers.text, "Milk. Shopping");
    EXPECT_TRUE(entry.changeFlags.Has(ChangedText));
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record_), LockType::Modify);
    // The view's editor has let go: it neither stores the text again nor gives back the dialog's lock.
    EXPECT_TRUE(Editor().IsReadOnly());
    EXPECT_TRUE(view_->CommitEditor(EditorPrompt::Quiet, EditorMode::ReadOnly));
    EXPECT_EQ(StoredText(record_), "Shopping");

    // Saved before it is released, so that the lock covers the write.
    ASSERT_TRUE(SaveEntry(entry).has_value());
    ReleaseEdit(entry, opened);
    EXPECT_EQ(StoredText(record_), "Milk. Shopping");
    session_.services.views = earlier;
}

TEST_F(InPlaceEditor, StoredTextReachesTheOtherViewsAtOnce)
{
    ErrorCode = Error::None;
    auto* other = new TNotesView;
    desktop_.addSubWindow(other);
    other->show();
    TDesktopViews views(desktop_);
    TViews* earlier = session_.services.views;
    // Set before the commit, since the store reports the changed entry through this pointer.
    session_.services.views = &views;

    Type("Milk. ");
    ASSERT_TRUE(view_->CommitEditor(EditorPrompt::Quiet, EditorMode::ReadOnly));
    // The commit alone must have brought the second view up to date. Nothing here refreshes it.
    EXPECT_FALSE(other->IsDirty());
    session_.services.views = earlier;
}

TEST_F(InPlaceEditor, IsRefusedWithABeepInAViewTooLowForIt)
{
    // SetUp has opened the editor, so it is hidden first. The next toggle is then an attempt to
    // open it, at a height of 120 instead of 440.
    view_->CmToggleEditor();
    ASSERT_FALSE(view_->IsEditorShown());
    view_->resize(600, 120);
    view_->CmToggleEditor();
    EXPECT_FALSE(view_->IsEditorShown());
    EXPECT_EQ(user_.beeps.size(), 1);
}

/// Bob's Notebook over a note that Ann keeps to herself.
class InPlaceEditorOfAnotherUser : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        // Added while Ann is the user, before the station is opened as Bob.
        private_ = AddEntry(EntryType::Note, "Ann's diary", On(March(12)));
        ASSERT_TRUE(station_.OpenAs("BOB"));
        view_ = ShowNotebook(desktop_);
        ASSERT_TRUE(view_->CurrentPane()->Fill());
    }

    QMdiArea desktop_;
    TNotesView* view_ = nullptr;
    RecordId private_ = 0;
};

TEST_F(InPlaceEditorOfAnotherUser, ShowsNoTextOfAnEntryTheUserMayNotView)
{
    ASSERT_NE(view_->CurrentPane()->CurrentBox(), nullptr);
    // The note has its place in Bob's list and is the current entry, so an empty editor is not due
    // to an empty pane.
    ASSERT_EQ(view_->CurrentPane()->CurrentBox()->record, private_);
    view_->CmToggleEditor();
    ASSERT_TRUE(view_->IsEditorShown());
    // Record 0 stands for no entry: the editor is shown but holds nothing. Asking to modify still
    // returns true, yet leaves it read-only and takes no lock.
    EXPECT_EQ(view_->InPlaceEditor()->EditedRecord(), 0);
    EXPECT_TRUE(view_->LoadEditor(EditorMode::Modify));
    EXPECT_TRUE(view_->InPlaceEditor()->Editor().IsReadOnly());
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, private_), LockType::None);
}

}  // namespace
}  // namespace qv
