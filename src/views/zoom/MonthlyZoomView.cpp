#include "views/zoom/MonthlyZoomView.h"

#include "editing/drop/EntryDrop.h"
#include "entries/DatabaseSession.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Navigation.h"

namespace qv {

TMonthlyZoomView::TMonthlyZoomView(TViewWindow& owner) : TZoomView(owner, ViewType::MonthlyPlanner)
{
    CreatePanes();
    ResetPanes(false);
}

IndexKey TMonthlyZoomView::InitStartKey(const TViewPane&) const
{
    return *DayKey(IndexKind::MainDate, Day(), false);
}

IndexKey TMonthlyZoomView::InitEndKey(const TViewPane&) const
{
    return *DayKey(IndexKind::MainDate, Day(), true);
}

void TMonthlyZoomView::NewEntry(TViewPane&, std::optional<int>)
{
    // The window's own day: the cell it was opened over may show another day by now. The owner gives the
    // entry the assignees its search looks for, and repaints the views afterwards.
    Owner().EditNewDayEntry(Day());
}

DropAnswer TMonthlyZoomView::QueryDrop(const DraggedEntry& entry)
{
    return AnswerOverPane(entry, DropPlace::Day);
}

bool TMonthlyZoomView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)) || Panes().empty())
        return false;
    // The drop rules refuse a change to an entry that the user may not modify.
    return DropEntryOn(Session(), DroppedOf(drag.box), {.place = DropPlace::Day, .day = Day()});
}

}  // namespace qv
