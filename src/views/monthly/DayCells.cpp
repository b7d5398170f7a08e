/*
 * Fills day cells from the main-date index, holding pane access for the whole call. Each cell
 * seeks its own day and collects lines until the day or the room ends; then the session's repeat
 * table is moved on to the next cell's day. The table is only stepped forward, so the cells must
 * ascend.
 */
#include "views/monthly/DayCells.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/recurrence/RepeatTable.h"
#include "storage/Error.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "views/navigation/Navigation.h"
#include "views/pane/PaneHost.h"
#include "views/pane/ViewPane.h"

namespace qv {

namespace {

bool OnDay(const IndexKey& key, PackedDateTime day)
{
    return CompareDates(GetKeyDate(key), day) == 0;
}

/// Pane access for the whole grid, given back however the walk ends.
class TGridAccess {
public:
    TGridAccess(TPaneHost& view, TViewPane& pane)
        : view_(view), pane_(pane), open_(view.BeginPaneAccess(pane))
    {
    }
    // Runs on every early return too, and ends only an access that was really opened.
    ~TGridAccess()
    {
        if (open_)
            view_.EndPaneAccess(pane_);
    }
    // A copy would end the same access twice.
    TGridAccess(const TGridAccess&) = delete;
    TGridAccess& operator=(const TGridAccess&) = delete;
    explicit operator bool() const { return open_; }

private:
    TPaneHost& view_;
    TViewPane& pane_;
    bool open_;
};

}  // namespace

bool ReadDayCells(TPaneHost& view, TViewPane& pane, std::span<DayCell> cells, int linesPerCell,
                  const CellLineVisitor& visit)
{
    const TGridAccess access(view, pane);
    if (!access)
        return false;
    if (cells.empty())
        return true;
    TRepeatTable& repeats = view.Session().repeatTable;
    if (!repeats.RefreshRepeatTable(cells.front().day.DateOnly()))
        return false;
    TEntry entry(view.Session(), view.PaneViewType(), view.PaneViewFlags());
    for (std::size_t n = 0; n < cells.size(); ++n) {
        DayCell& cell = cells[n];
        cell.lines.clear();
        cell.more = false;
        const IndexKey start = *DayKey(IndexKind::MainDate, cell.day, false);
        auto found = view.SeekForward(pane, entry, start, false, kAllTypes);
        while (found && OnDay(entry.currentKey, cell.day)) {
            // A full cell only notes that more of its own day follow.
            if (static_cast<int>(cell.lines.size()) >= linesPerCell) {
                // With room for 3 lines and 5 entries, three are kept and the fourth sets this.
                cell.more = true;
                break;
            }
            cell.lines.push_back({*found, entry.currentKey, entry.occurrenceFlag, entry.Type()});
            // The line is already stored, so it stays even if the visitor refuses. The entry is
            // reused by NextEntry, so the visitor must not keep a reference to it.
            if (visit && !visit(entry, n))
                return false;
            found = view.NextEntry(pane, entry, kAllTypes);
        }
        // Running off the end of the index is normal and not a failure.
        if (!found && !ClearEndOfIndex() && ErrorCode != Error::None)
            return false;
        // The series move on to the days after the cell, so that the next cell meets their occurrences.
        const PackedDateTime next = n + 1 < cells.size() ? cells[n + 1].day.DateOnly() : AddDays(cell.day, 1);
        // For cells on the 5th and 8th this covers the 5th, 6th and 7th; the last cell covers only
        // its own day.
        for (PackedDateTime day = cell.day.DateOnly(); day < next; day = AddDays(day, 1))
            if (!repeats.RefreshRepeatKeysOnDate(day))
                return false;
    }
    return true;
}

}  // namespace qv
