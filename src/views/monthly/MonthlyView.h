#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/ViewWindow.h"
#include "views/monthly/MonthGrid.h"
#endif

#include <optional>

namespace qv {

class TDatabaseSession;
class TEntry;
class TMonthlyPane;
class TMonthlyZoomView;
class TEntryTypesBar;

/// The view of one month as six weeks of five or seven day cells, in one grid pane. Its dates are the
/// grid's; paging moves them by months, and the 5/7 Day commands change the number of columns.
///
/// An entry dropped on a day cell, or on the open zoom window, takes that day by the rules of a planner's
/// day.
class TMonthlyView : public TViewWindow {
    Q_OBJECT

public:
    TMonthlyView(TDatabaseSession& session, const QString& title, QWidget* parent = nullptr);
    ~TMonthlyView() override;

    const TMonthGrid& Grid() const { return grid_; }
    TMonthlyPane* GridPane() const;

    /// Moves the view date by a month and builds the grid around its month.
    void PageMonth(bool forward);

    /// Opens the window with the whole day of the cell over it, or moves the open one there.
    void ShowZoom(int cell);
    void CloseZoom();
    TMonthlyZoomView* Zoom() const { return zoom_; }
    TEntryTypesBar& TypesBar() const { return *typesBar_; }

    // --- The view -----------------------------------------------------------------------------------

    HelpContext GetHelpContext() const override;
    bool SaveSettings(TProfile& profile, std::string_view section, bool withSearch) override;
    void LoadSettings(const TProfile& profile, std::string_view section) override;

    std::vector<CommandId> ViewMenuCommands() const override;
    bool IsCommandOn(CommandId command) const override;
    void SetDays(int days) override;
    /// Adds every entry of the month shown, from its first day through its last: nothing of the days of
    /// the months around it.
    void SelectAll() override;
    /// Find Date and the date a scan found: the grid is built around the date, whose cell becomes current.
    void GoToDate(PackedDateTime date) override;
    std::optional<StringId> FindItemLabel() const override { return StringId::FindDateItem; }
    /// The grid pane, and the Entry Types bar across the foot.
    void LayoutPanes() override;
    /// After the preferences changed: the fonts, and the week's first day and working week, are read again.
    void ResetFont() override;
    /// The frame around the client area above the Entry Types bar.
    void PaintViewArea(QPainter& painter, const QRect& update) override;
    /// The grid, the open zoom window and the Entry Types bar.
    using TViewWindow::Repaint;
    void Repaint(bool erase, bool invalidate, bool commit) override;
    /// The Entry Types bar follows the search's types.
    bool RunSearch(SearchKind kind, TSearchPrompts& prompts) override;
    /// The open zoom window answers first for what is over it; a point on no cell is refused.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    /// The entry takes the day of the cell under the point, or of the zoom window over it. False when the
    /// point is on no cell, or the drop was refused or failed: then nothing changed.
    bool DropEntry(DragInfo& drag) override;

    int GetPaneCount() const override { return 1; }
    IndexKind GetPaneIndex(int) const override { return IndexKind::MainDate; }
    TViewPane* CreatePane(int n) override;
    void PlacePane(PaneSlot& slot) override;

    // --- What its grid asks --------------------------------------------------------------------------

    /// The grid's first day to its last.
    IndexKey InitStartKey(const TViewPane& pane) const override;
    IndexKey InitEndKey(const TViewPane& pane) const override;
    /// A new Schedule entry on the current cell's day, without a time.
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;

protected:
    /// The focus goes on to an open zoom window.
    void focusInEvent(QFocusEvent* event) override;

private:
    /// A box of the Entry Types bar was clicked: the search takes the types, and becomes the default one.
    void TypesChanged(TypeMask mask, bool added);
    /// The caption follows the grid's month, and the view's date its view date.
    void FollowViewDate();
    /// The grid's cells stand for other days: the caption follows the month and the page is read again.
    void GridChanged();
    /// The cell under a point on the screen, or -1.
    int CellAtScreen(QPoint globalPoint) const;

    TDatabaseSession& session_;
    TMonthGrid grid_;
    TMonthlyZoomView* zoom_ = nullptr;  ///< a child of the client area, while open
    TEntryTypesBar* typesBar_ = nullptr;
};

/// Makes the Monthly Planner of the open database, for the frame.
TViewWindow* MakeMonthlyView(const QString& title);

}  // namespace qv
