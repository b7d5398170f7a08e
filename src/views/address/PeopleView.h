#pragma once

#include "views/ViewWindow.h"

#include <memory>

class QPainter;

namespace qv {

/// The Address Book: one pane of Address entries as blocks of several lines (heading, further names,
/// title, organization, address, phone numbers), by name, organization, zip code or follow-up date. Find
/// positions it at the first entry whose name, organization or zip code reaches a typed text.
class TPeopleView : public TViewWindow {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{680};

    /// A new view lists by name with the addresses shown and the user's default search, and then takes what
    /// the section "Address Book" of the user's settings keeps.
    explicit TPeopleView(QWidget* parent = nullptr);
    ~TPeopleView() override;

    HelpContext GetHelpContext() const override { return kHelp; }
    TViewSearch* Search() override { return search_.get(); }
    bool IncludesEntry(TEntry& entry) override;

    /// Its order, the time on the list and the pane's lines per entry; not whether addresses are shown.
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;

    // The View menu: the four orders, the time on the list, Save Settings.
    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    void ViewMenuCommand(CommandId command) override;
    /// Shows or hides the address lines of the blocks; true when they are shown now.
    bool ToggleShowAddresses() override;

    /// Find Name, Find Organization or Find Zip Code by the order; Find Date for the follow-up order.
    std::optional<StringId> FindItemLabel() const override;
    bool CanFind() const override;
    void CmFind() override;
    /// Positions the pane at the first entry whose sort field reaches the text. With no such entry the pane
    /// shows the end of its list.
    void FindBySortKey(const std::string& text);

    /// Its pane.
    IndexKind GetPaneIndex(int n) const override;
    QColor GetBackColor() const override;
    void PlacePane(PaneSlot& slot) override;
    QString GetFieldName(FieldCode field) const override;
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

    /// Rewinds the pane first while it still shows the start of its list, so that new entries at the top come
    /// into sight.
    void RefreshIfDirty(bool force) override;

    /// The rounded frame around the pane and the bar at its left.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

private:
    void UpdateTitle();

    std::unique_ptr<TViewSearch> search_;
};

/// Makes an Address Book for the frame; null when it cannot be made (ErrorCode says why).
TViewWindow* MakePeopleView(const QString& title);

}  // namespace qv
