#pragma once

#include "entries/Services.h"
#include "entries/ViewType.h"
#include "resources/HelpContext.h"
#include "storage/PackedDate.h"

#include <QList>
#include <QMdiSubWindow>

#include <cstdint>
#include <optional>
#include <string_view>

class QAction;

namespace qv {

class TEntry;
class TProfile;
class TViewSearch;

/// Bits of a view's flags, which every entry made for the view receives as its view parameter.
namespace view_flag {
inline constexpr std::uint32_t kSortedByPosition = 0x200;  ///< the Notebook
inline constexpr std::uint32_t kIncomingMessages = 0x400;  ///< the Messages view
}  // namespace view_flag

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

    /// The view's own items, which the frame shows at the end of its View menu while the view is active.
    /// Each carries its command number as data, for its help line; the view keeps them.
    virtual QList<QAction*> ViewMenuActions() const { return {}; }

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
    Qt::WindowStates loadedState_ = Qt::WindowNoState;
};

/// Removes a view's section of the settings file and the saved-search section that its key "Search" names.
void DeleteViewSettings(TProfile& profile, std::string_view section);

/// The title of each kind of view: "Task List", "Notebook" ...; empty for None.
QString ViewTitle(ViewType type);

}  // namespace qv
