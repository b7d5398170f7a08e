/*
 * Imports one export file into the open database: it checks the right and the version, has users
 * and names given their places, then walks the frames and saves each entry whose creation stamp is
 * not found. A stamp that is found leads to a replacement in a rebuild, if the incoming entry is
 * newer, and otherwise to a note in duplicates for ReconcileImportedEntries after the pass. The
 * steps share names, users, fileItems_ and occurrenceList, so the name tables must be read before
 * the first frame. ImportFromFile drives the same run for a rebuild.
 */
#include "transfer/import/OwnImport.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Services.h"
#include "entries/keys/EntryKeys.h"
#include "entries/save/DeleteEntry.h"
#include "entries/save/SaveEntry.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/Messages.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "transfer/import/ImportEntryLock.h"
#include "transfer/import/Reconcile.h"

namespace qv {
namespace {

using namespace exportfile;

/// The entries saved between two flushes of the files.
constexpr int kEntriesPerBatch = 64;

// Where a run that cannot go on says why, rather than end as though the file had been read.
constexpr int kAtUsersTable = 1;
constexpr int kAtEntryLock = 2;
constexpr int kAtStampSearch = 3;

}  // namespace

// Only pointers are kept, so session, prompts and progress must outlive the run.
TOwnImport::TOwnImport(TDatabaseSession& session, TTransferPrompts& prompts, TTransferProgress& progress)
    : session_(&session), prompts_(&prompts), progress_(&progress)
{
}

TOwnImport::~TOwnImport() = default;

bool TOwnImport::ImportExportFile(FileHandle file)
{
    // The state of the file before is reset, but not the decisions about users, which
    // ImportFromFile sets before this call.
    occurrenceList.clear();
    damaged = false;
    cancelled_ = false;
    framesRead = 0;
    // Item numbers belong to one file.
    fileItems_.clear();
    nameLookups = 0;
    file_ = file;

    // The menu command is grey for a user who may not add entries; the run refuses him as well.
    if (!rebuild && !MayChangeEntries(*session_)) {
        ShowMessageRes(StringId::AsciiImportNotAllowed, Severity::Warning);
        ErrorCode = Error::AccessFailure;
        return false;
    }
    StoredImage<ExportFileHeader> headerImage{};
    if (!gFileTable.ReadExactly(file, 0, headerImage)) {
        ShowMessageRes(StringId::UnableToReadExportFile, Severity::Warning);
        return false;
    }
    header = *Decode<ExportFileHeader>(headerImage);
    if (header.version != kVersion) {
        ShowMessageRes(StringId::WrongExportFileVersion, Severity::Warning);
        return false;
    }
    auto table = ReadUsersTable(session_->engine, LockType::Read);
    if (!table)
        return ReportFailure(kDataIntegrityError, kAtUsersTable, Module::UsersTable);
    // Needed before the name tables, because ResolveImportUser looks for each login name in it.
    users = std::move(*table);

    progress_->ShowProgress(ProgressPane::Importing, header.frames);
    // The views hear of the entries once, after the pass, rather than once for each.
    viewBatch_.emplace(*session_->services.views);
    PassEnd end = PassEnd::Failed;
    if (ReadExportNameTables(file)) {
        if (Cancelled()) {
            end = PassEnd::Cancelled;
        } else if ((table = ReadUsersTable(session_->engine, LockType::Read))) {
            // Resolving the names may have added members, so the entry pass starts from a fresh
            // table.
            users = std::move(*table);
            end = ImportEntries(file);
        } else {
            ReportFailure(kDataIntegrityError, kAtUsersTable, Module::UsersTable);
        }
    }
    occurrenceList.clear();

    // Also reached after a failed or cancelled pass, so that the views learn of the entries saved
    // until then.
    RefreshAfterImport();
    progress_->HideProgress();
    if (!rebuild)
        ReconcileImportedEntries(*this, file);
    if (damaged)
        ShowMessageRes(StringId::UnableToReadExportFile, Severity::Warning);
    // A cancel counts as success. A file that ends before its promised number of frames also gives
    // true, with the warning above, while a damaged frame gives false.
    return end == PassEnd::EndOfFile || end == PassEnd::Cancelled;
}

TOwnImport::PassEnd TOwnImport::ImportEntries(FileHandle file)
{
    std::int64_t position = names.EntryAreaOffset();
    TEntry entry(*session_);
    std::uint32_t counted = 0;
    for (;;) {
        // The files are flushed once a batch, not once an entry.
        TBatchWrite batch;
        std::optional<PassEnd> end;
        // A file of 150 sound frames is committed after 64, after 128 and at its end.
        for (int i = 0; i < kEntriesPerBatch && !end; ++i) {
            // Reading moves position past the frame, while duplicates needs the place where it
            // starts.
            const std::int64_t framePosition = position;
            const FrameResult frame = ReadExportEntry(file, position, entry);
            if (frame == FrameResult::End) {
                end = PassEnd::EndOfFile;
                break;
            }
            if (frame == FrameResult::Damaged) {
                damaged = true;
                end = PassEnd::Damaged;
                break;
            }
            ++framesRead;
            ++counted;
            // A skipped frame is counted but not saved, and the pass goes on behind it.
            if (frame == FrameResult::Read && !ImportEntry(entry, framePosition))
                end = PassEnd::Failed;
            // The total grows with the count when the header promises too few: frame 12 of a
            // promised 10 shows as 12 of 12.
            progress_->SetProgress(counted, std::max<std::uint32_t>(counted, header.frames));
            if (!end && PumpCancelled())
                end = PassEnd::Cancelled;
        }
        // A batch that cannot be written turns even a reached end of file or a cancel into a
        // failure.
        if (!batch.Commit() && end != PassEnd::Failed)
            end = PassEnd::Failed;
        if (!end) {
            // The views show what a long import has brought so far, one batch at a time.
            viewBatch_->RefreshIfDue();
            continue;
        }
        // An end marker after 8 frames where the header promises 10 means that entries are lost.
        if (*end == PassEnd::EndOfFile && counted < header.frames)
            damaged = true;
        return *end;
    }
}

bool TOwnImport::ImportEntry(TEntry& entry, std::int64_t framePosition)
{
    TImportEntryLock lock(*session_, entry);
    if (!lock)
        return ReportFailure(kInternalError, kAtEntryLock, Module::LockTable);
    const auto existing = FindExistingEntry(entry);
    if (!existing)
        return ReportFailure(kInternalError, kAtStampSearch, Module::KeyIndex);

    RecordId record = *existing;
    // Zero means no entry with this stamp. ReplaceOnRebuild also gives zero once the old entry is
    // deleted, which sends the incoming one on to SaveAsNew.
    if (record != 0) {
        if (rebuild)
            record = ReplaceOnRebuild(record, entry);
        else
            duplicates.push_back({record, framePosition});
    }
    if (record == 0 && !SaveAsNew(entry))
        return false;
    return lock.Release();
}

std::optional<RecordId> TOwnImport::SaveAsNew(TEntry& entry)
{
    // A rebuild skips this, since there ReadExportEntry leaves the note its place from the file.
    if (entry.Type() == EntryType::Note && !rebuild && !PlaceBehindLastNote(entry))
        return std::nullopt;
    const auto saved = SaveEntry(entry);
    if (!saved || !RestoreExclusions(entry, *saved))
        return std::nullopt;
    return saved;
}

bool TOwnImport::RestoreExclusions(const TEntry& entry, RecordId record)
{
    // The repeat slot must come from the save, as ReadExportEntry sets it to none; hence the call
    // after SaveEntry. The list is still this entry's, because the next frame has not been read.
    if (occurrenceList.empty() || !entry.Header().HasRepeatSlot())
        return true;
    const auto list = DecodeOccurrenceListImage(occurrenceList);
    if (!list || list->exclusions.empty())
        return true;
    return session_->repeatTable.RestoreOccurrenceRanges({entry.Header().repeatSlot, record},
                                                         list->exclusions);
}

bool TOwnImport::PlaceBehindLastNote(TEntry& note)
{
    TKeyIndex& keys = session_->keyIndex;
    // The search below selects another index, so the views' own is remembered and selected again
    // at the end.
    const std::optional<IndexKind> viewsIndex = keys.CurrentIndex();
    std::optional<IndexItem> last;
    {
        const TIndexLock lock(keys, IndexKind::ListOrder, LockType::Read);
        if (!lock)
            return false;
        // Not finding this key is the result wanted; a hit or any other error gives the note up.
        IndexKey beyond;
        beyond.fill(0xFF);
        // Beyond every key, so that the step back gives the last one.
        if (keys.Find(beyond, Skip::Nothing) ||
            (ErrorCode != Error::RecordNotFound && ErrorCode != Error::DatabaseEmpty))
            return false;
        ErrorCode = Error::None;
        last = keys.Prev(Skip::Nothing);
        if (!last && ErrorCode != Error::RecordNotFound && ErrorCode != Error::DatabaseEmpty)
            return false;
        ErrorCode = Error::None;
    }
    // Position 0 asks for the top of the notebook; a note's own position for the place behind it.
    note.Header().note.SetPosition(last ? GetKeyNumber<std::uint64_t>(last->key, 0) & ~std::uint64_t{1} : 0);
    if (viewsIndex && *viewsIndex != IndexKind::ListOrder && !keys.Select(*viewsIndex))
        ErrorCode = Error::None;
    return true;
}

// Gives the record with the same creation stamp, 0 when there is none, and nothing when the search
// itself failed. An entry for which no key can be made counts as not present.
std::optional<RecordId> TOwnImport::FindExistingEntry(const TEntry& entry)
{
    const auto key = MakeEntryKey(entry.buffers, IndexKind::CreationStamp);
    if (!key)
        return RecordId{0};
    TKeyIndex& keys = session_->keyIndex;
    const std::optional<IndexKind> viewsIndex = keys.CurrentIndex();
    std::optional<RecordId> result;
    {
        // Every entry counts, whatever the view's filter lets through.
        const TIndexLock lock(keys, IndexKind::CreationStamp, LockType::Read);
        if (!lock)
            return std::nullopt;
        if (const auto found = keys.FindFirstEqual(*key))
            result = found->entry;
        else if (ErrorCode == Error::RecordNotFound || ErrorCode == Error::DatabaseEmpty)
            result = RecordId{0};
    }
    if (!result)
        return std::nullopt;
    ErrorCode = Error::None;
    // The walks of the views go on in their own index.
    if (viewsIndex && *viewsIndex != IndexKind::CreationStamp && !keys.Select(*viewsIndex))
        ErrorCode = Error::None;
    return result;
}

// Returns the existing record when it stays and the incoming entry is dropped, or 0 when it was
// deleted to make room.
RecordId TOwnImport::ReplaceOnRebuild(RecordId existing, const TEntry& incoming)
{
    TEntry stored(*session_);
    // An entry that cannot be read and locked for change is kept as it is, and the rebuild goes
    // on.
    if (!stored.Read(existing, ReadMode::Full, LockType::Modify)) {
        ErrorCode = Error::None;
        return existing;
    }
    // On equal times the stored entry stays, so an entry met again unchanged is not written twice.
    // The lock taken by the read has to be given back here.
    if (stored.Header().modified >= incoming.Header().modified) {
        UnlockRecordIfHeld(session_->engine, Mapper::Entry, existing);
        return existing;
    }
    // The whole series goes, because the incoming frame brings its pattern and exclusions along.
    DeleteOptions options{.wholeSeries = true, .forEverybody = true, .checkFirst = false};
    if (!DeleteEntry(stored, options)) {
        ErrorCode = Error::None;
        return existing;
    }
    return 0;
}

void TOwnImport::RefreshAfterImport()
{
    viewBatch_.reset();
}

bool ImportFromFile(TDatabaseSession& session, RebuildImportRequest& request)
{
    // The working file is only read: should the rebuild stop half-way, it is still there as it was.
    const auto file = gFileTable.Open(request.path, OpenMode::ReadOnly);
    if (!file) {
        ErrorCode = Error::OpenFailed;
        return false;
    }
    // Declared before the run, which keeps pointers to them, so that they are destroyed after it.
    TTransferPrompts noQuestions;
    TTransferProgress noProgress;
    TOwnImport run(session, request.prompts != nullptr ? *request.prompts : noQuestions,
                   request.progress != nullptr ? *request.progress : noProgress);
    run.rebuild = true;
    run.cancel = request.cancel;
    run.addedUsers = request.addedUsers;
    run.reassignedUsers = request.reassignedUsers;

    bool imported = false;
    {
        const TBusyScope busy(*session.services.frame);
        imported = run.ImportExportFile(*file);
    }
    // Handed back even when the import failed, so that answers already given can serve the
    // caller's next request.
    request.addedUsers = run.addedUsers;
    request.reassignedUsers = run.reassignedUsers;
    gFileTable.Close(*file);
    return imported;
}

}  // namespace qv
