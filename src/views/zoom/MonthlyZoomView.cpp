#include "views/zoom/MonthlyZoomView.h"

#include "editing/drop/EntryDrop.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "session/DatabaseMenus.h"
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
    TDatabaseSession& session = Session();
    if (!MayChangeEntries(session))
        return;
    TEntry entry(session, ViewType::MonthlyPlanner, Owner().Flags());
    entry.InitNew(EntryType::Schedule);
    // The window's own day: the cell it was opened over may show another day by now.
    entry.Header().mainDate = Day().WithMinute(kNoTime);
    // The owner gives it the assignees its search looks for, and repaints the views afterwards.
    Owner().EditNewEntry(entry);
}

DropAnswer TMonthlyZoomView::QueryDrop(const DraggedEntry& entry)
{
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    const QPoint inClient = Client()->mapFromGlobal(entry.globalPoint);
    if (Panes().empty() || !Panes().front().rect.contains(inClient))
        return DropAnswer::Refuse;
    return AnswerFor(entry, DropPlace::Day);
}

bool TMonthlyZoomView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)) || Panes().empty())
        return false;
    // The drop rules refuse a change to an entry that the user may not modify.
    return DropEntryOn(Session(), DroppedOf(drag.box), {.place = DropPlace::Day, .day = Day()});
}

}  // namespace qv
