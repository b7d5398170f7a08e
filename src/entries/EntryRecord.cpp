/*
 * Turns stored entry records into EntryBuffers and back, and holds both directions to the same
 * header rules. The fixed part is the header, the compressed WhoCat block and, for an address, the
 * address record; the text lies apart from it. Reading checks the header first, since its sizes
 * say how to cut up the rest. Writing runs the other way: the blocks are packed first, because the
 * header in front of them must already carry their sizes.
 */
#include "entries/EntryRecord.h"

#include "platform/CodePage.h"
#include "storage/Compression.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/Text.h"
#include "storage/storfmgr/RecordBuffer.h"

#include <algorithm>

namespace qv {
namespace {

static_assert(EntryHeader::kStoredSize == kEntryHeaderSize);

constexpr std::uint16_t kHighestRepeatKeyMark = 512;

bool IsPossibleTask(const EntryHeader& header)
{
    const TaskFields& task = header.task;
    // An unfinished task must carry no finishing date at all, while a finished one may have year 0
    // or any date in range.
    return (header.IsFinished() ? IsPossibleDate(task.finished) : task.finished.Year() == 0) &&
           (task.priority <= kLowPriority || task.priority == kNoPriority);
}

bool UnpackWhoCat(ByteView compressed, EntryWhoCatBlock& block)
{
    StoredImage<EntryWhoCatBlock> image;
    // The block has a fixed size once expanded, so any other length means damage and nothing of it
    // is decoded.
    if (ExpandRecord(compressed, image) != image.size())
        return false;
    TByteReader{image}(block);
    return true;
}

/// Unpacks what follows the header in the fixed part.
bool UnpackBlocks(ByteView blocks, EntryBuffers& entry)
{
    TByteReader read(blocks);
    if (!UnpackWhoCat(read.Take(entry.header.whoCatSize), entry.whoCat))
        return false;
    // Other types end with the WhoCat block, so a single byte left over rejects the record.
    if (entry.header.Type() != EntryType::Address)
        return read.Rest().empty();

    auto address = UnpackAddressRecord(read.Rest());
    if (!address || read.Rest().size() != entry.header.address.addressSize)
        return false;
    entry.address = std::move(*address);
    return true;
}

bool UnpackText(std::string_view stored, EntryExtent extent, EntryBuffers& entry)
{
    entry.text = stored.substr(0, stored.find('\0'));
    // A partial read may end in mid-text, so only a whole one is measured. The first zero must
    // then be the last byte: "abc" and its zero pass with textSize 4, but "ab", a zero and "c"
    // give 2 + 1 against 4 and fail.
    return extent != EntryExtent::Whole ||
           (stored.size() == entry.header.textSize && entry.text.size() + 1 == stored.size());
}

void Convert(EntryBuffers& entry, std::string (*convert)(std::string_view))
{
    entry.text = convert(entry.text);
    for (const AddressField& field : kAddressFields)
        entry.address.*field.member = convert(entry.address.*field.member);
    for (Phone& phone : entry.address.phones)
        phone.number = convert(phone.number);
}

}  // namespace

bool IsPossibleDate(PackedDateTime date)
{
    // Year 0 means no date, and the month is then not looked at. Day and time are not tested.
    return date.Year() == 0 || (date.Year() >= MinDate.Year() && date.Year() <= MaxDate.Year() &&
                                date.Month() >= 1 && date.Month() <= 12);
}

bool ValidateEntryHeader(const EntryHeader& header)
{
    // The date of a series is that of its repeat key; the stored one is never used.
    return header.textSize <= kMaxTextLength + 1 && header.hasRepeatKey <= kHighestRepeatKeyMark &&
           header.Type() <= EntryType::Message && (!IsTask(header.Type()) || IsPossibleTask(header)) &&
           (header.hasRepeatKey != 0 || IsPossibleDate(header.mainDate)) && IsPossibleDate(header.alarm) &&
           IsPossibleDate(header.created) && IsPossibleDate(header.modified);
}

std::optional<EntryBuffers> UnpackEntryRecord(const StoredEntry& record, EntryExtent extent)
{
    const TErrorScope scope;
    EntryBuffers entry;
    TByteReader read(record.FixedPart());
    read(entry.header);
    if (!read || !ValidateEntryHeader(entry.header))
        return Fail(Error::FileCorrupted);
    if (extent != EntryExtent::Header &&
        !(UnpackBlocks(read.Rest(), entry) && UnpackText(AsText(record.Text()), extent, entry)))
        return Fail(Error::FileCorrupted);
    return entry;
}

std::optional<EntryBuffers> ReadStoredEntry(TDatabase& database, RecordId record, EntryExtent extent,
                                            LockType lock)
{
    const auto stored = ReadEntryRecord(database, record, extent, lock);
    if (!stored)
        return std::nullopt;
    auto entry = UnpackEntryRecord(*stored, extent);
    if (!entry)
        UndoReadLock(database, Mapper::Entry, record, lock);
    return entry;
}

bool CheckEntryFits(const EntryBuffers& entry)
{
    // A zero inside the text would end it early when read back, and UnpackText would then refuse
    // the whole record.
    if (entry.text.size() > kMaxTextLength || entry.text.find('\0') != std::string::npos ||
        (entry.header.Type() == EntryType::Address && !AddressFits(entry.address)))
        return Fail(Error::RecordTooBig);
    if (!ValidateEntryHeader(entry.header))
        return Fail(Error::InternalCorruption);
    return true;
}

bool WriteStoredEntry(TDatabase& database, RecordId record, EntryBuffers& entry)
{
    // A refused entry leaves before its header is touched, so the caller's sizes change only once
    // the checks have passed.
    if (!CheckEntryFits(entry))
        return false;

    EntryHeader& header = entry.header;
    const Bytes whoCat = CompressRecord(Encode(entry.whoCat));
    const Bytes address = header.Type() == EntryType::Address ? PackAddressRecord(entry.address) : Bytes{};
    header.whoCatSize = static_cast<std::uint16_t>(whoCat.size());
    header.address.addressSize = static_cast<std::uint16_t>(address.size());
    // Ten characters are stored as 11 bytes. The last one is the zero that c_str() supplies, so
    // the view below reaches one byte past the string's own size.
    header.textSize = static_cast<std::uint16_t>(entry.text.size() + 1);

    Bytes fixedPart;
    TByteWriter{fixedPart}(header, whoCat, address);
    return WriteEntryRecord(database, record, fixedPart, AsBytes({entry.text.c_str(), header.textSize}));
}

// The sizes in the header must still describe the blocks and text already stored, because the next
// full read measures them by it.
bool WriteStoredHeader(TDatabase& database, RecordId record, const EntryHeader& header)
{
    return WriteEntryHeader(database, record, Encode(header));
}

void ConvertToAnsi(EntryBuffers& entry)
{
    // The flag is tested before it is set, so that a second call cannot convert the strings twice.
    if (!entry.header.IsAnsi())
        Convert(entry, OemToAnsi);
    entry.header.flagByte.Set(EntryFlag::AnsiText);
}

void ConvertToOem(EntryBuffers& entry)
{
    if (entry.header.IsAnsi())
        Convert(entry, AnsiToOem);
    entry.header.flagByte.Clear(EntryFlag::AnsiText);
}

std::string InLowerCase(std::string_view text, const EntryHeader& header)
{
    if (header.IsAnsi())
        return AnsiLower(text);
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), AsciiLower);
    return lowered;
}

}  // namespace qv
