#pragma once

#include "entries/EntryNotice.h"
#include "entries/SessionServices.h"
#include "entries/ViewType.h"
#include "entries/people/Criteria.h"
#include "storage/EntryType.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What entries need of the layers above them.

namespace qv {

class TEntry;

struct ActiveView {
    ViewType type = ViewType::None;
    PackedDateTime date;      ///< the day that it shows
    std::uint32_t param = 0;  ///< for the entry objects that serve it
};

enum class EditedEntry { None, Stored, Failed };

/// The open views. The base class is a program with none.
class TViews {
public:
    virtual ~TViews() = default;

    virtual std::optional<ActiveView> Active() const { return std::nullopt; }

    /// Whether the active view's filter lets the entry through.
    virtual bool IncludesEntry(TEntry&) { return true; }

    /// When the active view's own editor holds an entry, stores what was typed there and reads the entry into
    /// the object. The modify lock then passes to the caller.
    virtual EditedEntry SaveEditedEntry(TEntry&) { return EditedEntry::None; }

    virtual void NotifyViewsEntryChanged(TEntry&) {}
    /// While a batch lasts, the views are not told of each entry saved or deleted; when the outermost batch
    /// ends, they are told once of a change to any entry. For runs that change many entries, such as an
    /// import.
    virtual void BeginEntryBatch() {}
    virtual void EndEntryBatch() {}

    /// The active view's search; null when no view is active.
    virtual WhoCatCriteria* ActiveCriteria() { return nullptr; }
    virtual void ForEachCriteria(const std::function<void(WhoCatCriteria&)>&) {}
};

/// Holds the views' news of single entries back for its lifetime; Refresh tells them of what has changed so
/// far.
class TViewBatch {
public:
    explicit TViewBatch(TViews& views) : views_(views) { views_.BeginEntryBatch(); }
    TViewBatch(const TViewBatch&) = delete;
    TViewBatch& operator=(const TViewBatch&) = delete;
    ~TViewBatch() { views_.EndEntryBatch(); }

    void Refresh()
    {
        views_.EndEntryBatch();
        views_.BeginEntryBatch();
        lastRefresh_ = std::chrono::steady_clock::now();
    }

    /// Refresh, unless the views were told less than gViewRefreshInterval ago: a run that calls this once a
    /// batch of entries keeps the views up to date without spending its time on them.
    void RefreshIfDue()
    {
        if (std::chrono::steady_clock::now() - lastRefresh_ >= gViewRefreshInterval)
            Refresh();
    }

    /// Tests shorten it.
    static inline std::chrono::milliseconds gViewRefreshInterval{1000};

private:
    TViews& views_;
    std::chrono::steady_clock::time_point lastRefresh_ = std::chrono::steady_clock::now();
};

/// The members' alarm mailboxes. Entries are passed with their text in ANSI.
class TAlarms {
public:
    virtual ~TAlarms() = default;

    /// Replaces the alarms of the entry's old copy, if it has one, with those of the entry.
    [[nodiscard]] virtual bool PostEntryAlarms(const TEntry& entry) = 0;
    [[nodiscard]] virtual bool CancelEntryAlarms(const TEntry& entry) = 0;

    /// Moves the alarms of a series on to its next occurrence.
    virtual bool RefreshEntryAlarms(const TEntry& entry) = 0;

    /// Rings at once for the recipients of an urgent entry.
    virtual bool PostMessageAlarms(const TEntry& entry) = 0;

    /// Puts the current user's mailbox in order after a database was opened.
    virtual void RebuildUserAlarms() = 0;
};

class TNetwork {
public:
    virtual ~TNetwork() = default;
    virtual void SendQVNetMessage(const EntryNotice& notice) = 0;
};

class TMail {
public:
    virtual ~TMail() = default;
    /// True when the mail was handed over. False when it did not go (a login that was cancelled or refused, a
    /// recipient or a server that failed); then the user has been told why.
    [[nodiscard]] virtual bool SendExternalMail(EntryType type, const std::vector<std::string>& addresses,
                                                const std::string& text) = 0;

    /// For the user to complete and send in the mail system's own window. A service without one sends at
    /// once.
    virtual void SendInteractiveMail(EntryType type, const std::vector<std::string>& addresses,
                                     const std::string& text)
    {
        static_cast<void>(SendExternalMail(type, addresses, text));
    }
};

/// What to delete of a recurring entry.
struct OccurrenceChoice {
    enum class Scope { SingleOccurrence, WholeSeries, AllSelectedSeries };

    Scope scope = Scope::SingleOccurrence;
    PackedDateTime date;  ///< of the single occurrence
};

/// How a received entry is answered.
struct AnswerOptions {
    enum class Scope {
        Entry,     ///< its read, keep and declined sets take the answer, and it is saved or deleted
        Question,  ///< only the question is asked, for a task and a reply; the entry stays as it is
    };

    Scope scope = Scope::Entry;

    // Results.
    bool memberListsChanged = false;  ///< some entry answered has left the current member's message lists
};

/// The dialogs that saving, deleting and finishing may need. The base class is a user who cancels them all.
class TEntryPrompts {
public:
    virtual ~TEntryPrompts() = default;

    virtual std::optional<OccurrenceChoice> AskWhichOccurrence(const TEntry& /*series*/,
                                                               PackedDateTime /*proposed*/)
    {
        return std::nullopt;
    }

    /// The file that is to take the text of an entry that could not be saved.
    virtual std::optional<std::string> AskRescueFile(const std::string& /*startDirectory*/)
    {
        return std::nullopt;
    }

    /// Shows an incoming entry, read under its modify lock, for an answer, and gives the lock back. False
    /// only when the answer could not be stored, with ErrorCode set: one that needs no answer, or that the
    /// user cancelled, is true.
    virtual bool RespondTo(TEntry& entry, AnswerOptions& options);

    /// Runs the entry dialog, which saves the entry. False when it was cancelled.
    virtual bool EditConvertedEntry(TEntry&) { return false; }
};

/// Not owned. Alarms, network and mail are null while they are not bound; the others never are.
struct Services {
    Services();

    TViews* views;
    TEntryPrompts* prompts;
    TAccessPrompts* accessPrompts;
    TFrame* frame;
    TAlarms* alarms = nullptr;
    TNetwork* network = nullptr;
    TMail* mail = nullptr;
};

}  // namespace qv
