#pragma once

#include "editing/drop/EntryDrop.h"

#include <functional>

// The drag of a pane reaches the views through the frame, which knows their order on the desktop and who may
// drop at all. The frame installs its router; without one nothing takes a drop.

namespace qv {

class TViewPane;
class TViewWindow;
struct DraggedEntry;
struct DragInfo;
struct TEntryBox;
enum class DropAnswer : std::uint8_t;

struct DropRouter {
    /// The view that takes the entry, asked in the order of the desktop; null when none.
    std::function<TViewWindow*(const DraggedEntry&)> findTarget;
    /// After a drop: every view hears that anything may have changed, and those out of date repaint.
    std::function<void()> entriesChanged;
};

void SetDropRouter(DropRouter router);

/// The view under the drag's point that takes it, with the drag's cursor set; null when none does.
TViewWindow* FindDropTarget(DragInfo& drag);

/// The drag ended over `drag.target`: it drops there, and every view hears of the change. False when the
/// drop was refused or failed.
bool DropOnTarget(DragInfo& drag);

// For the views' QueryDrop and DropEntry.

/// What the dragged box holds, as the drop rules take it.
DroppedEntry DroppedOf(const TEntryBox& box);

/// A view's answer for a place under the point: it takes the entry, with the cursor of what the drop does,
/// or refuses it.
DropAnswer AnswerFor(const DraggedEntry& entry, DropPlace place);

}  // namespace qv
