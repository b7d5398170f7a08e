#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/ViewWindow.h"
#include "views/weekly/WeekDays.h"
#include "views/weekly/WeeklyLayout.h"
#endif

#include <array>
#include <memory>
#include <optional>

namespace qv {

class TBitmapButton;
class TDatabaseSession;
class TEntry;
class TViewSearch;
class TWeekPane;

/// The view of one week, Monday to Sunday, as seven day lists laid out like a paper week planner, with the
/// week pane's calendar at the left. Each day has a caption with its date and a button that shows that day
/// alone; a button brings the whole week back. Picking a date in the calendar shows that date's week.
///
/// The lists walk the main date index, each over its own day. The program's one repeat table follows the
/// list being read: painting the seven in day order steps it a day at a time.
class TWeeklyView : public TViewWindow {
    Q_OBJECT

public:
    TWeeklyView(TDatabaseSession& session, const QString& title, QWidget* parent = nullptr);
    ~TWeeklyView() override;

    int ZoomMode() const { return zoomMode_; }
    int LinesPerEntry() const { return linesPerEntry_; }
    /// The Monday of the week shown.
    PackedDateTime WeekStart() const { return weekStart_; }
    /// Day n (0 Monday ... 6 Sunday) of the week shown.
    PackedDateTime DayOf(int n) const { return AddDays(weekStart_, n); }
    bool IsCalendarShown() const { return (Flags() & view_flag::kCalendarShown) != 0; }
    TWeekPane& WeekPane() const { return *weekPane_; }
    TViewPane* Pane(int n) const;

    /// Shows the week of the date, with its day's list current: what the week pane's calendar asks for
    /// 250 ms after its last change. The answer to a date that the view gave the calendar itself is not
    /// applied again.
    void ShowWeekOf(PackedDateTime date);
    /// 0-6 shows that day alone, whose list becomes the current one; 7 the whole week.
    void SetZoomMode(int mode);
    /// One line more or fewer in every list, within 1 to 10.
    void StepLinesPerEntry(bool more);
    /// Moves the keyboard to a day's list, or to the week pane (weekly::kWeekPane).
    void FocusDay(int day);

    // --- The view -----------------------------------------------------------------------------------

    HelpContext GetHelpContext() const override;
    TViewSearch* Search() override;
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;
    void RefreshIfDirty(bool force) override;
    void ResetFont() override;
    bool IncludesEntry(TEntry& entry) override;
    /// The frame round the lists, the divider between the halves, and the days' captions with their dates.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    bool ToggleCalendar() override;
    void SelectAll() override;
    void LayoutPanes() override;
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    bool DropEntry(DragInfo& drag) override;
    void GoToDate(PackedDateTime date) override;
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }
    /// Find Date also while the calendar has the keyboard and no list is current.
    bool CanFind() const override;

    int GetPaneCount() const override { return weekly::kDayCount; }
    IndexKind GetPaneIndex(int) const override { return IndexKind::MainDate; }
    void PlacePane(PaneSlot& slot) override;

    // --- What its lists ask ---------------------------------------------------------------------------

    IndexKey InitStartKey(const TViewPane& pane) const override { return DayStartKey(DayOf(pane.Number())); }
    IndexKey InitEndKey(const TViewPane& pane) const override { return DayEndKey(DayOf(pane.Number())); }
    bool KeyInView(const TViewPane& pane, const IndexKey& key, RecordId record) const override;
    /// Brings the repeat table to the list's day: a step on from the day before, else computed afresh.
    bool LoadOccurrences(TViewPane& pane) override;
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;
    /// A new Schedule entry on the list's day, without a time.
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

private:
    class EventHook;

    /// Tab between the days and the week pane, keypad + and -, and the keyboard's place.
    bool FilterEvent(QObject* watched, QEvent* event);

    WeeklyFrame Frame() const;
    bool ShowsWho() const;
    void PlaceDayButtons();
    /// Makes the list of the date's day current; a view zoomed to another day follows it.
    void SyncCurrentDay(PackedDateTime date);
    /// The view's date becomes the current list's day, which the calendar then shows.
    void SyncWeekPane();
    void RefreshEntryFrames();
    int DayAt(QPoint clientPoint) const;

    TDatabaseSession& session_;
    std::unique_ptr<TViewSearch> search_;
    TWeekPane* weekPane_ = nullptr;
    std::array<TBitmapButton*, 8> dayButtons_{};  ///< 0-6 zoom to that day, 7 shows the whole week
    PackedDateTime weekStart_;
    int zoomMode_ = weekly::kWholeWeek;
    int linesPerEntry_ = 1;
    /// The day to which the repeat table was last brought, while it still holds this view's positions.
    std::optional<PackedDateTime> occurrenceDate_;
    TDateEcho calendarEcho_;
    EventHook* hook_ = nullptr;
};

/// Makes the Weekly Planner of the open database, for the frame.
TViewWindow* MakeWeeklyView(const QString& title);

}  // namespace qv
