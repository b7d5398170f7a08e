#pragma once

#include "editing/text/EditorCommand.h"
#include "entries/Services.h"
#include "entries/ViewType.h"
#include "resources/CommandId.h"
#include "storage/settings/Profile.h"
#include "users/notices/NoticeReceiver.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace qv {

class TButtonBar;
class TSearchPrompts;
class TStatusBar;
class TTextEditor;
class TViewWindow;
struct DraggedEntry;
struct FrameCommand;
enum class SearchKind;

/// Makes a view of one kind, with its window not yet shown. Null when it cannot be made (ErrorCode says
/// why).
using ViewMaker = std::function<TViewWindow*(const QString& title)>;

/// The program's one main window: the menus, the button bar under them, the status line at the bottom and the
/// views between. Every menu item, shortcut and button is a command of one table, dispatched here.
///
/// A command is enabled when it has a handler and nothing has greyed it: a command without a handler is
/// greyed, never a stub. The frame is the one place that knows whether a command is enabled or checked; the
/// button bar asks it and follows CommandStateChanged.
///
/// The frame keeps no list of views: they are the sub-windows of its MDI area.
class TMainFrame : public QMainWindow, public TFrame, public TViews, public TNoticeListener {
    Q_OBJECT

public:
    /// Builds the bars and places itself as the user's settings say; it is not shown yet. The frame takes
    /// the place of services.frame and services.views in gDatabase while it lives.
    explicit TMainFrame(QWidget* parent = nullptr);
    ~TMainFrame() override;

    // --- Commands ---------------------------------------------------------------------------------------

    /// Gives a command its work, and enables it unless something else greys it. An empty handler removes
    /// the work and greys the command.
    void SetHandler(CommandId command, std::function<void()> handler);

    /// For the commands after which a database may be open (New, Open and Delete Database, Proxy): when the
    /// handler answers true, the views of the user's start-up list are opened.
    void SetDatabaseHandler(CommandId command, std::function<bool()> opensDatabase);

    /// EnableMenuCommand answers whether the command was grey before, CheckMenuCommand whether it was
    /// checked. Both reach the button bar through CommandStateChanged.
    bool EnableMenuCommand(CommandId command, bool enabled);
    bool CheckMenuCommand(CommandId command, bool checked);

    /// Enabled means: it has a handler and nothing greys it. False for a number that is no command.
    bool IsCommandEnabled(CommandId command) const;
    bool IsCommandChecked(CommandId command) const;
    bool HasHandler(CommandId command) const;

    /// Runs the command as its menu item would, when it is enabled. False when it is not.
    bool RunCommand(CommandId command);

    /// The menu item of the command, null for a number that has none (the button bar's two popup buttons
    /// have their own).
    QAction* Action(CommandId command) const;

    /// The menu bar's popups in order: File, Edit, View, Search, Tools, Options, Window, Help.
    QMenu* Popup(int position) const;

    /// Enables the entry commands for the selection's size and the user's rights.
    void UpdateEntryMenu();

    /// Hands one of the views' own commands (a sort, a mode, a toggle, the month's columns, Find Available
    /// Time) to the active view when that is of a kind that takes it, and brings its item up to date: a
    /// toggle says what choosing it does next, a choice is checked. Otherwise nothing happens.
    void ForwardViewCommand(CommandId command);

    /// The dialogs in which the user chooses what to search for. Until there are some, the searches that ask
    /// are grey; Clear Search and Apply Last Search ask nothing.
    void SetSearchPrompts(TSearchPrompts* prompts);

    // --- Bars -------------------------------------------------------------------------------------------

    TButtonBar* ButtonBar() const { return buttonBar_; }
    TStatusBar* StatusLine() const { return statusBar_; }
    QMdiArea* Desktop() const { return desktop_; }

    void ShowButtonBar(bool shown);
    void ShowStatusLine(bool shown);
    bool IsButtonBarShown() const { return showRibbon_; }
    bool IsStatusLineShown() const { return showStatus_; }

    /// Shows a string-table text in the status line's message pane; -1 turns the pane off.
    void ShowHelpLine(int stringNumber);

    // --- Placement --------------------------------------------------------------------------------------

    /// Reads X, Y, Width, Height and Style of section Startup of the user's settings file. Before the
    /// frame is shown they become its placement; afterwards (after a login as another user) it moves,
    /// maximises or minimises at once. Each pair of numbers is taken only whole.
    void RestoreFramePlacement();

    /// Writes the normal (restored) rectangle and the maximised and minimised bits. A failed write removes
    /// the section, so that no half placement remains. With the start-up mode "Save Views at Exit" the open
    /// views are saved too.
    void SaveFramePlacement();

    /// Shows the frame in the state that the placement asked for.
    void ShowAsPlaced();

    // --- Closing ----------------------------------------------------------------------------------------

    /// Asked first when the user closes the main window; false keeps the program open.
    void SetApplicationCloseTest(std::function<bool()> canClose);

    /// Runs once every view has agreed to close: unbinding the network and mail, closing the database.
    void SetShutDown(std::function<void()> shutDown);

    /// Saves the placement, asks every view, and shuts down when all agree. False when one refused.
    bool CanClose();

    // --- Views ------------------------------------------------------------------------------------------

    /// Teaches the frame to make views of a kind; its View command is enabled from then on. The view chooser
    /// greys the kinds for which CanMakeView is false.
    void SetViewMaker(ViewType type, ViewMaker maker);
    bool CanMakeView(ViewType type) const;

    /// Raises the open view of the type and answers true; false without looking while Shift is held.
    bool FindViewOfType(ViewType type);

    /// Raises a view of the type, or makes one (always with Shift held). Null when none could be made.
    TViewWindow* OpenView(ViewType type);

    /// Makes a new view of the type, with the type's title, and shows it. Null when none could be made.
    TViewWindow* MakeView(ViewType type);

    TViewWindow* ActiveView() const;

    /// From the top-most down.
    std::vector<TViewWindow*> ViewsInOrder() const;

    /// Asks every view to close. False when one refused, and the views that refused stay open.
    bool CloseViews();

    /// Unless `all`, the active view first; then every view that is out of date (with `all`, every view).
    void RefreshViews(bool all);
    void NotifyViewsEntryChanged(TEntry* entry);
    void ResetViewFonts();

    /// The view that takes an entry dragged out of a view, from the top-most down; null when none does. A
    /// multiday entry, an occurrence of a recurring address or note, and anything of a user who may not
    /// change entries go nowhere.
    TViewWindow* FindViewForEntry(const DraggedEntry& entry);

    /// The views listed in section Startup. Saved views of a kind that cannot be made are left out, and their
    /// settings are left alone. True when at least one view opened.
    bool RestoreStartupViews();
    void SaveStartupViews();

    /// Without a database and without views there is nothing to save, and the list is left as it is.
    ///
    /// ClearStartupViews removes the list and the sections of its views; with `keepUnmadeKinds` those of
    /// kinds that cannot be made yet stay listed.
    void ClearStartupViews(bool keepUnmadeKinds = false);

    /// The help context of the active view, else the one last browsed in a menu; and opens the manual at it.
    void ShowContextHelp();

    // --- TFrame -----------------------------------------------------------------------------------------

    void ShowDatabaseName(std::string_view name) override;
    void ShowUserName(std::string_view name) override;
    /// Off, the messages have been read: the mail mark goes, and so does the user's bit in the database
    /// (ClearNewMessageBit).
    void SetNewMessageFlag(bool on) override;
    void ApplyDatabaseMenus(const DatabaseMenus& menus) override;
    void ResetViewSearches() override;
    void RecomputeViewSearches() override;
    void UpdateSearchMenu() override;
    void BeginBusy() override;
    void EndBusy() override;

    // --- TViews -----------------------------------------------------------------------------------------

    std::optional<qv::ActiveView> Active() const override;
    bool IncludesEntry(TEntry& entry) override;
    EditedEntry SaveEditedEntry(TEntry& entry) override;
    void NotifyViewsEntryChanged(TEntry& entry) override { NotifyViewsEntryChanged(&entry); }
    void BeginEntryBatch() override { ++entryBatchDepth_; }
    void EndEntryBatch() override;
    WhoCatCriteria* ActiveCriteria() override;
    void ForEachCriteria(const std::function<void(WhoCatCriteria&)>& visit) override;

    // --- TNoticeListener --------------------------------------------------------------------------------

    /// A new message for the current user: the mail mark, and the entry shown in an open Messages view.
    void SetNewMessageFlag(RecordId entry) override;
    void ForEachViewSearch(const std::function<void(TViewSearch&)>& visit) override;
    /// Reads the entry as it is now and tells every view of it, or of a change to any entry when it is gone.
    /// The views that are out of date are refreshed once the event loop runs again, and not before the frame
    /// is no longer busy.
    void EntryChangedElsewhere(RecordId entry) override;

    /// Clears the current user's bit in the database's new-message record under its modify lock, so that
    /// another workstation's bit set meanwhile is kept. False when the record could not be changed.
    bool ClearNewMessageBit();

Q_SIGNALS:
    /// A command's enabled or checked state changed. The button bar follows it.
    void CommandStateChanged(qv::CommandId command, bool enabled, bool checked);

    /// The active view changed, or the last one closed (null).
    void ActiveViewChanged(qv::TViewWindow* view);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CommandEntry;
    static constexpr int kViewPopup = 2;
    static constexpr int kSearchPopup = 3;
    static constexpr int kWindowPopup = 6;

    void BuildBars();
    void BuildMenus();
    void AddCommand(QMenu* menu, const FrameCommand& command);
    void InstallFrameHandlers();
    void SetCommandVisible(CommandId command, bool visible);
    void UpdateAction(CommandId command);
    void UpdateEditorCommands();
    /// While a text editor of the frame has the focus, its items stand in the Edit and Search menus (in
    /// place of Cut, Copy Entry, Paste, Find Name and Replace, and after the Edit menu's own), its line,
    /// column, mode and read-only state in the status line.
    void AttachEditor(TTextEditor* editor);
    void DetachEditor();
    void UpdateEditorItems();
    /// The editor's command that takes the place of a frame's command while the editor has the focus.
    std::optional<EditorCommand> EditorTakes(CommandId command) const;
    void LayOutBars();
    void OnMenuHovered(QAction* action);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void ListViewsInWindowMenu();
    void ShowViewItems(TViewWindow* view);
    void SyncViewItems(TViewWindow* view);
    /// The Search menu's Find item says what the view finds; without a view, or for one that says nothing,
    /// it wears the frame's own text.
    void ShowFindItem(const TViewWindow* view);
    void ShowMailIndicator(bool on);
    /// Refreshes the views when another workstation's change waits for it and the frame is not busy.
    void RefreshIfDue();

    void CmExit();
    void CmCut();
    void CmCopyEntry();
    void CmPaste();
    void CmNewEntry();
    void CmHelpIndex();
    void CmOpenView(ViewType type);
    void CmSearch(SearchKind kind);
    void CmSelectAll();
    void CmFind();
    void CmGrowText();
    void ToggleButtonBar() { ShowButtonBar(!showRibbon_); }
    void ToggleStatusLine() { ShowStatusLine(!showStatus_); }
    void TileViews();
    void CascadeViews();
    void ArrangeIcons();
    void CloseAllViews();

    TViewWindow* ConstructView(ViewType type);
    void PlaceView(TViewWindow* view);

    std::map<CommandId, CommandEntry> commands_;
    std::map<ViewType, ViewMaker> viewMakers_;
    std::vector<QMenu*> popups_;
    std::vector<QAction*> windowListActions_;
    std::vector<QAction*> viewItemSeparators_;
    TSearchPrompts* searchPrompts_ = nullptr;
    std::function<bool()> applicationCloseTest_;
    std::function<void()> shutDown_;
    std::function<void()> earlierSelectionUpdate_;
    TViewWindow* lastActiveView_ = nullptr;
    QPointer<TTextEditor> menuEditor_;            ///< the editor whose items the menus show
    std::vector<QPointer<QAction>> editorItems_;  ///< what it added to the Edit menu
    /// The frame's items that it took over: the editor's command for each, and the frame's own text.
    std::map<CommandId, std::pair<EditorCommand, QString>> editorTakes_;
    int busyDepth_ = 0;
    int entryBatchDepth_ = 0;
    bool entriesChangedInBatch_ = false;
    bool refreshDue_ = false;  ///< another workstation's change waits to be shown
    QString findItemText_;     ///< the Find item's own text
    /// The Search menu's assignee item's own text.
    QString assigneeItemText_;

    TButtonBar* buttonBar_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    QMdiArea* desktop_ = nullptr;
    QWidget* centre_ = nullptr;

    bool showRibbon_ = true;
    bool showStatus_ = true;
    bool shutDownDone_ = false;
    Qt::WindowStates placedState_ = Qt::WindowNoState;
    Services earlierServices_;
};

}  // namespace qv
