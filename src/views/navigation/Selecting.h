#pragma once

#include "storage/keyindex/IndexKey.h"

#include <functional>

// Adding a view's entries to the program's selection (gSelection). Every entry met is added once, never
// toggled: a series whose occurrences or a multi-day entry whose days are met several times stays selected.

namespace qv {

class TViewPane;
class TViewWindow;
struct TEntryBox;

struct KeyBound {
    IndexKey key{};
    bool occurrence = false;
};

/// Adds every entry of the pane from `from` to `to`, in index order, that the user may view. False when the
/// pane could not be read; what was added stays.
bool SelectEntriesInRange(TViewWindow& view, TViewPane& pane, KeyBound from, KeyBound to);

/// Select All: every pane of the view, start to end; with `shown`, only the panes that it keeps (those that a
/// zoomed planner shows).
void SelectAllOf(TViewWindow& view, const std::function<bool(const TViewPane&)>& shown = {});

/// Select All for a view that takes less than its pane shows (the Monthly Planner's month, without the days
/// of the months around it): the selection is cleared and the pane's entries from `from` to `to` added, as
/// SelectAllOf does.
void SelectAllBetween(TViewWindow& view, TViewPane& pane, KeyBound from, KeyBound to);

/// Shift and a click: without an anchor just the box; else the entries from the anchor to the box, whichever
/// lies lower, in place of what was selected, with the anchor kept.
void SelectRangeTo(TViewWindow& view, TViewPane& pane, const TEntryBox& box);

}  // namespace qv
