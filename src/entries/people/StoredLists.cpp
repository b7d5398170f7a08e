/*
 * Moves the assignee and category lists between the database and the session. Loading builds a
 * complete copy of the session's lists and swaps it in only when every requested list and its
 * resource flags were read. After a load or a save, selections that still name vanished items are
 * trimmed, in the open views and, after a load, in the member's default search too. ListRecords
 * names the records that a later unlock has to cover.
 */
#include "entries/DatabaseSession.h"
#include "entries/people/WhoCatLists.h"
#include "storage/UndoLog.h"
#include "storage/storfmgr/RecordBuffer.h"

namespace qv {

namespace {

std::optional<WhoCatList> ReadList(TDatabaseSession& session, WhoCatKind kind, LockType lock)
{
    // While a database is being created there are shared lists before there is a member.
    const RecordId record = session.member.ListRecord(kind);
    // Record 0 stands for a list that does not exist yet and reads as empty. With any other lock
    // the read goes ahead.
    if (record == 0 && lock == LockType::Read)
        return WhoCatList(kind);

    Bytes image(WhoCatList::ImageSize(kind));
    if (!ReadRecordBuffer(session.engine, Mapper::Misc, record, image, lock))
        return std::nullopt;
    auto list = WhoCatList::FromImage(kind, image);
    if (!list)
        return RejectRecord(session.engine, Mapper::Misc, record, lock, ErrorCode);
    return list;
}

void DropMissingItems(WhoCatBitmap& selection, const TWhoCatLists& lists, WhoCatKindMask kinds)
{
    // Keeps a bit only where the list has an item in use: a selection of items 2 and 5 becomes 2
    // alone when 5 is gone.
    for (const WhoCatKind kind : KindsIn(kinds))
        BitSetOp(selection.Section(kind), lists[kind].Used(), BitOp::And);
}

void DropMissingItemsFromViews(TDatabaseSession& session, WhoCatKindMask kinds)
{
    session.services.views->ForEachCriteria([&](WhoCatCriteria& criteria) {
        WhoCatBitmap selection = criteria.Selection();
        DropMissingItems(selection, session.lists, kinds);
        criteria.Select(selection);
    });
}

}  // namespace

std::vector<RecordId> ListRecords(const TDatabaseSession& session, WhoCatKindMask kinds)
{
    std::vector<RecordId> records;
    for (const WhoCatKind kind : KindsIn(kinds)) {
        if (const TResourceFlags* resources = session.lists.Resources(kind))
            records.push_back(resources->Record());
        records.push_back(session.member.ListRecord(kind));
    }
    return records;
}

bool WhoCatLoadLists(TDatabaseSession& session, WhoCatKindMask kinds, LockType lock)
{
    // Each lock is noted as soon as its read has succeeded. A return before Commit gives back
    // those noted so far, and Commit keeps them all.
    TUndoLog locks;
    const auto noteLock = [&](RecordId record) {
        locks.Add([&, record] { UndoReadLock(session.engine, Mapper::Misc, record, lock); });
    };

    // Working on a copy keeps session.lists whole when a later list cannot be read.
    TWhoCatLists loaded = session.lists;
    for (const WhoCatKind kind : KindsIn(kinds)) {
        if (TResourceFlags* resources = loaded.Resources(kind)) {
            if (!resources->Load(session.engine, lock))
                return false;
            noteLock(resources->Record());
        }
        auto list = ReadList(session, kind, lock);
        if (!list)
            return false;
        noteLock(session.member.ListRecord(kind));
        loaded[kind] = std::move(*list);
    }
    locks.Commit();
    session.lists = std::move(loaded);

    // Only these lists are known to be current: the others may not even have been loaded yet.
    DropMissingItems(session.member.defaultSearch, session.lists, kinds);
    // Comes after the new lists are in the session, because the default search is filled from the
    // items that exist there.
    if (kinds.HasAny(kAssigneeKinds))
        FillDefaultSearch(session);
    DropMissingItemsFromViews(session, kinds);
    return true;
}

bool WhoCatSaveLists(TDatabaseSession& session, WhoCatKindMask kinds)
{
    for (const WhoCatKind kind : KindsIn(kinds)) {
        const TResourceFlags* resources = session.lists.Resources(kind);
        if (resources && !resources->Save(session.engine))
            return false;
        if (!WriteRecordBuffer(session.engine, session.member.ListRecord(kind), TraitsOf(kind).type,
                               session.lists[kind].Image()))
            return false;
    }
    // Views are trimmed only once all the lists are written, so a failed save leaves their
    // selections alone.
    DropMissingItemsFromViews(session, kinds);
    return true;
}

void WhoCatUnlockLists(TDatabaseSession& session, WhoCatKindMask kinds)
{
    // Covers both the resource records and the list records, in the order in which WhoCatLoadLists
    // locks them.
    for (const RecordId record : ListRecords(session, kinds))
        UnlockRecordIfHeld(session.engine, Mapper::Misc, record);
}

}  // namespace qv
