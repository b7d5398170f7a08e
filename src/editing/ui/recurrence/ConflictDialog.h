#pragma once

#include "widgets/HelpDialog.h"

#include <memory>
#include <vector>

#ifndef Q_MOC_RUN
#include "storage/storfmgr/RecordTypes.h"
#endif

namespace qv {

class TEntry;

/// "Conflict Checking": the entries that may collide with the one being saved, two lines each. OK goes on
/// with the save, Cancel goes back to the entry.
class TConflictDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `entry` is the one under test; `conflicts` come from FindConflicts.
    TConflictDialog(const TEntry& entry, const std::vector<RecordId>& conflicts, QWidget* parent);
    ~TConflictDialog() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets_;
};

/// What the entry dialog does at OK before it saves a Schedule entry: when the member wants conflicts found,
/// finds them and, if there are any, lets the user choose. True when the save may go on. A check that
/// cannot run says so ("Not enough memory to perform conflict checking") and lets the save go on. For an
/// occurrence being split off, `splitFrom` names its series, which is then not counted.
bool ConfirmConflicts(TEntry& entry, QWidget* parent, RecordId splitFrom = 0);

}  // namespace qv
