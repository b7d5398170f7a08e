#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "resources/Strings.h"
#include "search/filter/ViewFilter.h"
#include "views/ViewWindow.h"
#include "views/navigation/DropRouting.h"
#include "views/planner/PlannerSettings.h"
#endif

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qv {

class TBitmapButton;
class TCalPane;
class TDatabaseSession;

/// A button above a planner's pane that enlarges it, or (the last of a planner's) shows all panes again.
struct ZoomButton {
    const char* objectName;
    StringId tip;
};

/// What tells one planner from another, as data.
struct PlannerKind {
    ViewType type = ViewType::None;
    const char* objectName = "";
    std::string_view section;  ///< its default section of the user's settings
    HelpContext help{};
    FilterKind filter = FilterKind::General;
    /// One for each pane, then the one that shows them all; the zoom modes are their numbers.
    std::span<const ZoomButton> zoomButtons;
    /// Whether changing from one enlarged pane to another erases the window too, as a change to or from all
    /// panes always does.
    bool eraseOnEveryZoom = false;
};

/// The base of the planners that show a calendar pane at the left and panes of one day each beside it, any
/// one of which the user can enlarge: the Daily and the Weekly Planner. It holds their search, their lines
/// per entry, the calendar's place, the zoom buttons, the keys they share (Tab between the panes and the
/// calendar, keypad + and - for the lines, and while no pane is current the calendar's keys, which move the
/// date also while the calendar is hidden) and the settings they keep.
///
/// A derived planner makes its calendar pane in its constructor and then calls Open with it.
class TPlannerView : public TViewWindow {
    Q_OBJECT

public:
    /// Stands for the calendar where a pane number is expected.
    static constexpr int kCalendarPane = -1;

    TPlannerView(const PlannerKind& kind, TDatabaseSession& session, const QString& title,
                 QWidget* parent = nullptr);
    ~TPlannerView() override;

    int ZoomMode() const { return zoomMode_; }
    /// The zoom mode that shows all panes.
    int WholeMode() const { return static_cast<int>(kind_.zoomButtons.size()) - 1; }
    int LinesPerEntry() const { return linesPerEntry_; }
    bool IsCalendarShown() const { return (Flags() & view_flag::kCalendarShown) != 0; }
    /// The pane numbered n; null when there is none.
    TViewPane* Pane(int n) const;

    /// A pane number enlarges that pane, which becomes the current one; WholeMode shows them all.
    void SetZoomMode(int mode);
    /// One line more or fewer in every pane, within 1 to 10.
    void StepLinesPerEntry(bool more);
    /// Moves the keyboard to a pane, or to the calendar (kCalendarPane).
    void FocusPane(int pane);

    // --- The view -----------------------------------------------------------------------------------

    HelpContext GetHelpContext() const override { return kind_.help; }
    /// Besides what every view keeps: the zoom mode, the calendar, the lines per entry (PlannerSettings).
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;
    void ResetFont() override;

    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    bool ToggleCalendar() override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }
    /// Every entry of the panes shown, each over its whole range.
    void SelectAll() override;
    /// The calendar's place, the zoom buttons, then every pane; a pane that the mode hides is hidden.
    void LayoutPanes() override;
    /// The day goes through the calendar, which moves the view at once.
    void GoToDate(PackedDateTime date) override;

    /// Over the calendar, what it answers; over a pane, what the drop rules answer for its place.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    /// On the calendar, its drop; on a pane, DropOnPane.
    bool DropEntry(DragInfo& drag) override;

protected:
    /// Takes its calendar pane, makes the zoom buttons and the panes, starts the search afresh, shows its
    /// day (DateShown) and reads its default section. False when a pane could not be made (ErrorCode says
    /// why).
    bool Open(TCalPane* calendar);
    TCalPane& DatePane() const { return *calendar_; }
    /// The calendar's width while it is shown; 0 while it is hidden or not made yet.
    int CalendarWidth() const;
    TDatabaseSession& PlannerSession() const { return session_; }

    /// The new view's day is set: what follows from it is brought up to date.
    virtual void DateShown() {}
    /// The zoom buttons' places in the client area, one for each button; an empty one hides its button.
    virtual std::vector<QRect> ZoomButtonPlaces() const = 0;
    /// Where Tab (or Shift+Tab) goes from a pane or the calendar.
    virtual int TabTarget(int from, bool backward) const = 0;
    /// What the panes' places depend on besides the calendar is measured before they are placed.
    virtual void MeasurePanes() {}
    /// The current pane changed by the keyboard, a click or a zoom.
    virtual void CurrentPaneMoved() {}
    /// The place that a pane gives the drop rules.
    virtual DropPlace DropPlaceOf(int pane) const = 0;
    /// Takes the entry dropped on a pane. False: it was refused or failed, and nothing changed.
    virtual bool DropOnPane(DragInfo& drag, int pane) = 0;
    /// What it keeps now. A planner that keeps more than the base adds it, and takes it in ApplySettings
    /// once its section was read.
    virtual PlannerSettings CurrentSettings() const;
    virtual void ApplySettings(const PlannerSettings& /*settings*/) {}
    /// How the stored zoom mode is read.
    virtual PlannerZoom StoredZoom() const { return {WholeMode(), std::nullopt}; }

    /// What every pane's PlacePane starts with: its place's bar side, no other parts, no columns, the view's
    /// colour and lines, and the current pane when the mode enlarges it.
    void PreparePane(TViewPane& pane, bool barOnLeft);
    /// Whether the search leaves more than one assignee, so that a Who column is wanted.
    bool ShowsWho() const;
    /// The pane shown under a point of the client area; kCalendarPane elsewhere.
    int PaneAt(QPoint clientPoint) const;
    void PlaceZoomButtons();

private:
    /// Tab between the panes and the calendar, keypad + and -, and the keyboard's place: what the view
    /// watches of its children.
    bool FilterEvent(QObject* watched, QEvent* event);
    void WatchCalendar();

    const PlannerKind& kind_;
    TDatabaseSession& session_;
    TCalPane* calendar_ = nullptr;
    std::vector<TBitmapButton*> zoomButtons_;
    int zoomMode_ = 0;
    int linesPerEntry_ = 1;
    QObject* hook_ = nullptr;  ///< hands the children's events to FilterEvent
};

}  // namespace qv
