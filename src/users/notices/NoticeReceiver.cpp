/*
 * Checks a notice from another workstation, decodes it and passes it to the views, the new-message
 * flag, the alarms or the indexer. A change to an entry of the open database concerns every user
 * here and skips the addressee test; the other notices must name the current user. Those about a
 * record or the index also need the open database, while alarms and the test box do not.
 */
#include "users/notices/NoticeReceiver.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "search/ViewSearch.h"
#include "search/words/IndexerYield.h"
#include "storage/Layout.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/userdef/UserProfile.h"
#include "users/StatusBlock.h"
#include "users/alarms/AlarmCheck.h"

namespace qv {
namespace {

bool IsForCurrentUser(const EntryNotice& notice)
{
    return notice.users.Has(gUserNumber == kPublicMember ? kPublicSlot : gUserNumber);
}

bool HasCriterion(const SearchCriteria& criteria)
{
    // When none of these is set, an entry can join the view's result without a new search.
    return criteria.words || criteria.types != kAllTypes || !criteria.priorities.IsOpen() ||
           criteria.whoCat.assignees.isExplicit || criteria.whoCat.categories.isExplicit;
}

/// The view's filter will take the entry out again if it does not belong there.
void MarkEntryChangedInView(TViewSearch& search, ShortId entry)
{
    if (!HasCriterion(search.criteria))
        search.result.Add(entry);
}

}  // namespace

void TNoticeReceiver::OnNetworkMessage(ByteView message)
{
    // The exact size is checked first because the decoded result is used without a test of its
    // own. The bound on record matters later, when the number is passed on as a ShortId.
    if (message.size() != EntryNotice::kStoredSize)
        return;
    const EntryNotice notice = *Decode<EntryNotice>(message);
    if (notice.record > kMaxEntryId || notice.system != session_.header.systemId)
        return;

    if (notice.kind == NoticeKind::EntryChanged && IsAboutOpenDatabase(notice)) {
        listener_.ForEachViewSearch(
            [&](TViewSearch& search) { MarkEntryChangedInView(search, notice.record); });
        listener_.EntryChangedElsewhere(notice.record);
    } else if (IsForCurrentUser(notice))
        OnAddressedNotice(notice);
}

void TNoticeReceiver::OnAddressedNotice(const EntryNotice& notice)
{
    switch (notice.kind) {
    case NoticeKind::NewEntry:
        FlagNewMessage(notice);
        break;
    case NoticeKind::UrgentMessage:
        FlagNewMessage(notice);
        gStatusBlock.ExpectAlarm(notice.time);
        // With gNow at 605, a time of 600 is checked at once, while 610 is just noted in the
        // status block.
        if (notice.time <= gNow)
            alarms_.CheckAlarms();
        break;
    case NoticeKind::AlarmToday:
        gStatusBlock.ExpectAlarm(notice.time);
        break;
    case NoticeKind::StopIndexing:
        if (IsAboutOpenDatabase(notice))
            gIndexerShouldYield = true;
        break;
    case NoticeKind::Test:
        ShowTestBox();
        break;
    default:
        break;
    }
}

void TNoticeReceiver::FlagNewMessage(const EntryNotice& notice)
{
    if (IsAboutOpenDatabase(notice))
        listener_.SetNewMessageFlag(notice.record);
}

void TNoticeReceiver::ShowTestBox()
{
    // Further test notices may arrive while the box is up; they are dropped instead of stacking
    // boxes. The scoped value lowers the flag again when the box closes.
    if (testBoxIsUp_)
        return;
    const TScopedValue showing(testBoxIsUp_, true);
    gMessageQueue.Show({.text = "message received", .caption = "QV"});
}

bool TNoticeReceiver::IsAboutOpenDatabase(const EntryNotice& notice) const
{
    // The id counts only while a database is open.
    return session_.isOpen && notice.database == session_.header.databaseId;
}

}  // namespace qv
