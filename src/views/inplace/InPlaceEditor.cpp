// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/save/SaveEntry.h"
// clang-format on

#include "editing/ui/editor/TextEditor.h"
#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/userdef/UserProfile.h"
#include "views/ViewWindow.h"
#include "views/inplace/InPlaceEditor.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <cstdlib>

namespace qv {
namespace {

constexpr int kEditButton = 877;
constexpr int kDoneButton = 878;
constexpr int kBorder = 1;  ///< a border line, in logical pixels
constexpr int kPointsPerInch = 72;

// The parent owns the button. It takes no focus, so a click on it leaves the focus where the user
// was typing.
QToolButton* MakeButton(QWidget* parent, int id, const char* name, StringId tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(LoadText(tip));
    button->setProperty("controlId", id);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->hide();
    return button;
}

SavePrompt PromptOf(EditorPrompt prompt)
{
    return prompt == EditorPrompt::Ask ? SavePrompt::YesNoCancel : SavePrompt::None;
}

}  // namespace

// The view is the parent of this object and its client widget that of the editor and buttons, so
// Qt deletes them all. Everything starts hidden until Toggle shows it.
TInPlaceEditor::TInPlaceEditor(TViewWindow& view) : QObject(&view), view_(view)
{
    QWidget* client = view.Client();
    editor_ = new TTextEditor(client, 0);
    editor_->setObjectName(QStringLiteral("inPlaceEditor"));
    editor_->hide();
    editor_->installEventFilter(&view);
    // In a scroll area the mouse events arrive at the viewport, the keys at the widget itself, so
    // the view has to filter both.
    editor_->viewport()->installEventFilter(&view);
    editButton_ = MakeButton(client, kEditButton, "editTextButton", StringId::EditTextTip);
    doneButton_ = MakeButton(client, kDoneButton, "doneTextButton", StringId::EndEditTextTip);
    editButton_->setIcon(LoadIcon("modify-entry"));
    doneButton_->setIcon(LoadIcon("ok"));

    connect(editor_, &TTextEditor::ChildAccept, this, &TInPlaceEditor::OnChildAccept);
    connect(editor_, &TTextEditor::GrowShrink, &view, [this] { view_.CmToggleEditor(); });
    connect(editButton_, &QToolButton::clicked, this, &TInPlaceEditor::BeginEdit);
    connect(doneButton_, &QToolButton::clicked, this, &TInPlaceEditor::EndEdit);
}

// Only the lock is given back here; a typed text is not stored. CanClose has to run before that.
TInPlaceEditor::~TInPlaceEditor()
{
    if (HoldsLock())
        UnlockRecordIfHeld(view_.Session().engine, Mapper::Entry, record_);
}

// This says nothing about the lock: an editor stays writable after its lock is lost, and Store
// then asks for the lock again.
bool TInPlaceEditor::IsWritable() const
{
    return shown_ && editor_->IsLoaded() && !editor_->IsReadOnly();
}

// The engine is asked each time instead of keeping a flag, because a save can give the lock up
// without this object being told.
bool TInPlaceEditor::HoldsLock() const
{
    return record_ > 0 &&
           GetRecordLockState(view_.Session().engine, Mapper::Entry, record_) == LockType::Modify;
}

void TInPlaceEditor::SetPaneControls(bool enable)
{
    for (const PaneSlot& slot : view_.Panes())
        slot.pane->EnableControls(enable);
}

void TInPlaceEditor::ShowButtons(bool shown)
{
    editButton_->setVisible(shown);
    doneButton_->setVisible(shown);
}

// Hiding stores first and changes state only after that succeeded; showing sets the state first
// and then loads. Both ways then meet in the same update of the panes and the layout.
void TInPlaceEditor::Toggle()
{
    const QRect client = view_.ClientRect();
    // The bottom of a QRect is its last row, top + height - 1: a client 151 high from row 0 ends
    // at 150 and passes, one of 150 ends at 149 and is refused.
    if (client.bottom() - kAreaHeight < client.top()) {
        gMessenger->Beep(LoadString(StringId::ViewTooLowForText));
        return;
    }
    if (shown_) {
        // Text that cannot be stored keeps the area open.
        if (IsWritable() && !Commit(EditorPrompt::Quiet, EditorMode::ReadOnly))
            return;
        editing_ = false;
        editor_->FreeText();
        editor_->hide();
        ShowButtons(false);
        shown_ = false;
        // With no record, Store, HandOver and HoldsLock answer at once and touch neither the
        // editor nor a lock.
        record_ = 0;
    } else {
        // Must be set before the call below, since Load does nothing while the area is hidden.
        shown_ = true;
        (void)Load(EditorMode::ReadOnly);
    }
    for (const PaneSlot& slot : view_.Panes()) {
        TViewPane& pane = *slot.pane;
        const std::uint32_t options = pane.Options();
        // The panes offer their editor button only while the area is hidden.
        pane.SetOptions(shown_ ? options & ~TViewPane::kEditorButton : options | TViewPane::kEditorButton);
        if (!shown_)
            pane.EnableControls(true);
    }
    if (TViewPane* pane = view_.CurrentPane(); pane != nullptr && pane->CurrentBox() != nullptr) {
        const TEntryBox& box = *pane->CurrentBox();
        pane->SelectKey(box.Index(), box.key, box.IsOccurrence());
    }
    view_.LayoutPanes();
    view_.Repaint(false, false, false);
    if (shown_)
        Place();
    view_.Client()->update();
}

// Works in the order: pick the record, read it (locked for Modify), check the rights, release the
// earlier lock, fill the editor. True means only that something was loaded: Modify may have ended
// read-only, or with an empty editor, so a caller that needs to know asks IsWritable.
bool TInPlaceEditor::Load(EditorMode mode, std::optional<EditorCaret> caret)
{
    if (!shown_)
        return false;
    // A caret that is passed in wins. Without one, Modify keeps the present place, so that a click
    // or the edit button does not scroll the text, and ReadOnly starts at the top.
    EditorCaret place = caret.value_or(
        mode == EditorMode::Modify
            ? EditorCaret{static_cast<std::int32_t>(editor_->CaretOffset()), editor_->TopLine()}
            : EditorCaret{});
    const TViewPane* pane = view_.CurrentPane();
    const TEntryBox* box = pane != nullptr ? pane->CurrentBox() : nullptr;
    RecordId record = box != nullptr && box->record > 0 ? box->record : 0;

    TDatabaseSession& session = view_.Session();
    TEntry entry(session, view_.Type(), view_.Flags());
    EditorMode loaded = mode;
    if (record > 0) {
        // The box's mark spares taking a lock that the user could not use.
        if (loaded == EditorMode::Modify && (box->state & TEntryBox::kCanModify) == 0)
            loaded = EditorMode::ReadOnly;
        bool read = false;
        bool lockedHere = false;
        // When the lock is already held here, the entry is read without asking for it a second
        // time.
        const bool ownLock = record == record_ && HoldsLock();
        if (loaded == EditorMode::Modify && !ownLock) {
            const TScopedValue patience(gLockMode, LockMode::FewTries);
            // lockedHere notes that this very call took the lock, so that the check of the rights
            // below can give it back.
            read = lockedHere = entry.Read(record, ReadMode::Full, LockType::Modify);
            // Another holder is no failure: the error is cleared and the entry is read below
            // without a lock, to be shown read-only.
            if (!read && ErrorCode == Error::LockFailed) {
                ErrorCode = Error::None;
                ShowMessageRes(StringId::EntryInUseReadOnly, Severity::Notice, kProgramCaption);
                loaded = EditorMode::ReadOnly;
            }
        }
        if (!read)
            read = entry.Read(record, ReadMode::Full, LockType::None);
        // A deleted entry is shown as an empty editor; other errors end the load before the
        // editor, record_ or an earlier lock has been touched.
        if (!read && ErrorCode == Error::RecordDeleted) {
            ErrorCode = Error::None;
            record = 0;
        } else if (!read) {
            return false;
        }
        // The box's marks may be older than the entry's rights: the entry itself decides what the editor
        // shows and whether it may be changed here.
        if (record > 0 && (!entry.CanView() || (loaded == EditorMode::Modify && !entry.CanModify()))) {
            // record_ still names the entry shown before, so the release further down would miss a
            // lock just taken on a new one.
            if (lockedHere)
                UnlockRecordIfHeld(session.engine, Mapper::Entry, record);
            loaded = EditorMode::ReadOnly;
            // An entry that the user may not view is treated like none: its text never reaches the
            // editor.
            if (!entry.CanView())
                record = 0;
        }
    }
    // A lock that this editor held on the entry it showed goes when it shows it read-only, or another one.
    if (record_ > 0 && (record != record_ || loaded == EditorMode::ReadOnly) && HoldsLock())
        UnlockRecordIfHeld(session.engine, Mapper::Entry, record_);
    // An empty editor is never writable, as there would be no record to store its text in.
    if (record == 0)
        loaded = EditorMode::ReadOnly;
    // Offset and top line belong to the text they were taken from; in another entry's text they
    // would point to an arbitrary place.
    if (record != record_)
        place = {};

    EditorParams params;
    params.text = record > 0 ? entry.buffers.text : std::string();
    const EntryHeader& header = entry.Header();
    params.tabInterval = record > 0 && header.tabInterval > 0 ? header.tabInterval : 8;
    // Both margins count as columns of the text, hence the + 1: left 1 and right 72 wrap at 72
    // characters. Store turns this around.
    params.wrapWidth = record == 0 || header.rightMargin == EntryHeader::kNoRightMargin
                           ? kWrapAtWindow
                           : static_cast<std::uint16_t>(header.rightMargin - header.leftMargin + 1);
    params.maxCharacters = kEntryTextMaxCharacters;
    params.growButton = true;
    params.focusOnClick = true;
    params.readOnly = loaded == EditorMode::ReadOnly;
    params.caretOffset = place.offset;
    params.topLine = place.topLine;
    const QRect rect = PartRect(Part::Window);
    params.rectangle = {rect.left(), rect.top(), rect.right(), rect.bottom()};
    const ScreenFont& font = gUserProfile.fonts.editor;
    params.fontFace = font.face;
    // Points from the stored pixel height, rounded to the nearest as the stored heights were made.
    const int dpi = std::max(1, view_.logicalDpiY());
    // The sign of the stored height is dropped. A height of 13 at 96 dpi gives (936 + 48) / 96 =
    // 10 points, for an exact 9.75.
    params.fontSize = std::max(1, (std::abs(font.height) * kPointsPerInch + dpi / 2) / dpi);
    (void)editor_->SetParameters(params);
    editor_->show();
    // Set only now, because the release of the earlier lock above needs the old value.
    record_ = record;

    // The panes' controls and the two buttons exclude each other: while the text can be changed,
    // the panes' controls are off.
    SetPaneControls(loaded == EditorMode::ReadOnly);
    ShowButtons(loaded == EditorMode::Modify);
    view_.setFocus();
    return true;
}

// Commit calls this to save and let the lock go, HandOver to fill the caller's entry and keep the
// lock. The entry is read afresh under the lock before the text goes in, so its other fields are
// the current ones and not those from when editing began.
TInPlaceEditor::Outcome TInPlaceEditor::Store(TEntry& entry, bool save, bool holdLock, EditorPrompt prompt,
                                              EditorCaret* caret)
{
    if (!shown_ || record_ <= 0)
        return Outcome::Nothing;
    TDatabaseSession& session = entry.Session();
    if (!HoldsLock()) {
        // Without a lock there is work only if something was typed; a read-only or untouched text
        // ends here.
        if (!IsWritable() || !editor_->IsModified())
            return Outcome::Nothing;
        // What was typed outlives its lock (a failed save gives the lock up, and someone may have taken it
        // since): the lock is asked for again, and while another holds it the text can only be kept or, when
        // the user is asked, thrown away.
        const TScopedValue patience(gLockMode, LockMode::FewTries);
        if (!LockRecord(session.engine, Mapper::Entry, record_, LockType::Modify)) {
            const TKeepError cause;
            gMessenger->Beep(LoadString(StringId::TextKeptWhileInUse));
            if (prompt != EditorPrompt::Ask)
                return Outcome::Failed;
            EditorTextInfo asked;
            asked.prompt = SavePrompt::YesNoCancel;
            // SaveText serves only to put the question here, since nothing can be stored without
            // the lock. Declining gives the text up, and Commit then loads the entry over it.
            switch (editor_->SaveText(asked)) {
            case SaveResult::NotModified:
            case SaveResult::Declined:
                return Outcome::Unchanged;
            case SaveResult::Cancelled:
                return Outcome::Cancelled;
            case SaveResult::Stored:
                // The user wants the text stored, but `asked` is dropped with this scope. Marked
                // changed, the text is offered for storing again next time.
                editor_->SetModified(true);
                return Outcome::Failed;
            }
        }
    }
    // No lock is requested, as it is held by now.
    if (!entry.Read(record_, ReadMode::Full, LockType::None))
        return Outcome::Failed;
    // Has to come before the new text is put in: the comparison below needs the old one in
    // oldBuffers.
    entry.SaveOriginal();
    if (caret != nullptr)
        *caret = {static_cast<std::int32_t>(editor_->CaretOffset()), editor_->TopLine()};

    // Shared by the two ways to end without a change: nothing was typed, or the user declined to
    // store it.
    const auto unchanged = [&] {
        if (!holdLock)
            UnlockRecordIfHeld(session.engine, Mapper::Entry, record_);
        return Outcome::Unchanged;
    };
    if (!editor_->IsModified())
        return unchanged();
    EditorTextInfo info;
    info.prompt = PromptOf(prompt);
    switch (editor_->SaveText(info)) {
    case SaveResult::Cancelled:
        // The lock is kept, so the user can go on typing where the question interrupted.
        return Outcome::Cancelled;
    case SaveResult::NotModified:
    case SaveResult::Declined:
        return unchanged();
    case SaveResult::Stored:
        break;
    }

    EntryHeader& header = entry.Header();
    entry.buffers.text = info.text;
    header.textSize = info.storedLength;
    header.tabInterval = static_cast<std::uint8_t>(info.tabInterval);
    // The inverse of the width in Load: left margin 1 and a width of 72 give right margin 1 + 72 -
    // 1 = 72.
    header.rightMargin = info.wrapWidth == kWrapAtWindow
                             ? EntryHeader::kNoRightMargin
                             : static_cast<std::uint16_t>(header.leftMargin + info.wrapWidth - 1);
    entry.ComputeChanges();
    // The word index learns of a changed text only by this mark.
    if (entry.oldBuffers && entry.oldBuffers->text != entry.buffers.text)
        entry.changeFlags.Set(ChangedText);
    if (!save) {
        // Tells the entry's new owner whether the lock came along with it.
        entry.lockHeld = holdLock;
        if (!holdLock)
            UnlockRecordIfHeld(session.engine, Mapper::Entry, record_);
        return Outcome::Stored;
    }
    if (SaveEntry(entry))
        return Outcome::Stored;

    // Nothing of what was typed is lost: it stays in the editor, changed, with the entry's lock taken again
    // so that the user can store it once the cause is gone.
    const TKeepError keep;
    editor_->SetModified(true);
    (void)LockRecord(session.engine, Mapper::Entry, record_, LockType::Modify);
    return Outcome::Failed;
}

// Loads the entry again even when there was nothing to store; BeginEdit relies on that to get from
// read-only to Modify. When storing failed or was cancelled, the load is left out, because it
// would replace the typed text.
bool TInPlaceEditor::Commit(EditorPrompt prompt, EditorMode mode)
{
    TEntry entry(view_.Session(), view_.Type(), view_.Flags());
    // Filled in beforehand, since Store can return before it writes the caret.
    EditorCaret caret{static_cast<std::int32_t>(editor_->CaretOffset()), editor_->TopLine()};
    const Outcome outcome = Store(entry, true, false, prompt, &caret);
    if (outcome == Outcome::Failed || outcome == Outcome::Cancelled)
        return false;
    (void)Load(mode, caret);
    view_.Repaint(false, false, false);
    // This view has just loaded and repainted itself, so a change mark left by its own save is
    // used up.
    view_.dirty_ = false;
    if (outcome == Outcome::Stored)
        RefreshOtherViews();
    view_.setFocus();
    return true;
}

void TInPlaceEditor::RefreshOtherViews() const
{
    // As after any save: the other views that the save marked changed read their pages again.
    QMdiArea* desktop = view_.mdiArea();
    if (desktop == nullptr)
        return;
    // The cast yields null for subwindows that are not views, and those are passed over.
    for (QMdiSubWindow* window : desktop->subWindowList())
        if (auto* other = qobject_cast<TViewWindow*>(window); other != nullptr && other != &view_)
            other->RefreshIfDirty(false);
}

EditedEntry TInPlaceEditor::HandOver(TEntry& entry)
{
    if (!shown_ || record_ <= 0)
        return EditedEntry::None;
    if (entry.recordId != record_) {
        // Another entry is opened, or the caller did not say which: what was typed here is stored first, and
        // stays here if it cannot be. The caller then reads its entry itself.
        if (IsWritable() && !Commit(EditorPrompt::Quiet, EditorMode::ReadOnly))
            return EditedEntry::Failed;
        return EditedEntry::None;
    }
    // Nothing is saved here: text and lock go into the caller's entry, and saving becomes the
    // caller's task.
    switch (Store(entry, false, true, EditorPrompt::Quiet)) {
    case Outcome::Nothing:
        return EditedEntry::None;
    case Outcome::Cancelled:
    case Outcome::Failed:
        return EditedEntry::Failed;
    case Outcome::Unchanged:
    case Outcome::Stored:
        break;
    }
    // The text and the lock now belong to the caller; the editor shows the entry read-only until the views
    // are refreshed after the dialog.
    entry.lockHeld = true;
    editing_ = false;
    // Unmarked and read-only, the text is not stored a second time by a later hide, click or
    // close.
    editor_->SetModified(false);
    editor_->SetReadOnly(true);
    ShowButtons(false);
    SetPaneControls(true);
    // Forgetting the record keeps the destructor and Load from releasing a lock that is now the
    // caller's.
    record_ = 0;
    return EditedEntry::Stored;
}

bool TInPlaceEditor::CanClose()
{
    if (IsWritable() && !Commit(EditorPrompt::Quiet, EditorMode::ReadOnly))
        return false;
    // Reached only when the text is stored or there was none to store; a failure above leaves it
    // in the editor and the view open.
    editor_->FreeText();
    return true;
}

// Going through Commit means that text already being edited is stored before the entry is loaded
// again for changing.
void TInPlaceEditor::BeginEdit()
{
    if (!Commit(EditorPrompt::Quiet, EditorMode::Modify))
        return;
    editing_ = true;
    view_.EditorTookEntry();
    SetPaneControls(false);
}

// After a cancel or a failure editing_ stays set, so ViewFocused can send the focus back to the
// editor.
void TInPlaceEditor::EndEdit()
{
    if (Commit(EditorPrompt::Ask, EditorMode::ReadOnly))
        editing_ = false;
    view_.setFocus();
}

void TInPlaceEditor::OnChildAccept(int key)
{
    constexpr int kEscape = 27;
    constexpr int kEnter = 13;
    if (key == kEscape)
        EndEdit();
    else if (key == kEnter)
        BeginEdit();
}

// Three zones count: the text starts editing, the rest of the area (header, scroll bar) changes
// nothing, and a click outside ends editing unless the view itself had the focus.
void TInPlaceEditor::ClickAt(QPoint point, Qt::MouseButton button, bool viewHasFocus)
{
    if (!shown_)
        return;
    if (PartRect(Part::Text).contains(point)) {
        if (button == Qt::LeftButton) {
            // Set before loading, because Load focuses the view, and ViewFocused passes the focus
            // on only while this is set.
            editing_ = true;
            // A text that is already writable is not loaded again, as that would overwrite what
            // was typed.
            if (editor_->IsReadOnly())
                (void)Load(EditorMode::Modify);
        }
        return;
    }
    if (!PartRect(Part::Area).contains(point) && !viewHasFocus) {
        editing_ = false;
        if (IsWritable() && Commit(EditorPrompt::Quiet, EditorMode::ReadOnly))
            view_.Repaint(false, false, false);
    }
}

void TInPlaceEditor::ViewFocused()
{
    if (!shown_ || !editing_)
        return;
    // With the lock lost, an untouched text goes back to read-only, while a changed one stays as
    // it is and the focus remains with the view.
    if (editor_->IsReadOnly() || HoldsLock())
        editor_->setFocus();
    else if (!editor_->IsModified())
        (void)Load(EditorMode::ReadOnly);
}

// The corners of the result are inclusive. With EditorTop at 100 and a header font 16 high, the
// header covers rows 100 to 118 and the editor starts at 120, leaving one row between them.
QRect TInPlaceEditor::PartRect(Part part) const
{
    const QRect client = view_.ClientRect();
    const int top = view_.EditorTop();
    const int headerHeight = QFontMetrics(view_.HeaderFont()).height();
    int left = client.left() + 6;
    int right = client.right() - 6;
    int upper = top;
    int bottom = client.bottom() - 6;
    switch (part) {
    case Part::Window:
    case Part::Text:
        upper = top + headerHeight + 2 * kBorder + 2;
        left = client.left() + 9;
        right = client.right() - 7;
        // Leaves the scroll bar out, so that ClickAt does not take scrolling for a wish to edit.
        if (part == Part::Text)
            right = client.right() - 6 - editor_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1;
        break;
    case Part::Header:
        bottom = top + headerHeight + 2 * kBorder;
        break;
    case Part::Area:
        break;
    }
    // Moves each part in alike: header and area begin 20 pixels from the client's left edge, as
    // ListPaneRect's pane does, and the editor 23.
    left += 14;
    return QRect(QPoint(left, upper), QPoint(right, bottom));
}

void TInPlaceEditor::Place()
{
    editor_->setGeometry(PartRect(Part::Window));
    const QRect strip = PartRect(Part::Header);
    const int h = strip.height();
    // The buttons are squares as high as the strip and touch each other: with h 19 and the right
    // edge at 593, edit starts at 498 and done at 517.
    editButton_->setGeometry(strip.right() - 5 * h, strip.top(), h, h);
    doneButton_->setGeometry(strip.right() - 4 * h, strip.top(), h, h);
    // At least one pixel, however low the strip is.
    const QSize icon(std::max(1, h - 4), std::max(1, h - 4));
    editButton_->setIconSize(icon);
    doneButton_->setIconSize(icon);
}

void TInPlaceEditor::PaintHeader(QPainter& painter) const
{
    const QRect strip = PartRect(Part::Header);
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(view_.GetBackColor());
    // A pen one pixel wide draws the right and bottom lines just outside the rectangle's size; one
    // less each way keeps the frame within the strip.
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    // The strip is as high as the header font, like the panes' own header strips: its title is in that font.
    painter.setFont(view_.HeaderFont());
    const QFontMetrics metrics(view_.HeaderFont());
    // drawText takes the baseline, so the ascent is added to put the top of the letters under the
    // border.
    painter.drawText(strip.left() + 10, strip.top() + kBorder + metrics.ascent(),
                     LoadText(StringId::FieldText));
    painter.restore();
}

}  // namespace qv
