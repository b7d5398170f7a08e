#pragma once

#include "editing/entry/EntryForm.h"

// The run of Multiple Modify over the selection, with its progress dialog.

namespace qv {

/// Applies a template to every selected entry, behind a progress dialog when there are several, and then
/// reports in one box how many stayed unchanged.
class TMultipleModifyRun : public TMultipleModify {
public:
    /// True once the run has been made, whatever it could not change.
    bool Apply(TEntry& templateEntry) override;
};

/// Gives the entry dialog's Multiple Modify form a working OK. Start-up calls it once, before any dialog.
void InstallMultipleModify();

}  // namespace qv
