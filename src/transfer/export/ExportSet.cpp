#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"
#include "storage/keyindex/KeyEncoders.h"
#include "transfer/export/ExportRun.h"

namespace qv {
namespace {

/// Takes out the entries last modified before the day. The index lists them by that date, so the walk ends at
/// the first key of the day.
bool DropModifiedBefore(TDatabaseSession& session, PackedDateTime day, TEntryBitmap& set)
{
    TKeyIndex& keys = session.keyIndex;
    const TIndexLock lock(keys, IndexKind::Modified, LockType::Read);
    if (!lock) {
        return false;
    }
    for (auto item = keys.Find(IndexKey{}, Skip::Nothing); item; item = keys.Next(Skip::Nothing)) {
        if (GetKeyDay(IndexKind::Modified, item->key) >= day) {
            return true;
        }
        set.Remove(static_cast<int>(item->entry));
    }
    return ClearEndOfIndex();
}

/// Keeps the entries that are dated before the day, a series when any of its occurrences is: its first.
bool KeepDatedBefore(TDatabaseSession& session, PackedDateTime day, TEntryBitmap& set)
{
    TEntryBitmap dated;
    {
        TKeyIndex& keys = session.keyIndex;
        const TIndexLock lock(keys, IndexKind::MainDate, LockType::Read);
        if (!lock) {
            return false;
        }
        auto item = keys.Find(IndexKey{}, Skip::Nothing);
        for (; item && GetKeyDay(IndexKind::MainDate, item->key) < day; item = keys.Next(Skip::Nothing)) {
            dated.Add(static_cast<int>(item->entry));
        }
        if (!item && !ClearEndOfIndex()) {
            return false;
        }
    }

    TRepeatTable& table = session.repeatTable;
    const TOccurrenceBatch batch(table);
    if (!batch) {
        return false;
    }
    for (int position = 0; position < table.Count(); ++position) {
        if (const auto series = table.GetSeriesAt(position); series && series->StartsBefore(day)) {
            dated.Add(static_cast<int>(series->key.entry));
        }
    }
    set &= dated;
    return true;
}

bool NarrowByDates(TExportRun& run)
{
    TDatabaseSession& session = run.Session();
    const TExportRun::TPublished published(run);
    return (!run.modifiedSince ||
            DropModifiedBefore(session, run.modifiedSince->DateOnly(), run.exportSet)) &&
           (!run.datedBefore || KeepDatedBefore(session, run.datedBefore->DateOnly(), run.exportSet));
}

}  // namespace

bool BuildExportSet(TExportRun& run, const TEntrySelection& selection)
{
    switch (run.which) {
    case ExportChoice::Selected:
        // The selection was made in a view, by its rules and before rights may have changed since.
        run.exportSet = selection.Bits();
        return run.search.ApplyAll(run.exportSet);
    case ExportChoice::AllInSearch:
        run.exportSet = run.search.result;
        if (!NarrowByDates(run)) {
            run.exportSet.Clear();
            return false;
        }
        return true;
    case ExportChoice::All:
        run.exportSet = ~TEntryBitmap{};
        return run.search.ApplyAll(run.exportSet);
    }
    return false;
}

}  // namespace qv
