#pragma once

#include "editing/entry/EntryForm.h"
#include "entries/Services.h"

#include <optional>
#include <variant>

// How an entry is opened for its dialog, and let go of afterwards: which lock the edit holds, whether it may
// change the entry, and which occurrence of a series it changes.

namespace qv {

/// What the frame asks of the entry dialog: one entry to open, or a new one to make.
struct EditRequest {
    RecordId record = 0;                   ///< 0: a new entry
    EntryType type = EntryType::Schedule;  ///< of a new entry
    bool multipleModify = false;           ///< edit a template for every selected entry (record 0)
    bool dialer = false;                   ///< an Address entry in the Phone Dialer form
};

enum class EditResult {
    Saved,      ///< the dialog ended with OK
    Cancelled,  ///< the user cancelled, or was refused: no viewing rights, read-only declined, no occurrence
    Failed,     ///< ErrorCode says why; a failed save also ends here
};

/// The questions of opening an entry.
class TOpenPrompts {
public:
    virtual ~TOpenPrompts() = default;

    virtual void NoViewingRights() = 0;

    /// Someone else holds the entry: true to view it read-only.
    virtual bool OfferReadOnly() = 0;

    /// One occurrence (from `proposed` on) or the whole series; nothing when cancelled.
    virtual std::optional<OccurrenceChoice> AskOccurrence(const TEntry& series, PackedDateTime proposed) = 0;
};

/// An entry that is open for its dialog.
struct OpenedEntry {
    EntryForm form = EntryForm::Schedule;
    bool mayModify = true;
    bool multipleModify = false;
    std::optional<RecordId> series;  ///< the series from which the entry was split off
    PackedDateTime occurrence;       ///< the occurrence that the entry was split off as
    RecordId locked = 0;             ///< whose modify lock the edit holds; 0 none
    std::int32_t caretOffset = 0;    ///< where the caret starts in the text, as after a reply's quotation
};

/// The type of a Multiple Modify template: the one that every selected entry shares, else the active view's,
/// else without a view the requested one (Multiple for whatever has no form of its own).
EntryType MultipleModifyType(std::optional<ViewType> activeView, EntryType requested);

/// Reads or makes the entry, and settles how it is edited. A result instead means that no dialog is to run:
/// Cancelled after a refusal or a cancelled question, Failed with ErrorCode set. Nothing stays locked then.
std::variant<OpenedEntry, EditResult> OpenForEdit(TEntry& entry, const EditRequest& request,
                                                  TOpenPrompts& prompts);

/// Gives back the lock that the edit holds, whatever became of the dialog. For an occurrence that was split
/// off, that is the series' lock.
void ReleaseEdit(TEntry& entry, OpenedEntry& opened);

}  // namespace qv
