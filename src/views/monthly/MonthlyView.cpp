// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on
#include "editing/drop/EntryDrop.h"
#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "views/EventHook.h"
#include "views/monthly/EntryTypesBar.h"
#include "views/monthly/MonthLayout.h"
#include "views/monthly/MonthlyPane.h"
#include "views/monthly/MonthlySettings.h"
#include "views/monthly/MonthlyView.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Navigation.h"
#include "views/navigation/Selecting.h"
#include "views/zoom/MonthlyZoomView.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

#include <algorithm>

namespace qv {

namespace {

constexpr char kSection[] = "Monthly Planner";
constexpr HelpContext kMonthlyHelp{670};

}  // namespace

// The order of the steps matters: the grid is settled before the panes that refer to it are made,
// the pane's signals are connected once it exists, and the settings are loaded before the check
// boxes are set from the search.
TMonthlyView::TMonthlyView(TDatabaseSession& session, const QString& title, QWidget* parent)
    : TViewWindow(ViewType::MonthlyPlanner, title, parent), session_(session),
      grid_(CurrentDate(), WeekRules::Current())
{
    setObjectName(QStringLiteral("QV2VIEW_MONTHLY"));
    MakeOwnSearch(session, FilterKind::AllButMessages);
    grid_.SetMonth(MonthMove::Settle);
    typesBar_ = new TEntryTypesBar(Client());
    typesBar_->setFont(HeaderFont());
    connect(typesBar_, &TEntryTypesBar::TypesChanged, this, &TMonthlyView::TypesChanged);
    // The mouse going down on a watched widget outside the zoom window closes it: the client area around
    // the grid, and the boxes of the Entry Types bar.
    auto* dismisser = new TEventHook(*this, [this](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress && zoom_ != nullptr &&
            zoom_->IsOutside(qobject_cast<QWidget*>(watched),
                             static_cast<QMouseEvent*>(event)->position().toPoint()))
            CloseZoom();
        // False lets the press go on to the widget it was meant for, so one click can close the
        // zoom window and still work a check box.
        return false;
    });
    Client()->installEventFilter(dismisser);
    typesBar_->installEventFilter(dismisser);
    // A press on a check box is delivered to the box and not first to the bar, so a filter on the
    // bar alone would miss it.
    for (QWidget* box : typesBar_->findChildren<QWidget*>())
        box->installEventFilter(dismisser);
    // Without a pane there is no sender for the connections below, and nothing to fill.
    if (!CreatePanes())
        return;
    ResetPanes(false);
    connect(GridPane(), &TMonthlyPane::DateMoved, this, &TMonthlyView::FollowViewDate);
    connect(GridPane(), &TMonthlyPane::ZoomRequested, this, &TMonthlyView::ShowZoom);
    connect(GridPane(), &TMonthlyPane::ZoomDismissed, this, &TMonthlyView::CloseZoom);
    OwnSearch().Clear();
    LoadSettings(TUserProfileFile(), kSection);
    typesBar_->UpdateCheckBoxes(OwnSearch().criteria.types);
    // LoadSettings fills the grid itself only when the stored column count differs, so the caption
    // and the first fill are made sure of here.
    GridChanged();
}

// A search result is computed again only when a type was added. The selection is emptied before
// the refresh because it may hold entries of a type no longer shown, and the keyboard goes from
// the check box back to the grid.
void TMonthlyView::TypesChanged(TypeMask mask, bool added)
{
    OwnSearch().criteria.types = mask;
    if (added)
        (void)OwnSearch().Apply(ApplyKind::Recompute);
    OwnSearch().MakeDefault();
    gSelection.Clear(true, true);
    if (TMonthlyPane* pane = GridPane()) {
        pane->Refresh(true, true);
        pane->setFocus();
    }
}

// A search can change the entry types, so the check boxes are set from the criteria afterwards,
// whatever the result.
bool TMonthlyView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    const bool done = TViewWindow::RunSearch(kind, prompts);
    if (typesBar_ != nullptr)
        typesBar_->UpdateCheckBoxes(OwnSearch().criteria.types);
    return done;
}

void TMonthlyView::LayoutPanes()
{
    TViewWindow::LayoutPanes();
    if (typesBar_ == nullptr)
        return;
    const QRect client = ClientRect();
    const int height = typesBar_->BarHeight();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: in a client area of
    // rows 0 to 399 a bar 30 high starts at 370 and ends on 399.
    typesBar_->setGeometry(client.left(), client.bottom() + 1 - height, client.width(), height);
    // An open zoom window stays inside the smaller view.
    if (zoom_ != nullptr) {
        QRect place = zoom_->geometry();
        // The window is moved, not shrunk. Left and top come last and so win when it is larger
        // than the client area: 400 wide in an area of 0 to 299, it first goes to left -100, then
        // back to 0, and overhangs on the right.
        place.moveRight(std::min(place.right(), client.right()));
        place.moveBottom(std::min(place.bottom(), client.bottom()));
        place.moveLeft(std::max(place.left(), client.left()));
        place.moveTop(std::max(place.top(), client.top()));
        zoom_->setGeometry(place);
    }
}

// The frame ends above the Entry Types bar, which takes the foot of the client area.
void TMonthlyView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    QRect area = ClientRect();
    if (typesBar_ != nullptr)
        area.setBottom(area.bottom() - typesBar_->BarHeight());
    FrameBox(painter, area);
}

void TMonthlyView::Repaint(bool erase, bool invalidate, bool commit)
{
    TViewWindow::Repaint(erase, invalidate, commit);
    if (zoom_ != nullptr)
        zoom_->Repaint(false, true, true);
    if (typesBar_ != nullptr)
        typesBar_->update();
}

TMonthlyView::~TMonthlyView()
{
    // The zoom window asks this view for its search and entries: it goes first.
    delete zoom_;
}

// An open zoom window is used again, so asking for another cell moves it there and shows that day.
// A cell number outside the grid is ignored.
void TMonthlyView::ShowZoom(int cell)
{
    TMonthlyPane* pane = GridPane();
    if (pane == nullptr || cell < 0 || cell >= grid_.CellCount())
        return;
    if (zoom_ == nullptr) {
        zoom_ = new TMonthlyZoomView(*this);
        connect(zoom_, &TZoomView::CloseRequested, this, &TMonthlyView::CloseZoom);
    }
    const MonthFrame frame = pane->Frame();
    // The cell's rectangle counts from the pane's corner and the client's from the client area's:
    // in a pane at (6, 20), a cell at (100, 50) becomes (106, 70).
    const QRect cellRect = CellRect(frame, cell).translated(pane->pos());
    const QRect client(QPoint(0, 0), Client()->size());
    zoom_->setGeometry(ZoomRect(cellRect, client, frame.scrollBarWidth));
    zoom_->show();
    zoom_->raise();
    // Shown, its list has its size, and reads the day at once.
    zoom_->ShowDay(grid_.CellDate(cell));
    zoom_->TakeKeyboard();
}

// While a day is shown in full, the view getting the focus hands the keyboard to the zoom window.
// The base handler runs first, so that this has the last word.
void TMonthlyView::focusInEvent(QFocusEvent* event)
{
    TViewWindow::focusInEvent(event);
    if (zoom_ != nullptr)
        zoom_->TakeKeyboard();
}

// Where the focus was is asked before hiding, since hiding moves it. The pointer is cleared at
// once, so a second request finds nothing to close, while the object itself lives until control is
// back in the event loop.
void TMonthlyView::CloseZoom()
{
    if (zoom_ == nullptr)
        return;
    // It may be the window asking for this, in the middle of its own handler.
    const bool hadFocus = zoom_->isAncestorOf(QApplication::focusWidget());
    zoom_->hide();
    zoom_->deleteLater();
    zoom_ = nullptr;
    if (TMonthlyPane* pane = GridPane(); pane != nullptr && hadFocus)
        pane->setFocus(Qt::OtherFocusReason);
}

// Null until the panes are created. The cast holds because CreatePane makes no other kind of pane.
TMonthlyPane* TMonthlyView::GridPane() const
{
    return Panes().empty() ? nullptr : static_cast<TMonthlyPane*>(Panes().front().pane);
}

HelpContext TMonthlyView::GetHelpContext() const
{
    return kMonthlyHelp;
}

// The pane works on the view's own grid, not a copy: when its keys move the date, FollowViewDate
// reads the new one from the same object.
TViewPane* TMonthlyView::CreatePane(int /*n*/)
{
    return new TMonthlyPane(*this, grid_, Client());
}

// The foot follows the header font, which the bar uses too. With a font height of 16 and no
// leading it is 30, so a client area of 600 by 400 leaves the pane 588 by 350.
void TMonthlyView::PlacePane(PaneSlot& slot)
{
    constexpr int kSide = 6;
    constexpr int kTop = 20;
    // Room at the foot for the Entry Types bar.
    const QFontMetrics header(HeaderFont());
    const int foot = header.height() + header.leading() + 14;
    slot.rect = ClientRect().adjusted(kSide, kTop, -kSide, -foot);
    MakePlainPane(*slot.pane);
    static_cast<TMonthlyPane&>(*slot.pane).SetLineColumn();
}

// The two keys span the whole grid and not just the month, so the days of neighbouring months in
// the first and last rows are read as well.
IndexKey TMonthlyView::InitStartKey(const TViewPane& /*pane*/) const
{
    return *DayKey(IndexKind::MainDate, grid_.GridStart(), false);
}

IndexKey TMonthlyView::InitEndKey(const TViewPane& /*pane*/) const
{
    // Cells count from 0: six rows of seven days end at cell 41, six rows of five at cell 29.
    const PackedDateTime last = grid_.CellDate(grid_.CellCount() - 1);
    return *DayKey(IndexKind::MainDate, {last.Year(), last.Month(), last.Day()}, true);
}

// The cells have no times, so the minutes are not used. The new entry goes on the current cell's
// day, or on the view date when no cell is current.
void TMonthlyView::NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/)
{
    const TMonthlyPane* pane = GridPane();
    EditNewDayEntry(pane != nullptr && pane->CurrentCell() >= 0 ? grid_.CellDate(pane->CurrentCell())
                                                                : grid_.ViewDate());
}

// The caption names the grid's month, while the current date becomes the exact view date, stripped
// of its time.
void TMonthlyView::FollowViewDate()
{
    setWindowTitle(QString::fromLatin1(MonthlyCaption(grid_.MonthStart()).c_str()));
    SetCurrentDate(grid_.ViewDate().WithMinute(kNoTime));
}

// Call this after any change to the grid's dates or columns. The cells are laid out before the
// refresh, which records the entries line by line into them.
void TMonthlyView::GridChanged()
{
    FollowViewDate();
    if (TMonthlyPane* pane = GridPane()) {
        pane->Resize();
        pane->Refresh(true, true);
    }
}

// Goes through the pane's own scrolling, so paging by command and by the month bar's page area end
// on the same day.
void TMonthlyView::PageMonth(bool forward)
{
    if (TMonthlyPane* pane = GridPane())
        pane->VerticalScroll(forward ? TViewPane::ScrollAction::PageDown : TViewPane::ScrollAction::PageUp);
}

// The cell is selected last because SelectDate goes by the lines of the last fill, which
// GridChanged has just made. No rebuild is asked for, as the grid already stands around the date.
void TMonthlyView::GoToDate(PackedDateTime date)
{
    (void)OwnSearch().Apply(ApplyKind::Recompute);
    grid_.GoToDate(date);
    GridChanged();
    if (TMonthlyPane* pane = GridPane())
        (void)pane->SelectDate(grid_.ViewDate(), 0, false);
}

void TMonthlyView::SetDays(int days)
{
    // The present count, or one the grid refuses, ends here without a new layout or fill.
    if (days == grid_.Columns() || !grid_.SetColumns(days))
        return;
    // Resize keeps the current cell by its number, which now means another place: cell 8 is the
    // second day of the second row with seven columns, but the fourth with five.
    LayoutPanes();
    GridChanged();
    // The cells stand for other days: the view date's own becomes current.
    if (TMonthlyPane* pane = GridPane())
        (void)pane->SelectDate(grid_.ViewDate(), 0, false);
}

// The week rules are taken anew along with the font. Both can change what a cell shows, so the
// grid is filled again and the view date's cell selected afresh.
void TMonthlyView::ResetFont()
{
    TViewWindow::ResetFont();
    grid_.SetRules(WeekRules::Current());
    GridChanged();
    if (TMonthlyPane* pane = GridPane())
        (void)pane->SelectDate(grid_.ViewDate(), 0, false);
}

std::vector<CommandId> TMonthlyView::ViewMenuCommands() const
{
    return {kMenuSeparator, CommandId::SevenDayMonth, CommandId::FiveDayMonth, kMenuSeparator,
            CommandId::SaveSettings};
}

// The marks follow the grid's real column count, so they are right after a change by menu or by
// loaded settings alike.
bool TMonthlyView::IsCommandOn(CommandId command) const
{
    return (command == CommandId::SevenDayMonth && grid_.Columns() == monthly::kSevenDays) ||
           (command == CommandId::FiveDayMonth && grid_.Columns() == monthly::kFiveDays);
}

// Runs from the month's first key to its last, so entries on neighbouring months' days stay out
// although the grid shows them. An open zoom window has panes of its own, whose frames must be
// redrawn to show the selection.
void TMonthlyView::SelectAll()
{
    TMonthlyPane* pane = GridPane();
    if (pane == nullptr)
        return;
    SelectAllBetween(*this, *pane, {grid_.MonthFirstKey(), false}, {grid_.MonthLastKey(), true});
    if (zoom_ != nullptr)
        for (const PaneSlot& slot : zoom_->Panes())
            slot.pane->RedrawFrames();
}

void TMonthlyView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    // Starts from the present count because the reader changes it only for 5 or 7: a stored 6
    // leaves it equal to the grid's, and nothing is laid out again.
    int columns = grid_.Columns();
    if (!ReadMonthlyColumns(profile, section, columns) || columns == grid_.Columns())
        return;
    (void)grid_.SetColumns(columns);
    grid_.SetMonth(MonthMove::Settle);
    LayoutPanes();
    GridChanged();
}

bool TMonthlyView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    // WriteMonthlyColumns writes into whatever section is current, so the section is set again
    // after the base class has used the profile.
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(profile, section, WriteMonthlyColumns(profile, grid_.Columns()));
}

// Gives -1 for a point outside the pane or on none of the grid's cells, which both drop methods
// take as no target.
int TMonthlyView::CellAtScreen(QPoint globalPoint) const
{
    const TMonthlyPane* pane = GridPane();
    if (pane == nullptr)
        return -1;
    const QPoint point = pane->mapFromGlobal(globalPoint);
    if (!pane->rect().contains(point))
        return -1;
    const int cell = CellAt(pane->Frame(), point);
    return cell < grid_.CellCount() ? cell : -1;
}

// Pass means the point is not over this view; Refuse means it is, but over no cell. The zoom
// window is asked first because it covers cells, and a drop on it must not land on the day
// underneath.
DropAnswer TMonthlyView::QueryDrop(const DraggedEntry& entry)
{
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    if (zoom_ != nullptr) {
        const DropAnswer zoom = zoom_->QueryDrop(entry);
        if (zoom != DropAnswer::Pass)
            return zoom;
    }
    if (CellAtScreen(entry.globalPoint) < 0)
        return DropAnswer::Refuse;
    return AnswerFor(entry, DropPlace::Day);
}

// Asks in the same order as QueryDrop, so a drop lands where the pointer promised. An empty answer
// from the zoom window leaves the drop to the grid; a false one is final.
bool TMonthlyView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)))
        return false;
    if (zoom_ != nullptr)
        if (const std::optional<bool> taken = zoom_->TakeDrop(drag))
            return *taken;
    const int cell = CellAtScreen(drag.globalPoint);
    if (cell < 0)
        return false;
    // The drop rules refuse a change to an entry that the user may not modify.
    return DropEntryOn(session_, DroppedOf(drag.box), {.place = DropPlace::Day, .day = grid_.CellDate(cell)});
}

TViewWindow* MakeMonthlyView(const QString& title)
{
    return MakeViewWindow<TMonthlyView>(gDatabase, title);
}

}  // namespace qv
