#pragma once

#include "entries/Services.h"
#include "entries/selection/BatchReport.h"
#include "entries/selection/EntrySelection.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

class TMainFrame;

// The frame commands that work on the entries selected in the active view: Delete, Finish, Modify and
// Duplicate of the selection, Copy Entry and Send External Email, with the question and the report of partial
// failures that the batches share. A batch over more than one entry shows the progress indicator, and Esc
// stops it before the next entry.

/// "Are you sure you want to Delete 2 entries from the database?"; in the Messages view it counts messages.
std::string FormatBatchQuestion(std::string_view verb, int count, bool messagesView);

/// True for Yes.
bool ConfirmBatch(std::string_view verb, int count, bool messagesView);

/// The entry dialog, which is another window's: it edits one entry (Multiple Modify: every selected one) and
/// saves it. Until one is set, Modify is greyed.
class TEntryEditor {
public:
    virtual ~TEntryEditor() = default;

    /// False when the user cancelled.
    virtual bool EditEntry(std::optional<RecordId> record, bool multipleModify) = 0;
};

/// Gives the frame the handlers of the commands of this file (Print has its own, in app/PrintWiring.h).
/// Modify is enabled only with an editor; calling this again with another, or none, replaces it.
void InstallSelectionCommands(TMainFrame& frame, TEntryEditor* editor = nullptr);

// The handlers, for the tests and for the frame's own callers (the Del key of a view).
void CmDelete(TMainFrame& frame);
void CmFinish(TMainFrame& frame);
void CmModify(TMainFrame& frame, TEntryEditor& editor);
void CmDuplicate(TMainFrame& frame);
void CmSendExternalEmail(TMainFrame& frame);

/// Runs the action over the selection, and gives the number of entries for which it failed. With more than
/// one entry the "Progress Indicator" shows done of count and Esc stops the batch before the next entry.
int ApplyToSelection(TEntry& entry, const TEntrySelection::Action& action);

}  // namespace qv
