#pragma once

#include "views/list/ListView.h"

namespace qv {

/// The Notebook: one pane of Note entries, either in the user's own order (the notebook position) or by
/// follow-up date. In the position order the user moves a note by dragging it within the pane; holding it
/// just above or below the list scrolls the list a line per mouse move. Such a drag is offered to no other
/// view.
class TNotebookView : public TListView {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{675};

    /// A new view lists the notes by position, with the user's default search, and then takes what the
    /// section "Notebook" of the user's settings keeps.
    explicit TNotebookView(QWidget* parent = nullptr);

    HelpContext GetHelpContext() const override { return kHelp; }

    /// Find Date needs the follow-up order: the position order has no dates to go to.
    bool CanFind() const override;

    QString GetFieldName(FieldCode field) const override;

    /// Takes only a note dragged within its own pane, and scrolls the pane a line while the note is held
    /// above or below it.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    /// Moves the dragged note before or after the note that it is dropped on (views/notebook/PositionNote.h).
    bool DropEntry(DragInfo& drag) override;
    /// A drag of its own pane is asked of this view alone.
    TViewWindow* FindDropTarget(DragInfo& drag) override;

protected:
    std::vector<ListColumn> Columns(const ListColumnMetrics& metrics) const override;

private:
    /// Whether the drag is the one that the current pane's mouse handling fills.
    bool IsOwnDrag(const DragInfo* drag) const;
    /// The Public user of a network database whose set-up lets Public only view public entries.
    bool IsViewOnlyPublic() const;
};

/// Makes a Notebook for the frame; null when it cannot be made (ErrorCode says why). The title says which
/// order it shows.
TViewWindow* MakeNotebookView(const QString& title);

}  // namespace qv
