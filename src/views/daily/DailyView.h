#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/daily/BusySlots.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/SlotWalk.h"
#include "views/planner/PlannerView.h"
#include "views/timeslots/TimeSlotPane.h"
#endif

#include <memory>
#include <optional>

namespace qv {

class TDailyCalPane;
class TDatabaseSession;
class TEntry;

/// The view of one day: the calendar at the left, and four panes: Schedule (the day's timed entries among a
/// row for each time slot), To Do (what is dated on the day), Upcoming (later entries whose advance notice
/// has begun) and Overdue (what is left undone from earlier days, shown only up to today). All four share a
/// 2 x 2 grid, or one of them fills the view.
///
/// The day changes only through the calendar, which moves the view 250 ms after its last change: GoToDate,
/// Find Date, and the calendar's own buttons and keys all go that way.
class TDailyView : public TPlannerView, public TTimeSlots {
    Q_OBJECT

public:
    static constexpr int kDefaultSlice = 30;

    TDailyView(TDatabaseSession& session, const QString& title, QWidget* parent = nullptr);
    ~TDailyView() override;

    // Its zoom modes: 0-3 enlarge that pane, which becomes the current one; 4 shows all four.
    // FocusPane(daily::kCalendar) gives the keyboard to the calendar.

    TDailyCalPane& CalendarPane() const;

    /// Shows the day: the search and the series are brought to it, and every pane opens at its start.
    void SetViewDate(PackedDateTime date);
    /// A step finer or coarser between none and 10 minutes; the Schedule pane opens afresh.
    void StepTimeSlice(bool finer);

    // --- The view -----------------------------------------------------------------------------------

    bool EntryChanged(TEntry* entry) override;
    void RefreshIfDirty(bool force) override;
    /// The frame round the panes, the divider between the columns, and the panes' captions.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

    /// Select All and range selection take the Schedule pane's entries, never its slots' rows.
    void SelectAll() override;
    void SelectRange(TViewPane& pane, const TEntryBox& box) override;
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;

    int GetPaneCount() const override { return daily::kPaneCount; }
    bool IsPaneDescending(int n) const override { return n == daily::kOverdue; }
    IndexKind GetPaneIndex(int n) const override;
    TViewPane* CreatePane(int n) override;
    void PlacePane(PaneSlot& slot) override;
    /// The keys at which the walk of pane n starts and stops.
    IndexKey StartKeyOf(int n) const;
    IndexKey EndKeyOf(int n) const;
    int GetTimeColumnWidth() const override;

    // --- What its panes ask ---------------------------------------------------------------------------

    IndexKey InitStartKey(const TViewPane& pane) const override { return StartKeyOf(pane.Number()); }
    IndexKey InitEndKey(const TViewPane& pane) const override { return EndKeyOf(pane.Number()); }
    IndexKey GetPositionKey(const TViewPane& pane) const override;
    bool KeyInView(const TViewPane& pane, const IndexKey& key, RecordId record) const override;
    bool ListsNothing(const TViewPane& pane) const override;
    bool BeginPaneAccess(TViewPane& pane) override;
    std::optional<RecordId> SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key, bool occurrence,
                                        TypeMask types) override;
    std::optional<RecordId> SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key, bool occurrence,
                                         TypeMask types) override;
    std::optional<RecordId> NextEntry(TViewPane& pane, TEntry& entry, TypeMask types) override;
    std::optional<RecordId> PrevEntry(TViewPane& pane, TEntry& entry, TypeMask types) override;
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

    // --- The Schedule pane's time slots ---------------------------------------------------------------

    int SlotMinutes() const override { return TimeSlice(); }
    PackedDateTime SlotDay() const override { return CurrentDate(); }
    int HourColumnWidth() const override { return GetTimeColumnWidth(); }
    bool IsSlotFree(int minute) const override;

protected:
    /// The series are brought to the view's day, which the title names.
    void DateShown() override;
    std::vector<QRect> ZoomButtonPlaces() const override;
    int TabTarget(int from, bool backward) const override;
    /// Both columns divide at two thirds of the client's height.
    void MeasurePanes() override;
    DropPlace DropPlaceOf(int pane) const override;
    bool DropOnPane(DragInfo& drag, int pane) override;
    /// The time slice too.
    PlannerSettings CurrentSettings() const override;
    void ApplySettings(const PlannerSettings& settings) override;

private:
    struct Walk;

    DailyFrame Frame() const;
    void SetSlice(int minutes);
    void BuildBusySlots(TViewPane& pane);
    /// Turns the walk's next step into the row it shows: the entry found, or a slot's row made in `entry`.
    std::optional<RecordId> Interleave(TEntry& entry, std::optional<RecordId> found, bool forward);
    /// After the cursor has sought the key: of a pane with slot rows, starts the walk of its slots at the
    /// key's time and gives the first row.
    std::optional<RecordId> StartSlotWalk(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                          std::optional<RecordId> found, bool forward);
    /// The walk's next row in either direction: of a pane with slot rows, the entry held back behind the last
    /// slot's row, or else the cursor's next, interleaved with the slots.
    std::optional<RecordId> StepSlotWalk(TViewPane& pane, TEntry& entry, TypeMask types, bool forward);
    void BringSeriesToDay();
    void UpdateTitle();
    bool IsSchedulePane(const TViewPane& pane) const { return pane.Number() == daily::kSchedule; }
    /// Whether a walk of the pane gives the rows of its time slots too: a pane's own walk does, selecting
    /// does not.
    bool ShowsSlotRows(const TViewPane& pane) const
    {
        return IsSchedulePane(pane) && TimeSlice() != 0 && slotRows_;
    }

    int leftSplit_ = 0;
    int rightSplit_ = 0;
    std::uint8_t dirtyPanes_ = 0;
    bool keepSlotPosition_ = true;
    bool slotRows_ = true;
    TBusySlots busySlots_;
    std::unique_ptr<Walk> walk_;
};

/// Makes the Daily Planner of the open database, for the frame.
TViewWindow* MakeDailyView(const QString& title);

}  // namespace qv
