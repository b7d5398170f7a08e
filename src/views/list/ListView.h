#pragma once

#include "resources/CommandId.h"
#include "search/filter/ViewFilter.h"
#include "storage/Flags.h"
#include "views/ViewWindow.h"
#include "views/list/ListColumns.h"
#include "views/list/ListSettings.h"

#include <QRgb>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QPainter;

namespace qv {

enum class SearchPart : std::uint8_t;

/// What tells one list view from another, as data: its name, settings section and colour, the entry its
/// Insert key makes, what its View menu chooses among and shows, and the filter that its search starts
/// with.
struct ListViewKind {
    ViewType type = ViewType::None;
    const char* objectName = "";
    std::string_view section;  ///< its default section of the user's settings
    QRgb background = 0;
    /// The new entry that an empty row or the Insert key makes; nothing for a view that makes none.
    std::optional<CommandId> newEntry;
    /// Its caption by its flags; null for a view whose caption is its name, which "Title" may replace.
    QString (*title)(std::uint32_t flags) = nullptr;
    std::uint32_t flags = 0;  ///< those of a new view
    FilterKind filter = FilterKind::General;
    /// What Apply Last Search takes over; nothing: what every search takes over.
    std::optional<Flags<SearchPart>> lastSearch;
    ListChoices choices;
    /// The pane's index and direction while no order is chosen, and for a view without orders.
    IndexKind index = IndexKind::MainDate;
    bool descending = false;
    std::span<const CommandId> menu;  ///< its items at the end of the View menu
};

/// The base of the views that list one key index in one pane, with the in-place editor below it: the Task
/// List, the Notebook, the Address Book, the Messages view and the Global List. Its kind (ListViewKind)
/// holds what they differ in as data; a view overrides what it does besides (its columns, its drops, its
/// own searches).
///
/// A derived view sets up what its kind does not say, then calls Open at the end of its constructor.
class TListView : public TViewWindow {
    Q_OBJECT

public:
    explicit TListView(const ListViewKind& kind, QWidget* parent = nullptr);
    ~TListView() override;

    const TViewSearch& ListSearch() const { return OwnSearch(); }

    /// Besides what every view keeps: its order, the switches that its kind keeps, the lines per entry.
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;

    // The View menu: its kind's items; an order is checked while chosen, a switch while its part shows.
    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    /// Chooses an order of its kind, then every pane starts afresh in it; other commands are ignored.
    void ViewMenuCommand(CommandId command) override;
    /// The switches of its kind: each flips its bit, lays out and repaints, and answers whether its part
    /// shows now. Without such a switch nothing changes and the answer is false.
    bool ToggleTimer() override { return ToggleSwitch(CommandId::ToggleTimer); }
    bool ToggleShowAddresses() override { return ToggleSwitch(CommandId::ToggleAddresses); }
    /// Find Date, unless the view says otherwise.
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }
    /// After every search, also a cancelled one, the view's result set is made again (RebuildResult).
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;

    /// Its pane: the chosen order's index and direction, else the kind's.
    bool IsPaneDescending(int n) const override;
    IndexKind GetPaneIndex(int n) const override;
    QColor GetBackColor() const override;
    /// Places the pane at ListPaneRect and gives it the columns of Columns.
    void PlacePane(PaneSlot& slot) override;
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

    /// Rewinds the pane first while it still shows the start of its list, so that entries that now come
    /// first come into sight.
    void RefreshIfDirty(bool force) override;

    /// The rounded frame around the pane and the bar at its left.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

protected:
    /// Makes the pane, starts the search afresh, lays out, titles the view and reads its default section.
    /// False when the pane could not be made (ErrorCode says why).
    bool Open();

    /// The columns of its pane, in the order in which they are added.
    virtual std::vector<ListColumn> Columns(const ListColumnMetrics& metrics) const = 0;

    /// The flags with an order chosen from the View menu; the base sets its bit and clears the others'.
    virtual std::uint32_t WithOrder(std::uint32_t flags, const ListOrder& order) const;
    /// The flags carry a new order (from the View menu or the settings): a view whose filter or result set
    /// follows the order brings them up to date.
    virtual void OrderChosen() {}
    /// A view whose result set is built from stored lists makes it again.
    virtual void RebuildResult() {}

    bool ToggleSwitch(CommandId command);
    void UpdateTitle();
    /// Null before Open, or when it failed.
    TViewPane* FirstPane() const { return Panes().empty() ? nullptr : Panes().front().pane; }

private:
    const ListViewKind& kind_;
};

}  // namespace qv
