/*
 * Fills the program-wide selection from a view's panes by walking their indexes between two keys.
 * Select All and Shift-click differ only in the bounds they work out and in how they clear the old
 * selection; SelectEntriesInRange does the walk for both. Each caller holds a batch object during
 * the walk and redraws the frames of all panes afterwards.
 */
#include "views/navigation/Selecting.h"

#include "entries/Entry.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/keyindex/KeyOrder.h"
#include "views/ViewWindow.h"

#include <QApplication>
#include <QGuiApplication>

namespace qv {
namespace {

/// The hourglass while a long walk runs, and menu updates held back until the selection is complete.
class TSelectionBatch {
public:
    // The previous setting is kept, not assumed to be off, so a batch inside another one leaves
    // the outer deferral in force.
    TSelectionBatch() : deferred_(gSelection.SetDeferred(true))
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TSelectionBatch()
    {
        // The setting goes back before updateMenu is called, so the one update for the whole batch
        // does not run under this batch's own deferral.
        gSelection.SetDeferred(deferred_);
        if (gSelection.updateMenu)
            gSelection.updateMenu();
        QGuiApplication::restoreOverrideCursor();
    }
    TSelectionBatch(const TSelectionBatch&) = delete;
    TSelectionBatch& operator=(const TSelectionBatch&) = delete;

private:
    bool deferred_;
};

SelectedRow RowOf(const TEntry& entry, RecordId record)
{
    return {record, entry.Type(), entry.Header().HasRepeatSlot(), entry.IsMultiDay(), entry.currentKey};
}

SelectedRow RowOf(const TEntryBox& box)
{
    return {box.record, box.Type(), box.repeatSlot >= 0 || box.IsOccurrence(), box.IsMultiDay(), box.key};
}

void RedrawSelection(TViewWindow& view)
{
    for (const PaneSlot& slot : view.Panes())
        slot.pane->RedrawFrames();
}

}  // namespace

bool SelectEntriesInRange(TViewWindow& view, TViewPane& pane, KeyBound from, KeyBound to)
{
    TEntry entry(view.Session(), view.Type(), view.Flags());
    if (!view.BeginPaneAccess(pane))
        return false;
    const IndexKind index = pane.Index();
    auto found = view.SeekForward(pane, entry, from.key, from.occurrence, kAllTypes);
    // Both ends are inclusive. The occurrence flags take part in the comparison, so entries with
    // equal keys are still told apart at the upper bound.
    while (found &&
           CompareEntryKeys(index, entry.currentKey, to.key, entry.occurrenceFlag, to.occurrence) <= 0) {
        // A series or a multi-day entry is met once for every occurrence or day: it is added once and stays.
        if (entry.CanView() && !gSelection.IsSelected(*found))
            gSelection.Toggle(RowOf(entry, *found), Anchor::Keep);
        found = view.NextEntry(pane, entry, kAllTypes);
    }
    // Running off the end of the index is a normal finish, as when `to` lies beyond the last key;
    // any other error means the walk was cut short. The result is taken before EndPaneAccess
    // closes the pane.
    const bool complete = ClearEndOfIndex() || ErrorCode == Error::None;
    view.EndPaneAccess(pane);
    return complete;
}

void SelectAllOf(TViewWindow& view, const std::function<bool(const TViewPane&)>& shown)
{
    const TSelectionBatch batch;
    gSelection.Clear(true, false);
    for (const PaneSlot& slot : view.Panes()) {
        TViewPane& pane = *slot.pane;
        if (shown && !shown(pane))
            continue;
        KeyBound from{view.InitStartKey(pane), false};
        KeyBound to{view.InitEndKey(pane), true};
        // A descending pane starts at its highest key, but the walk runs forward in index order.
        // Only the keys change places: the occurrence flags belong to the lower and upper ends.
        if (pane.IsDescending())
            std::swap(from.key, to.key);
        (void)SelectEntriesInRange(view, pane, from, to);
    }
    RedrawSelection(view);
}

void SelectAllBetween(TViewWindow& view, TViewPane& pane, KeyBound from, KeyBound to)
{
    const TSelectionBatch batch;
    gSelection.Clear(true, false);
    (void)SelectEntriesInRange(view, pane, from, to);
    RedrawSelection(view);
}

void SelectRangeTo(TViewWindow& view, TViewPane& pane, const TEntryBox& box)
{
    if (box.IsEmpty())
        return;
    if (!gSelection.HasOwner()) {
        gSelection.SelectOnly(RowOf(box), Anchor::Move);
        RedrawSelection(view);
        return;
    }
    const TSelectionBatch batch;
    KeyBound anchor{gSelection.AnchorKey(), gSelection.AnchorHasRecurrence()};
    KeyBound clicked{box.key, box.IsOccurrence()};
    // With the anchor on the 20th and a click on the 5th, the two bounds change places, flags
    // included, and the walk runs from the 5th to the 20th.
    if (CompareEntryKeys(pane.Index(), anchor.key, clicked.key, anchor.occurrence, clicked.occurrence) > 0)
        std::swap(anchor, clicked);
    // The anchor was copied into a bound above, before the selection is cleared.
    gSelection.Clear(false, false);
    (void)SelectEntriesInRange(view, pane, anchor, clicked);
    RedrawSelection(view);
}

}  // namespace qv
