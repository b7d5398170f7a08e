#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/planner/PlannerView.h"
#include "views/weekly/WeekDays.h"
#include "views/weekly/WeeklyLayout.h"
#endif

#include <optional>

namespace qv {

class TDatabaseSession;
class TEntry;
class TWeekPane;

/// The view of one week, Monday to Sunday, as seven day lists laid out like a paper week planner, with the
/// week pane's calendar at the left. Each day has a caption with its date and a button that shows that day
/// alone; a button brings the whole week back. Picking a date in the calendar shows that date's week.
///
/// The lists walk the main date index, each over its own day. The program's one repeat table follows the
/// list being read: painting the seven in day order steps it a day at a time.
class TWeeklyView : public TPlannerView {
    Q_OBJECT

public:
    TWeeklyView(TDatabaseSession& session, const QString& title, QWidget* parent = nullptr);

    // Its zoom modes: 0-6 show that day alone, whose list becomes the current one; 7 the whole week.
    // FocusPane(weekly::kWeekPane) gives the keyboard to the week pane.

    /// The Monday of the week shown.
    PackedDateTime WeekStart() const { return weekStart_; }
    /// Day n (0 Monday ... 6 Sunday) of the week shown.
    PackedDateTime DayOf(int n) const { return AddDays(weekStart_, n); }
    TWeekPane& WeekPane() const;

    /// Shows the week of the date, with its day's list current: what the week pane's calendar asks for
    /// 250 ms after its last change. The answer to a date that the view gave the calendar itself is not
    /// applied again.
    void ShowWeekOf(PackedDateTime date);

    // --- The view -----------------------------------------------------------------------------------

    void RefreshIfDirty(bool force) override;
    /// The frame round the lists, the divider between the halves, and the days' captions with their dates.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;
    /// Find Date also while the calendar has the keyboard and no list is current.
    bool CanFind() const override;

    int GetPaneCount() const override { return weekly::kDayCount; }
    IndexKind GetPaneIndex(int) const override { return IndexKind::MainDate; }
    void PlacePane(PaneSlot& slot) override;

    // --- What its lists ask ---------------------------------------------------------------------------

    IndexKey InitStartKey(const TViewPane& pane) const override;
    IndexKey InitEndKey(const TViewPane& pane) const override;
    bool KeyInView(const TViewPane& pane, const IndexKey& key, RecordId record) const override;
    /// Brings the repeat table to the list's day: a step on from the day before, else computed afresh.
    bool LoadOccurrences(TViewPane& pane) override;
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;
    /// A new Schedule entry on the list's day, without a time.
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

protected:
    /// Its lists start at the view's day.
    void DateShown() override { SyncCurrentDay(CurrentDate()); }
    std::vector<QRect> ZoomButtonPlaces() const override;
    int TabTarget(int from, bool backward) const override;
    /// The calendar follows the current list's day.
    void CurrentPaneMoved() override { SyncWeekPane(); }
    DropPlace DropPlaceOf(int /*pane*/) const override { return DropPlace::Day; }
    bool DropOnPane(DragInfo& drag, int pane) override;
    /// A stored zoom to one day zooms to the day the view opens on.
    PlannerZoom StoredZoom() const override;

private:
    WeeklyFrame Frame() const;
    /// Makes the list of the date's day current; a view zoomed to another day follows it.
    void SyncCurrentDay(PackedDateTime date);
    /// The view's date becomes the current list's day, which the calendar then shows.
    void SyncWeekPane();

    PackedDateTime weekStart_;
    /// The day to which the repeat table was last brought, while it still holds this view's positions.
    std::optional<PackedDateTime> occurrenceDate_;
    TDateEcho calendarEcho_;
};

/// Makes the Weekly Planner of the open database, for the frame.
TViewWindow* MakeWeeklyView(const QString& title);

}  // namespace qv
