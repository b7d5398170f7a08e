#pragma once

#include "entries/Change.h"
#include "entries/EntryBuffers.h"
#include "entries/ViewType.h"
#include "entries/recurrence/Series.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordLocks.h"

#include <optional>
#include <string>

namespace qv {

class TDatabaseSession;
class TEntryKind;

/// How much of an entry is read.
enum class ReadMode {
    PositionOnly,  ///< nothing: a walk only moves
    Header,
    WithoutText,
    ListLine,  ///< the text is its first line, made fit for a row
    Full,
};

/// One entry in memory, and a cursor over the entries of the open database.
///
/// To add one: InitNew, fill in `buffers`, SaveEntry. To change one: Read with LockType::Modify,
/// SaveOriginal, change `buffers`, ComputeChanges, SaveEntry, which ends the lock.
class TEntry {
public:
    explicit TEntry(TDatabaseSession& session, ViewType view = ViewType::None, std::uint32_t param = 0);

    TDatabaseSession& Session() const { return *session_; }
    EntryHeader& Header() { return buffers.header; }
    const EntryHeader& Header() const { return buffers.header; }
    EntryType Type() const { return buffers.header.Type(); }
    const TEntryKind& Kind() const;

    /// Gives the text in ANSI, and a series the date of its current occurrence. A modify or write lock stays
    /// with the caller when this succeeds.
    [[nodiscard]] bool Read(RecordId record, ReadMode mode, LockType lock);

    /// Reads all of it under its modify lock, and soon gives up when someone else holds that.
    [[nodiscard]] bool ReadUnlessLocked(RecordId record);

    /// Keeps a copy of the entry as it is now, for ComputeChanges and for saving.
    void SaveOriginal();
    void FreeOriginal() { oldBuffers.reset(); }

    /// Sets changeFlags by comparing with the old copy; without one, everything has changed.
    void ComputeChanges();

    /// Makes this a new entry with the current member's defaults and no old copy.
    void InitNew(EntryType type, bool finished = false);

    /// Makes this a new entry, stamped now, with the same content. It keeps its RecurrenceInfo but not its
    /// repeat key.
    void DetachFromRecord();

    // Walks, in the order of the session's current key index merged with the occurrences of series; backward
    // is the exact reverse of forward. A walk starts with ReadFirst or ReadLast and keeps its direction, and
    // a session has one at a time. At the end there is nothing and ErrorCode is clear. Entries that cannot be
    // read are passed over.
    //
    // An exact seek is one to the key of an occurrence. When no occurrence is left from there on, an exact
    // ReadFirst gives nothing, and ReadNext goes on with the index's own keys.
    std::optional<RecordId> ReadFirst(const IndexKey& from, ReadMode mode, bool exact = false,
                                      TypeMask types = kAllTypes);
    std::optional<RecordId> ReadNext(ReadMode mode, TypeMask types = kAllTypes);
    std::optional<RecordId> ReadLast(const IndexKey& from, ReadMode mode, bool exact = false,
                                     TypeMask types = kAllTypes);
    std::optional<RecordId> ReadPrev(ReadMode mode, TypeMask types = kAllTypes);

    // Rights, for the current member unless another is named.
    bool CanView(MemberNumber member = gMemberNumber) const;
    bool CanModify() const;

    // After the assignees have changed from `before`, these bring the rights and the recipients into step.
    void MergeRights(const EntryWhoCatBlock& before);
    void MapAssigneesToUsers(const EntryWhoCatBlock& before);

    // The series as the repeat table has it, or as `buffers` has it while it is not stored.
    SeriesId SeriesOf() const { return {Header().repeatSlot, recordId}; }
    PackedDateTime FirstOccurrence() const;
    PackedDateTime LastOccurrence() const;
    bool IsMultiDay() const { return buffers.header.IsMultiDay(); }

    /// The longest advance notice that the pattern leaves room for; nothing when there is no limit.
    std::optional<int> MaxAdvanceDays() const;

    /// The end time or last day of a Schedule entry; empty when it has none.
    std::string FormatEnd() const;

    /// Marks the stored entry as changed now, without a full save. It leaves no lock held.
    [[nodiscard]] bool TouchModified(RecordId record);

    /// Marks the entry, which was read under its modify lock, as done. The lock is released whatever happens.
    [[nodiscard]] bool Finish();

    // Entries made from this one, which was read in full. Each is saved, and refused when this one may not be
    // viewed.
    [[nodiscard]] bool PrepareDuplicate();
    std::optional<RecordId> MakeMeeting(PackedDateTime date, int startMinute, int duration) const;
    std::optional<RecordId> MakeTask(PackedDateTime date) const;

    /// The prefix and then the text, with CR LF between lines.
    std::string CopyToClipboard(std::string_view prefix) const;

    EntryBuffers buffers;
    std::optional<EntryBuffers> oldBuffers;  ///< none: saving makes a new record
    ChangeFlags changeFlags;
    RecordId recordId = 0;

    ViewType viewType;  ///< the view that the object serves
    std::uint32_t viewParam;
    bool isNew = false;
    bool imported = false;     ///< comes from one of our own export files
    bool changedMark = false;  ///< a view marks it as changed on another workstation
    bool lockHeld = false;     ///< an edit holds the modify lock
    bool storedAsAnsi = true;  ///< the character set of the record that was read
    bool isPartial = false;    ///< not read in full, so saving it would lose the rest
    bool convertOem = true;    ///< false: reading leaves the stored character set

    // The position of a walk.
    IndexKey currentKey{};
    IndexKind indexKind = IndexKind::MainDate;
    bool occurrenceFlag = false;  ///< it came from the repeat table

private:
    void MakeListLine();
    bool NotifiesAutomatically() const;

    TDatabaseSession* session_;
};

}  // namespace qv
