#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/ViewWindow.h"
#include "views/daily/BusySlots.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/SlotWalk.h"
#include "views/timeslots/TimeSlotPane.h"
#endif

#include <array>
#include <memory>
#include <optional>

namespace qv {

class TBitmapButton;
class TDailyCalPane;
class TDatabaseSession;
class TEntry;
class TViewSearch;

/// The view of one day: the calendar at the left, and four panes: Schedule (the day's timed entries among a
/// row for each time slot), To Do (what is dated on the day), Upcoming (later entries whose advance notice
/// has begun) and Overdue (what is left undone from earlier days, shown only up to today). All four share a
/// 2 x 2 grid, or one of them fills the view.
///
/// The day changes only through the calendar, which moves the view 250 ms after its last change: GoToDate,
/// Find Date, and the calendar's own buttons and keys all go that way.
class TDailyView : public TViewWindow, public TTimeSlots {
    Q_OBJECT

public:
    static constexpr int kDefaultSlice = 30;

    TDailyView(TDatabaseSession& session, const QString& title, QWidget* parent = nullptr);
    ~TDailyView() override;

    int ZoomMode() const { return zoomMode_; }
    int LinesPerEntry() const { return linesPerEntry_; }
    bool IsCalendarShown() const { return (Flags() & view_flag::kCalendarShown) != 0; }
    TDailyCalPane& CalendarPane() const { return *calendar_; }
    TViewPane* Pane(int n) const;

    /// Shows the day: the search and the series are brought to it, and every pane opens at its start.
    void SetViewDate(PackedDateTime date);
    /// 0-3 enlarges that pane, which becomes the current one; 4 shows all four.
    void SetZoomMode(int mode);
    /// A step finer or coarser between none and 10 minutes; the Schedule pane opens afresh.
    void StepTimeSlice(bool finer);
    /// One line more or fewer in every pane.
    void StepLinesPerEntry(bool more);
    /// Moves the keyboard to a pane, or to the calendar (daily::kCalendar).
    void FocusPane(int pane);

    // --- The view -----------------------------------------------------------------------------------

    HelpContext GetHelpContext() const override;
    TViewSearch* Search() override;
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;
    bool EntryChanged(TEntry* entry) override;
    void RefreshIfDirty(bool force) override;
    void ResetFont() override;
    bool IncludesEntry(TEntry& entry) override;
    /// The frame round the panes, the divider between the columns, and the panes' captions.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    bool ToggleCalendar() override;
    void SelectAll() override;
    void SelectRange(TViewPane& pane, const TEntryBox& box) override;
    void LayoutPanes() override;
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    bool DropEntry(DragInfo& drag) override;
    void GoToDate(PackedDateTime date) override;
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }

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

private:
    struct Walk;
    class EventHook;

    /// Tab between the panes and the calendar, keypad + and -, and the keyboard's place: what the view
    /// watches of its children.
    bool FilterEvent(QObject* watched, QEvent* event);

    DailyFrame Frame() const;
    bool ShowsWho() const;
    void PlaceZoomButtons();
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
    void RefreshEntryFrames();
    int PaneAt(QPoint clientPoint) const;
    bool IsSchedulePane(const TViewPane& pane) const { return pane.Number() == daily::kSchedule; }
    /// Whether a walk of the pane gives the rows of its time slots too: a pane's own walk does, selecting
    /// does not.
    bool ShowsSlotRows(const TViewPane& pane) const
    {
        return IsSchedulePane(pane) && TimeSlice() != 0 && slotRows_;
    }

    TDatabaseSession& session_;
    std::unique_ptr<TViewSearch> search_;
    TDailyCalPane* calendar_ = nullptr;
    std::array<TBitmapButton*, 5> zoomButtons_{};
    int zoomMode_ = daily::kAllPanes;
    int linesPerEntry_ = 1;
    int leftSplit_ = 0;
    int rightSplit_ = 0;
    std::uint8_t dirtyPanes_ = 0;
    bool keepSlotPosition_ = true;
    bool slotRows_ = true;
    TBusySlots busySlots_;
    std::unique_ptr<Walk> walk_;
    EventHook* hook_ = nullptr;
};

/// Makes the Daily Planner of the open database, for the frame.
TViewWindow* MakeDailyView(const QString& title);

}  // namespace qv
