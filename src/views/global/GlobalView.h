#pragma once

#include "views/list/ListView.h"

namespace qv {

/// The Global List: one pane of the entries of every type, the most recently changed first, with their
/// type, assignees, categories and the time of the change. Address entries show their addresses and
/// phone numbers; messages are listed only when the member sent or received them.
class TGlobalView : public TListView {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{695};

    /// A new view has the user's default search, and then takes what the section "Global List" of the
    /// user's settings keeps: besides what every view keeps, the lines per entry of its pane. It has no
    /// orders or switches: its View menu holds Save Settings alone.
    explicit TGlobalView(QWidget* parent = nullptr);

    HelpContext GetHelpContext() const override { return kHelp; }

    /// A message's "Who": its recipients for the member who wrote it, its sender for everybody else.
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;

    /// A text stored by the in-place editor made its entry the latest change: the pane starts afresh, and
    /// shows it without storing again.
    void EditorTookEntry() override;

protected:
    std::vector<ListColumn> Columns(const ListColumnMetrics& metrics) const override;
    /// The messages of the member's lists join the result set.
    void RebuildResult() override;
};

/// Makes a Global List for the frame; null when it cannot be made (ErrorCode says why).
TViewWindow* MakeGlobalView(const QString& title);

}  // namespace qv
