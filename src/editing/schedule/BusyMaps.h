#pragma once

#include "editing/schedule/DayMap.h"
#include "entries/people/WhoCatBitmap.h"
#include "storage/PackedDate.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {

/// One person the Scheduler shows: an assignee name of the personal or the shared list.
struct PersonRow {
    WhoCatKind kind = WhoCatKind::SharedAssigneeNames;  ///< PersonalAssigneeNames or SharedAssigneeNames
    int item = 0;                                       ///< the name's number in its list
    bool included = true;                               ///< counts for the union of the Used Time rows

    bool operator==(const PersonRow&) const = default;
};

/// The assignees that name this person alone.
AssigneeSet AssigneesOf(const PersonRow& person);

/// The people the assignee criterion chooses, shared names first, each list in its display order. With the
/// NOT operator they are the existing names that are not selected. Groups are not looked at: the Scheduler's
/// search has already turned them into their members.
std::vector<PersonRow> ChoosePeople(const AssigneeSet& selected, bool notOperator,
                                    const AssigneeSet& existing, std::span<const int> sharedOrder,
                                    std::span<const int> personalOrder);

/// What the next gathering recomputes. Every gathering leaves `AllRows` behind, so a repaint that nobody
/// narrowed recomputes every row.
enum class RefreshMode : std::int8_t {
    UnionsOnly = -1,  ///< only the union rows: a person was included or excluded
    NextPage = 0,
    PreviousPage = 1,
    Rows = 2,
    DayLater = 3,
    DayEarlier = 4,
    AllRows = 5,
};

/// One entry of a day as the maps see it.
struct BusyEntry {
    int startMinute = 0;      ///< 1440 and above: no time of day
    int durationMinutes = 0;  ///< 0: no end
    bool multiDay = false;
};

/// The entries of the database, day by day, as the Scheduler's search accepts them. The view implements it
/// over its Used Time pane's walk; tests implement it over a list.
class TBusyEntrySource {
public:
    virtual ~TBusyEntrySource() = default;

    /// Opens the walk for a run of days from `first` on. False ends the gathering; ErrorCode says why.
    virtual bool Begin(PackedDateTime first) = 0;
    /// Positions at the start of the day; the days of one run come in ascending order.
    virtual bool SeekDay(PackedDateTime date) = 0;
    /// The next entry of the day, or nothing at the day's end.
    virtual std::optional<BusyEntry> Next() = 0;
    /// Whether the entry that Next gave last takes the person's time.
    virtual bool Concerns(const PersonRow& person) = 0;
    /// The entry that Next gave last has no time of day: no later day of this run need meet it again.
    virtual void DropUntimed() = 0;
    /// True when the user waits for something else (a scroll): the gathering stops after the current day.
    virtual bool ShouldYield() { return false; }
    virtual void End() = 0;
};

/// For every chosen person and every Used Time row, the quarter-hours in which the person is busy and those
/// in which the person is booked twice or more; for every row, the union of the included people's busy time.
/// Day row d is the date FirstDay() + d. Reads outside the rows or the people answer an empty map, so a
/// pane may ask for any row it paints.
class TBusyMaps {
public:
    int DayRows() const { return dayRows_; }
    int PersonCount() const { return static_cast<int>(people_.size()); }
    PackedDateTime FirstDay() const { return firstDay_; }
    std::span<const PersonRow> People() const { return people_; }

    /// Moves the rows to another first day (minutes dropped); unless it is the same day, every row must be
    /// gathered again.
    void SetFirstDay(PackedDateTime day);
    /// The entries changed: the next gathering computes every row, whatever its mode asks.
    void Invalidate() { complete_ = false; }

    /// Makes room for `rows` day rows (at least one) and these people, every one included. All maps are
    /// cleared and the next gathering computes every row.
    void Reset(int rows, std::vector<PersonRow> people);

    const TDayMap& Union(int row) const;
    const TDayMap& Busy(int person, int row) const;
    const TDayMap& Clash(int person, int row) const;

    /// Includes or excludes a person from the union; the unions are recomputed at once.
    void Include(int person, bool included);

    /// Recomputes what the mode names. `shownRows` is the number of rows the pane shows whole (a page);
    /// it counts at least one, so paging always advances. After a gathering that was stopped early, a new
    /// first day, a Reset or an Invalidate, a day scroll or a change of the unions computes every row,
    /// since the rows are stale. False when the source failed.
    bool Gather(RefreshMode mode, int shownRows, TBusyEntrySource& source);

    /// Whether every row holds what the entries give it for its date.
    bool IsComplete() const { return complete_; }
    /// How many day rows were read from the entries so far: what the Scheduler's repaints cost.
    std::int64_t GatheredRows() const { return gatheredRows_; }

private:
    TDayMap& BusyAt(int person, int row) { return busy_[Index(person, row)]; }
    TDayMap& ClashAt(int person, int row) { return clash_[Index(person, row)]; }
    std::size_t Index(int person, int row) const
    {
        return static_cast<std::size_t>(person) * static_cast<std::size_t>(dayRows_) +
               static_cast<std::size_t>(row);
    }
    bool Valid(int person, int row) const
    {
        return person >= 0 && person < PersonCount() && row >= 0 && row < dayRows_;
    }
    void ShiftRows(int by);
    void UnionDay(int row);
    void GatherDay(int row, TBusyEntrySource& source);

    int dayRows_ = 1;
    PackedDateTime firstDay_;
    std::vector<PersonRow> people_;
    std::vector<TDayMap> unions_ = std::vector<TDayMap>(1);
    std::vector<TDayMap> busy_;
    std::vector<TDayMap> clash_;
    bool complete_ = false;
    std::int64_t gatheredRows_ = 0;
};

/// Whether an entry with these assignees takes the person's time. A personal name counts only in the current
/// member's own entries. A name counts when it is set itself or when one of the entry's groups holds it;
/// `groupsOfPerson` are the groups of the person's list that contain the name.
bool AssigneesConcern(const PersonRow& person, const AssigneeSet& assignees, bool ownedByCurrentMember,
                      const AssigneeSet& groupsOfPerson);

}  // namespace qv
