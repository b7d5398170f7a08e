#pragma once

#include "entries/ViewType.h"
#include "entries/kinds/FieldCode.h"
#include "resources/CommandId.h"
#include "storage/EntryType.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace qv {

class TDatabaseSession;
class TEntry;
class TViewPane;
class TViewSearch;
class TViewWindow;
struct DragInfo;
struct TEntryBox;

/// What a pane needs of the view that owns it. TViewWindow gives it to every pane it makes; the defaults are
/// those of a view that adds nothing.
///
/// The walks give the record number of the entry they read into the cursor, or nothing at the end of the
/// range. Every walk runs between BeginPaneAccess and EndPaneAccess, which lock the pane's key index for that
/// time only and keep the repeat table in this view's state.
class TPaneHost {
public:
    virtual ~TPaneHost() = default;

    virtual TDatabaseSession& Session() = 0;
    virtual ViewType PaneViewType() const = 0;
    /// The view's flags, which every entry cursor made for the view receives.
    virtual std::uint32_t PaneViewFlags() const { return 0; }

    // --- Walking ----------------------------------------------------------------------------------------

    /// False: the index could not be locked, and the pane must not be read.
    virtual bool BeginPaneAccess(TViewPane& pane) = 0;
    virtual void EndPaneAccess(TViewPane& pane) = 0;
    /// At or after the key in index order (SeekForward) or at or before it (SeekBackward), passing over
    /// what the view leaves out.
    virtual std::optional<RecordId> SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                bool occurrence, TypeMask types) = 0;
    virtual std::optional<RecordId> SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                 bool occurrence, TypeMask types) = 0;
    virtual std::optional<RecordId> NextEntry(TViewPane& pane, TEntry& entry, TypeMask types) = 0;
    virtual std::optional<RecordId> PrevEntry(TViewPane& pane, TEntry& entry, TypeMask types) = 0;

    /// The view's search, whose filter the walks apply; null for a view without one. While a pane fills its
    /// page, the filter's queue collects the entries it turns down, and afterwards those leave the member's
    /// default results (TRejectedQueue).
    virtual TViewSearch* Search() { return nullptr; }

    /// Clears the repeat table's scan flag before a fill.
    virtual void ResetOccurrenceScan() {}
    /// Whether the repeat table must be brought to a date before the pane's next fill (its scan flag).
    virtual bool OccurrenceScanPending() const { return false; }
    /// Brings the repeat table to a date for the pane: the date of a key it jumps to, or with nothing the
    /// earliest (ascending) or latest (descending) valid date.
    virtual void RefreshOccurrences(TViewPane& /*pane*/, std::optional<std::uint32_t> /*packedDate*/) {}

    // --- The range of a pane ------------------------------------------------------------------------------

    /// The keys at which a walk of the pane starts and stops, in the pane's display order.
    virtual IndexKey InitStartKey(const TViewPane& pane) const;
    virtual IndexKey InitEndKey(const TViewPane& pane) const;
    /// The key at which the pane opens.
    virtual IndexKey GetPositionKey(const TViewPane& pane) const { return InitStartKey(pane); }
    /// Whether a key, with its record or occurrence, lies in what the view shows.
    virtual bool KeyInView(const TViewPane& /*pane*/, const IndexKey& /*key*/, RecordId /*record*/) const
    {
        return true;
    }

    /// The text of a cell of one of the view's own columns (a task's priority, a schedule's times); nothing
    /// leaves the cell to the entry's common texts.
    virtual std::optional<std::string> OwnCellText(const TEntry& /*entry*/, FieldCode /*field*/) const
    {
        return std::nullopt;
    }

    // --- Looks ------------------------------------------------------------------------------------------

    virtual QFont ViewFont() const = 0;
    virtual QFont HeaderFont() const;
    /// The title of a column; empty when the field has none.
    virtual QString GetFieldName(FieldCode field) const;
    /// Whether the view is the active one: only that one shows selection and focus.
    virtual bool IsActiveView() const { return true; }
    /// Whether a box's entry is selected, as this view shows it.
    virtual bool IsSelected(const TEntryBox& box) const;
    /// Whether the box is the current box of the view's current pane.
    virtual bool IsCurrentEntry(const TViewPane& pane, const TEntryBox& box) const;

    // --- What the pane asks the view to do
    // ------------------------------------------------------------------

    /// Insert, Enter or a double click on an empty box; minutes, or nothing for no time.
    virtual void NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/) {}
    /// Shift and a click: adds the entries from the selection's anchor to the box.
    virtual void SelectRange(TViewPane& /*pane*/, const TEntryBox& /*box*/) {}
    /// The current box changed: the view's editor shows its entry (read-only).
    virtual void LoadEditor() {}
    /// Button 872: shows or hides the view's editor.
    virtual void ToggleEditor() {}
    /// Whether the view's editor is shown, which hides the pane's button 872.
    virtual bool IsEditorShown() const { return false; }
    /// A command of the frame's Entry menu (modify, delete, finish ...).
    virtual void RunCommand(CommandId /*command*/) {}
    /// Whether the open database is a network database (a Message can be made only there).
    virtual bool IsNetworkDatabase() const { return false; }
    /// The view under the drag's point that takes the entry; it sets the drag's cursor. Null when none.
    virtual TViewWindow* FindDropTarget(DragInfo& /*drag*/) { return nullptr; }
    /// Drops the entry on the target, then tells every view and refreshes them. False when it was refused.
    virtual bool DropOn(TViewWindow& /*target*/, DragInfo& /*drag*/) { return false; }
    /// The window beside which a scroll bar's position tip opens.
    virtual QWidget* TipParent() = 0;
};

}  // namespace qv
