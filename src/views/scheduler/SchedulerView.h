#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "editing/schedule/BusyMaps.h"
#include "views/ViewWindow.h"
#include "views/scheduler/opentime/OpenTimeHost.h"
#endif

#include <array>
#include <memory>

class QEvent;
class QFocusEvent;
class QResizeEvent;

namespace qv {

class TBitmapButton;
class TDatabaseSession;
class TEntry;
class TSchedulerCalendar;
class TSchedulerZoomView;
class TViewSearch;
struct SchedulerFrame;

namespace scheduler {

/// The two panes: the days of the chosen people, and the people on one day.
inline constexpr int kUsedTime = 0;
inline constexpr int kAttendees = 1;
inline constexpr int kPaneCount = 2;

/// Which panes show: the Used Time pane alone, the attendee pane alone, or both, split at the middle.
inline constexpr int kUsedTimeOnly = 0;
inline constexpr int kAttendeesOnly = 1;
inline constexpr int kBothPanes = 2;

}  // namespace scheduler

/// A run of quarter-hours chosen in one row of a pane: by a drag over free time, by Find Available Time or
/// for the zoom window. `row` is a day row in the Used Time pane and a row of the attendee pane (from its
/// first visible person) there. Slots are 0-95, `first` to `last` inclusive.
struct RangeSelection {
    int pane = -1;  ///< scheduler::kUsedTime, kAttendees, or -1: nothing chosen
    int row = -1;
    int anchor = -1;
    int first = -1;
    int last = -1;

    bool IsEmpty() const { return pane < 0 || first < 0 || last < 0; }
    void Clear() { *this = RangeSelection{}; }
};

/// The Scheduler: when a chosen set of people is busy and when they are free, so that a meeting can be put
/// in time they all have open. The Used Time pane lists consecutive days, one row a day, with how many of
/// the included people are busy in each quarter-hour; the attendee pane lists the people, one row each, with
/// their busy time on the view date. The people are those the view's assignee search chooses.
///
/// Entries the user may not read still take time here; their text is never shown. Busy time is gathered
/// again only when the days, the people or the database changed (BusyMaps).
class TSchedulerView : public TViewWindow, public TOpenTimeHost {
    Q_OBJECT

public:
    TSchedulerView(TDatabaseSession& session, const QString& title, QWidget* parent = nullptr);
    ~TSchedulerView() override;

    // --- What the panes, the calendar, the zoom window and Find Available Time read --------------------

    const TBusyMaps& Maps() const override { return maps_; }
    /// The date of the Used Time pane's first row.
    PackedDateTime FirstDay() const override { return maps_.FirstDay(); }
    /// The Used Time row whose date the attendee pane shows.
    int DayOffset() const override { return dayOffset_; }
    int ZoomMode() const { return zoomMode_; }
    bool IsCalendarShown() const { return (Flags() & view_flag::kCalendarShown) != 0; }
    RangeSelection& Selection() override { return selection_; }
    const RangeSelection& Selection() const { return selection_; }
    TViewPane* GetDaysPane() const;
    TViewPane* Pane(int n) const;
    TSchedulerCalendar* Calendar() const { return calendar_; }
    /// The Used Time rows shown whole: what a page moves, at least one.
    int PageRows() const { return pageRows_; }

    // --- What they ask of it ------------------------------------------------------------------------

    /// Includes or excludes a person from the Used Time union, and repaints.
    void IncludePerson(int person, bool included) override;
    /// Makes a Schedule entry for exactly the selected time and people and opens it in the entry dialog.
    /// `firstRow` is the attendee pane's first visible person, 0 for the Used Time pane.
    void NewScheduleFromRange(int firstRow) override;
    /// Opens the zoom window over the range selection, below its row and from the hour of its first slot,
    /// or closes it. `firstRow` is the attendee pane's first visible person, 0 for the Used Time pane.
    void ShowZoom(bool open, int firstRow) override;
    /// The open zoom window, or none.
    TSchedulerZoomView* ZoomWindow() const { return zoom_; }
    /// The calendar's date was picked: the attendee pane shows it, and the days move when it lies outside.
    void SetViewDate(PackedDateTime date) override;
    /// Moves the calendar to the view date while a pane holds the keyboard.
    void SyncCalendar();
    /// Moves the rows: a page or a day on or back (RefreshMode), and repaints.
    void Scroll(RefreshMode mode) override;
    /// The first shown day from now on; the rows are gathered again unless they already start there.
    void SetFirstDay(PackedDateTime day) override;
    /// For a search that reads the maps page by page and paints only at its answer: the rows move one page
    /// on, or to start at `day`, and are gathered at once, with nothing painted.
    void GatherNextPage();
    void GatherFrom(PackedDateTime day);
    /// Shows 0 the Used Time pane, 1 the attendee pane, or 2 both.
    void SetZoomMode(int mode);

    void CmFindAvailableTime() override;
    bool ToggleCalendar() override;
    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }
    std::optional<StringId> AssigneeItemLabel() const override { return StringId::SchedulerAttendeesItem; }

    // --- The view -----------------------------------------------------------------------------------

    HelpContext GetHelpContext() const override;
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;
    /// Gathers what changed since the last repaint, if anything, then repaints.
    void Repaint(bool erase, bool invalidate, bool commit) override;
    /// A change of the database makes every row stale.
    void RefreshIfDirty(bool force) override;
    void ResetFont() override;
    bool IncludesEntry(TEntry& entry) override;
    void SelectAll() override {}
    /// A dragged entry over a quarter-hour of a row: a Schedule entry moves there, any other gives a
    /// half-hour meeting, for the row's person or the chosen people. The zoom window and the calendar answer
    /// first for what lies over them.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    /// Refused (false, nothing changed, no lock held) unless the user may modify what the drop changes.
    bool DropEntry(DragInfo& drag) override;
    void GoToDate(PackedDateTime date) override;
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;
    int GetPaneCount() const override { return scheduler::kPaneCount; }
    IndexKind GetPaneIndex(int) const override { return IndexKind::MainDate; }
    TViewPane* CreatePane(int n) override;
    void PlacePane(PaneSlot& slot) override;
    /// The double frame right of the calendar, the divider between the panes, and their captions.
    void PaintViewArea(QPainter& painter, const QRect& update) override;
    void LayoutPanes() override;

protected:
    /// A new size shows the first day in the attendee pane again.
    void resizeEvent(QResizeEvent* event) override;
    /// The keyboard goes on to the zoom window while one is open.
    void focusInEvent(QFocusEvent* event) override;

private:
    /// Tab and Shift+Tab between the panes and the calendar, keys for the calendar while no pane holds the
    /// keyboard, and a press outside the zoom window, which closes it.
    bool FilterEvent(QObject* watched, QEvent* event);
    /// Gives the keyboard to pane 0 or 1, or to the calendar (kSchedulerCalendarTarget).
    void FocusTarget(int target);
    /// The people of the assignee search get their rows afresh, every one included, for as many day rows
    /// as the Used Time pane shows.
    void RebuildPeople();
    SchedulerFrame Frame() const;
    /// Whom the Used Time pane stands for: the assignee criterion, or its complement under NOT.
    AssigneeSet ChosenAssignees() const override;
    /// What the next repaint gathers; a change of the unions never narrows a gathering of rows.
    void Need(RefreshMode mode);
    /// Gathers what is needed, without painting. False when the walk of the entries failed.
    bool GatherNow();
    /// The pane, and the row and slot in it, under a point of the screen; nothing off the time of a row.
    struct DropSpot {
        int pane = 0;
        int row = 0;
        int slot = 0;
    };
    std::optional<DropSpot> SpotAt(QPoint globalPoint) const;
    /// The day rows that the Used Time pane shows, and the whole ones among them (a page).
    void FitDayRows();
    /// The buttons beside the captions: one pane alone from both, or both again from one.
    void PlaceHeaderButtons();

    TDatabaseSession& session_;
    TSchedulerCalendar* calendar_ = nullptr;
    TSchedulerZoomView* zoom_ = nullptr;
    QObject* hook_ = nullptr;  ///< hands the children's events to FilterEvent
    std::array<TBitmapButton*, 3> headerButtons_{};
    TBusyMaps maps_;
    RangeSelection selection_;
    /// Nothing: the maps hold what the entries give the rows, and a repaint only paints them.
    std::optional<RefreshMode> refresh_ = RefreshMode::AllRows;
    int zoomMode_ = scheduler::kBothPanes;
    int dayOffset_ = 0;
    int savedRows_ = 0;
    int dayRows_ = 1;
    int pageRows_ = 1;
    bool calendarSync_ = false;
    bool gatherQueued_ = false;
};

/// Makes the Scheduler of the open database, for the frame.
TViewWindow* MakeSchedulerView(const QString& title);

}  // namespace qv
