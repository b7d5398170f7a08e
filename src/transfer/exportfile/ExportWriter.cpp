#include "transfer/exportfile/ExportWriter.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/EntryRecord.h"
#include "entries/people/Descriptions.h"
#include "entries/people/UsersTable.h"
#include "storage/Layout.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "transfer/TransferPrompts.h"
#include "transfer/exportfile/NameBlock.h"

#include <algorithm>
#include <limits>

namespace qv {
namespace {

using namespace exportfile;

// Places in this file, for the numbers of an error report.
namespace location {
constexpr int kListsUnread = 1;
constexpr int kDescriptionUnread = 2;
}  // namespace location

constexpr std::size_t kMessageWord = 64;  ///< of the header: not for another database's eyes

void StoreU16(Bytes& out, std::size_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

/// The assignees, categories, rights and people of every entry written so far.
struct EntryUnion {
    WhoCatBitmap items;
    MemberSet members;  ///< those who may view or modify an entry, or whom it concerns

    void Add(const EntryWhoCatBlock& block)
    {
        items.assignees = items.assignees | block.items.assignees;
        items.categories = items.categories | block.items.categories;
        members |= block.viewers.members;
        members |= block.modifiers.members;
        members |= block.recipients.members;
    }
};

class TExportWriter {
public:
    TExportWriter(TExportRun& run, FileHandle file)
        : run_(run), session_(run.Session()), progress_(run.Progress()), file_(file), published_(run)
    {
    }

    RunOutcome Run()
    {
        run_.total = static_cast<std::uint32_t>(run_.exportSet.Count());
        run_.written = 0;
        run_.unreadable = 0;
        run_.writtenEntries.clear();
        progress_.ShowProgress(ProgressPane::Exporting, run_.total);

        const bool written = LoadLists() && ClearHeader() && WriteExportDescriptions() && WriteFrames() &&
                             CutOffTheRest() && WriteExportNameTables() && WriteHeader() && Commit();
        progress_.HideProgress();
        if (!written) {
            return RunOutcome::Failed;
        }
        return stopped_ ? RunOutcome::Stopped : RunOutcome::Completed;
    }

private:
    /// The names and descriptions must be those of now, not of when the lists were last read.
    bool LoadLists()
    {
        if (!WhoCatLoadLists(session_, kAllKinds, LockType::Read)) {
            ReportError(kDataIntegrityError, location::kListsUnread, Module::WhoCatStore);
            return false;
        }
        return true;
    }

    /// Until the real header goes in last, the file is no export file: one that a failure leaves half
    /// written, or an older file written over, never passes for a complete one.
    bool ClearHeader() { return gFileTable.Write(file_, 0, Bytes(kHeaderSize, 0)); }

    /// One table for each list, in the file's order, each written with one write. A block of descriptions
    /// that was never written stands for sixteen empty ones.
    bool WriteExportDescriptions()
    {
        std::int64_t offset = kDescriptionsOffset;
        for (const ListPlace& place : kLists) {
            const WhoCatList& list = session_.lists[place.kind];
            Bytes table;
            table.reserve(place.descriptionBlocks * WhoCatDescriptionBlock::kStoredSize);
            for (std::size_t block = 0; block < place.descriptionBlocks; ++block) {
                const int first = static_cast<int>(block) * kDescriptionsPerBlock;
                const auto record = list.DescriptionBlock(first);
                if (!record) {
                    table.insert(table.end(), kDescriptionsPerBlock, 0);
                    continue;
                }
                const auto descriptions = ReadDescriptionBlock(session_.engine, *record, LockType::Read);
                if (!descriptions) {
                    ReportError(kDataIntegrityError, location::kDescriptionUnread, Module::WhoCatStore);
                    return false;
                }
                for (const auto& description : descriptions->descriptions) {
                    const std::string_view text = description.View();
                    table.insert(table.end(), text.begin(), text.end());
                    table.push_back(0);
                }
            }
            // The sizes are 16-bit in the file; a table cannot outgrow them unless the lists changed shape.
            if (table.size() > std::numeric_limits<std::uint16_t>::max()) {
                ShowMessageRes(StringId::ExportDescriptionsTooLarge, Severity::Warning);
                return false;
            }
            if (!gFileTable.Write(file_, offset, table)) {
                return false;
            }
            names_.SetDescriptionSize(place.kind, static_cast<std::uint16_t>(table.size()));
            offset += static_cast<std::int64_t>(table.size());
        }
        position_ = names_.EntryAreaOffset();
        return true;
    }

    bool WriteFrames()
    {
        const TOccurrenceBatch batch(session_.repeatTable);
        for (auto record = run_.exportSet.First(); record;
             record = NextBit(run_.exportSet.bytes, *record + 1)) {
            const auto written = WriteFrame(static_cast<RecordId>(*record));
            if (!written) {
                return false;
            }
            if (*written) {
                ++run_.written;
            } else {
                --run_.total;
            }
            progress_.SetProgress(run_.written, run_.total);
            if (progress_.Pump()) {
                stopped_ = true;
                break;
            }
        }
        return true;
    }

    /// True when the frame went out, false when the entry is left out, nothing when a write failed.
    std::optional<bool> WriteFrame(RecordId record)
    {
        EntryWhoCatBlock whoCat;
        PackedDateTime modified;
        const Bytes frame = BuildFrame(record, whoCat, modified);
        if (frame.empty()) {
            return false;
        }
        if (!gFileTable.Write(file_, position_, frame)) {
            return std::nullopt;
        }
        position_ += static_cast<std::int64_t>(frame.size());
        union_.Add(whoCat);
        run_.writtenEntries.push_back({record, modified});
        return true;
    }

    /// The frame of an entry, or nothing when the entry is left out. A damaged entry counts as unreadable
    /// and leaves no error behind.
    Bytes BuildFrame(RecordId record, EntryWhoCatBlock& whoCat, PackedDateTime& modified)
    {
        const TKeepError keep;
        auto stored = ReadEntryRecord(session_.engine, record, EntryExtent::Whole, LockType::Read);
        const auto entry = stored ? UnpackEntryRecord(*stored, EntryExtent::Whole) : std::nullopt;
        if (!entry || stored->bytes.size() > std::numeric_limits<std::uint16_t>::max()) {
            ++run_.unreadable;
            return {};
        }
        if (run_.which == ExportChoice::AllInSearch && !PassesFilter(record)) {
            return {};
        }

        Bytes& image = stored->bytes;
        const EntryHeader& header = entry->header;
        if (header.Type() == EntryType::Message) {
            std::fill_n(image.begin() + kMessageWord, 2, 0);
        }

        Bytes frame;
        frame.reserve(kFrameHeadSize + image.size() + kRepeatKeySize + 2);
        StoreU16(frame, image.size());
        StoreU16(frame, header.textSize);
        frame.insert(frame.end(), image.begin(), image.end());
        if (header.hasRepeatKey != 0) {
            const auto series = session_.repeatTable.ReadSeries({header.repeatSlot, record});
            if (!series) {
                ++run_.unreadable;
                return {};
            }
            const Bytes key = Encode(series->key);
            frame.insert(frame.end(), key.begin(), key.end());
            // A list that cannot be told in 16 bits is left out: the reader then takes the pattern alone.
            const Bytes list = EncodeOccurrenceListImage(series->list);
            const bool fits = list.size() <= std::numeric_limits<std::uint16_t>::max();
            StoreU16(frame, fits ? list.size() : 0);
            if (fits) {
                frame.insert(frame.end(), list.begin(), list.end());
            }
        }
        whoCat = entry->whoCat;
        modified = header.modified;
        return frame;
    }

    bool PassesFilter(RecordId record)
    {
        TEntry entry(session_);
        if (!entry.Read(record, ReadMode::WithoutText, LockType::Read)) {
            ++run_.unreadable;
            return false;
        }
        return run_.Accepts(entry);
    }

    bool WriteExportNameTables()
    {
        const auto users = ReadUsersTable(session_.engine, LockType::Read);  // which reports a failure
        if (!users) {
            return false;
        }
        names_.SetExportingMember(gMemberNumber);
        CopyLists();
        CopyUsers(*users);
        if (!run_.allNames) {
            KeepOnlyWhatEntriesUse();
        }
        return gFileTable.Write(file_, kNameBlockOffset, names_.Bytes());
    }

    void CopyLists()
    {
        const TWhoCatLists& lists = session_.lists;
        for (const ListPlace& place : kLists) {
            const WhoCatList& list = lists[place.kind];
            const TResourceFlags* resources = lists.Resources(place.kind);
            for (int item = 0; item < static_cast<int>(place.capacity); ++item) {
                names_.SetName(place.kind, item, list.Name(item));
                if (resources != nullptr) {
                    names_.SetResource(place.kind, item, resources->Has(item));
                }
                const ByteView row = list.Row(item);
                const ByteSpan target = names_.GroupRow(place.kind, item);
                std::copy_n(row.begin(), std::min(row.size(), target.size()), target.begin());
            }
        }
    }

    void CopyUsers(const UsersTable& users)
    {
        const Bytes image = Encode(users);
        const ByteSpan target = names_.UsersTableImage();
        std::copy_n(image.begin(), std::min(image.size(), target.size()), target.begin());
        // The table stores its names in OEM; the file carries them in ANSI.
        for (int slot = 0; slot < kUserSlots; ++slot) {
            const std::string name = users.Name(slot);
            const ByteSpan field =
                target.subspan(static_cast<std::size_t>(slot) * kLoginNameLength, kLoginNameLength);
            std::fill(field.begin(), field.end(), 0);
            std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
        }
    }

    /// Of the names, only those that the entries use; of the users, only those whom they concern; of the
    /// groups, only the members that are themselves in the file.
    void KeepOnlyWhatEntriesUse()
    {
        const WhoCatBitmap& used = union_.items;
        for (const ListPlace& place : kLists) {
            const WhoCatKind partner = PartnerOf(place.kind);
            for (int item = 0; item < static_cast<int>(place.capacity); ++item) {
                const bool inUse = WhoCatTestBit(used, {place.kind, item});
                if (!inUse) {
                    names_.BlankName(place.kind, item);
                }
                const ByteSpan row = names_.GroupRow(place.kind, item);
                for (int member = 0; member < static_cast<int>(row.size() * 8); ++member) {
                    if (!inUse || !WhoCatTestBit(used, {partner, member})) {
                        SetBit(row, member, false);
                    }
                }
            }
        }
        for (int slot = 0; slot < kUserSlots; ++slot) {
            if (!union_.members.Has(MemberBit(names_.UserMemberNumber(slot)))) {
                names_.BlankUserName(slot);
            }
        }
    }

    bool WriteHeader()
    {
        ExportFileHeader header;
        header.frames = static_cast<std::uint16_t>(std::min<std::uint32_t>(run_.written, 0xFFFF));
        return gFileTable.Write(file_, 0, Encode(header));
    }

    /// What an earlier file left behind the frames would be read as more of them.
    bool CutOffTheRest() { return gFileTable.Truncate(file_, position_); }

    /// Puts the file on the disk before anyone acts on it: an archive deletes what it wrote only once it is
    /// stored.
    bool Commit() { return gFileTable.Commit(file_); }

    TExportRun& run_;
    TDatabaseSession& session_;
    TTransferProgress& progress_;
    FileHandle file_;
    TExportRun::TPublished published_;

    ExportNameTables names_;
    EntryUnion union_;
    std::int64_t position_ = kDescriptionsOffset;
    bool stopped_ = false;
};

}  // namespace

RunOutcome WriteExportFile(TExportRun& run, FileHandle file)
{
    const RunOutcome outcome = TExportWriter(run, file).Run();
    run.exportOutcome = outcome;
    if (outcome != RunOutcome::Failed) {
        ReportIncompleteExport(run);
    }
    return outcome;
}

}  // namespace qv
