#pragma once

#include "views/ViewWindow.h"

#include <memory>

class QPainter;

namespace qv {

/// The Global List: one pane of the entries of every type, the most recently changed first, with their
/// type, assignees, categories and the time of the change. Address entries show their addresses and
/// phone numbers; messages are listed only when the member sent or received them.
class TGlobalView : public TViewWindow {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{695};

    /// A new view has the user's default search, and then takes what the section "Global List" of the
    /// user's settings keeps.
    explicit TGlobalView(QWidget* parent = nullptr);
    ~TGlobalView() override;

    HelpContext GetHelpContext() const override { return kHelp; }
    TViewSearch* Search() override { return search_.get(); }
    bool IncludesEntry(TEntry& entry) override;

    /// Besides what every view keeps, the lines per entry of its pane.
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;

    /// Save Settings alone: it has no orders or modes.
    std::vector<CommandId> ViewMenuCommands() const override;
    void ViewMenuCommand(CommandId) override {}
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }

    /// After every search, also a cancelled one, the messages of the member's lists join the result set.
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;

    /// Its pane.
    bool IsPaneDescending(int n) const override;
    IndexKind GetPaneIndex(int n) const override;
    QColor GetBackColor() const override;
    void PlacePane(PaneSlot& slot) override;
    /// A message's "Who": its recipients for the member who wrote it, its sender for everybody else.
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;

    /// Rewinds the pane first while it still shows the start of its list, so that entries changed just now
    /// come into sight.
    void RefreshIfDirty(bool force) override;

    /// A text stored by the in-place editor made its entry the latest change: the pane starts afresh, and
    /// shows it without storing again.
    void EditorTookEntry() override;

    /// The rounded frame around the pane and the bar at its left.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

private:
    void RefreshMessages();

    std::unique_ptr<TViewSearch> search_;
};

/// Makes a Global List for the frame; null when it cannot be made (ErrorCode says why).
TViewWindow* MakeGlobalView(const QString& title);

}  // namespace qv
