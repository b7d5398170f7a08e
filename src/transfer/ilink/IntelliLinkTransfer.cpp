#include "transfer/ilink/IntelliLinkTransfer.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Services.h"
#include "entries/kinds/EntryKind.h"
#include "entries/people/WhoCatLists.h"
#include "entries/save/AdvanceRecurrence.h"
#include "entries/save/SaveEntry.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/FileTable.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/keyindex/SearchResult.h"
#include "transfer/FieldOrders.h"
#include "transfer/TransferPrompts.h"
#include "transfer/export/ExportRun.h"
#include "transfer/ilink/ILinkFields.h"
#include "transfer/ilink/RecurrenceBlock.h"
#include "transfer/ilink/TemporaryFile.h"

#include <algorithm>
#include <string>

namespace qv {
namespace {

constexpr std::string_view kOwnApplication = "Quorvane";
constexpr char kTemporaryPrefix[] = "ILX";
constexpr std::size_t kRecordBufferSize = 65535;
/// A value may be as long as the longest text that an entry keeps, with its NUL.
constexpr std::size_t kFieldBufferSize = kMaxTextLength + 1;
constexpr std::uint8_t kSeparator = 1;
constexpr std::uint8_t kTerminator = 2;
/// Entries saved between two flushes of the database.
constexpr std::uint32_t kImportBatch = 64;

/// The result of a kind that went wrong, after its box; the kinds after it are not transferred.
constexpr std::int32_t kKindFailed = -1;
/// What ChooseILinkSections gives when the user left the kind out.
constexpr std::int32_t kKindLeftOut = ilx::kSilent;

struct KindTraits {
    EntryType type;
    IlxKind kind;
    IndexKind index;  ///< the order in which the kind's entries go out
};

constexpr KindTraits kKindTraits[] = {
    {EntryType::Schedule, IlxKind::Schedule, IndexKind::ScheduleDate},
    {EntryType::Task, IlxKind::Task, IndexKind::Modified},
    {EntryType::Note, IlxKind::Note, IndexKind::Modified},
    {EntryType::Address, IlxKind::Address, IndexKind::Person},
};

std::optional<std::size_t> KindSlot(EntryType type)
{
    const auto* found = std::find(kILinkKinds.begin(), kILinkKinds.end(), type);
    if (found == kILinkKinds.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - kILinkKinds.begin());
}

/// Whether the kind is to be transferred at all: the application must know it, and a kind whose file the
/// user left empty is left out when the application would have offered a file of its own.
bool TransfersKind(const ILinkTarget& target, std::size_t slot)
{
    const ILinkAppNode& application = target.application;
    if ((application.kinds & static_cast<std::uint16_t>(kKindTraits[slot].kind)) == 0)
        return false;
    return !(target.files[slot].empty() && !application.fileNames[slot].empty());
}

std::int32_t Status(IlifStatus status)
{
    return static_cast<std::int32_t>(status);
}

/// The sections of the kind and the files, then the translation itself.
std::int32_t Translate(TTranslator& translator, TTransferPrompts& prompts, const ILinkTarget& target,
                       std::size_t slot, bool forImport, const std::string& source,
                       const std::string& destination)
{
    std::int32_t status = translator.SetPIM(kKindTraits[slot].kind);
    if (status == 0)
        status = ChooseILinkSections(translator, prompts, forImport, kKindTraits[slot].type);
    if (status == 0)
        status = translator.SetFiles(source, destination);
    if (status == 0)
        status = translator.Translate(target.changeFieldMappings);
    return status;
}

// --- Export
// ------------------------------------------------------------------------------------------------------

/// The export set's entries of each kind, by kILinkKinds. An entry that cannot be read is counted as missing
/// from the export once, here.
std::array<TEntryBitmap, kILinkKinds.size()> SplitByKind(TExportRun& run)
{
    std::array<TEntryBitmap, kILinkKinds.size()> kinds;
    TEntry entry(run.Session());
    for (const int record : run.exportSet.Elements()) {
        if (!entry.Read(static_cast<RecordId>(record), ReadMode::Header, LockType::None)) {
            // One deleted meanwhile is simply gone.
            if (ErrorCode != Error::RecordDeleted && ErrorCode != Error::RecordNotFound)
                ++run.unreadable;
            ErrorCode = Error::None;
            continue;
        }
        if (const auto slot = KindSlot(entry.Type()))
            kinds[*slot].Add(record);
    }
    return kinds;
}

/// The entries of the set that the kind's index holds, in its order, then the others (series and undated
/// entries, which a date index leaves out) by number.
std::vector<RecordId> ExportOrder(TDatabaseSession& session, const TEntryBitmap& set, IndexKind indexKind)
{
    std::vector<RecordId> order;
    TEntryBitmap left = set;
    {
        SearchResult visible{set};
        const TScopedValue onlyTheSet(gCurrentSearch, &visible);
        TKeyIndex& index = session.keyIndex;
        const TIndexLock lock(index, indexKind, LockType::Read);
        for (auto item = lock ? index.Next({}, Skip::Hidden) : std::nullopt; item;
             item = index.Next(Skip::Hidden)) {
            if (left.Has(item->entry)) {
                order.push_back(item->entry);
                left.Set(item->entry, false);
            }
        }
    }
    ErrorCode = Error::None;
    for (const int record : left.Elements())
        order.push_back(record);
    return order;
}

/// Writes the section of one kind into an intermediate file. The run's count goes on across the kinds.
class TKindWriter {
public:
    TKindWriter(TExportRun& run, EntryType type, const TEntryBitmap& entries)
        : run_(run), type_(type), entries_(entries)
    {
    }

    /// 0, or the intermediate file's status; `stopped` when the user asked to stop.
    std::int32_t Write(const std::string& path, bool& stopped);
    std::uint32_t Written() const { return written_; }

private:
    std::int32_t DefineSection();
    std::int32_t WriteEntry(const TEntry& entry);

    TExportRun& run_;
    EntryType type_;
    const TEntryBitmap& entries_;  ///< those of the export set that are of the type
    IlifFile file_;
    IlifSection* section_ = nullptr;
    FieldList row_{};
    std::uint32_t written_ = 0;
};

std::int32_t TKindWriter::DefineSection()
{
    const std::size_t fields = ILinkFieldCount(type_);
    section_ = ILIFAddSection(file_, TypeSectionName(type_), static_cast<std::uint16_t>(fields + 2),
                              kSeparator, kTerminator);
    if (section_ == nullptr)
        return Status(IlifStatus::NoFieldLeft);
    row_ = DefaultILinkOrders()[static_cast<std::size_t>(type_)];
    for (std::size_t slot = 0; slot < fields; ++slot) {
        const IlifStatus status = ILIFDefineField(file_, *section_, FieldNameOf(row_[slot]),
                                                  ILinkFieldSize(row_[slot]), IlifFieldKind::Text);
        if (status != IlifStatus::Ok)
            return Status(status);
    }
    for (const std::string_view name : {kRepBasicField, kRepExclField}) {
        const IlifStatus status = ILIFDefineField(file_, *section_, name, 0, IlifFieldKind::Binary);
        if (status != IlifStatus::Ok)
            return Status(status);
    }
    return 0;
}

/// A value that had to be cut or padded to its field's size is still written.
bool IsWritten(IlifStatus status)
{
    return status == IlifStatus::Ok || status == IlifStatus::ValueCut || status == IlifStatus::ValuePadded;
}

std::int32_t TKindWriter::WriteEntry(const TEntry& entry)
{
    // On All in Search a names field names only what the search selects.
    const WhoCatCriteria* searched =
        run_.which == ExportChoice::AllInSearch ? &run_.search.criteria.whoCat : nullptr;
    Bytes record(kRecordBufferSize);
    IlifStatus status = ILIFInitRecord(file_, *section_, record);
    for (std::size_t slot = 0; IsWritten(status) && slot < ILinkFieldCount(type_); ++slot) {
        const std::string text = ILinkFieldText(run_.Session(), entry.buffers, row_[slot], searched);
        if (!text.empty())
            status = ILIFSetField(file_, *section_, record, FieldNameOf(row_[slot]), AsBytes(text));
    }

    std::vector<std::int32_t> exclusions;
    if (entry.buffers.recurrence.IsSeries() && !entry.IsMultiDay()) {
        if (const auto series = run_.Session().repeatTable.ReadSeries(entry.SeriesOf()))
            exclusions = series->ExportExclusions();
        ErrorCode = Error::None;
    }
    const auto block =
        MakeRecurrenceBlock(entry.buffers, run_.Session().header.quarterStart / 100, exclusions.size());
    if (block && IsWritten(status)) {
        // The dates go first: the block counts those that the file took.
        const Bytes dates = PackExclusions(exclusions);
        if (!dates.empty())
            status = ILIFSetField(file_, *section_, record, kRepExclField, dates);
        if (IsWritten(status))
            status = ILIFSetField(file_, *section_, record, kRepBasicField, block->Pack());
    }
    if (IsWritten(status))
        status = ILIFWriteRecord(file_, *section_, record);
    return IsWritten(status) ? 0 : Status(status);
}

std::int32_t TKindWriter::Write(const std::string& path, bool& stopped)
{
    std::uint16_t sections = 1;
    std::int32_t status = Status(ILIFOpen(file_, 0, path, IlifMode::Create, sections));
    if (status == 0)
        status = DefineSection();

    const std::size_t slot = *KindSlot(type_);
    TTransferProgress& progress = run_.Progress();
    TDatabaseSession& session = run_.Session();
    const std::vector<RecordId> order =
        status == 0 ? ExportOrder(session, entries_, kKindTraits[slot].index) : std::vector<RecordId>{};
    for (const RecordId record : order) {
        if (status != 0 || stopped)
            break;
        TEntry entry(session);
        if (!entry.Read(record, ReadMode::Full, LockType::None)) {
            // One deleted meanwhile is simply gone; one that cannot be read is missing from the file.
            if (ErrorCode != Error::RecordDeleted && ErrorCode != Error::RecordNotFound)
                ++run_.unreadable;
            ErrorCode = Error::None;
            continue;
        }
        if (entry.Type() != type_ || !run_.Accepts(entry))
            continue;
        status = WriteEntry(entry);
        if (status != 0)
            break;
        ++written_;
        ++run_.written;
        progress.SetProgress(run_.written, run_.total);
        stopped = progress.Pump();
    }

    if (section_ != nullptr) {
        const IlifStatus closed = ILIFCloseSection(file_, *section_);
        if (status == 0 && closed != IlifStatus::Ok)
            status = Status(closed);
    }
    if (file_.IsOpen()) {
        const IlifStatus closed = ILIFClose(file_);
        if (status == 0 && closed != IlifStatus::Ok)
            status = Status(closed);
    }
    return status;
}

// --- Import
// ------------------------------------------------------------------------------------------------------

/// Reads the section of one kind from an intermediate file into new entries.
class TKindReader {
public:
    TKindReader(TDatabaseSession& session, TTransferProgress& progress, EntryType type)
        : session_(session), progress_(progress), type_(type), entry_(session, ViewType::Notebook)
    {
    }

    /// 0 when the section was read to its end, or the user stopped it, or a save failed (its box has been
    /// shown); else the intermediate file's status.
    std::int32_t Read(const std::string& path);

    bool stopped = false;  ///< by the user

private:
    std::int32_t ReadRecords();
    std::int32_t ReadFields(ByteView record);

    TDatabaseSession& session_;
    TTransferProgress& progress_;
    EntryType type_;
    TEntry entry_;
    IlifFile file_;
    IlifSection* section_ = nullptr;
    Bytes field_ = Bytes(kFieldBufferSize);
};

std::int32_t TKindReader::ReadFields(ByteView record)
{
    const FieldList row = DefaultILinkOrders()[static_cast<std::size_t>(type_)];
    for (std::size_t slot = 0; slot < ILinkFieldCount(type_); ++slot) {
        std::size_t size = 0;
        const IlifStatus status =
            ILIFGetField(file_, *section_, record, FieldNameOf(row[slot]), field_, size);
        if (status == IlifStatus::NoSuchField)
            continue;
        // A value cut to the buffer is kept as far as it goes; the field cuts it to its own limit anyway.
        if (status != IlifStatus::Ok && status != IlifStatus::ValueCut)
            return Status(status);
        std::string_view text = AsText(ByteView(field_).first(std::min(size, field_.size())));
        if (const auto end = text.find('\0'); end != std::string_view::npos)
            text = text.substr(0, end);
        ApplyILinkField(session_.lists, entry_.buffers, row[slot], text);
    }
    FinishILinkFields(entry_.buffers);
    return 0;
}

std::int32_t TKindReader::ReadRecords()
{
    const std::int32_t total = ILIFRecordCount(file_, *section_);
    progress_.ShowProgress(ProgressPane::Importing, total > 0 ? static_cast<std::uint32_t>(total) : 0);
    // The names are looked up in the lists as they are now, loaded once for the kind; one that cannot be
    // read leaves the names of its entries unassigned.
    if (!WhoCatLoadLists(session_, WhoCatKindMask::FromBits(0xFF), LockType::Read))
        ErrorCode = Error::None;

    Bytes record(kRecordBufferSize);
    std::uint32_t done = 0;
    std::optional<TBatchWrite> batch;
    for (;;) {
        if (!batch)
            batch.emplace();
        const IlifStatus status = ILIFReadRecord(file_, *section_, record);
        if (status == IlifStatus::NoMoreRecords)
            return 0;
        // A record too large for the buffer ends the kind, with its status, rather than being read again.
        if (status != IlifStatus::Ok)
            return Status(status);

        entry_.InitNew(type_);
        const EntryWhoCatBlock before = entry_.buffers.whoCat;
        if (const std::int32_t fields = ReadFields(record); fields != 0)
            return fields;
        entry_.MergeRights(before);
        entry_.MapAssigneesToUsers(before);
        std::ignore = ApplyILinkRecurrence(file_, *section_, record, entry_);
        const auto saved = SaveEntry(entry_, {.reread = true});
        if (!saved)
            return 0;
        entry_.recordId = *saved;
        std::ignore = ApplyILinkExclusions(file_, *section_, record, entry_);

        ++done;
        if (done % kImportBatch == 0)
            batch.reset();
        progress_.SetProgress(done, total > 0 ? static_cast<std::uint32_t>(total) : done);
        if (progress_.Pump()) {
            stopped = true;
            return 0;
        }
    }
}

std::int32_t TKindReader::Read(const std::string& path)
{
    std::uint16_t sections = 0;
    std::int32_t status = Status(ILIFOpen(file_, 0, path, IlifMode::Read, sections));
    if (status == 0) {
        section_ = ILIFFindSection(file_, TypeSectionName(type_));
        if (section_ != nullptr) {
            status = ReadRecords();
            progress_.HideProgress();
        }
    }
    if (section_ != nullptr)
        std::ignore = ILIFCloseSection(file_, *section_);
    if (file_.IsOpen())
        std::ignore = ILIFClose(file_);
    return status;
}

std::optional<RecurrenceBlock> ReadBlock(IlifFile& file, IlifSection& section, ByteView record)
{
    // A shorter value leaves the words after it zero; a longer one is cut, and so is no block.
    Bytes bytes(RecurrenceBlock::kStoredSize);
    std::size_t size = 0;
    if (ILIFGetField(file, section, record, kRepBasicField, bytes, size) != IlifStatus::Ok)
        return std::nullopt;
    return RecurrenceBlock::Unpack(bytes);
}

}  // namespace

void ReportTransferError(StatusSource source, std::int32_t status, EntryType type)
{
    if (status == 0 || status == ilx::kSilent)
        return;
    if (status == Status(IlifStatus::OutOfMemory)) {
        ShowMessageRes(StringId::NotEnoughMemory, Severity::Warning);
        return;
    }
    std::string text = LoadString(StringId::TransferErrorStart);
    if (static_cast<int>(type) <= static_cast<int>(EntryType::Note))
        text += TypeName(type);
    text += LoadString(StringId::TransferErrorEnd);
    text += LoadString(source == StatusSource::Translator ? StringId::TransferErrorIlx
                                                          : StringId::TransferErrorIlif);
    text += std::to_string(status) + ")";
    ShowMessage(text, Severity::Warning);
}

std::int32_t FindILinkApps(TTranslator& translator, const std::string& target, std::uint16_t& targetId,
                           std::uint16_t& ownId)
{
    std::vector<ILinkAppNode> applications;
    if (const std::uint16_t status = translator.GetAppList(applications); status != 0)
        return status;
    const auto named = [&applications](std::string_view name) {
        return std::find_if(applications.begin(), applications.end(),
                            [name](const ILinkAppNode& application) { return application.name == name; });
    };
    const auto targetApplication = named(target);
    const auto ownApplication = named(kOwnApplication);
    if (targetApplication == applications.end() || ownApplication == applications.end()) {
        ShowMessageRes(StringId::IlxNoQuorvane, Severity::Warning);
        return ilx::kNoQuorvane;
    }
    targetId = targetApplication->id;
    ownId = ownApplication->id;
    return 0;
}

std::int32_t ChooseILinkSections(TTranslator& translator, TTransferPrompts& prompts, bool forImport,
                                 EntryType type)
{
    std::vector<IlxSectionChoice> first;
    std::vector<IlxSectionChoice> second;
    if (const std::uint16_t status = translator.GetSections(first, second); status != 0)
        return status;
    std::vector<IlxSectionChoice>& offered = forImport ? first : second;
    std::size_t row = 0;
    if (offered.size() > 1) {
        std::vector<std::string> names;
        names.reserve(offered.size());
        for (const IlxSectionChoice& section : offered)
            names.push_back(section.name);
        const auto chosen = prompts.ChooseSection(type, names);
        if (!chosen)
            return kKindLeftOut;
        row = static_cast<std::size_t>(std::clamp<int>(*chosen, 0, static_cast<int>(offered.size()) - 1));
    }
    const auto idOf = [](const std::vector<IlxSectionChoice>& list, std::size_t at) -> std::uint16_t {
        return at < list.size() ? list[at].id : 0;
    };
    const std::uint16_t firstId = forImport ? idOf(first, row) : idOf(first, 0);
    const std::uint16_t secondId = forImport ? idOf(second, 0) : idOf(second, row);
    return translator.SetSections(firstId, secondId);
}

namespace {

/// Tells the translator the hand-held's settings and the two applications, source first, and opens its
/// session. False, after the box, when it could not.
bool BeginILinkSession(TTranslator& translator, const ILinkTarget& target, bool forImport)
{
    translator.SetValue(TTranslator::kComPortValue, target.comPort);
    translator.SetValue(TTranslator::kRamCardValue, target.ramCard ? 1 : 0);
    std::uint16_t targetId = 0;
    std::uint16_t ownId = 0;
    std::int32_t status = FindILinkApps(translator, target.application.name, targetId, ownId);
    // FindILinkApps has shown its own box.
    if (status == ilx::kNoQuorvane)
        return false;
    if (status == 0)
        status = forImport ? translator.SetApps(targetId, ownId) : translator.SetApps(ownId, targetId);
    if (status == 0)
        status = translator.BeginSession();
    if (status != 0) {
        ReportTransferError(StatusSource::Translator, status, EntryType::Schedule);
        return false;
    }
    return true;
}

/// ExportIntelliLink, with the entries of the kind found already.
std::int32_t ExportKind(TExportRun& run, TTranslator& translator, TTransferPrompts& prompts,
                        const ILinkTarget& target, std::size_t slot, const TEntryBitmap& entries)
{
    const EntryType type = kKindTraits[slot].type;
    if (!TransfersKind(target, slot))
        return 0;
    auto temporary = TTemporaryFile::Create(kTemporaryPrefix);
    if (!temporary) {
        ReportTransferError(StatusSource::IntermediateFile, Status(IlifStatus::CannotCreate), type);
        return kKindFailed;
    }
    TKindWriter writer(run, type, entries);
    bool stopped = false;
    if (const std::int32_t status = writer.Write(temporary->Path(), stopped); status != 0) {
        ReportTransferError(StatusSource::IntermediateFile, status, type);
        return kKindFailed;
    }
    if (writer.Written() == 0)
        return stopped ? kKindFailed : 0;

    const std::int32_t status =
        Translate(translator, prompts, target, slot, false, temporary->Path(), target.files[slot]);
    if (status == kKindLeftOut)
        return stopped ? kKindFailed : 0;
    if (status != 0) {
        ReportTransferError(StatusSource::Translator, status, type);
        return kKindFailed;
    }
    // What was written before the user stopped has gone to the target; the kinds after it stay out.
    return stopped ? kKindFailed : 0;
}

}  // namespace

std::int32_t ExportIntelliLink(TExportRun& run, TTranslator& translator, TTransferPrompts& prompts,
                               const ILinkTarget& target, EntryType type)
{
    const auto slot = KindSlot(type);
    if (!slot || !TransfersKind(target, *slot))
        return 0;
    return ExportKind(run, translator, prompts, target, *slot, SplitByKind(run)[*slot]);
}

bool RunILinkExport(TExportRun& run, TTranslator& translator, TTransferPrompts& prompts,
                    const ILinkTarget& target)
{
    run.written = 0;
    run.unreadable = 0;
    if (!BeginILinkSession(translator, target, false))
        return false;

    // The thermometer counts the entries that go out, kind after kind.
    const auto kinds = SplitByKind(run);
    run.total = 0;
    for (std::size_t slot = 0; slot < kinds.size(); ++slot) {
        if (TransfersKind(target, slot))
            run.total += static_cast<std::uint32_t>(kinds[slot].Count());
    }
    run.Progress().ShowProgress(ProgressPane::Exporting, run.total);
    bool completed = true;
    for (std::size_t slot = 0; slot < kinds.size(); ++slot) {
        if (ExportKind(run, translator, prompts, target, slot, kinds[slot]) != 0) {
            completed = false;
            break;
        }
    }
    translator.EndSession();
    run.Progress().HideProgress();
    ReportIncompleteExport(run);
    return completed;
}

std::int32_t ImportIntelliLink(TDatabaseSession& session, TTransferProgress& progress,
                               TTransferPrompts& prompts, TTranslator& translator, const ILinkTarget& target,
                               EntryType type)
{
    const auto slot = KindSlot(type);
    if (!slot || !TransfersKind(target, *slot))
        return 0;
    auto temporary = TTemporaryFile::Create(kTemporaryPrefix);
    if (!temporary) {
        ReportTransferError(StatusSource::IntermediateFile, Status(IlifStatus::CannotCreate), type);
        return kKindFailed;
    }

    std::int32_t status =
        Translate(translator, prompts, target, *slot, true, target.files[*slot], temporary->Path());
    if (status == kKindLeftOut)
        return 0;
    if (status != 0) {
        ReportTransferError(StatusSource::Translator, status, type);
        return kKindFailed;
    }
    TKindReader reader(session, progress, type);
    status = reader.Read(temporary->Path());
    if (status != 0) {
        ReportTransferError(StatusSource::IntermediateFile, status, type);
        return kKindFailed;
    }
    // A user who stopped the import wants none of the kinds after this one either.
    return reader.stopped ? kKindFailed : 0;
}

bool RunILinkImport(TDatabaseSession& session, TTransferProgress& progress, TTransferPrompts& prompts,
                    TTranslator& translator, const ILinkTarget& target)
{
    // The menu command is grey for a user who may not add entries; the run refuses him as well.
    if (!MayChangeEntries(session)) {
        ShowMessageRes(StringId::AsciiImportNotAllowed, Severity::Warning);
        ErrorCode = Error::AccessFailure;
        return false;
    }
    if (!BeginILinkSession(translator, target, true))
        return false;
    bool completed = true;
    // The views hear of the imported entries once, at the end, rather than once for each.
    const TViewBatch viewBatch(*session.services.views);
    for (const EntryType type : kILinkKinds) {
        if (ImportIntelliLink(session, progress, prompts, translator, target, type) != 0) {
            completed = false;
            break;
        }
    }
    translator.EndSession();
    return completed;
}

std::int32_t ApplyILinkRecurrence(IlifFile& file, IlifSection& section, ByteView record, TEntry& entry)
{
    const auto block = ReadBlock(file, section, record);
    if (!block)
        return kKindFailed;
    const auto recurrence = ReadRecurrenceBlock(*block, entry.Type());
    if (!recurrence)
        return kKindFailed;

    EntryHeader& header = entry.Header();
    entry.buffers.recurrence = recurrence->info;
    if (recurrence->spanDays > 0) {
        header.schedule.end = static_cast<std::uint16_t>(2 * (recurrence->spanDays - 1));
        header.mainDate = recurrence->info.first.WithMinute(kNoTime);
    } else {
        header.mainDate = recurrence->info.first.WithMinute(header.mainDate.Minute());
    }
    // The alarm field carries the first day, with an alarm or without: a rebuild dates a multi-day entry by
    // it.
    header.alarm = recurrence->info.first.WithMinute(header.alarm.Minute());
    return 0;
}

std::int32_t ApplyILinkExclusions(IlifFile& file, IlifSection& section, ByteView record, TEntry& entry)
{
    const auto block = ReadBlock(file, section, record);
    if (!block || !entry.buffers.recurrence.IsSeries() || entry.IsMultiDay())
        return kKindFailed;
    Bytes bytes(RecurrenceBlock::kExclusionsSize);
    std::size_t size = 0;
    const IlifStatus status = ILIFGetField(file, section, record, kRepExclField, bytes, size);
    if (status != IlifStatus::Ok && status != IlifStatus::ValueCut)
        return kKindFailed;
    const auto days = UnpackExclusions(ByteView(bytes).first(std::min(size, bytes.size())),
                                       block->words[RecurrenceBlock::kExclusionCount]);
    for (const std::uint32_t day : days) {
        const auto date = DateOf1900Days(day);
        if (!date)
            continue;
        // A date that is no occurrence, or one that was the last, leaves nothing more to take out.
        if (!AdvanceRecurrence(entry, date->WithMinute(entry.Header().mainDate.Minute())))
            ErrorCode = Error::None;
        if (entry.recordId == 0)
            break;
    }
    return 0;
}

}  // namespace qv
