#pragma once

#include "search/ViewSearch.h"
#include "storage/BitSet.h"
#include "storage/FileTable.h"
#include "storage/PackedDate.h"
#include "storage/storfmgr/Records.h"
#include "transfer/FieldOrders.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

class TDatabaseSession;
class TEntrySelection;
class TSearchPrompts;
class TTransferProgress;

/// Which entries an export takes.
enum class ExportChoice : std::uint8_t { Selected, AllInSearch, All };

/// How a run ended.
enum class RunOutcome : std::uint8_t {
    Completed,
    Stopped,  ///< by Esc or Cancel; what was written is a complete file
    Failed,   ///< a write failed, or the file could not be made; the user has been told
};

/// An entry as the export wrote it, so that an archive deletes it only when it is still as written.
struct WrittenEntry {
    RecordId record = 0;
    PackedDateTime modified;
};

/// One export: which entries, under which search, and what became of them. The Export dialog fills it in;
/// mail merge and the writers' tests make their own. While a writer runs, the export search is the program's
/// current search, which the entry walks honour, and afterwards the one before it is again.
class TExportRun {
public:
    TExportRun(TDatabaseSession& session, TTransferProgress& progress);
    TExportRun(const TExportRun&) = delete;
    TExportRun& operator=(const TExportRun&) = delete;
    ~TExportRun();

    TDatabaseSession& Session() const { return *session_; }
    TTransferProgress& Progress() const { return *progress_; }

    /// Starts from the criteria of the active view's search, when there is one, else from the member's
    /// default search, and computes the result. The search judges as the Global List does: messages by
    /// whether the member sent or received and kept them, and the member's own message lists are in it.
    void TakeSearch(const TViewSearch* active);

    /// Runs a command of the Search menu on the export search, and puts the member's messages back in.
    SearchOutcome RunSearch(SearchKind kind, TSearchPrompts& prompts);

    TViewSearch search;
    TEntryBitmap exportSet;  ///< the entries to take, once BuildExportSet has run
    ExportChoice which = ExportChoice::Selected;
    std::optional<PackedDateTime> modifiedSince;  ///< with All in Search
    std::optional<PackedDateTime> datedBefore;    ///< with All in Search
    bool allNames = false;  ///< keep every name of the lists, not only those that the entries use
    FieldOrders asciiOrders = DefaultAsciiOrders();

    // Results of the writers.
    std::uint32_t total = 0;       ///< the entries that the thermometer counts to
    std::uint32_t written = 0;     ///< frames or lines or records that went out
    std::uint32_t unreadable = 0;  ///< entries that could not be read, and so are missing from the file
    std::vector<WrittenEntry> writtenEntries;  ///< filled by WriteExportFile, for the archive's delete
    /// How the last WriteExportFile ended; Completed only once the whole file is on the disk.
    std::optional<RunOutcome> exportOutcome;

    /// Makes the export search the current search until the scope ends.
    class TPublished {
    public:
        explicit TPublished(TExportRun& run);
        TPublished(const TPublished&) = delete;
        TPublished& operator=(const TPublished&) = delete;
        ~TPublished();

    private:
        SearchResult* before_;
    };

    /// Whether an entry read during the walk belongs to the export: on All in Search the search's filter must
    /// accept it too.
    bool Accepts(TEntry& entry);

private:
    TDatabaseSession* session_;
    TTransferProgress* progress_;
};

/// Fills the export set by the choice: the selection, the search's result narrowed by the two dates, or all
/// that the member may view. Whatever the choice, the set holds only entries that the member may view: the
/// writers do not ask again. The dates count by the day: Modified Since keeps the entries modified on that
/// day or later, Dated Before those with an occurrence on an earlier day. The export search is the current
/// search while the indexes are walked. False when an index or the rights could not be read; the set then
/// holds nothing that it should not (after a failed walk, nothing at all), and ErrorCode says why.
[[nodiscard]] bool BuildExportSet(TExportRun& run, const TEntrySelection& selection);

/// Tells the user that entries are missing from the file, when some could not be read.
void ReportIncompleteExport(const TExportRun& run);

}  // namespace qv
