#pragma once

#include "views/ViewWindow.h"

#include <memory>

class QPainter;

namespace qv {

struct MessageMode;

/// The member's mailbox: one pane of the messages of one of the member's three lists, newest first. The
/// incoming list holds what was sent to the member and is not read yet, the history what was read and is
/// kept, the outgoing list what the member sent and keeps. Becoming the active view clears the indicator
/// of new messages.
class TMessagesView : public TViewWindow {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{690};

    /// A new view shows the incoming messages, with the user's default search, and then takes what the
    /// section "Messages" of the user's settings keeps.
    explicit TMessagesView(QWidget* parent = nullptr);
    ~TMessagesView() override;

    HelpContext GetHelpContext() const override { return kHelp; }
    TViewSearch* Search() override { return search_.get(); }
    bool IncludesEntry(TEntry& entry) override;

    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;

    /// Clears the new-message indicator when the view comes to the front, unless it comes as an icon:
    /// then the indicator goes when the view is restored.
    void Activate(bool activated) override;

    // The View and Search menus.
    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    /// Incoming Messages, Outgoing Messages and Incoming History.
    void ViewMenuCommand(CommandId command) override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }
    /// The people searched for are the senders, in the outgoing list the recipients.
    std::optional<StringId> AssigneeItemLabel() const override;

    /// After every search the result set is made the list's messages again.
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;

    /// Its pane.
    bool IsPaneDescending(int n) const override;
    IndexKind GetPaneIndex(int n) const override;
    QColor GetBackColor() const override;
    void PlacePane(PaneSlot& slot) override;
    QString GetFieldName(FieldCode field) const override;
    /// A new message, whatever the pane or the minute.
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

    /// Rewinds the pane first while it still shows the start of its list, so that new messages at the top
    /// come into sight.
    void RefreshIfDirty(bool force) override;

    /// The rounded frame around the pane and the bar at its left.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetMode(const MessageMode& mode);
    /// The result set becomes the messages of the list shown, limited by the search's words and
    /// categories.
    void RebuildVisible();
    void UpdateTitle();
    void ClearNewMessageIndicator();

    std::unique_ptr<TViewSearch> search_;
};

/// Makes a Messages view for the frame; null when it cannot be made (ErrorCode says why).
TViewWindow* MakeMessagesView(const QString& title);

}  // namespace qv
