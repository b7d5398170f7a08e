/*
 * Changes the type of the one selected entry. ChangeEntryType reads it under a lock, turns away
 * messages and entries that may not be modified, saves the original and passes the converted entry
 * to a dialog. ConvertEntry does the work in memory: it clears the header's type fields, sets the
 * new type and lets that type's kind object reset what does not carry over. A scope guard gives
 * the lock back on the exits after a successful read.
 */
#include "entries/kinds/ChangeType.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/kinds/EntryKind.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"

namespace qv {
namespace {

std::string AddressAsText(const Address& address)
{
    // Empty parts vanish together with their separators. A full city line reads "Boston, MA
    // 02110"; without the state it is "Boston, 02110".
    std::string block;
    const auto add = [&](const std::string& part, std::string_view end) {
        if (!part.empty())
            block.append(part).append(end);
    };

    add(FullName(address), "\n");
    for (const auto line : {&Address::organization, &Address::title, &Address::line1, &Address::line2})
        add(address.*line, "\n");
    add(address.city, ", ");
    add(address.state, "  ");
    add(address.zip, "");
    if (!block.empty())
        block += '\n';
    add(address.country, "\n");
    for (const Phone& phone : address.phones)
        add(phone.number, "\n");
    return block;
}

/// Reads the entry under its modify lock, from the view's own editor when that holds it.
bool ReadForChange(TEntry& entry, RecordId record)
{
    // Stored means that the view's editor has supplied the entry, so it is not read again. Failed
    // ends here without the beep below.
    switch (entry.Session().services.views->SaveEditedEntry(entry)) {
    case EditedEntry::Stored:
        return true;
    case EditedEntry::Failed:
        return false;
    case EditedEntry::None:
        break;
    }
    if (entry.ReadUnlessLocked(record))
        return true;
    gMessenger->Beep("The entry is in use or cannot be read.");
    return false;
}

}  // namespace

void TScheduleKind::SetType(TEntry& entry) const
{
    EntryHeader& header = entry.Header();
    // The day is kept, or today's is taken if there is none, but any time goes: the minute of the
    // main date is a schedule's begin time.
    header.mainDate = (header.mainDate.IsDated() ? header.mainDate : gNow).WithMinute(kNoTime);
    header.schedule.end = ScheduleFields::kNoEnd;
    header.typeByte.Set(TypeFlag::Keep);
}

void TTaskKind::SetType(TEntry& entry) const
{
    entry.Header().task.priority = kNoPriority;
    entry.Header().typeByte.Clear(TypeFlag::Finished);
}

void TAddressKind::SetType(TEntry& entry) const
{
    // The e-mail address is moved out first because the assignment replaces the whole address
    // buffer.
    std::string email = std::move(entry.buffers.address.email);
    entry.buffers.address = EmptyAddress();
    entry.buffers.address.email = std::move(email);
}

void TMessageKind::SetType(TEntry& entry) const
{
    EntryHeader& header = entry.Header();
    header.flagByte.Clear(EntryFlag::Urgent);
    header.typeByte.Clear(TypeFlag::Keep);
    header.mainDate = {};
    header.advanceNotice = {};
    // The alarm loses its year and time here, whereas the main date and the advance notice are
    // reset as a whole.
    header.alarm = header.alarm.WithYear(0).WithMinute(kNoTime);
    entry.buffers.whoCat.items.assignees = {};
}

void ConvertEntry(TEntry& entry, EntryType type)
{
    EntryHeader& header = entry.Header();
    const EntryType earlier = header.Type();
    // Choosing the type the entry already has changes nothing, and does not mark it as new either.
    if (type == earlier)
        return;

    // The new type must be in the header before Kind() is called, since Kind() picks the object by
    // the current type.
    header.ClearTypeFields();
    header.SetType(type);
    entry.Kind().SetType(entry);
    entry.isNew = true;

    // Takes off the begin time, which means nothing to the other types.
    if (earlier == EntryType::Schedule)
        header.mainDate = header.mainDate.DateOnly();
    // The address buffer is still intact here: TAddressKind::SetType is the one that replaces it,
    // and it cannot have run when the earlier type was Address. The address goes in front, so a
    // text that is too long loses its end and not the address.
    if (earlier == EntryType::Address)
        entry.buffers.text =
            (AddressAsText(entry.buffers.address) + entry.buffers.text).substr(0, kMaxTextLength);
}

ChangeTypeResult ChangeEntryType(TDatabaseSession& session, EntryType type)
{
    TViews& views = *session.services.views;
    if (!views.Active() || gSelection.Count() != 1) {
        gMessenger->Beep("Select one entry first.");
        return ChangeTypeResult::Refused;
    }

    TEntry entry(session, views.Active()->type, views.Active()->param);
    if (!ReadForChange(entry, *gSelection.First()))
        return ChangeTypeResult::Failed;
    // The guard looks at this flag when the scope ends, so clearing it hands the lock over. The
    // record number is copied into the guard now and does not follow later changes to the entry.
    entry.lockHeld = true;
    const TScopeGuard unlock([&, record = entry.recordId] {
        if (entry.lockHeld)
            UnlockRecordIfHeld(session.engine, Mapper::Entry, record);
    });

    if (entry.Type() == EntryType::Message) {
        // The record is released before the warning goes up, not after it.
        UnlockRecordIfHeld(session.engine, Mapper::Entry, entry.recordId);
        ShowMessageRes(StringId::CannotChangeMessageType, Severity::Warning);
        return ChangeTypeResult::Refused;
    }
    if (!entry.CanModify())
        return ChangeTypeResult::Refused;

    // The views are told, and the original saved, while the entry still has its old type and
    // fields; ConvertEntry overwrites them.
    views.NotifyViewsEntryChanged(entry);
    entry.SaveOriginal();
    ConvertEntry(entry, type);
    return session.services.prompts->EditConvertedEntry(entry) ? ChangeTypeResult::Converted
                                                               : ChangeTypeResult::Refused;
}

}  // namespace qv
