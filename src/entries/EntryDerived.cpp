#include "entries/Entry.h"
#include "entries/format/AddressText.h"
#include "entries/save/SaveEntry.h"
#include "storage/Error.h"

namespace qv {
namespace {

/// A copy belongs to the current member, and so would show him a text that he may not see.
bool CheckMayCopy(const TEntry& source)
{
    return source.CanView() || Fail(Error::AccessFailure);
}

std::string MeetingText(const EntryBuffers& source)
{
    switch (source.header.Type()) {
    case EntryType::Task:
        return source.text;
    case EntryType::Address:
        return "Meet with: " + FormatAddressSummary(source.address);
    case EntryType::Note:
    case EntryType::Message:
        return ("Meeting about: " + source.text).substr(0, kMaxTextLength);
    default:
        return {};
    }
}

/// Personal items are numbers in the owner's own lists, and mean something else to anyone else.
void TakeOwnership(EntryBuffers& entry)
{
    entry.header.SetOwner(gMemberNumber);
    EntryWhoCatBlock& whoCat = entry.whoCat;
    whoCat.items.assignees.ClearPersonal();
    whoCat.items.categories.ClearPersonal();
    const int self = MemberBit(gMemberNumber);
    whoCat.recipients.members.Remove(self);
    whoCat.read.Remove(self);
    whoCat.declined.Remove(self);
    whoCat.kept.Add(self);
}

/// A task that shows the whole text of an entry not everyone may view is the current member's alone. The
/// Public user's entries are everybody's, so he can have no such task.
bool CheckMayShowTextTo(const TEntry& source, EntryBuffers& copy)
{
    if (source.Header().rights.Has(Right::EveryoneViews))
        return true;
    if (gMemberNumber == kPublicMember)
        return Fail(Error::AccessFailure);
    copy.header.rights.Clear(
        {Right::EveryoneViews, Right::EveryoneModifies, Right::ViewShared, Right::ModifyShared});
    const Audience self{MemberSet::Of({MemberBit(gMemberNumber)})};
    copy.whoCat.viewers = copy.whoCat.modifiers = self;
    return true;
}

/// The source's assignees and categories as the current member can use them.
WhoCatBitmap ItemsForCurrentMember(const EntryBuffers& source)
{
    WhoCatBitmap items = source.whoCat.items;
    if (source.header.Owner() != gMemberNumber) {
        items.assignees.ClearPersonal();
        items.categories.ClearPersonal();
    }
    return items;
}

}  // namespace

bool TEntry::PrepareDuplicate()
{
    if (!CheckMayCopy(*this))
        return false;

    EntryHeader& header = Header();
    header.created = header.modified = GetPackedNow();
    if (header.HasRepeatSlot() && IsMultiDay())
        header.mainDate = buffers.recurrence.first.WithMinute(header.mainDate.Minute());
    header.note.listOrder = {};
    header.address.personOrder = header.address.organizationOrder = header.address.zipOrder = 0;
    DetachFromRecord();
    if (header.Owner() != gMemberNumber)
        TakeOwnership(buffers);
    return SaveEntry(*this).has_value();
}

std::optional<RecordId> TEntry::MakeMeeting(PackedDateTime date, int startMinute, int duration) const
{
    if (!CheckMayCopy(*this))
        return std::nullopt;

    TEntry meeting(Session(), ViewType::Notebook);
    meeting.InitNew(EntryType::Schedule);
    meeting.buffers.text = MeetingText(buffers);
    WhoCatBitmap& items = meeting.buffers.whoCat.items;
    items = ItemsForCurrentMember(buffers);
    if (Type() == EntryType::Message)
        items.assignees = {.sharedNames = buffers.whoCat.recipients.members};
    meeting.Header().mainDate = (date.IsDated() ? date : Header().mainDate).WithMinute(startMinute);
    meeting.Header().schedule.end = ScheduleFields::EndAfter(duration);
    return SaveEntry(meeting);
}

std::optional<RecordId> TEntry::MakeTask(PackedDateTime date) const
{
    if (!CheckMayCopy(*this))
        return std::nullopt;

    TEntry task(Session(), ViewType::Notebook);
    task.InitNew(EntryType::Task);
    if (!CheckMayShowTextTo(*this, task.buffers))
        return std::nullopt;
    task.buffers.text = buffers.text;
    task.buffers.whoCat.items.categories = ItemsForCurrentMember(buffers).categories;
    if (Type() == EntryType::Message && Header().flagByte.Has(EntryFlag::Urgent))
        task.Header().task.priority = kHighPriority;
    task.Header().advanceNotice = Header().advanceNotice;
    if (date.IsDated())
        task.Header().mainDate = date;
    return SaveEntry(task);
}

}  // namespace qv
