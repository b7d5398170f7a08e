#pragma once

#include "views/ViewWindow.h"

#include <memory>

class QPainter;

namespace qv {

/// The Notebook: one pane of Note entries, either in the user's own order (the notebook position) or by
/// follow-up date. In the position order the user moves a note by dragging it within the pane; holding it
/// just above or below the list scrolls the list a line per mouse move. Such a drag is offered to no other
/// view.
class TNotebookView : public TViewWindow {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{675};

    /// A new view lists the notes by position, with the user's default search, and then takes what the
    /// section "Notebook" of the user's settings keeps.
    explicit TNotebookView(QWidget* parent = nullptr);
    ~TNotebookView() override;

    HelpContext GetHelpContext() const override { return kHelp; }
    TViewSearch* Search() override { return search_.get(); }
    bool IncludesEntry(TEntry& entry) override;

    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;

    // The View menu.
    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    /// Sort by Position and sort by Date Due.
    void ViewMenuCommand(CommandId command) override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }
    /// Find Date needs the follow-up order: the position order has no dates to go to.
    bool CanFind() const override;

    /// Its pane.
    IndexKind GetPaneIndex(int n) const override;
    QColor GetBackColor() const override;
    void PlacePane(PaneSlot& slot) override;
    QString GetFieldName(FieldCode field) const override;
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

    /// Rewinds the pane first while it still shows the start of its list, so that new notes at the top come
    /// into sight.
    void RefreshIfDirty(bool force) override;

    /// Takes only a note dragged within its own pane, and scrolls the pane a line while the note is held
    /// above or below it.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    /// Moves the dragged note before or after the note that it is dropped on (views/notebook/PositionNote.h).
    bool DropEntry(DragInfo& drag) override;
    /// A drag of its own pane is asked of this view alone.
    TViewWindow* FindDropTarget(DragInfo& drag) override;

    /// The rounded frame around the pane and the bar at its left.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

private:
    void UpdateTitle();
    /// Whether the drag is the one that the current pane's mouse handling fills.
    bool IsOwnDrag(const DragInfo* drag) const;
    /// The Public user of a network database whose set-up lets Public only view public entries.
    bool IsViewOnlyPublic() const;

    std::unique_ptr<TViewSearch> search_;
};

/// Makes a Notebook for the frame; null when it cannot be made (ErrorCode says why).
TViewWindow* MakeNotebookView(const QString& title);

}  // namespace qv
