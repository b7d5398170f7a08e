/*
 * Decides which indexes an entry appears in and builds its key for each. MakeEntryKey lets HasKey
 * rule first, so the code that builds a key relies on the type and date conditions tested there; a
 * change to one switch usually needs a look at the other. ListedDate gives both the same idea of
 * an entry's date, and FilingNamesOf and OrderNumberField together supply the name and the number
 * for the three address indexes.
 */
#include "entries/keys/EntryKeys.h"

#include "storage/keyindex/KeyEncoders.h"

#include <algorithm>

namespace qv {
namespace {

/// Sorts after every zip code.
constexpr std::string_view kNoZip = "\xFF";

bool Recurs(const EntryHeader& header)
{
    return header.hasRepeatKey != 0;
}

bool IsFinishedTask(const EntryHeader& header)
{
    return IsTask(header.Type()) && header.IsFinished();
}

}  // namespace

PackedDateTime ListedDate(const EntryHeader& header)
{
    // Finishing a task moves it from its main date to the day it was finished, so its date keys
    // change with its status.
    if (header.Type() == EntryType::Message)
        return header.created;
    return IsFinishedTask(header) ? header.task.finished : header.mainDate;
}

namespace {

bool HasKey(const EntryBuffers& entry, IndexKind index)
{
    const EntryHeader& header = entry.header;
    const EntryType type = header.Type();
    // A series fails here whatever its dates hold, which keeps it out of every index that asks for
    // one date.
    const bool hasOneDate = !Recurs(header) && ListedDate(header).IsDated();

    switch (index) {
    case IndexKind::Modified:
    case IndexKind::CreationStamp:
        return true;
    case IndexKind::MainDate:
        return hasOneDate;
    case IndexKind::ScheduleDate:
        return type == EntryType::Schedule && hasOneDate;
    case IndexKind::AdvanceNotice:
        // Does not ask for a dated entry, only for a notice and no series.
        return type != EntryType::Message && header.advanceNotice.Count() != 0 && !Recurs(header);
    case IndexKind::ListOrder:
        return type == EntryType::Note;
    case IndexKind::NoteDay:
        return type == EntryType::Note && hasOneDate;
    case IndexKind::Person:
    case IndexKind::Organization:
    case IndexKind::Zip:
        return type == EntryType::Address;
    case IndexKind::DayAndPerson:
        return type == EntryType::Address && hasOneDate;
    case IndexKind::OpenTasks:
        // Open and finished tasks exclude each other. An open task needs no date here, and only
        // the open side turns series away.
        return IsTask(type) && !header.IsFinished() && !Recurs(header);
    case IndexKind::FinishedTasks:
        return IsFinishedTask(header);
    case IndexKind::DateAndKind:
        // A schedule gets in only without a time of day. As messages and finished tasks are out,
        // the listed date tested above equals the main date that goes into the key.
        return hasOneDate && type != EntryType::Message && !IsFinishedTask(header) &&
               (type != EntryType::Schedule || header.mainDate.Minute() == kNoTime);
    case IndexKind::Sent:
        return IsEntryKept(entry);
    }
    return false;
}

IndexKey MakeListKey(const EntryHeader& header)
{
    IndexKey key{};
    // The flag shares the number with the position by taking its lowest bit: position 40 is stored
    // as 40 without a date and as 41 with one. A series counts as dated.
    const std::uint64_t dated = Recurs(header) || header.mainDate.IsDated();
    PutKeyNumber(key, 0, header.note.Position() | dated);
    return key;
}

IndexKey MakeStampKey(const EntryHeader& header)
{
    IndexKey key{};
    PutKeyNumber(key, 0, header.originRecord);
    // Directly behind the first number; the offset must follow the size of originRecord, or the
    // two would overlap.
    PutKeyNumber(key, sizeof header.originRecord, header.creationStamp);
    return key;
}

/// The last name, else the first name, else what the caller falls back on.
std::string_view NameOr(const Address& address, std::string_view otherwise)
{
    if (address.HasLast())
        return address.last;
    return address.HasFirst() ? address.first : otherwise;
}

std::string_view OrganizationOr(const Address& address, std::string_view otherwise)
{
    return address.organization.empty() ? otherwise : address.organization;
}

}  // namespace

std::optional<IndexKey> MakeEntryKey(const EntryBuffers& entry, IndexKind index)
{
    if (!HasKey(entry, index))
        return std::nullopt;

    const EntryHeader& header = entry.header;
    const EntryType type = header.Type();
    switch (index) {
    case IndexKind::MainDate:
        return MakeDateKey(ListedDate(header), type);
    case IndexKind::Modified:
        return MakeDateKey(header.modified, type);
    case IndexKind::ScheduleDate:
        return MakeScheduleKey(header.mainDate);
    case IndexKind::AdvanceNotice:
        return MakeAdvanceNoticeKey(header.mainDate, header.advanceNotice, type);
    case IndexKind::ListOrder:
        return MakeListKey(header);
    case IndexKind::NoteDay:
        // The main date is the one HasKey tested, since a note is neither a message nor a finished
        // task.
        return MakeDayKey(header.mainDate);
    case IndexKind::Person:
    case IndexKind::Organization:
    case IndexKind::Zip:
        // Only the first filing name enters the key; the second is not part of it. These indexes
        // hold series as well, which get MinDate in place of their own date.
        return MakeNameKey(FilingNamesOf(entry.address, index).first, header.address.*OrderNumberField(index),
                           Recurs(header) ? MinDate : header.mainDate);
    case IndexKind::DayAndPerson:
        return MakeDateNameKey(DayNameOf(entry.address), header.address.personOrder, header.mainDate);
    case IndexKind::OpenTasks:
    case IndexKind::FinishedTasks:
        // The same call serves both indexes: ListedDate is the finishing date for a finished task
        // and the main date for an open one.
        return MakeStatusKey(ListedDate(header), header.task.priority);
    case IndexKind::DateAndKind:
        // The task fields are read for tasks only; other types get 0.
        return MakeDateKindKey(header.mainDate, type, IsTask(type) ? header.task.priority : 0);
    case IndexKind::Sent:
        return MakeDateKey(header.created, type);
    case IndexKind::CreationStamp:
        return MakeStampKey(header);
    }
    return std::nullopt;
}

bool IsEntryKept(const EntryBuffers& entry)
{
    const MemberSet& recipients = entry.whoCat.recipients.members;
    const MemberSet& kept = entry.whoCat.kept;
    // The owner's own mark counts only for something sent. A note without recipients that its
    // owner has marked as kept is therefore not kept, while a message without recipients is. A
    // recipient's mark is enough for any type.
    const bool wasSent = entry.header.Type() == EntryType::Message || !recipients.IsEmpty();
    return kept.Intersects(recipients) || (wasSent && kept.Has(MemberBit(entry.header.Owner())));
}

FilingNames FilingNamesOf(const Address& address, IndexKind index)
{
    // The views point into the address or at constants, so the result must not outlive the address
    // or a change to its strings.
    if (index == IndexKind::Zip)
        return {address.zip.empty() ? kNoZip : address.zip, OrganizationOr(address, NameOr(address, {}))};
    // An address without an organization drops through and is filed under the person's name among
    // the organizations.
    if (index == IndexKind::Organization && !address.organization.empty())
        return {address.organization, NameOr(address, address.zip)};
    // Last name, first name, organization and zip are tried in turn. "Lee" and "Ann" give Lee,
    // then Ann; with "Ann" alone she moves to the first place and the marker fills the second, so
    // the name is not used twice.
    return {NameOr(address, OrganizationOr(address, address.zip)),
            address.HasLast() ? address.first : EmptyNameMarker};
}

std::string_view DayNameOf(const Address& address)
{
    // Unlike FilingNamesOf this never falls back on the zip; it ends with the last-name field as
    // it stands, even though HasLast has denied it.
    return NameOr(address, OrganizationOr(address, address.last));
}

std::uint16_t AddressFields::*OrderNumberField(IndexKind index)
{
    if (index == IndexKind::Person)
        return &AddressFields::personOrder;
    // Any index other than Person and Organization gets the zip's field, so callers must pass one
    // of the three address indexes.
    return index == IndexKind::Organization ? &AddressFields::organizationOrder : &AddressFields::zipOrder;
}

}  // namespace qv
