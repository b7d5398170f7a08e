#pragma once

#include "entries/Services.h"
#include "entries/ViewType.h"
#include "resources/CommandId.h"
#include "resources/HelpContext.h"
#include "resources/Strings.h"
#include "storage/EntryType.h"
#include "storage/Error.h"
#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"
#include "views/ViewFlags.h"
#include "views/pane/PaneHost.h"
#include "views/pane/ViewPane.h"

#include <QColor>
#include <QFont>
#include <QMdiSubWindow>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class QPainter;

namespace qv {

class TCalPane;
class TEntry;
class TInPlaceEditor;
class TProfile;
class TSearchPrompts;
class TViewPane;
class TViewSearch;
struct DragInfo;
struct SavedTableState;
struct SearchResult;
struct TEntryBox;
enum class FilterKind;
enum class SearchKind;
using FieldCode = std::int32_t;

/// An entry dragged out of a view, as the views that might take it see it.
struct DraggedEntry {
    /// The box's flag word: bits 0-2 the entry type, then these.
    static constexpr std::uint16_t kMultiDay = 0x0008;
    static constexpr std::uint16_t kRepeatSlot = 0x0010;

    std::int32_t record = 0;
    std::uint16_t boxFlags = 0;
    PackedDateTime mainDate;
    QPoint globalPoint;        ///< the mouse, in screen coordinates
    DragInfo* drag = nullptr;  ///< the pane's drag; a view that accepts sets its cursor there

    /// What the pane's drag shows the views.
    static DraggedEntry Of(DragInfo& drag);
};

/// A view's answer to an entry dragged over it.
enum class DropAnswer : std::uint8_t {
    Accept,  ///< it takes the entry
    Refuse,  ///< no view takes it
    Pass,    ///< ask the view below
};

/// How the in-place editor is loaded: for reading, or for changing the entry under its modify lock.
enum class EditorMode : std::uint8_t { ReadOnly = 1, Modify = 3 };

/// Whether storing the in-place text asks first. Quiet: a click elsewhere, a refresh, hiding and closing
/// store without asking; only Esc and the done button ask.
enum class EditorPrompt : std::uint8_t { Quiet = 0, Ask = 3 };

/// One pane of a view and the rectangle that the view's PlacePane gives it, in the view's client area.
struct PaneSlot {
    QRect rect;
    TViewPane* pane = nullptr;  ///< owned by the view's client widget
};

/// The base of every window that shows entries, as the frame sees it: a sub-window of the frame's desktop
/// with a kind, a help topic, settings of its own in the user's settings file, a close test, and a mark that
/// says it is out of date. The frame finds its views by this class; nothing else on the desktop is one.
///
/// For its panes it is the only way into the database. A pane brackets every read with BeginPaneAccess and
/// EndPaneAccess, which lock the pane's key index for that time only and give the program's one repeat table
/// back to the positions this view left it in; between them it walks with SeekForward, SeekBackward,
/// NextEntry and PrevEntry, which merge the occurrences of series, pass over entries that another
/// workstation deleted meanwhile, and keep only what the view's filter lets through.
///
/// A derived view, in its constructor: sets its type and flags, makes its search (MakeOwnSearch), calls
/// CreatePanes, ResetPanes(false), then LoadSettings with its own section.
class TViewWindow : public QMdiSubWindow, public TPaneHost {
    Q_OBJECT

public:
    TViewWindow(ViewType type, const QString& title, QWidget* parent = nullptr);
    ~TViewWindow() override;

    ViewType Type() const { return type_; }
    std::uint32_t Flags() const { return flags_; }
    /// The day the view shows; now when it was made.
    PackedDateTime CurrentDate() const { return currentDate_; }
    /// Minutes per time slot, 0 for none; the Daily Planner and the Scheduler's zoom set it.
    int TimeSlice() const { return timeSlice_; }
    /// Counts the views made in this run; it tells the repeat table whose positions it holds.
    int SequenceNumber() const { return sequence_; }
    /// The program's active view; null when none.
    static TViewWindow* ActiveView() { return activeView_; }

    virtual HelpContext GetHelpContext() const = 0;

    /// The view's search; null for a view without one. The base answers the one that MakeOwnSearch made.
    virtual TViewSearch* Search() { return ownSearch_.get(); }

    /// Stores a pending in-place edit first. False refuses, and then the window stays open: that is so when
    /// the text could not be stored, which stays in the editor, still changed.
    virtual bool CanClose();

    /// Writes X, Y, Width, Height (within the desktop), Style and Type into the section, then what the kind
    /// adds. False when a write failed.
    virtual bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch);

    /// Reads what SaveSettings wrote; missing keys keep their defaults. Call it before the window is shown.
    /// "Title", when present, becomes the caption; SaveSettings never writes it.
    virtual void LoadSettings(const TProfile& profile, std::string_view section);

    /// Removes the section and, when it names one under "Search", that section too.
    virtual void DeleteSettings(TProfile& profile, std::string_view section);

    /// Something it shows may have changed: an entry, or with null anything. A named entry that passes the
    /// view's search joins its result set and marks the view out of date, and so does one that the view
    /// showed; one that no longer passes leaves it. Without an entry the view is out of date when an index of
    /// its panes or the repeat table moved since the panes last read them. False when its search could not be
    /// brought up to date.
    virtual bool EntryChanged(TEntry* entry);

    /// Repaints when out of date, or always with `force`, and clears the mark.
    virtual void RefreshIfDirty(bool force);
    bool IsDirty() const { return dirty_; }
    void MarkDirty() { dirty_ = true; }
    /// For a view that refreshes only the panes that changed.
    void ClearDirty() { dirty_ = false; }

    /// Repaints every pane, reading the pages afresh; stores a writable in-place edit first.
    void Repaint() { Repaint(false, false, true); }
    /// With `invalidate` the window itself is drawn again too; with `commit` a writable in-place edit is
    /// stored first and the editor then reloaded.
    virtual void Repaint(bool erase, bool invalidate, bool commit);

    /// The screen fonts changed: takes the view font again and lays the panes out anew.
    virtual void ResetFont();

    /// Whether the entry passes the view's filter. The base asks the filter of the search that MakeOwnSearch
    /// made; a view without one takes every entry.
    virtual bool IncludesEntry(TEntry& entry);

    /// When the in-place editor holds the entry named by entry.recordId, stores what was typed into the
    /// object, which is then read in full under its modify lock, and that lock passes to the caller. When it
    /// holds another entry (or entry.recordId is 0), its text is stored first and None answered. Failed: the
    /// text could not be stored, and stays in the editor.
    virtual EditedEntry SaveEditedEntry(TEntry& entry);

    // --- Commands that the frame hands to the active view -----------------------------------------------

    /// The view's own items, in order, which the frame shows while the view is active: at the end of the View
    /// menu, or in the Search menu for Find Available Time. kMenuSeparator stands for a separator. The frame
    /// gives each its text, help line and check mark, greys the others, and hands a chosen one back to the
    /// view through the operations below.
    static constexpr CommandId kMenuSeparator{};
    virtual std::vector<CommandId> ViewMenuCommands() const { return {}; }

    /// Whether the item of one of its commands is checked now (a sort, a mode), or a part shown (the
    /// calendar, the timer).
    virtual bool IsCommandOn(CommandId) const { return false; }

    /// Sorts and modes: the Address Book's orders, the Messages view's lists, the Notebook's orders, the Task
    /// List's unfinished and finished tasks. A view changes its order first and then calls the base, which
    /// takes every pane's index and direction again, rewinds it, lays out and repaints.
    virtual void ViewMenuCommand(CommandId);

    /// Each answers the new state: true when the part is shown.
    virtual bool ToggleCalendar() { return false; }
    virtual bool ToggleShowAddresses() { return false; }
    virtual bool ToggleTimer() { return false; }
    /// The base flips view_flag::kShowTimeOnList and lays the panes out again.
    virtual bool ToggleTimeOnList();

    /// The Monthly Planner's 5 or 7 day columns.
    virtual void SetDays(int /*days*/) {}

    virtual void CmFindAvailableTime() {}
    /// Find Date: asks for a day and goes to it (views/navigation).
    virtual void CmFind();
    /// The text that the Search menu's Find item wears while this view is active; nothing leaves the frame's
    /// own. The Daily Planner and the Task List give StringId::FindDateItem.
    virtual std::optional<StringId> FindItemLabel() const { return std::nullopt; }
    /// Likewise for the Search menu's assignee item (the Messages view searches senders or recipients).
    virtual std::optional<StringId> AssigneeItemLabel() const { return std::nullopt; }
    /// Whether Find can ask now: the view has a current pane and the search layer's Find Date dialog has been
    /// installed (SetFindDatePrompt); until then the frame greys the command.
    virtual bool CanFind() const;
    /// Selects every entry that the view's panes show, adding each once (views/navigation).
    virtual void SelectAll();
    /// Shows or hides the text area below the panes (the list views; views/inplace).
    virtual void CmToggleEditor();

    /// Places every pane again: editor top, PlacePane, move, Resize.
    virtual void LayoutPanes();
    /// Rewinds every pane; with atCurrentDate an ascending pane's next page starts at the view's day.
    virtual void ResetPanes(bool atCurrentDate);

    /// An entry dragged over the views, asked from the top-most down. The base refuses one over its window
    /// and passes one elsewhere.
    virtual DropAnswer QueryDrop(const DraggedEntry& entry);

    /// Takes the entry dropped on the view. False: it was refused or failed, and nothing changed. The
    /// changing of the entry belongs to editing/drop, which every view's drop calls.
    virtual bool DropEntry(DragInfo&) { return false; }

    /// The frame activates one view at a time. The active view's search is the one by which walks of the
    /// key index see entries (gCurrentSearch), until another view is activated or this one goes. A view that
    /// overrides it calls the base.
    virtual void Activate(bool activated);

    /// Whether the view's current pane still shows the start of its range; then the frame rewinds it so that
    /// entries added at the top appear.
    virtual bool CheckCurrentEntry();

    /// Places the view once it is on the desktop: cascaded in from the views opened before it, unless
    /// LoadSettings read a place or a size, and maximized or minimized as the section said.
    void ApplyLoadedPlacement();
    static constexpr int kMinimumSide = 50;

    /// The view has already agreed to close: closing it asks no more.
    void AgreeToClose() { closeAgreed_ = true; }

    // --- Navigation (views/navigation) ------------------------------------------------------------------

    /// Positions the current pane at the day, by the key its index orders by; a pane whose index has no date
    /// is left alone.
    virtual void GoToDate(PackedDateTime date);

    /// The next (or previous) day with an entry that the view shows, starting beyond the day, week or month
    /// shown; nothing when there is none.
    virtual std::optional<PackedDateTime> ScanTime(bool backward);

    /// A command of the Search menu on the view's search. False when it was cancelled or failed. After a
    /// search by word the in-place editor looks for the same text.
    virtual bool RunSearch(SearchKind kind, TSearchPrompts& prompts);

    /// Makes a cursor entry a new, unsaved Schedule entry of the view's day at the minute. False (and record
    /// -1) for a minute beyond the day: a row with no time.
    bool InitNewEntry(TEntry& entry, int minute);
    /// Opens the entry dialog on a new entry made for the view. A view that searches for assignees gives the
    /// entry those it searches for, with the rights that follow from them; afterwards every view that is out
    /// of date repaints. With `assigneesChosen` the entry keeps the assignees it has: the view chose them.
    void EditNewEntry(TEntry& entry, bool assigneesChosen = false);
    /// Opens the entry dialog on a new Schedule entry of the day without a time, of this view's kind and
    /// flags, as EditNewEntry does; nothing when the user may not add entries (MayChangeEntries).
    void EditNewDayEntry(PackedDateTime day);

    // --- Panes ------------------------------------------------------------------------------------------

    virtual int GetPaneCount() const { return 1; }
    /// Whether pane n lists its index from the end.
    virtual bool IsPaneDescending(int /*n*/) const { return false; }
    /// The key index that orders pane n.
    virtual IndexKind GetPaneIndex(int /*n*/) const { return IndexKind::MainDate; }
    /// Makes pane n; the base makes a plain TViewPane.
    virtual TViewPane* CreatePane(int n);
    /// Gives the slot its rectangle in ClientRect and fills the pane's column table. Every view has one.
    virtual void PlacePane(PaneSlot& /*slot*/) {}

    /// Makes the panes with their order; the first becomes the current pane. False (Error::OutOfMemory) when
    /// one could not be made.
    bool CreatePanes();
    void DestroyPanes();
    const std::vector<PaneSlot>& Panes() const { return panes_; }
    TViewPane* CurrentPane() const { return currentPane_; }
    void SetCurrentPane(TViewPane* pane) { currentPane_ = pane; }
    /// The widget that holds the panes and the in-place editor; ClientRect is its rectangle.
    QWidget* Client() const { return client_; }
    QRect ClientRect() const;

    // --- What its panes ask (TPaneHost) -----------------------------------------------------------------

    TDatabaseSession& Session() override;
    ViewType PaneViewType() const override { return type_; }
    std::uint32_t PaneViewFlags() const override { return flags_; }

    /// The repeat table gets this view's positions back; then the pane's index is locked and made current.
    bool BeginPaneAccess(TViewPane& pane) override;
    /// Keeps the repeat table's positions for this view, and lets the index go.
    void EndPaneAccess(TViewPane& pane) override;
    /// Gives the repeat table this view's positions, or computes them for the view's day when they are out of
    /// date. True when they had to be computed.
    virtual bool LoadOccurrences(TViewPane& pane);

    /// A record that another workstation deleted meanwhile is passed over, and so is whatever AcceptEntry
    /// turns down.
    std::optional<RecordId> SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key, bool occurrence,
                                        TypeMask types) override;
    std::optional<RecordId> SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key, bool occurrence,
                                         TypeMask types) override;
    std::optional<RecordId> NextEntry(TViewPane& pane, TEntry& entry, TypeMask types) override;
    std::optional<RecordId> PrevEntry(TViewPane& pane, TEntry& entry, TypeMask types) override;

    /// Whether the walk keeps an entry: its key is in view, and the entry, which it then reads into the
    /// cursor, passes IncludesEntry. Without an entry the key alone decides. An entry that cannot be read is
    /// not kept.
    virtual bool AcceptEntry(const TViewPane& pane, const IndexKey* key, RecordId record, TEntry* entry);
    /// Whether the pane lists nothing just now, whatever its index holds: a walk of it then ends at once.
    virtual bool ListsNothing(const TViewPane& /*pane*/) const { return false; }
    /// Whether a key lies past the far end of the pane's range, for a walk that goes forward (or backward)
    /// in the index's order: there the walk ends.
    bool IsBeyondRange(const TViewPane& pane, const IndexKey& key, bool indexForward) const;

    /// All 0x00 and all 0xFF, swapped for a descending pane (IsPaneDescending). A view that answers by pane
    /// overrides these with pane.Number().
    IndexKey InitStartKey(const TViewPane& pane) const override;
    IndexKey InitEndKey(const TViewPane& pane) const override;

    QFont ViewFont() const override { return viewFont_; }
    bool IsActiveView() const override { return active_; }
    bool IsCurrentEntry(const TViewPane& pane, const TEntryBox& box) const override;
    virtual QColor GetBackColor() const;
    /// Takes from the pane the parts of a list view's pane (its editor button, the lines-per-entry buttons,
    /// the strip of column titles) and gives it the view's colour: where the panes of the planners and of the
    /// zoom windows start when they are placed.
    void MakePlainPane(TViewPane& pane) const;
    virtual int GetTimeColumnWidth() const { return 0; }

    void SelectRange(TViewPane& pane, const TEntryBox& box) override;
    void LoadEditor() override;
    void ToggleEditor() override { CmToggleEditor(); }
    bool IsEditorShown() const override;
    bool IsNetworkDatabase() const override;
    /// Passes the command to the frame, through the runner that SetViewCommandRunner installed.
    void RunCommand(CommandId command) override;
    TViewWindow* FindDropTarget(DragInfo& drag) override;
    bool DropOn(TViewWindow& target, DragInfo& drag) override;
    QWidget* TipParent() override { return this; }

    // --- The in-place editor (views/inplace) ------------------------------------------------------------

    /// Null until the list view shows it first.
    TInPlaceEditor* InPlaceEditor() const { return inPlace_.get(); }
    /// Loads the current box's entry into the shown editor; Modify takes the entry's modify lock, and falls
    /// back to ReadOnly when someone else holds it. False when the entry could not be read.
    bool LoadEditor(EditorMode mode);
    /// Stores the in-place text and reloads the editor. False when it could not be stored: the editor keeps
    /// its text, still changed.
    bool CommitEditor(EditorPrompt prompt, EditorMode mode);
    /// The editor has stored what was typed and taken the entry for a change, and the panes are about to be
    /// held still. A view whose order follows the time of the last change moves its panes now.
    virtual void EditorTookEntry() {}
    /// Where the editor area starts: 150 pixels above the client's foot.
    int EditorTop() const { return editorTop_; }

    // --- Painting -----------------------------------------------------------------------------------------

    /// Draws what the view shows around its panes (frames, dividers, headings) into its client area, after
    /// the base has filled the update rectangle with the window colour and before it draws the editor's
    /// header strip. Reads no file.
    virtual void PaintViewArea(QPainter& /*painter*/, const QRect& /*update*/) {}

    /// The rounded frame around a view's area: two outlines of the frame blue and a black one, each a pixel
    /// inside the one before, with their corners rounded off.
    static void FrameBox(QPainter& painter, const QRect& rect);
    /// A 17-pixel bar between panes, from (x, y) to the client's right edge (horizontal) or to its foot.
    void DrawDivider(QPainter& painter, int x, int y, bool horizontal) const;
    /// A list view's area: a frame round each pane and the divider down the client area's left edge.
    void PaintFramedPanes(QPainter& painter) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    /// Keys that reach the view itself go to its current pane, unless it is minimized.
    void keyPressEvent(QKeyEvent* event) override;

    void SetFlags(std::uint32_t flags) { flags_ = flags; }
    void SetCurrentDate(PackedDateTime date) { currentDate_ = date; }

    /// Gives the view a search of its own over the session, whose filter judges entries as the kind says:
    /// Search answers it and IncludesEntry asks its filter. The view starts it (TViewSearch::Clear) once its
    /// panes are made.
    TViewSearch& MakeOwnSearch(TDatabaseSession& session, FilterKind kind);
    /// The search that MakeOwnSearch made; only for a view that made one.
    TViewSearch& OwnSearch() const { return *ownSearch_; }
    void SetTimeSlice(int minutes) { timeSlice_ = minutes; }

    /// The repeat table's positions as this view last left them.
    SavedTableState& TableState() { return *tableState_; }

    /// Every pane takes its index and direction from GetPaneIndex and IsPaneDescending again, and starts
    /// afresh: for a view whose flags choose the order of its list.
    void ReorderPanes();

    /// Draws every pane's frames again: the current entry's frame follows the current pane.
    void RedrawFrames();
    /// For a view that watches its panes: one of them that gets the keyboard becomes the current pane, and
    /// the frames are drawn again. True when the current pane changed.
    bool TakeFocusedPane(QObject* watched, const QEvent& event);
    /// Tab's move in a view with a calendar: the pane gets the keyboard and becomes the current pane; with
    /// none, the calendar gets it while it is shown (view_flag::kCalendarShown), else the client area, whose
    /// keys then go to the hidden calendar. The frames are drawn again.
    void TabToPane(TViewPane* pane, QWidget& calendar);
    /// For a view with a calendar that watches its client area: with no current pane the client's keys go
    /// to the calendar, also while it is hidden, as it still moves the date. True when the calendar took the
    /// key; one that it leaves (F1) goes on as usual.
    bool GiveKeyToCalendar(QObject* watched, QKeyEvent& key, TCalPane& calendar);

private:
    friend class TInPlaceEditor;
    friend class TViewClient;

    template <class Step>
    std::optional<RecordId> WalkTo(TViewPane& pane, TEntry& entry, bool indexForward, Step firstStep,
                                   TypeMask types);
    bool TakeInChangedEntry(TEntry& entry);
    /// Whether the view lists the past occurrences of series other than appointments: the Task List, and a
    /// Daily Planner on today or earlier.
    bool ListsOverdue() const;
    /// Where a new view goes on the desktop: in from the views opened before, at least kMinimumSide square.
    QRect CascadedPlace() const;
    bool IsInNormalState() const;
    bool SaveSearch(TProfile& profile, std::string_view section);
    /// A mouse button went down in the client area or one of its children.
    void ChildClicked(QPoint clientPoint, Qt::MouseButton button);
    bool eventFilter(QObject* watched, QEvent* event) override;

    ViewType type_;
    std::uint32_t flags_ = 0;
    PackedDateTime currentDate_;
    int timeSlice_ = 0;
    int sequence_ = 0;
    bool dirty_ = false;
    bool closeAgreed_ = false;
    bool passingKey_ = false;  ///< a key that the pane leaves must not come back to it through its parents
    bool active_ = false;
    int editorTop_ = 0;
    std::optional<std::uint32_t> indexCounter_;  ///< the pane's key index, as BeginPaneAccess last saw it
    std::optional<std::uint32_t> tableCounter_;  ///< the repeat table's, likewise
    QRect restoredGeometry_;
    std::optional<QPoint> loadedPosition_;
    std::optional<QSize> loadedSize_;
    int cascadeIndex_ = 0;  ///< the views that were open when it was made
    SearchResult* publishedSearch_ = nullptr;
    Qt::WindowStates loadedState_ = Qt::WindowNoState;
    QWidget* client_ = nullptr;
    std::vector<PaneSlot> panes_;
    TViewPane* currentPane_ = nullptr;
    std::unique_ptr<SavedTableState> tableState_;
    std::unique_ptr<TInPlaceEditor> inPlace_;
    std::unique_ptr<TViewSearch> ownSearch_;
    QFont viewFont_;
    QFont headerFont_;

    SearchResult* walkSearch_ = nullptr;  ///< the search that walks used before BeginPaneAccess
    static inline TViewWindow* activeView_ = nullptr;
    static inline TViewWindow* lastActivated_ = nullptr;
    static inline int viewsMade_ = 0;
    static inline int openViews_ = 0;
};

/// The views that can show an entry's text below their panes.
constexpr bool IsListView(ViewType type)
{
    return type >= ViewType::TaskList && type <= ViewType::GlobalList;
}

/// Removes a view's section of the settings file and the saved-search section that its key "Search" names.
void DeleteViewSettings(TProfile& profile, std::string_view section);

/// Reads a view's own keys from its section: `read` is given a reader on the open section. ErrorCode is clear
/// afterwards, whatever a key left in it. False, reading nothing, when there is no such section.
bool ReadViewSettings(const TProfile& profile, std::string_view section,
                      const std::function<void(const TProfile& reader)>& read);

/// Ends a view's SaveSettings once its own keys are written: true when they were. When they were not, no
/// half-written section stays behind (it goes with its saved search) and ErrorCode keeps the first failure.
bool KeepViewSettingsIfWritten(TProfile& profile, std::string_view section, bool written);

/// Makes a view for the frame, with the arguments of its constructor; null when it could not be made
/// (ErrorCode says why: a view's constructor leaves it set when a part of the view failed).
template <class View, class... Args>
TViewWindow* MakeViewWindow(Args&&... args)
{
    ErrorCode = Error::None;
    auto view = std::make_unique<View>(std::forward<Args>(args)...);
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

/// The title of each kind of view: "Task List", "Notebook" ...; empty for None.
QString ViewTitle(ViewType type);

/// How a view's pane runs a command of the frame's (Enter on an entry, a new entry on an empty row, the
/// entry's menu). The program's start installs the frame's; until then such commands do nothing.
void SetViewCommandRunner(std::function<void(CommandId)> runner);

}  // namespace qv
