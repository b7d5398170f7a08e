// One entry frame of an export file, read and made an entry of the open database.

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/EntryRecord.h"
#include "entries/recurrence/PatternCheck.h"
#include "entries/recurrence/RepeatKey.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "transfer/import/OwnImport.h"
#include "transfer/import/Remap.h"

namespace qv {
namespace {

using namespace exportfile;

// Marks that the import leaves on every entry it brings in.
constexpr auto kClearedTypeBit = Flags<TypeFlag>::FromBits(0x20);
constexpr auto kImportedMark = Flags<EntryFlag>::FromBits(0x20);

std::uint16_t LoadU16(ByteView bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

/// The object as a new entry with nothing in it, so that nothing of the entry before stays.
void ClearWorkingEntry(TEntry& entry)
{
    entry.buffers = {};
    entry.oldBuffers.reset();
    entry.changeFlags = kEverythingChanged;
    entry.recordId = 0;
    entry.isNew = true;
    entry.imported = true;
    entry.storedAsAnsi = true;
    entry.isPartial = false;
    entry.lockHeld = false;
}

bool IsPossibleList(const OccurrenceList& list)
{
    if (!IsPossibleDate(list.first) || !IsPossibleDate(list.last))
        return false;
    for (const OccurrenceRange& range : list.exclusions) {
        if (!IsPossibleDate(range.start) || !IsPossibleDate(range.end))
            return false;
    }
    return true;
}

}  // namespace

FrameResult TOwnImport::ReadExportEntry(FileHandle file, std::int64_t& position, TEntry& entry)
{
    ClearWorkingEntry(entry);
    occurrenceList.clear();

    std::array<std::uint8_t, kFrameHeadSize> head{};
    const auto got = gFileTable.Read(file, position, head);
    if (!got)
        return FrameResult::Damaged;
    if (*got == 0)
        return FrameResult::End;
    if (*got < head.size())
        return FrameResult::Damaged;
    const std::uint16_t length = LoadU16(head);
    const std::uint16_t textLength = LoadU16(ByteView(head).subspan(2));
    if (length == 0)
        return FrameResult::End;
    // Without a whole header and room for its text, the lengths themselves are wrong.
    if (length < EntryHeader::kStoredSize || textLength > length - EntryHeader::kStoredSize)
        return FrameResult::Damaged;

    Bytes image(length);
    if (!gFileTable.ReadExactly(file, position + static_cast<std::int64_t>(kFrameHeadSize), image))
        return FrameResult::Damaged;
    position += static_cast<std::int64_t>(kFrameHeadSize + length);

    // The repeat key follows whenever the header says so, even when the rest of the image is unusable.
    const EntryHeader rawHeader = *Decode<EntryHeader>(image);
    FrameResult result = FrameResult::Read;
    const auto unpacked =
        UnpackEntryRecord(StoredEntry{image, length - std::size_t{textLength}}, EntryExtent::Whole);
    if (!unpacked || unpacked->header.originRecord > kMaxEntryId) {
        damaged = true;
        result = FrameResult::Skip;
    }
    ErrorCode = Error::None;

    RecurrenceInfo recurrence;
    if (rawHeader.hasRepeatKey != 0) {
        std::array<std::uint8_t, kRepeatKeySize + 2> keyAndLength{};
        if (!gFileTable.ReadExactly(file, position, keyAndLength))
            return FrameResult::Damaged;
        position += static_cast<std::int64_t>(keyAndLength.size());
        const RepeatKey key = *Decode<RepeatKey>(keyAndLength);
        const std::uint16_t listLength = LoadU16(ByteView(keyAndLength).subspan(kRepeatKeySize));
        occurrenceList.resize(listLength);
        if (!gFileTable.ReadExactly(file, position, occurrenceList)) {
            occurrenceList.clear();
            return FrameResult::Damaged;
        }
        position += listLength;

        recurrence.pattern = key.pattern;
        if (!occurrenceList.empty()) {
            const auto list = DecodeOccurrenceListImage(occurrenceList);
            if (list && IsPossibleList(*list)) {
                recurrence.first = list->first.DateOnly();
                recurrence.last = list->last.DateOnly();
            } else if (result == FrameResult::Read) {
                damaged = true;
                result = FrameResult::Skip;
            }
        } else {
            // The file gives no bounds: the series starts on its date and has no end given.
            recurrence.first = rawHeader.mainDate.DateOnly();
        }
        if (!IsValidRepeatPattern(recurrence.pattern) && result == FrameResult::Read) {
            damaged = true;
            result = FrameResult::Skip;
        }
    } else {
        recurrence.pattern = recurrence.pattern.WithKind(RecurrenceKind::None);
    }

    // Only a whole, sound frame is given its meaning here, which may add names and ask about users.
    if (result == FrameResult::Read) {
        entry.buffers = *unpacked;
        entry.buffers.recurrence = recurrence;
        if (!RemapImportedEntry(*this, entry))
            result = FrameResult::Skip;
    }

    EntryHeader& incoming = entry.Header();
    if (result == FrameResult::Read) {
        incoming.databaseId = session_->header.databaseId;
        incoming.typeByte.Clear(kClearedTypeBit);
        incoming.flagByte.Set(EntryFlag::MadeInSingleUser, !session_->header.IsNetworkDatabase());
        incoming.flagByte.Set(kImportedMark);
        // The other database's word lists and answered message are no records of ours: saving would take
        // the lists for its own, and deleting the answer would change whatever entry has that number here.
        incoming.oldWordList = 0;
        incoming.newWordList = 0;
        if (incoming.Type() == EntryType::Message)
            incoming.message.answeredEntry = 0;
        // A rebuild gives the notebook back in its order; an import puts the notes at its end.
        if (incoming.Type() == EntryType::Note && !rebuild)
            incoming.note.listOrder = {};
        ConvertToAnsi(entry.buffers);
        incoming.repeatSlot = kNoRepeatSlot;
    }

    if (result != FrameResult::Read) {
        occurrenceList.clear();
    }
    return result;
}

}  // namespace qv
