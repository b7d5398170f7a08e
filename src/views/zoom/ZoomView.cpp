/*
 * Runs the small day window that a planner lays over itself, leaning on its owner for the search
 * and the active state. ShowDay sets the date, the caption and the list, and each placing of the
 * pane rebuilds its columns from the owner's current search. A drop goes from TakeDrop through the
 * virtual QueryDrop and reaches DropEntry only when accepted. Esc, a lone Alt and a close event
 * all end in CloseRequested, and none of them destroys the window here.
 */
#include "views/zoom/ZoomView.h"

#include "entries/Entry.h"
#include "entries/format/DateText.h"
#include "search/ViewSearch.h"
#include "views/navigation/DropRouting.h"
#include "views/timeslots/ScheduleTimes.h"
#include "views/zoom/ZoomColumns.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace qv {

namespace {

constexpr int kPaneInset = 6;
constexpr int kLinesPerEntry = 2;
constexpr qsizetype kCaptionLength = 40;

// Strips the mnemonic marks and whatever follows a tab, so that "&Close\tCtrl+W" compares as
// "Close".
QString Plain(const QString& text)
{
    QString plain = text;
    plain.remove('&');
    return plain.section('\t', 0, 0);
}

}  // namespace

TZoomView::TZoomView(TViewWindow& owner, ViewType type)
    : TViewWindow(type, QString(), owner.Client()), owner_(owner)
{
    // The owner destroys it, not a close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setObjectName(QStringLiteral("QV2VIEW_ZOOM"));
    TrimSystemMenu();
}

void TZoomView::TrimSystemMenu()
{
    QMenu* menu = systemMenu();
    if (menu == nullptr)
        return;
    // actions() returns its list by value, so removing items does not disturb the walk. Separators
    // go too, because their text is empty.
    for (QAction* item : menu->actions()) {
        const QString text = Plain(item->text());
        if (text == QStringLiteral("Close")) {
            item->setText(QStringLiteral("Close"));
            continue;
        }
        if (text != QStringLiteral("Move"))
            menu->removeAction(item);
    }
}

void TZoomView::ShowDay(PackedDateTime day)
{
    // The date comes first: a derived window may compute its start and end keys from Day(), and
    // panes reset before this would still list the old day.
    SetCurrentDate(day);
    const std::string caption = FormatDate(day, DateStyle::Automatic);
    setWindowTitle(
        QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())).left(kCaptionLength));
    // The list starts again at the day's first entry.
    ResetPanes(false);
    Repaint(false, true, false);
}

DropAnswer TZoomView::AnswerOverPane(const DraggedEntry& entry, DropPlace place) const
{
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    // Pane rectangles are cut from ClientRect(), so the point is mapped a second time, into the
    // client area's coordinates.
    const QPoint inClient = Client()->mapFromGlobal(entry.globalPoint);
    if (Panes().empty() || !Panes().front().rect.contains(inClient))
        return DropAnswer::Refuse;
    return AnswerFor(entry, place);
}

void TZoomView::TakeKeyboard()
{
    if (!Panes().empty())
        Panes().front().pane->setFocus(Qt::OtherFocusReason);
}

bool TZoomView::IsOutside(const QWidget* widget, QPoint point) const
{
    if (widget == nullptr || widget == this || isAncestorOf(widget))
        return false;
    // mapTo needs an ancestor of the widget, so a widget outside the parent's tree is answered
    // before it is called. The point is then compared in the parent's coordinates, which
    // geometry() uses.
    const QWidget* area = parentWidget();
    if (area == nullptr || (widget != area && !area->isAncestorOf(widget)))
        return true;
    return !geometry().contains(widget->mapTo(area, point));
}

std::optional<bool> TZoomView::TakeDrop(DragInfo& drag)
{
    switch (QueryDrop(DraggedEntry::Of(drag))) {
    case DropAnswer::Accept:
        return DropEntry(drag);
    case DropAnswer::Refuse:
        return false;
    case DropAnswer::Pass:
        break;
    }
    return std::nullopt;
}

bool TZoomView::IsCurrentEntry(const TViewPane& pane, const TEntryBox& box) const
{
    return owner_.IsActiveView() && TViewWindow::IsCurrentEntry(pane, box);
}

bool TZoomView::IsSelected(const TEntryBox& box) const
{
    return owner_.IsActiveView() && TViewWindow::IsSelected(box);
}

void TZoomView::PlacePane(PaneSlot& slot)
{
    slot.rect = ClientRect().adjusted(kPaneInset, kPaneInset, -kPaneInset, -kPaneInset);
    TViewPane& pane = *slot.pane;
    MakePlainPane(pane);
    pane.SetLinesPerEntry(kLinesPerEntry);
    // Cleared first, so that placing the pane again does not append a second set of columns.
    pane.ClearColumns();
    const TViewSearch* search = owner_.Search();
    const bool showWho = search != nullptr && search->filtersAssignees;
    for (const ColumnSlot& column : ZoomColumns(QFontMetrics(ViewFont()).averageCharWidth(), showWho))
        pane.AddColumn(column.field, column.align, column.position, column.width, column.fullHeight,
                       column.flowing);
}

std::optional<std::string> TZoomView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    if (auto time = ScheduleTimeCellText(entry, field))
        return time;
    return TViewWindow::OwnCellText(entry, field);
}

void TZoomView::PaintViewArea(QPainter& painter, const QRect&)
{
    FrameBox(painter, ClientRect());
}

void TZoomView::keyPressEvent(QKeyEvent* event)
{
    // Each key press sets this afresh: Alt, then F, then letting go of Alt leaves it false and
    // asks for nothing, while Alt pressed and released by itself asks to close.
    altAlone_ = event->key() == Qt::Key_Alt;
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT CloseRequested();
        return;
    }
    TViewWindow::keyPressEvent(event);
}

void TZoomView::keyReleaseEvent(QKeyEvent* event)
{
    // Alt alone would open the menu of a window; here, as Esc, it closes the zoom window.
    if (event->key() == Qt::Key_Alt && altAlone_) {
        altAlone_ = false;
        Q_EMIT CloseRequested();
        return;
    }
    TViewWindow::keyReleaseEvent(event);
}

void TZoomView::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Q_EMIT CloseRequested();
}

}  // namespace qv
