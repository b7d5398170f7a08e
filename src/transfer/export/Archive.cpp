#include "transfer/export/Archive.h"

#include "entries/DatabaseSession.h"
#include "entries/Services.h"
#include "entries/save/DeleteEntry.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Messages.h"
#include "transfer/TransferPrompts.h"

namespace qv {
namespace {

/// The entries to delete, each with the modified stamp that it must still have when the export wrote it.
struct Candidate {
    RecordId record = 0;
    std::optional<PackedDateTime> asWritten;
};

std::vector<Candidate> CandidatesOf(const TExportRun& run, bool exported)
{
    std::vector<Candidate> candidates;
    if (exported) {
        candidates.reserve(run.writtenEntries.size());
        for (const WrittenEntry& written : run.writtenEntries) {
            candidates.push_back({written.record, written.modified});
        }
        return candidates;
    }
    for (const int record : run.exportSet.Elements()) {
        candidates.push_back({static_cast<RecordId>(record), std::nullopt});
    }
    return candidates;
}

class TArchiveDelete {
public:
    TArchiveDelete(TExportRun& run, TEntrySelection& selection)
        : run_(run), session_(run.Session()), progress_(run.Progress()), selection_(selection)
    {
    }

    RunOutcome Run(const std::vector<Candidate>& candidates)
    {
        auto total = static_cast<std::uint32_t>(candidates.size());
        std::uint32_t deleted = 0;
        bool stopped = false;
        progress_.ShowProgress(ProgressPane::Deleting, total);
        {
            const TExportRun::TPublished published(run_);
            for (const Candidate& candidate : candidates) {
                if (DeleteOne(candidate)) {
                    ++deleted;
                } else {
                    --total;
                }
                progress_.SetProgress(deleted, total);
                if (progress_.Pump()) {
                    stopped = true;
                    break;
                }
            }
        }
        progress_.HideProgress();

        if (options_.memberListsChanged) {
            (void)session_.keyIndex.Touch(IndexKind::Sent);
        }
        selection_.Clear(true, true);
        return stopped ? RunOutcome::Stopped : RunOutcome::Completed;
    }

private:
    /// Whether the entry went. One that is locked elsewhere, damaged, changed since it was written, outside
    /// the search's filter, recurring or spanning several days stays, and so does one that may not be
    /// deleted; none of them leaves an error behind.
    bool DeleteOne(const Candidate& candidate)
    {
        const TKeepError keep;
        TEntry entry(session_);
        entry.convertOem = false;
        if (!entry.ReadUnlessLocked(candidate.record)) {
            return false;
        }
        const EntryHeader& header = entry.Header();
        const bool stays = (candidate.asWritten && header.modified != *candidate.asWritten) ||
                           !run_.Accepts(entry) || header.HasRepeatSlot() || header.hasRepeatKey != 0;
        if (stays) {
            UnlockRecordIfHeld(session_.engine, Mapper::Entry, candidate.record);
            return false;
        }
        return DeleteEntry(entry, options_);
    }

    TExportRun& run_;
    TDatabaseSession& session_;
    TTransferProgress& progress_;
    TEntrySelection& selection_;
    // Checked: the member's delete rights and the active view's filter hold for an archive too.
    DeleteOptions options_{.wholeSeries = false, .forEverybody = true, .checkFirst = true};
};

}  // namespace

RunOutcome DeleteExportedEntries(TExportRun& run, TEntrySelection& selection, bool exported)
{
    if (exported && run.exportOutcome != RunOutcome::Completed) {
        ShowMessageRes(StringId::ArchiveNothingDeleted, Severity::Warning);
        return run.exportOutcome.value_or(RunOutcome::Failed);
    }
    // The views hear of the deletions once, at the end, rather than once for each.
    const TViewBatch viewBatch(*run.Session().services.views);
    return TArchiveDelete(run, selection).Run(CandidatesOf(run, exported));
}

}  // namespace qv
