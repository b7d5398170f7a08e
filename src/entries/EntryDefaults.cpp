/*
 * Gives an entry its starting state. InitNew empties the buffers, cuts the tie to any stored
 * record through DetachFromRecord, and then fills in the header, rights, default assignment, type
 * defaults and recipients, in that order, because later steps read or override earlier ones.
 * DetachFromRecord also serves alone, to turn an entry that was read into a new one with the same
 * content.
 */
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"

namespace qv {
namespace {

constexpr std::uint8_t kDefaultTabInterval = 5;

std::uint32_t MakeCreationStamp()
{
    // Day 1 gives 0 and day 31 gives 30, which fits the five bits of the mask.
    return WithTickStamp(static_cast<std::uint32_t>(gNow.Day() - 1) & 0x1F);
}

void SetDefaultRights(EntryHeader& header, DefaultRights rights)
{
    // Private entries of the Public user are open to everyone.
    const bool open = rights == DefaultRights::Modifiable ||
                      (rights == DefaultRights::Private && gMemberNumber == kPublicMember);
    // This assignment wipes the whole word, so the owner has to be set after it. Viewable rights
    // with owner 3 give 0x10 + 0x01 + (3 << 5) = 0x71.
    header.rights = Right::Chosen;
    header.rights.Set(Right::EveryoneViews, open || rights == DefaultRights::Viewable);
    header.rights.Set(Right::EveryoneModifies, open);
    header.SetOwner(gMemberNumber);
}

void SetTypeDefaults(EntryBuffers& entry, PackedDateTime viewedDay)
{
    EntryHeader& header = entry.header;
    switch (header.Type()) {
    case EntryType::Schedule:
        header.mainDate = viewedDay.WithMinute(kNoTime);
        header.schedule.end = ScheduleFields::kNoEnd;
        break;
    case EntryType::Task:
        header.mainDate = viewedDay.DateOnly();
        [[fallthrough]];
    case EntryType::RUrezu:
    case EntryType::Multiple:
        header.task.priority = kNoPriority;
        header.task.stopwatchStart =
            header.Type() == EntryType::RUrezu ? gNow : PackedDateTime().WithMinute(kNoTime);
        // Relies on InitNew having set the Finished flag before this call.
        if (header.IsFinished())
            header.task.finished = gNow;
        break;
    case EntryType::Address:
        entry.address = EmptyAddress();
        break;
    case EntryType::Note:
        break;
    case EntryType::Message:
        // Overrides two defaults that InitNew gives to every type. As the assignees are emptied
        // before the recipients are derived from them, a new message starts with no recipients
        // from there.
        header.typeByte.Clear(TypeFlag::Keep);
        entry.whoCat.items.assignees = {};
        break;
    }
}

}  // namespace

void TEntry::InitNew(EntryType type, bool finished)
{
    const DatabaseHeader& database = session_->header;
    buffers = {};
    // Must follow the clearing of the buffers, which would wipe the creation stamp and the empty
    // repeat slot set here.
    DetachFromRecord();
    changedMark = isPartial = imported = false;
    storedAsAnsi = true;

    EntryHeader& header = Header();
    header.databaseId = database.databaseId;
    header.alarm = header.alarm.WithMinute(kNoTime);
    header.created = header.modified = GetPackedNow();
    header.rightMargin = EntryHeader::kNoRightMargin;
    header.reserved54 = 1;
    header.tabInterval = kDefaultTabInterval;
    header.SetType(type);
    header.typeByte.Set(TypeFlag::Keep);
    header.typeByte.Set(TypeFlag::Finished, finished);
    header.flagByte.Set(EntryFlag::AnsiText);
    header.flagByte.Set(EntryFlag::MadeInSingleUser, !database.IsNetworkDatabase());
    SetDefaultRights(header, database.GetDefaultRights());
    buffers.whoCat.items = session_->member.defaultAssignment;

    const auto view = session_->services.views->Active();
    SetTypeDefaults(buffers, view ? view->date : gNow);

    if (type == EntryType::RUrezu || type == EntryType::Multiple || NotifiesAutomatically()) {
        const AssigneeSet& assignees = buffers.whoCat.items.assignees;
        const AssigneeSet existing = session_->lists.Existing().assignees;
        // Assignees that no longer exist are dropped, and then the current member: assignees 2, 5
        // and 9, of which 2 and 5 exist, leave 2 for the member with bit 5.
        buffers.whoCat.recipients = {assignees.sharedNames & existing.sharedNames,
                                     assignees.sharedGroups & existing.sharedGroups};
        buffers.whoCat.recipients.members.Remove(MemberBit(gMemberNumber));
    }
    // An empty block as the earlier state makes all default assignees count as newly added.
    MergeRights({});
}

void TEntry::DetachFromRecord()
{
    recordId = 0;
    isNew = true;
    oldBuffers.reset();
    changeFlags = kEverythingChanged;

    EntryHeader& header = Header();
    header.creationStamp = MakeCreationStamp();
    header.originRecord = header.queueNext = header.queuePrev = 0;
    header.oldWordList = header.newWordList = 0;
    header.flagByte.Clear({EntryFlag::IndexerProgress, EntryFlag::IndexerFailed});
    header.hasRepeatKey = 0;
    // Without the slot, SeriesOf no longer leads to the source's series. A caller that needs the
    // old slot must look first, as PrepareDuplicate does.
    header.repeatSlot = kNoRepeatSlot;
}

}  // namespace qv
