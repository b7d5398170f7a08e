// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "storage/Error.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/SearchResult.h"
#include "views/ViewWindow.h"
#include "views/inplace/InPlaceEditor.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Selecting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

// The panes of a view, and the walks with which they read the database through it.

namespace qv {
namespace {

/// A walk passes over a record that another workstation deleted after the index gave it.
template <class Step>
std::optional<RecordId> SkippingDeleted(Step step)
{
    auto found = step();
    // Only a deleted record is passed over: any other failure, or a plain end of the index, leaves
    // the loop with nothing found. The code is cleared before the next step, or the deletion just
    // skipped would be taken for that step's own outcome and the loop would run on past the real
    // end.
    while (!found && ErrorCode == Error::RecordDeleted) {
        ErrorCode = Error::None;
        found = step();
    }
    return found;
}

}  // namespace

TDatabaseSession& TViewWindow::Session()
{
    return gDatabase;
}

bool TViewWindow::IsNetworkDatabase() const
{
    return gDatabase.header.IsNetworkDatabase();
}

QRect TViewWindow::ClientRect() const
{
    return client_->rect();
}

TViewPane* TViewWindow::CreatePane(int n)
{
    return new TViewPane(*this, n, client_);
}

bool TViewWindow::CreatePanes()
{
    for (int n = 0; n < GetPaneCount(); ++n) {
        TViewPane* pane = CreatePane(n);
        // A pane can exist and still have failed, so the error code is tested as well. The failed
        // pane has no slot in panes_ yet and can be deleted here without leaving a dangling
        // pointer behind.
        if (pane == nullptr || ErrorCode != Error::None) {
            delete pane;
            return Fail(Error::OutOfMemory);
        }
        pane->SetOrder(GetPaneIndex(n), IsPaneDescending(n));
        // Through this filter a press on the pane reaches eventFilter, which makes the pane the
        // current one.
        pane->installEventFilter(this);
        // A new current box also makes its pane the current one, and that must happen before the
        // editor is loaded, since the editor follows the view's current entry.
        connect(pane, &TViewPane::CurrentBoxChanged, this, [this, pane] {
            currentPane_ = pane;
            LoadEditor();
        });
        pane->show();
        panes_.push_back({{}, pane});
    }
    currentPane_ = panes_.empty() ? nullptr : panes_.front().pane;
    return true;
}

// The slots go together with their panes, and currentPane_ is cleared because it points to one of
// them.
void TViewWindow::DestroyPanes()
{
    for (PaneSlot& slot : panes_)
        delete slot.pane;
    panes_.clear();
    currentPane_ = nullptr;
}

// The start key is where a pane begins to read, not the lowest key: all 0x00 bytes for an
// ascending pane, all 0xFF for a descending one. InitEndKey mirrors it, and IsBeyondRange relies
// on the two being opposite ends.
IndexKey TViewWindow::InitStartKey(const TViewPane& pane) const
{
    IndexKey key;
    key.fill(IsPaneDescending(pane.Number()) ? 0xFF : 0x00);
    return key;
}

IndexKey TViewWindow::InitEndKey(const TViewPane& pane) const
{
    IndexKey key;
    key.fill(IsPaneDescending(pane.Number()) ? 0x00 : 0xFF);
    return key;
}

void TViewWindow::LayoutPanes()
{
    // Set before the loop, so that each PlacePane call already finds the editor's upper edge for
    // the new client size.
    editorTop_ = ClientRect().bottom() - TInPlaceEditor::kAreaHeight;
    for (PaneSlot& slot : panes_) {
        PlacePane(slot);
        slot.pane->setGeometry(slot.rect);
        slot.pane->Resize();
    }
    if (inPlace_ && inPlace_->IsShown())
        inPlace_->Place();
}

void TViewWindow::ResetPanes(bool atCurrentDate)
{
    // The view now stands on a day without a time of day. The key made below therefore puts in
    // minute 0 itself, to land at the start of that day.
    currentDate_ = currentDate_.WithMinute(kNoTime);
    for (const PaneSlot& slot : panes_) {
        TViewPane& pane = *slot.pane;
        pane.ResetSelection();
        // Only an ascending pane is moved to the current date; a descending one stays where
        // ResetSelection left it.
        if (atCurrentDate && !pane.IsDescending())
            pane.SelectKey(pane.Index(), MakeDateKey(currentDate_.WithMinute(0), EntryType::Schedule), false);
    }
}

void TViewWindow::ReorderPanes()
{
    for (const PaneSlot& slot : panes_) {
        slot.pane->SetOrder(GetPaneIndex(slot.pane->Number()), IsPaneDescending(slot.pane->Number()));
        slot.pane->ResetSelection();
    }
}

void TViewWindow::ViewMenuCommand(CommandId)
{
    for (const PaneSlot& slot : panes_) {
        slot.pane->SetOrder(GetPaneIndex(slot.pane->Number()), IsPaneDescending(slot.pane->Number()));
        slot.pane->ResetSelection();
    }
    LayoutPanes();
    Repaint();
}

// Returns the new state of the time column. The panes are laid out again before they are drawn,
// and the last argument of Repaint keeps the in-place editor out of it: nothing is committed or
// reloaded.
bool TViewWindow::ToggleTimeOnList()
{
    flags_ ^= view_flag::kShowTimeOnList;
    LayoutPanes();
    Repaint(false, false, false);
    return (flags_ & view_flag::kShowTimeOnList) != 0;
}

void TViewWindow::Repaint(bool erase, bool invalidate, bool commit)
{
    // Noted before the commit below, which asks for read-only mode; afterwards the editor could no
    // longer tell that it was being edited.
    const bool editing = inPlace_ && inPlace_->IsEditing();
    // The text is committed before the panes read the database, so that they already list what was
    // just typed. The result is dropped: a repaint goes on even if the commit fails.
    if (commit && inPlace_ && inPlace_->IsShown() && inPlace_->IsWritable())
        (void)inPlace_->Commit(EditorPrompt::Quiet, EditorMode::ReadOnly);
    for (const PaneSlot& slot : panes_)
        slot.pane->Refresh(erase, true);
    if (invalidate)
        update();
    // The editor is loaded again only if it is no longer writable. If the commit above left it
    // writable, loading would replace text that has not been saved. An editor that was in use
    // before goes back to Modify.
    if (commit && inPlace_ && inPlace_->IsShown() && !inPlace_->IsWritable())
        (void)inPlace_->Load(editing ? EditorMode::Modify : EditorMode::ReadOnly);
}

// A view without a current pane has nothing that could be invalid and passes the check, while a
// pane whose index cannot be opened fails it. EndPaneAccess is called only after a successful
// BeginPaneAccess, which cleans up after itself when it fails.
bool TViewWindow::CheckCurrentEntry()
{
    if (currentPane_ == nullptr)
        return true;
    if (!BeginPaneAccess(*currentPane_))
        return false;
    const bool atStart = currentPane_->IsCurrentValid();
    EndPaneAccess(*currentPane_);
    return atStart;
}

QColor TViewWindow::GetBackColor() const
{
    switch (type_) {
    case ViewType::TaskList:
        return {159, 159, 191};
    case ViewType::Notebook:
        return {255, 255, 127};
    case ViewType::AddressBook:
        return {164, 200, 247};
    case ViewType::Messages:
        return {225, 159, 191};
    case ViewType::GlobalList:
        return {240, 202, 166};
    default:
        return {192, 223, 192};
    }
}

// Boxes are compared by address, so the caller must pass the pane's own box and not a copy of it.
bool TViewWindow::IsCurrentEntry(const TViewPane& pane, const TEntryBox& box) const
{
    return active_ && currentPane_ == &pane && pane.CurrentBox() == &box;
}

// --- Walking --------------------------------------------------------------------------------------------

bool TViewWindow::ListsOverdue() const
{
    // The Daily Planner lists overdue entries on today's page and on earlier ones, but not on a
    // later day's page.
    return type_ == ViewType::TaskList ||
           (type_ == ViewType::DailyPlanner && CompareDates(currentDate_, gNow) <= 0);
}

// True means that the repeat table was worked out anew, false that this view's saved state served.
// TakeInChangedEntry depends on the difference: only a table that was not recomputed still holds a
// changed series at its old place.
bool TViewWindow::LoadOccurrences(TViewPane&)
{
    const auto restored = Session().repeatTable.RestoreRepeatTableState(
        sequence_, nullptr, *tableState_, currentDate_, ListsOverdue() ? Overdue::Listed : Overdue::Skipped);
    return restored == Restored::Recomputed;
}

// Opens a read that EndPaneAccess must close, but only if this returns true. There is one
// walkSearch_ for each view, so two accesses of the same view must not be nested: the inner one
// would overwrite the search that the outer one has to put back.
bool TViewWindow::BeginPaneAccess(TViewPane& pane)
{
    // While a pane reads, its view's search decides what the index shows, whichever view is active.
    walkSearch_ = gCurrentSearch;
    if (SearchResult* search = Search())
        gCurrentSearch = search;
    LoadOccurrences(pane);
    TDatabaseSession& session = Session();
    if (!session.keyIndex.SwitchIndex(std::nullopt, pane.Index())) {
        gCurrentSearch = walkSearch_;
        return false;
    }
    // EntryChanged compares these two counters with the current ones to learn whether anything
    // moved since this read.
    indexCounter_ = session.keyIndex.ReadHeaderWord(pane.Index());
    tableCounter_ = session.repeatTable.ChangeCounter();
    return true;
}

// Undoes BeginPaneAccess: the repeat table's state is saved for this view's next restore, the
// index is released, and the search that was current before comes back.
void TViewWindow::EndPaneAccess(TViewPane& pane)
{
    TDatabaseSession& session = Session();
    session.repeatTable.SaveRepeatTableState(*tableState_);
    const TKeepError keep;
    session.keyIndex.SwitchIndex(pane.Index(), std::nullopt);
    gCurrentSearch = walkSearch_;
}

// The tests run from cheap to dear: the key alone, then the record read from the database, then
// the view's filter. A null key skips the first, and a null entry skips the other two, so that a
// caller can ask about the key only.
bool TViewWindow::AcceptEntry(const TViewPane& pane, const IndexKey* key, RecordId record, TEntry* entry)
{
    if (key != nullptr && !KeyInView(pane, *key, record))
        return false;
    if (entry == nullptr)
        return true;
    // An occurrence whose entry has stopped recurring since the walk began has a key of its own by now.
    const TKeepError keep;
    return entry->Read(record, ReadMode::ListLine, LockType::Read) &&
           (!entry->occurrenceFlag || entry->Header().HasRepeatSlot()) && IncludesEntry(*entry);
}

// Example: a descending pane starts at 0xFF bytes and ends at 0x00. Walking forward in the index
// leads it back to its start, so the key is compared with 0xFF; walking backward leads it to its
// end, 0x00. The limit itself still belongs to the range.
bool TViewWindow::IsBeyondRange(const TViewPane& pane, const IndexKey& key, bool indexForward) const
{
    // In the index's own order a descending pane's range runs from its end key up to its start key.
    const bool towardsEnd = indexForward != pane.IsDescending();
    const IndexKey last = towardsEnd ? InitEndKey(pane) : InitStartKey(pane);
    return indexForward ? key > last : key < last;
}

// The shared loop of the four walks below. The first step may be a seek or a plain move; every
// later one is a plain move in the same direction.
template <class Step>
std::optional<RecordId> TViewWindow::WalkTo(TViewPane& pane, TEntry& entry, bool indexForward, Step firstStep,
                                            TypeMask types)
{
    // The cursor only moves: an entry is read once its key is known to be one that the view shows, and the
    // walk ends at the far end of the pane's range, not at the end of the index.
    const auto step = [&] {
        return indexForward ? entry.ReadNext(ReadMode::PositionOnly, types)
                            : entry.ReadPrev(ReadMode::PositionOnly, types);
    };
    if (ListsNothing(pane))
        return std::nullopt;
    for (auto found = SkippingDeleted(firstStep); found; found = SkippingDeleted(step)) {
        if (IsBeyondRange(pane, entry.currentKey, indexForward))
            return std::nullopt;
        // AcceptEntry fills the entry that the cursor belongs to, so on success the caller holds
        // the record's contents as well as its number. A record that is refused just leads to the
        // next step.
        if (AcceptEntry(pane, &entry.currentKey, *found, &entry))
            return found;
    }
    return std::nullopt;
}

// A hit clears whatever error code the refused records on the way left behind. Without a hit the
// code stays, so that the caller can tell a failure from an empty range.
std::optional<RecordId> TViewWindow::SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                 bool occurrence, TypeMask types)
{
    const auto found = WalkTo(
        pane, entry, true, [&] { return entry.ReadFirst(key, ReadMode::PositionOnly, occurrence, types); },
        types);
    if (found)
        ErrorCode = Error::None;
    return found;
}

std::optional<RecordId> TViewWindow::SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                  bool occurrence, TypeMask types)
{
    const auto found = WalkTo(
        pane, entry, false, [&] { return entry.ReadLast(key, ReadMode::PositionOnly, occurrence, types); },
        types);
    if (found)
        ErrorCode = Error::None;
    return found;
}

// Goes on from where the entry's cursor stands, so a seek or another step with the same entry must
// come first.
std::optional<RecordId> TViewWindow::NextEntry(TViewPane& pane, TEntry& entry, TypeMask types)
{
    return WalkTo(
        pane, entry, true, [&] { return entry.ReadNext(ReadMode::PositionOnly, types); }, types);
}

std::optional<RecordId> TViewWindow::PrevEntry(TViewPane& pane, TEntry& entry, TypeMask types)
{
    return WalkTo(
        pane, entry, false, [&] { return entry.ReadPrev(ReadMode::PositionOnly, types); }, types);
}

// --- Selection, editor and drops --------------------------------------------------------------------------

void TViewWindow::SelectRange(TViewPane& pane, const TEntryBox& box)
{
    SelectRangeTo(*this, pane, box);
}

void TViewWindow::SelectAll()
{
    SelectAllOf(*this);
}

TViewWindow* TViewWindow::FindDropTarget(DragInfo& drag)
{
    return qv::FindDropTarget(drag);
}

bool TViewWindow::DropOn(TViewWindow& target, DragInfo& drag)
{
    drag.target = &target;
    return DropOnTarget(drag);
}

// A visible view refuses an entry dropped within its own rectangle; anywhere else it passes,
// leaving the question open for others.
DropAnswer TViewWindow::QueryDrop(const DraggedEntry& entry)
{
    return isVisible() && rect().contains(mapFromGlobal(entry.globalPoint)) ? DropAnswer::Refuse
                                                                            : DropAnswer::Pass;
}

// The result keeps a pointer to the drag and must not outlive it.
DraggedEntry DraggedEntry::Of(DragInfo& drag)
{
    return {drag.box.record, drag.box.flags, drag.box.dateTime, drag.globalPoint, &drag};
}

void TViewWindow::CmToggleEditor()
{
    if (!IsListView(type_) || activeView_ != this)
        return;
    // The editor is made at its first use, which is why the other methods allow for its absence.
    if (!inPlace_)
        inPlace_ = std::make_unique<TInPlaceEditor>(*this);
    inPlace_->Toggle();
}

// An editor that is being written in is left alone, or moving to another box would replace its
// text.
void TViewWindow::LoadEditor()
{
    if (inPlace_ && inPlace_->IsShown() && !inPlace_->IsWritable())
        (void)inPlace_->Load(EditorMode::ReadOnly);
}

bool TViewWindow::LoadEditor(EditorMode mode)
{
    return inPlace_ && inPlace_->Load(mode);
}

// Without an editor there is nothing to save, which counts as success; LoadEditor, in contrast,
// reports failure then.
bool TViewWindow::CommitEditor(EditorPrompt prompt, EditorMode mode)
{
    return !inPlace_ || inPlace_->Commit(prompt, mode);
}

bool TViewWindow::IsEditorShown() const
{
    return inPlace_ && inPlace_->IsShown();
}

EditedEntry TViewWindow::SaveEditedEntry(TEntry& entry)
{
    return inPlace_ ? inPlace_->HandOver(entry) : EditedEntry::None;
}

void TViewWindow::ChildClicked(QPoint clientPoint, Qt::MouseButton button)
{
    // The editor hears of the click before currentPane_ changes, while the entry it shows still
    // belongs to the former pane. It gets every button; only the left one goes on to choose a
    // pane.
    if (inPlace_)
        inPlace_->ClickAt(clientPoint, button, hasFocus() || client_->hasFocus());
    if (button != Qt::LeftButton)
        return;
    // A click between the panes matches no slot and leaves the current pane as it was.
    for (const PaneSlot& slot : panes_)
        if (slot.rect.contains(clientPoint))
            currentPane_ = slot.pane;
    RedrawFrames();
}

void TViewWindow::keyPressEvent(QKeyEvent* event)
{
    // A key that the pane does not accept travels up through its parents and arrives here again.
    // passingKey_ then sends it to the base class instead of back to the pane, which would go on
    // without end.
    if (isMinimized() || currentPane_ == nullptr || passingKey_)
        return QMdiSubWindow::keyPressEvent(event);
    const TScopedValue passing(passingKey_, true);
    QCoreApplication::sendEvent(currentPane_, event);
}

void TViewWindow::focusInEvent(QFocusEvent* event)
{
    QMdiSubWindow::focusInEvent(event);
    if (inPlace_)
        inPlace_->ViewFocused();
}

bool TViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // isAncestorOf is false for the client area itself, whose presses TViewClient reports on
        // its own; without this test they would count twice. The position is relative to the child
        // and has to be mapped to the client area, where the slots' rectangles lie.
        if (auto* child = qobject_cast<QWidget*>(watched); child != nullptr && client_->isAncestorOf(child)) {
            const auto* press = static_cast<QMouseEvent*>(event);
            ChildClicked(child->mapTo(client_, press->position().toPoint()), press->button());
        }
    }
    // The press is only observed here; the base class decides whether it goes on to the child.
    return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace qv
