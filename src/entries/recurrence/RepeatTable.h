#pragma once

#include "entries/recurrence/Rebuild.h"
#include "entries/recurrence/RepeatStore.h"
#include "entries/recurrence/RepeatTableState.h"
#include "storage/DatabaseHeader.h"
#include "storage/keyindex/KeyOrder.h"

#include <functional>

namespace qv {

enum class Remaining { Some, None };

enum class Restored { AsSaved, Recomputed };

/// The series of the open database: one key for each, standing at one of its occurrences and sorted by it.
///
/// Keys and occurrence lists are read together and kept until the stored change counter differs. Where the
/// keys stand is this workstation's own affair: reading the table again leaves them, and a walk, in place.
///
/// A change locks the table, works on what is stored now, and is written whole or not at all. The key then
/// stands at a live occurrence. It fails with Error::RecordNotFound when the slot is not that entry's. No
/// lock outlives a call.
class TRepeatTable {
public:
    /// The header gives the quarter start.
    TRepeatTable(TDatabase& database, const DatabaseHeader& header);
    TRepeatTable(const TRepeatTable&) = delete;
    TRepeatTable& operator=(const TRepeatTable&) = delete;

    /// Writes the empty table and map of a new database.
    [[nodiscard]] bool ClearRepeatTable();

    /// Reads everything anew and moves all keys to gNow; Error::ReadFailed when it cannot.
    [[nodiscard]] bool ResetRepeatTable();

    /// Drops what is in memory, when the database is closed.
    void Forget();

    /// Takes in the other workstations' changes. One short read when there are none.
    [[nodiscard]] bool LoadRepeatTable();

    // Reading.

    /// The series as it is stored now, or inside a TOccurrenceBatch as it was last loaded.
    std::optional<Series> ReadSeries(SeriesId id);

    /// The series as last loaded, without touching a file: the one that a walk has just listed. These three
    /// leave ErrorCode alone.
    std::optional<Series> GetSeries(SeriesId id) const;
    std::optional<RepeatKey> GetRepeatKey(RepeatSlot slot) const;  ///< also a free one
    std::optional<Series> GetSeriesAt(int position) const;

    /// Whether the date is a live occurrence of the series as ReadSeries gives it.
    bool IsLiveOccurrence(SeriesId id, PackedDateTime date);

    /// The keys as last loaded, where they stand now.
    const RepeatTableRecord& Record() const { return store_.table; }
    int Count() const { return static_cast<int>(store_.table.order.size()); }
    std::uint32_t ChangeCounter() const { return store_.table.changeCounter; }

    RecurrenceRule RuleOf(const RecurrencePattern& pattern) const { return {pattern, header_.quarterStart}; }

    // Changing.

    /// Adds a series with the bounds of OccurrenceList::Between; a `first` of zero means the key's date.
    /// Error::RecordTooBig when the table or the map is full.
    std::optional<RepeatSlot> AddRepeatKey(const RepeatKey& key, PackedDateTime first, PackedDateTime last);

    /// Like RemoveRepeatKey and AddRepeatKey in one change, and in the same slot: the exclusions are dropped.
    [[nodiscard]] bool ReplaceSeries(RepeatSlot slot, const RepeatKey& key, PackedDateTime first,
                                     PackedDateTime last);

    /// Replaces the key of the same entry and keeps its occurrence list.
    [[nodiscard]] bool UpdateRepeatKey(RepeatSlot slot, const RepeatKey& key);

    [[nodiscard]] bool RemoveRepeatKey(SeriesId id);

    /// Takes back whatever was done to a series since ReadSeries gave it, its removal included. It fails when
    /// another entry has taken the slot meanwhile, which a write lock on misc::kRepeatTable rules out.
    /// That lock must come after any index locks, since a walk waits for the table while it holds its index.
    [[nodiscard]] bool RestoreSeries(const Series& series);

    // These do what OccurrenceList's operations do, and write nothing when that changes nothing. A series
    // with no occurrence left stays until it is removed.
    std::optional<Remaining> ExcludeOccurrence(SeriesId id, PackedDateTime date);
    [[nodiscard]] bool AddExclusionRange(SeriesId id, OccurrenceRange range);
    [[nodiscard]] bool RestoreOccurrenceRanges(SeriesId id, const std::vector<OccurrenceRange>& ranges);
    [[nodiscard]] bool SetFirstOccurrence(SeriesId id, PackedDateTime date);
    [[nodiscard]] bool SetLastOccurrence(SeriesId id, PackedDateTime date);

    /// Fits the bounds of the quarterly series to a new quarter start, and drops their exclusions.
    [[nodiscard]] bool RebuildQuarterlyRanges();

    /// Makes every list anew, keeping the bounds and exclusions that still agree with the entry.
    [[nodiscard]] bool RebuildOccurrenceMap(const RebuildProgress& progress = {});

    // Moving keys, in memory. The two refreshes move only the keys of the entries in gCurrentSearch, and
    // none when there is no search. A key whose series has no occurrence on that side stands at its end.

    bool RefreshRepeatTable(PackedDateTime date, Placement placement = Placement::OnOrAfter,
                            Overdue overdue = Overdue::Skipped, TypeMask types = kAllTypes);

    /// Moves the keys that stand on the date to their next occurrence.
    bool RefreshRepeatKeysOnDate(PackedDateTime date, Direction direction = Direction::Forward,
                                 TypeMask types = kAllTypes);

    /// Moves one key to its first occurrence on or after the date.
    void MoveRepeatKey(RepeatSlot slot, PackedDateTime date);

    // Walking, in memory, over the keys that belong to the index and are visible. Either end gives
    // Error::RecordNotFound.

    /// Starts a walk in that direction, from the first position or from the last.
    void RewindRepeatCursor(Direction direction);

    std::optional<IndexItem> NextRepeatKey(IndexKind index);
    std::optional<IndexItem> PrevRepeatKey(IndexKind index);

    // Within a day the table's order is not every index's: a task's key is lower than those of the meetings
    // that the table lists before it. An occurrence therefore takes its place among the index's own keys by
    // its merge key, the highest key that the table lists up to and including it.

    /// Nothing when no key stands at that occurrence.
    std::optional<IndexKey> FindMergeKey(IndexKind index, const IndexKey& occurrence) const;
    IndexKey MergeKeyOfLastRead(IndexKind index) const;

    /// Makes the next read give the same key again.
    void RepeatCursorFixup();

    /// Consumes the key just read: in advancing mode it moves on to its next occurrence, which the walk will
    /// meet in its turn. Until then the key stands at the occurrence that was read.
    void RepeatCursorStep();

    /// Gives back the occurrence of a slot that was consumed last, looking for it from the cursor on.
    void AdvanceRepeatKeyBySlot(RepeatSlot slot, Direction search);

    /// Outside advancing mode a walk lists each series once, where its key stands.
    void SetAdvancing(bool advancing) { cursor_.advancing = advancing; }
    const RepeatCursor& Cursor() const { return cursor_; }

    /// Turns an advancing walk round: the keys go to the day of the page's other end, for a seek to that row.
    void SetRepeatDirection(const PanePage& page);

    // Sharing the table between views and printers. Each has a stamp of its own, which is not 0.

    void SaveRepeatTableState(SavedTableState& state) const;

    /// When the table last served another stamp, brings the saved positions back, or if they are out of date
    /// refreshes the table at the date and saves that. Then it turns to the page's direction, if there is
    /// one.
    std::optional<Restored> RestoreRepeatTableState(int stamp, const PanePage* page, SavedTableState& state,
                                                    PackedDateTime date, Overdue overdue);
    int ServedStamp() const { return servedStamp_; }

private:
    friend class TOccurrenceBatch;

    using StoreEdit = std::function<bool(RepeatStore&)>;
    using ListEdit = std::function<void(OccurrenceList&, const RecurrenceRule&)>;

    enum class BadIndex { Refuse, Mend };

    void TakeOver(RepeatStore stored);
    PackedDateTime DateAfterReload(RepeatSlot slot, const RepeatKey& key, const OccurrenceList& list) const;
    void Install(RepeatStore store);
    int CursorPositionIn(const RepeatTableRecord& table) const;

    bool Change(const StoreEdit& edit, BadIndex badIndex = BadIndex::Refuse);
    bool ChangeSeries(SeriesId id, const StoreEdit& edit);
    std::optional<Remaining> ChangeList(SeriesId id, const ListEdit& edit);
    bool PutSeries(RepeatStore& store, RepeatSlot slot, const RepeatKey& key,
                   const OccurrenceList& list) const;
    OccurrenceList NewList(const RepeatKey& key, PackedDateTime first, PackedDateTime last) const;
    RepeatKey AtNextOccurrence(RepeatKey key, const OccurrenceList& list) const;

    const RepeatKey& KeyAt(int position) const { return store_.table.slots[store_.table.order[position]]; }
    bool IsPosition(int position) const { return position >= 0 && position < Count(); }
    std::optional<int> IndexOfRepeatKey(RepeatSlot slot) const;
    static PackedDateTime StartingDate(const RepeatKey& key, PackedDateTime date, Overdue overdue);
    void MoveSearchedKeys(TypeMask types, const std::function<void(RepeatSlot)>& move);
    void PlaceKey(RepeatSlot slot, PackedDateTime date, Placement placement);
    void SeekOccurrence(RepeatSlot slot, Direction direction, Bound bound);
    bool AdvanceOccurrence(RepeatSlot slot, Direction direction);
    void AdvanceRepeatKeyAt(int position, Direction direction);
    int SiftRepeatKey(int position, Direction direction);
    void SortAndRewind(Direction order);
    Direction WalkDirection() const { return cursor_.advancing ? cursor_.order : cursor_.lastRead; }
    int LastReadPosition() const { return cursor_.position - StepOf(WalkDirection()); }
    IndexKey MergeKeyAt(int position, IndexKind index) const;
    std::optional<IndexItem> FindRepeatKey(IndexKind index, Direction direction);
    void TurnCursor(Direction direction);
    bool TakeBack(const SavedTableState& state);

    TDatabase& database_;
    const DatabaseHeader& header_;

    RepeatStore store_;
    std::vector<OccurrenceList> lists_;  ///< by slot
    bool loaded_ = false;
    int openBatches_ = 0;

    RepeatCursor cursor_;
    RefreshPoint refresh_;
    int servedStamp_ = 0;
};

/// Loads the table once for a job that reads many series. Until the end of the scope, ReadSeries touches no
/// file for a series that the table knows. Test it before use.
class TOccurrenceBatch {
public:
    enum class Start { Load, AsLoaded };

    /// One inside another never loads.
    explicit TOccurrenceBatch(TRepeatTable& table, Start start = Start::Load)
        : table_(table),
          loaded_(start == Start::AsLoaded || table.openBatches_ > 0 || table.LoadRepeatTable())
    {
        ++table_.openBatches_;
    }
    TOccurrenceBatch(const TOccurrenceBatch&) = delete;
    TOccurrenceBatch& operator=(const TOccurrenceBatch&) = delete;
    ~TOccurrenceBatch() { --table_.openBatches_; }

    explicit operator bool() const { return loaded_; }

private:
    TRepeatTable& table_;
    bool loaded_;
};

}  // namespace qv
