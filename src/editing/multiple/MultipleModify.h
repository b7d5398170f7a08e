#pragma once

#include "editing/entry/EntryForm.h"
#include "editing/multiple/WhoCatMerge.h"
#include "entries/selection/EntrySelection.h"

#include <string>

// Multiple Modify applies a template entry, which the entry dialog's Multiple Modify form fills in, to every
// selected entry. Only what the user touched in the form is marked in the template's change mask, and only
// that is applied: a field left "Unchanged" leaves every entry's own value alone.
//
// The template's two images play two parts. The working image holds the new values and, in its Who/Cat
// block, the names to add; the saved copy's Who/Cat block holds the names to take away. A few header words
// of a template mean something of their own (see below); a stored entry's header holds other things there.

namespace qv {

/// Set in a template's change mask when the Rights dialog answered whether modifiers may delete.
inline constexpr ChangeFlags kChangedDeleteRight = ChangeFlags::FromBits(1U << 25);

// Where a template keeps what the Rights dialog chose. The choice for the members who may view is kept in
// the saved copy's header, the one for those who may modify in the working header; both start as Select
// more. Whether the modify rights changed is a word of the working header. The viewing rights are unchanged
// for as long as the working rights word has Right::Chosen.

/// `rights` is WhoCatPart::Viewers or WhoCatPart::Modifiers.
WhoCatChoice RightsChoice(const TEntry& templateEntry, WhoCatPart rights);
void SetRightsChoice(TEntry& templateEntry, WhoCatPart rights, WhoCatChoice choice);
bool ModifyRightsChanged(const TEntry& templateEntry);
void SetModifyRightsChanged(TEntry& templateEntry, bool changed);

/// A template as each selected entry takes it, read once before the run. The template itself is left as
/// it is, so that it can be applied again.
struct ModifyPlan {
    ChangeFlags changes;
    RelativeChanges relative;
    EntryHeader values;     ///< dates, times, alarm, notice, priority, flags and rights of the template
    EntryWhoCatBlock add;   ///< the names to add
    EntryWhoCatBlock keep;  ///< every name but those to take away
    WhoCatChoice viewChoice = WhoCatChoice::SelectMore;
    WhoCatChoice modifyChoice = WhoCatChoice::SelectMore;
    bool viewRightsChanged = false;
    bool modifyRightsChanged = false;
};

ModifyPlan PlanOf(const TEntry& templateEntry);

/// Changes one entry, read under its modify lock, as the plan says, and saves it; an entry that comes out
/// as it was is not saved again. False when the current member may not modify it or the save failed; the
/// entry is then unchanged on the disk. A recurring entry keeps its date, alarm and advance notice, and an
/// entry never loses its last assignee.
[[nodiscard]] bool ApplyChangesToEntry(TEntry& entry, const ModifyPlan& plan);

/// The Who/Cat steps of ApplyChangesToEntry: the members concerned and their groups, then the rights, which
/// it takes only when the template changed assignees, addressees or rights. Both work on an entry that has
/// its saved copy.
void ApplyNotifyChanges(TEntry& entry, const ModifyPlan& plan);
void ApplyRightsChanges(TEntry& entry, const ModifyPlan& plan);

/// Applies the template to every entry of the selection and gives the number of those that stay unchanged:
/// in use elsewhere, not to be modified by the current member, or not saved. Progress is told as the
/// selection's Apply tells it. The caller reports the failures, once its progress dialog has gone.
int ApplyMultipleModify(const TEntry& templateEntry, const TEntrySelection& selection,
                        const TEntrySelection::Progress& progress = {});

/// Shows how many entries stayed as they were (ReportBatchFailures), unless none did.
void ReportMultipleModifyFailures(int count);

}  // namespace qv
