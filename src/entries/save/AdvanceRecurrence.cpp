/*
 * Drops one occurrence of a stored series or sets where the series starts, and renews the entry's
 * modified date along with it. The operations check the file locks first, then open a transaction
 * and read the stored record before they change anything. ChangeSeries alters the repeat table,
 * and TouchAndCommit moves the modified key, writes the header and commits. After that the object
 * in memory, the views and the alarms are brought up to date, and Flush comes last.
 */
#include "entries/save/AdvanceRecurrence.h"

#include "entries/DatabaseSession.h"
#include "entries/EntryRecord.h"
#include "entries/Now.h"
#include "entries/save/DeleteEntry.h"
#include "entries/save/EntryTransaction.h"
#include "storage/Scoped.h"

namespace qv {
namespace {

constexpr int kAtRead = 4608;
constexpr int kAtLockIndex = 4615;
constexpr int kAtRemoveKey = 4632;
constexpr int kAtWriteHeader = 4648;

Failure Report(int location)
{
    return ReportFailedStep(location, Module::EntryObject);
}

bool MoveModifiedKey(TEntryTransaction& transaction, const EntryBuffers& touched)
{
    const TIndexLock lock(transaction.Session().keyIndex, IndexKind::Modified, LockType::Write);
    if (!lock)
        return Report(kAtLockIndex);
    TKeyChanges& keys = transaction.Keys();
    // Both index changes run under the one write lock, and the new key goes in before the old one
    // comes out.
    return keys.AddIndexKey(touched, IndexKind::Modified) &&
           (keys.RemoveIndexKey(*transaction.Stored(), IndexKind::Modified) || Report(kAtRemoveKey));
}

/// The object's strings stay as they are, and so does the flag that tells their character set.
void RefreshHeader(TEntry& entry, RecordId record, const EntryHeader& stored)
{
    EntryHeader& header = entry.Header();
    const bool isAnsi = header.IsAnsi();
    header = stored;
    header.flagByte.Set(EntryFlag::AnsiText, isAnsi);
    entry.recordId = record;
    if (const auto series = entry.Session().repeatTable.GetSeries(entry.SeriesOf())) {
        entry.buffers.recurrence = series->Info();
        // The day comes from where the repeat table now has the key, and the minute from the
        // stored header. An entry without a series keeps the stored date.
        header.mainDate = series->key.current.WithMinute(header.mainDate.Minute());
    }
}

/// Ends a transaction that changes nothing of the record but its modified date.
bool TouchAndCommit(TEntryTransaction& transaction, TEntry& entry)
{
    // Starts from the stored header and not from the object's, so that unsaved edits in the object
    // are not written along with the date.
    EntryBuffers touched{.header = transaction.Stored()->header};
    touched.header.modified = gNow;
    if (!MoveModifiedKey(transaction, touched))
        return false;
    if (!transaction.WriteHeader(touched.header))
        return Report(kAtWriteHeader);
    transaction.Commit();

    const TKeepError keep;
    // The change is committed by now, so nothing that follows alters the result.
    RefreshHeader(entry, transaction.Record(), touched.header);
    entry.Session().services.views->NotifyViewsEntryChanged(entry);
    return true;
}

void RefreshAlarms(const TEntryTransaction& transaction)
{
    const TKeepError keep;
    // The alarm service may be absent, and an entry without an alarm needs no refresh.
    if (TAlarms* alarms = transaction.Session().services.alarms;
        alarms && transaction.Stored()->header.HasAlarm())
        alarms->RefreshEntryAlarms(transaction.AsLastSaved());
}

bool OpenSeries(TEntryTransaction& transaction, const TEntry& entry)
{
    if (!transaction.Open(entry.recordId, entry.Header()))
        return Report(kAtRead);
    // Once this succeeds, callers dereference StoredSeries() without testing it. An entry that
    // opens but has no series gives RecordNotFound.
    return transaction.StoredSeries() || Fail(Error::RecordNotFound);
}

bool ChangeSeries(TEntryTransaction& transaction, TEntry& entry, const std::function<bool(SeriesId)>& change)
{
    transaction.NoteSeriesChange();
    // The change runs inside the open transaction. If it fails, the function returns before the
    // header is touched or anything is committed here.
    if (!change({transaction.StoredSeries()->slot, transaction.Record()}) ||
        !TouchAndCommit(transaction, entry))
        return false;
    RefreshAlarms(transaction);
    return transaction.Flush();
}

bool CheckLocksOrRelease(TDatabase& engine, RecordId record)
{
    // Callers ask this before they create a transaction. A refusal also gives up the lock on the
    // entry's record, so they can simply return.
    if (CheckFileLocksAvailable(engine, Asking::OfferRetry))
        return true;
    UnlockRecordIfHeld(engine, Mapper::Entry, record);
    return false;
}

bool IsOnlyOccurrence(const Series& series, PackedDateTime date)
{
    // Looks to both sides of the date but does not test the date itself; AdvanceRecurrence has
    // done so by then.
    return !series.FindOccurrence(date, Direction::Forward, Bound::Exclusive) &&
           !series.FindOccurrence(date, Direction::Backward, Bound::Exclusive);
}

}  // namespace

bool TEntry::TouchModified(RecordId record)
{
    const TErrorScope scope;
    if (!CheckLocksOrRelease(Session().engine, record))
        return false;
    TEntryTransaction transaction(Session());
    if (!transaction.Open(record))
        return Report(kAtRead);
    // No series is asked for, so this serves entries with and without one.
    return TouchAndCommit(transaction, *this) && transaction.Flush();
}

bool AdvanceRecurrence(TEntry& entry, PackedDateTime date)
{
    const TErrorScope scope;
    TDatabaseSession& session = entry.Session();
    if (!CheckLocksOrRelease(session.engine, entry.recordId))
        return false;
    TEntryTransaction transaction(session);
    if (!OpenSeries(transaction, entry))
        return false;

    const Series& series = *transaction.StoredSeries();
    if (!series.OccursOn(date))
        return Fail(Error::RecordNotFound);
    // A series is not left without occurrences. With 3 and 10 June remaining, advancing past 3
    // June excludes that date, and advancing past 10 June then deletes the whole entry.
    if (IsOnlyOccurrence(series, date))
        return DeleteEntryAllOccurrences(entry) && transaction.Flush();
    return ChangeSeries(transaction, entry, [&](SeriesId id) {
        return session.repeatTable.ExcludeOccurrence(id, date).has_value();
    });
}

bool StartSeriesAt(TEntry& entry, PackedDateTime occurrence)
{
    const TErrorScope scope;
    TDatabaseSession& session = entry.Session();
    if (!CheckLocksOrRelease(session.engine, entry.recordId))
        return false;
    TEntryTransaction transaction(session);
    // The date is handed on without the OccursOn test that AdvanceRecurrence makes.
    // SetFirstOccurrence decides, and a false from it ends the work before the commit.
    return OpenSeries(transaction, entry) && ChangeSeries(transaction, entry, [&](SeriesId id) {
               return session.repeatTable.SetFirstOccurrence(id, occurrence);
           });
}

}  // namespace qv
