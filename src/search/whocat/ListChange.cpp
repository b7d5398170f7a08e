#include "search/whocat/ListChange.h"

#include "entries/people/Descriptions.h"
#include "storage/Messages.h"

namespace qv {

namespace {

/// A record that cannot be freed is only wasted.
void FreeRecords(TDatabase& database, const std::vector<RecordId>& records)
{
    for (const RecordId record : records)
        DeleteRecord(database, Mapper::Misc, record);
}

}  // namespace

TListChange::TListChange(TDatabaseSession& session, WhoCatKindMask kinds)
    : session_(session), kinds_(kinds), loaded_(WhoCatLoadLists(session, kinds, LockType::Modify)),
      earlierLists_(session.lists), earlierDefaultSearch_(session.member.defaultSearch)
{
    // Other workstations must not wait for a box to be closed.
    gMessageQueue.Defer();
}

TListChange::~TListChange()
{
    const TKeepError keep;
    if (loaded_) {
        if (!committed_)
            RollBack();
        locks_.clear();
        WhoCatUnlockLists(session_, kinds_);
    }
    if (committed_)
        FreeRecords(session_.engine, obsolete_);
    gMessageQueue.Flush();
}

void TListChange::RollBack()
{
    for (const WhoCatKind kind : KindsIn(kinds_)) {
        session_.lists[kind] = earlierLists_[kind];
        if (TResourceFlags* resources = session_.lists.Resources(kind))
            *resources = *earlierLists_.Resources(kind);
    }
    session_.member.defaultSearch = earlierDefaultSearch_;

    // A stored list that cannot be put back still needs all that was written for it.
    if (!WhoCatSaveLists(session_, saved_))
        return undo_.Commit();
    undo_.RollBack();
    FreeRecords(session_.engine, fresh_);
}

bool TListChange::LockToTheEnd(RecordId record)
{
    return static_cast<bool>(locks_.emplace_back(session_.engine, Mapper::Misc, record, LockType::Write));
}

std::optional<RecordId> TListChange::NewRecord(RecordTypeCode type, Allocation allocation)
{
    const auto record = AllocateRecord(session_.engine, type, allocation);
    if (record)
        fresh_.push_back(*record);
    return record;
}

std::optional<RecordId> TListChange::NewEntrySet()
{
    return NewRecord(RecordTypeCode::EntryBitmap, {.flagged = true});
}

bool TListChange::WriteTable(const SetTable& table, SetTable earlier)
{
    if (!WriteSetTable(session_.engine, table))
        return false;
    undo_.Add([this, earlier = std::move(earlier)] {
        // Better to waste the new sets than to leave the table naming freed records.
        if (!WriteSetTable(session_.engine, earlier))
            fresh_.clear();
    });
    return true;
}

bool TListChange::WriteDescription(WhoCatItem item, std::string_view description)
{
    WhoCatList& list = session_.lists[item.kind];
    auto record = list.DescriptionBlock(item.number);
    if (!record) {
        record = NewRecord(RecordTypeCode::DescriptionBlock, {});
        if (!record)
            return false;
        list.SetDescriptionBlock(item.number, *record);
    }

    const auto earlier = ReadDescriptionBlock(session_.engine, *record, LockType::Modify);
    if (!earlier)
        return false;
    WhoCatDescriptionBlock block = *earlier;
    block.Of(item.number).AssignCut(description);
    if (!WriteDescriptionBlock(session_.engine, *record, block))
        return false;
    undo_.Add(
        [this, record, earlier] { std::ignore = WriteDescriptionBlock(session_.engine, *record, *earlier); });
    return true;
}

bool TListChange::Commit()
{
    committed_ =
        RaiseLocks() && std::ranges::all_of(KindsIn(kinds_), [&](WhoCatKind kind) { return SaveList(kind); });
    if (committed_)
        undo_.Commit();
    return committed_;
}

/// A write ends a modify lock but not a write lock, so nobody can build on a list that we have to put back.
bool TListChange::RaiseLocks()
{
    return std::ranges::all_of(ListRecords(session_, kinds_), [&](RecordId record) {
        return LockRecord(session_.engine, Mapper::Misc, record, LockType::Write);
    });
}

bool TListChange::SaveList(WhoCatKind kind)
{
    // The flags are written first, and so may be stored when their list is not.
    const TResourceFlags* earlier = earlierLists_.Resources(kind);
    if (earlier && *earlier != *session_.lists.Resources(kind))
        undo_.Add([this, earlier] { std::ignore = earlier->Save(session_.engine); });

    if (!WhoCatSaveLists(session_, kind))
        return false;
    saved_.Set(kind);
    return true;
}

}  // namespace qv
