/*
 * Switches gSelection to deferred on construction and hands SetDeferred's returned value back on
 * destruction.
 */
#include "views/pane/SelectionMenus.h"

#include "entries/selection/EntrySelection.h"

namespace qv {

TDeferSelectionMenus::TDeferSelectionMenus() : earlier_(gSelection.SetDeferred(true)) {}

TDeferSelectionMenus::~TDeferSelectionMenus()
{
    gSelection.SetDeferred(earlier_);
}

}  // namespace qv
