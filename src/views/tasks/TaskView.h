#pragma once

#include "views/list/ListView.h"

namespace qv {

/// The Task List: one pane of Task and R-Urezu entries, either those still to be done, by due date and
/// priority, or the finished ones, latest first. Dropping a task on it finishes the task (on the finished
/// list) or opens it again (on the unfinished list).
class TTaskView : public TListView {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{655};

    /// A new view shows the unfinished tasks, with the user's default search, and then takes what the
    /// section "Task List" of the user's settings keeps.
    explicit TTaskView(QWidget* parent = nullptr);

    HelpContext GetHelpContext() const override { return kHelp; }

    QString GetFieldName(FieldCode field) const override;
    /// The priority and the stopwatch of its tasks.
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;

    /// Takes a Task (not an R-Urezu entry) dropped on its pane.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    bool DropEntry(DragInfo& drag) override;

protected:
    std::vector<ListColumn> Columns(const ListColumnMetrics& metrics) const override;
};

/// Makes a Task List for the frame; null when it cannot be made (ErrorCode says why). The title says which
/// list it shows.
TViewWindow* MakeTaskView(const QString& title);

}  // namespace qv
