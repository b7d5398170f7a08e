#pragma once

#include "views/ViewWindow.h"

#include <memory>

class QPainter;

namespace qv {

/// The Task List: one pane of Task and R-Urezu entries, either those still to be done, by due date and
/// priority, or the finished ones, latest first. Dropping a task on it finishes the task (on the finished
/// list) or opens it again (on the unfinished list).
class TTaskView : public TViewWindow {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{655};

    /// A new view shows the unfinished tasks, with the user's default search, and then takes what the
    /// section "Task List" of the user's settings keeps.
    explicit TTaskView(QWidget* parent = nullptr);
    ~TTaskView() override;

    HelpContext GetHelpContext() const override { return kHelp; }
    TViewSearch* Search() override { return search_.get(); }
    bool IncludesEntry(TEntry& entry) override;

    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;

    // The View menu.
    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    /// Unfinished Tasks and Finished Tasks.
    void ViewMenuCommand(CommandId command) override;
    bool ToggleTimer() override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }

    /// Its pane.
    bool IsPaneDescending(int n) const override;
    IndexKind GetPaneIndex(int n) const override;
    QColor GetBackColor() const override;
    void PlacePane(PaneSlot& slot) override;
    QString GetFieldName(FieldCode field) const override;
    /// The priority and the stopwatch of its tasks.
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

    /// Rewinds the pane first while it still shows the start of its list, so that new tasks at the top come
    /// into sight.
    void RefreshIfDirty(bool force) override;

    /// Takes a Task (not an R-Urezu entry) dropped on its pane.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    bool DropEntry(DragInfo& drag) override;

    /// The rounded frame around the pane and the bar at its left.
    void PaintViewArea(QPainter& painter, const QRect& update) override;

private:
    void UpdateTitle();

    std::unique_ptr<TViewSearch> search_;
};

/// Makes a Task List for the frame; null when it cannot be made (ErrorCode says why).
TViewWindow* MakeTaskView(const QString& title);

}  // namespace qv
