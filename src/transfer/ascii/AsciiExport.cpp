/*
 * Writes the entries of an export set that the user may view and the run accepts to a text file,
 * and corrects the run's counts along the way. NameScopeOf first settles which names the records
 * may carry. ExportAscii then reads, filters and writes in ascending record order with one reused
 * entry, and lets the user stop between two records.
 */
#include "entries/Entry.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "transfer/TransferPrompts.h"
#include "transfer/ascii/AsciiRecord.h"
#include "transfer/ascii/AsciiTransfer.h"

namespace qv {
namespace {

// Keeps a pointer to the criteria inside the run, so the result must not outlive it.
AsciiNameScope NameScopeOf(const TExportRun& run)
{
    const WhoCatCriteria& criteria = run.search.criteria.whoCat;
    return {.search = &criteria,
            .ownersAssigneesAndCategories = run.which == ExportChoice::AllInSearch,
            .addressees = criteria.assignees.isExplicit};
}

}  // namespace

RunOutcome ExportAscii(TExportRun& run, FileHandle file)
{
    const TExportRun::TPublished published(run);
    TTransferProgress& progress = run.Progress();
    const AsciiNameScope names = NameScopeOf(run);
    run.total = static_cast<std::uint32_t>(run.exportSet.Count());
    run.written = run.unreadable = 0;
    progress.ShowProgress(ProgressPane::Exporting, run.total);

    TEntry entry(run.Session());
    std::int64_t offset = 0;
    std::uint32_t done = 0;
    RunOutcome outcome = RunOutcome::Completed;
    for (auto record = run.exportSet.First(); record; record = NextBit(run.exportSet.bytes, *record + 1)) {
        if (!entry.Read(static_cast<RecordId>(*record), ReadMode::Full, LockType::None)) {
            // One deleted since the set was made is no loss.
            if (ErrorCode != Error::RecordDeleted)
                ++run.unreadable;
            ErrorCode = Error::None;
            // Skipped entries leave the total, so that the progress can still reach it: 10 in the
            // set with 2 skipped ends at 8 of 8.
            --run.total;
            continue;
        }
        if (!entry.CanView() || !run.Accepts(entry)) {
            --run.total;
            continue;
        }
        const std::int64_t before = offset;
        if (!WriteAsciiRecord(file, offset, entry, run.asciiOrders, names)) {
            outcome = RunOutcome::Failed;
            break;
        }
        // An entry that put nothing into the file leaves the offset unmoved and does not count as
        // written.
        if (offset != before)
            ++run.written;
        progress.SetProgress(++done, run.total);
        if (progress.Pump()) {
            outcome = RunOutcome::Stopped;
            break;
        }
    }
    progress.HideProgress();

    if (outcome == RunOutcome::Failed) {
        ShowMessage(Printf(LoadString(StringId::AsciiExportIncomplete), static_cast<unsigned>(run.written)),
                    Severity::Warning);
    }
    ReportIncompleteExport(run);
    return outcome;
}

}  // namespace qv
