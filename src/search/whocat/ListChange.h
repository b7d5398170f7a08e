#pragma once

#include "entries/DatabaseSession.h"
#include "storage/UndoLog.h"

#include <list>
#include <vector>

namespace qv {

/// One change of some lists, made whole or not at all. It loads them under modify locks, which it holds until
/// it goes out of scope. Unless it was committed by then, the lists in memory and the records written for
/// them go back to what they were. Test it before use: when the lists could not be loaded it is false.
class TListChange {
public:
    TListChange(TDatabaseSession& session, WhoCatKindMask kinds);
    TListChange(const TListChange&) = delete;
    TListChange& operator=(const TListChange&) = delete;
    ~TListChange();

    explicit operator bool() const { return loaded_; }
    TDatabaseSession& Session() const { return session_; }

    /// Keeps everyone off a record until the change is committed or taken back.
    [[nodiscard]] bool LockToTheEnd(RecordId record);

    /// A record that is freed again if the change is taken back.
    std::optional<RecordId> NewEntrySet();

    /// For a record that the stored lists need until the change is committed.
    void FreeOnCommit(RecordId record) { obsolete_.push_back(record); }

    /// Replaces a table that was read as `earlier`.
    [[nodiscard]] bool WriteTable(const SetTable& table, SetTable earlier);

    [[nodiscard]] bool WriteDescription(WhoCatItem item, std::string_view description);

    /// For any other step that must be taken back.
    void OnRollBack(std::function<void()> step) { undo_.Add(std::move(step)); }

    /// Saves the lists.
    [[nodiscard]] bool Commit();

private:
    std::optional<RecordId> NewRecord(RecordTypeCode type, Allocation allocation);
    bool RaiseLocks();
    bool SaveList(WhoCatKind kind);
    void RollBack();

    TDatabaseSession& session_;
    WhoCatKindMask kinds_;
    bool loaded_;
    bool committed_ = false;

    TWhoCatLists earlierLists_;
    WhoCatBitmap earlierDefaultSearch_;
    WhoCatKindMask saved_;
    TUndoLog undo_;

    std::vector<RecordId> fresh_;
    std::vector<RecordId> obsolete_;
    std::list<TRecordLock> locks_;
};

}  // namespace qv
