#pragma once

#include "views/list/ListView.h"

namespace qv {

/// The member's mailbox: one pane of the messages of one of the member's three lists, newest first. The
/// incoming list holds what was sent to the member and is not read yet, the history what was read and is
/// kept, the outgoing list what the member sent and keeps. Becoming the active view clears the indicator
/// of new messages.
class TMessagesView : public TListView {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{690};

    /// A new view shows the incoming messages, with the user's default search, and then takes what the
    /// section "Messages" of the user's settings keeps.
    explicit TMessagesView(QWidget* parent = nullptr);

    HelpContext GetHelpContext() const override { return kHelp; }

    /// Clears the new-message indicator when the view comes to the front, unless it comes as an icon:
    /// then the indicator goes when the view is restored.
    void Activate(bool activated) override;

    /// The people searched for are the senders, in the outgoing list the recipients.
    std::optional<StringId> AssigneeItemLabel() const override;

    QString GetFieldName(FieldCode field) const override;

    /// A message read, answered or dropped elsewhere has left the stored list meanwhile: the result set is
    /// made again before the pane is rewound.
    void RefreshIfDirty(bool force) override;

protected:
    void changeEvent(QEvent* event) override;
    std::vector<ListColumn> Columns(const ListColumnMetrics& metrics) const override;
    /// The filter follows the list shown, and the result set is made of its messages again.
    void OrderChosen() override;
    /// The result set becomes the messages of the list shown, limited by the search's words and
    /// categories.
    void RebuildResult() override;

private:
    void ClearNewMessageIndicator();
};

/// Makes a Messages view for the frame; null when it cannot be made (ErrorCode says why). The title says
/// which list it shows.
TViewWindow* MakeMessagesView(const QString& title);

}  // namespace qv
