/*
 * Gives an export its own search and lends it to the program through gCurrentSearch. TakeSearch or
 * RunSearch computes the result first; a TPublished scope then makes it current while entries are
 * walked and Accepts judges them.
 */
#include "transfer/export/ExportRun.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "transfer/TransferPrompts.h"

namespace qv {

TExportRun::TExportRun(TDatabaseSession& session, TTransferProgress& progress)
    : search(session), session_(&session), progress_(&progress)
{
}

TExportRun::~TExportRun()
{
    // The search dies with this object, so a pointer still aimed at it would dangle.
    if (gCurrentSearch == &search) {
        gCurrentSearch = nullptr;
    }
}

void TExportRun::TakeSearch(const TViewSearch* active)
{
    search.filter.SetKind(FilterKind::GlobalList);
    search.Clear();
    if (active != nullptr && search.CopyFrom(*active)) {
        search.criteria.types = active->criteria.types;
    }
    search.Refresh();
    (void)search.RefreshVisible();  // lists that cannot be read were reported; the rest is in the search
}

SearchOutcome TExportRun::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    // The caller gets this outcome even when the refresh after it fails.
    const SearchOutcome outcome = search.Perform(kind, prompts);
    (void)search.RefreshVisible();
    return outcome;
}

// Keeps the previous search, possibly null, so nested scopes must end in reverse order.
TExportRun::TPublished::TPublished(TExportRun& run) : before_(gCurrentSearch)
{
    gCurrentSearch = &run.search;
}

TExportRun::TPublished::~TPublished()
{
    gCurrentSearch = before_;
}

bool TExportRun::Accepts(TEntry& entry)
{
    return which != ExportChoice::AllInSearch || search.filter.Accept(entry);
}

void ReportIncompleteExport(const TExportRun& run)
{
    // WriteExportFile does not count entries that the filter refused here.
    if (run.unreadable == 0) {
        return;
    }
    ShowMessage(Printf(LoadString(StringId::ExportIncomplete), static_cast<unsigned>(run.unreadable)),
                Severity::Warning);
}

}  // namespace qv
