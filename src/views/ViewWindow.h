#pragma once

#include "entries/Services.h"
#include "entries/ViewType.h"
#include "resources/CommandId.h"
#include "resources/HelpContext.h"
#include "storage/PackedDate.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

class TEntry;
class TProfile;
class TViewSearch;
struct SearchResult;

/// Bits of a view's flags, which every entry made for the view receives as its view parameter.
namespace view_flag {
inline constexpr std::uint32_t kSortedByPosition = 0x200;  ///< the Notebook
inline constexpr std::uint32_t kIncomingMessages = 0x400;  ///< the Messages view
}  // namespace view_flag

/// An entry dragged out of a view, as the views that might take it see it.
struct DraggedEntry {
    /// The box's flag word: bits 0-2 the entry type, then these.
    static constexpr std::uint16_t kMultiDay = 0x0008;
    static constexpr std::uint16_t kRepeatSlot = 0x0010;

    std::int32_t record = 0;
    std::uint16_t boxFlags = 0;
    PackedDateTime mainDate;
};

/// A view's answer to an entry dragged over it.
enum class DropAnswer : std::uint8_t {
    Accept,  ///< it takes the entry
    Refuse,  ///< no view takes it
    Pass,    ///< ask the view below
};

/// The base of every window that shows entries, as the frame sees it: a sub-window of the frame's desktop
/// with a kind, a help topic, settings of its own in the user's settings file, a close test, and a mark that
/// says it is out of date. The frame finds its views by this class; nothing else on the desktop is one.
class TViewWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    TViewWindow(ViewType type, const QString& title, QWidget* parent = nullptr);
    ~TViewWindow() override;

    ViewType Type() const { return type_; }
    std::uint32_t Flags() const { return flags_; }
    PackedDateTime CurrentDate() const { return currentDate_; }

    virtual HelpContext GetHelpContext() const = 0;

    /// The view's search; null for a view without one.
    virtual TViewSearch* Search() { return nullptr; }

    /// Stores a pending edit first. False refuses, and then the window stays open.
    virtual bool CanClose() { return true; }

    /// Writes X, Y, Width, Height (within the desktop), Style and Type into the section, then what the kind
    /// adds. False when a write failed.
    virtual bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch);

    /// Reads what SaveSettings wrote; missing keys keep their defaults. Call it before the window is shown.
    virtual void LoadSettings(const TProfile& profile, std::string_view section);

    /// Removes the section and, when it names one under "Search", that section too.
    virtual void DeleteSettings(TProfile& profile, std::string_view section);

    /// Something it shows may have changed: an entry, or with null anything. False when its search could not
    /// be brought up to date.
    virtual bool EntryChanged(TEntry* entry);

    /// Repaints when out of date, or always with `force`, and clears the mark.
    void RefreshIfDirty(bool force);
    bool IsDirty() const { return dirty_; }
    void MarkDirty() { dirty_ = true; }

    /// Repaints every pane.
    virtual void Repaint();

    /// The screen fonts changed.
    virtual void ResetFont() {}

    /// Whether the entry passes the view's filter.
    virtual bool IncludesEntry(TEntry&) { return true; }

    /// When the view's own editor holds an entry, stores what was typed and reads the entry into the object.
    virtual EditedEntry SaveEditedEntry(TEntry&) { return EditedEntry::None; }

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
    /// List's unfinished and finished tasks.
    virtual void ViewMenuCommand(CommandId) {}

    /// Each answers the new state: true when the part is shown.
    virtual bool ToggleCalendar() { return false; }
    virtual bool ToggleShowAddresses() { return false; }
    virtual bool ToggleTimer() { return false; }
    virtual bool ToggleTimeOnList() { return false; }

    /// The Monthly Planner's 5 or 7 day columns.
    virtual void SetDays(int /*days*/) {}

    virtual void CmFindAvailableTime() {}
    virtual void CmFind() {}
    virtual void SelectAll() {}
    /// Shows or hides the text area above the panes.
    virtual void CmToggleEditor() {}

    /// After a search: the panes are laid out again (the number of rows may change), and start afresh.
    virtual void LayoutPanes() {}
    virtual void ResetPanes(bool /*atCurrentDate*/) {}

    /// An entry dragged over the views, asked from the top-most down.
    virtual DropAnswer QueryDrop(const DraggedEntry&) { return DropAnswer::Pass; }

    /// The frame activates one view at a time. The active view's search is the one by which walks of the
    /// key index see entries (gCurrentSearch), until another view is activated or this one goes.
    void Activate(bool activated);

    /// Whether the view's current entry is still where it was in its index.
    virtual bool CheckCurrentEntry() { return true; }

    /// The placement that LoadSettings read, for the frame to apply once the window is on the desktop.
    void ApplyLoadedPlacement();

    /// The view has already agreed to close: closing it asks no more.
    void AgreeToClose() { closeAgreed_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void SetFlags(std::uint32_t flags) { flags_ = flags; }
    void SetCurrentDate(PackedDateTime date) { currentDate_ = date; }

private:
    bool IsInNormalState() const;

    ViewType type_;
    std::uint32_t flags_ = 0;
    PackedDateTime currentDate_;
    bool dirty_ = false;
    bool closeAgreed_ = false;
    QRect restoredGeometry_;
    std::optional<QRect> loadedGeometry_;
    SearchResult* publishedSearch_ = nullptr;
    Qt::WindowStates loadedState_ = Qt::WindowNoState;
};

/// Removes a view's section of the settings file and the saved-search section that its key "Search" names.
void DeleteViewSettings(TProfile& profile, std::string_view section);

/// The title of each kind of view: "Task List", "Notebook" ...; empty for None.
QString ViewTitle(ViewType type);

}  // namespace qv
