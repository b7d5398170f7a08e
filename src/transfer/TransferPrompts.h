#pragma once

#include "entries/Change.h"
#include "entries/people/Members.h"
#include "storage/EntryType.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the transfers need of the windows. The runs themselves have none: an import, an export or an archive
// runs the same whether a dialog, the rebuild or mail merge started it. Boxes go through ShowMessage.
namespace qv {

class TEntry;

/// The thermometer panes of the transfers.
enum class ProgressPane { Exporting, Deleting, Importing };

/// Where a run shows how far it got, and learns that the user wants it to stop. The base shows nothing and
/// never stops.
class TTransferProgress {
public:
    virtual ~TTransferProgress() = default;
    virtual void ShowProgress(ProgressPane /*pane*/, std::uint32_t /*total*/) {}
    /// The word in front of the count, as "Line:".
    virtual void SetLabel(std::string_view /*label*/) {}
    virtual void SetProgress(std::uint32_t /*done*/, std::uint32_t /*total*/) {}
    /// Lets waiting events in, at most every so often; true once the user asked to stop, by Esc or Cancel.
    virtual bool Pump() { return false; }
    virtual void HideProgress() {}
};

/// A user of an export file who is no member of the open database.
struct UnknownUserQuestion {
    std::string userName;       ///< the login name, up to 8 characters, ANSI
    std::string assigneeName;   ///< the user's shared assignee name in the file
    std::string description;    ///< of that name: the user's full name
    std::string currentMember;  ///< the shared assignee name of whoever imports, up to 8 characters
    bool mayAdd = false;        ///< only the Supervisor adds users
    /// Adds the user to the system, if need be, and to the database; the member's number, or nothing when
    /// that failed or was cancelled, and then the user chooses again.
    std::function<std::optional<MemberNumber>()> addUser;
};

/// What becomes of an unknown user's entries.
struct UnknownUserAnswer {
    enum class Choice { Added, Assigned, Skipped };
    Choice choice = Choice::Skipped;
    MemberNumber member = kPublicMember;  ///< of an added user
};

/// How a pair of entries with one creation stamp is settled.
enum class ReconcileDecision : std::int16_t {
    Failed = -1,
    Ask = 3,
    TakeIncoming = 4,
    KeepExisting = 5,
    KeepBoth = 6,
};

/// Two entries with one creation stamp that both changed since the last export.
struct ReconcileQuestion {
    const TEntry& existing;
    const TEntry& incoming;
    ChangeFlags changes;
    bool mayViewExisting = true;  ///< false: that side shows only that it may not be viewed
    bool mayViewIncoming = true;
};

/// The questions of the runs. The base class is a user who never adds a user and keeps what is there, as
/// the rebuild needs.
class TTransferPrompts {
public:
    virtual ~TTransferPrompts() = default;
    /// Asked once for each user and file. The dialog ends only by a choice.
    virtual UnknownUserAnswer AskUnknownUser(const UnknownUserQuestion& /*question*/) { return {}; }
    /// KeepExisting, TakeIncoming or KeepBoth.
    virtual ReconcileDecision AskReconcile(const ReconcileQuestion& /*question*/)
    {
        return ReconcileDecision::KeepExisting;
    }
    /// When the translator offers several sections for a kind: the row chosen, or nothing to leave the kind
    /// out.
    virtual std::optional<int> ChooseSection(EntryType /*type*/, const std::vector<std::string>& /*sections*/)
    {
        return 0;
    }
};

}  // namespace qv
