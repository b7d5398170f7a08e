/*
 * Turns wheel, keyboard and mouse input into scrolling, a current box, a selection and drags of
 * entries. Scrolling only notes where the next page starts; Refresh then fills the boxes from the
 * database, so code that selects after a scroll sees the new content of the same box. Keys and
 * clicks first settle the current box, then change gSelection, then ask for a repaint. A left
 * press arms a drag, moving far enough starts it, and EndDrag ends it and frees the mouse.
 */
#include "entries/selection/EntrySelection.h"
#include "resources/Strings.h"
#include "views/pane/EntryMenu.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/PaneHost.h"
#include "views/pane/SelectionMenus.h"
#include "views/pane/ViewPane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace qv {
namespace {

// Presses of Home and End in a row; any other key, and activating a view, starts them again.
int gHomeCount = 0;
int gEndCount = 0;

/// A drag starts once the mouse is this far from where the button went down.
constexpr int kDragDistance = 8;

constexpr std::uint32_t kSortedByPosition = 0x200;

SelectedRow RowOf(const TEntryBox& box)
{
    // The SelectOnly and Toggle calls below take their row from here, so an entry is described the
    // same way whichever input picked it.
    return {box.record, box.Type(), box.repeatSlot != -1, box.IsMultiDay(), box.key};
}

QString MenuText(StringId id)
{
    return QString::fromLatin1(LoadString(id));
}

QString CommandText(CommandId command)
{
    using enum CommandId;
    switch (command) {
    case ModifyEntry:
        return MenuText(StringId::EntryMenuModify);
    case DeleteEntry:
        return MenuText(StringId::EntryMenuDelete);
    case FinishEntry:
        return MenuText(StringId::EntryMenuFinish);
    case PositionNote:
        return MenuText(StringId::EntryMenuPosition);
    case DuplicateEntry:
        return MenuText(StringId::EntryMenuDuplicate);
    case ChangeType:
        return MenuText(StringId::EntryMenuChangeType);
    case ChangeToNote:
        return MenuText(StringId::EntryMenuNote);
    case ChangeToAddress:
        return MenuText(StringId::EntryMenuAddress);
    case ChangeToSchedule:
        return MenuText(StringId::EntryMenuSchedule);
    case ChangeToTask:
        return MenuText(StringId::EntryMenuTask);
    case ChangeToMessage:
        return MenuText(StringId::EntryMenuMessage);
    case Export:
        return MenuText(StringId::EntryMenuExport);
    case PhoneDialer:
        return MenuText(StringId::EntryMenuDial);
    case Copy:
        return MenuText(StringId::EntryMenuCopy);
    default:
        // A command that can appear in the entry menu needs a case above, or its row gets an empty
        // caption.
        return {};
    }
}

}  // namespace

void TViewPane::ResetHomeEndCounters()
{
    // The counts are shared by all panes, so without a reset a Home pressed in one pane would
    // count towards the second press in another.
    gHomeCount = gEndCount = 0;
}

void TViewPane::PostRefreshEntries()
{
    RedrawFrames();
}

void TViewPane::RedrawFrames()
{
    // Does nothing before the first paint. Later, update() only queues a paint, so several calls
    // during one input event cost one redraw.
    if (!firstPaint_)
        update();
}

// --- Scrolling --------------------------------------------------------------------------------------------

void TViewPane::VerticalScroll(ScrollAction action, int position)
{
    if (!vBar_->IsWorthScrolling() || !vBar_->isEnabled())
        return;
    // A key has already set 1 here and keeps it; 2 is set only when no other source is noted. A
    // completed fill puts it back to 0.
    if (inputSource_ == 0)
        inputSource_ = 2;
    const TDeferSelectionMenus defer;
    const int p = vBar_->value();
    const int min = vBar_->minimum();
    const int max = vBar_->maximum();
    // Jumps to the key that lies at a thumb position. The index is held just for the lookup and
    // let go before SelectKey, since the fill that follows takes its own access. When the index
    // cannot be locked or no key is found, the page's start stays as it was.
    const auto thumbTo = [&](int thumb) {
        vBar_->DestroyTip();
        {
            // setValue would otherwise emit valueChanged for a move that the pane makes itself.
            const QSignalBlocker quiet(vBar_);
            vBar_->setValue(thumb);
        }
        if (!view_.BeginPaneAccess(*this))
            return;
        const auto at = vBar_->ThumbToIndex();
        view_.EndPaneAccess(*this);
        if (at)
            SelectKey(index_, at->key, at->isOccurrence);
    };
    switch (action) {
    case ScrollAction::LineUp:
        // At the end of the range the action returns before the refill, so the page is not read
        // again for nothing.
        if (p <= min)
            return;
        ScrollBackward(PaintState::LineUp);
        break;
    case ScrollAction::LineDown:
        if (p >= max)
            return;
        ScrollForward(PaintState::LineDown);
        break;
    case ScrollAction::PageUp:
        if (p <= min)
            return;
        // The backward fill starts at the top entry without stepping past it, so the old first row
        // becomes the last row of the new page.
        ScrollBackward(PaintState::PageUp);
        break;
    case ScrollAction::PageDown:
        if (p >= max)
            return;
        // Reset fills forward from the bottom box. Because a scroll is pending, SeekPageStart
        // steps past entries already shown, but an entry in a continuation box is not counted as
        // shown and so starts the new page.
        ScrollForward(PaintState::Reset);
        break;
    case ScrollAction::ThumbPosition:
        // The first position goes straight to the range's start key and needs no lookup in the
        // index.
        if (position <= min) {
            vBar_->DestroyTip();
            SelectFirstLast();
        } else {
            thumbTo(position);
        }
        break;
    case ScrollAction::ThumbTrack:
        // Dragging moves only the tip; the page is read once the thumb is put down and
        // ThumbPosition arrives.
        vBar_->Track(position);
        return;
    case ScrollAction::Bottom:
        thumbTo(max);
        break;
    }
    // The cases above only set the state and keys; this call reads the page. The editor is loaded
    // after it because the current box may now hold another entry.
    Refresh(false, true);
    view_.LoadEditor();
}

void TViewPane::HorizontalScroll(HAction action, int position)
{
    if (!hScrolling_)
        return;
    int offset = hOffset_;
    switch (action) {
    case HAction::LineLeft:
        offset -= hLine_;
        break;
    case HAction::LineRight:
        offset += hLine_;
        break;
    case HAction::PageLeft:
        offset -= hPage_;
        break;
    case HAction::PageRight:
        offset += hPage_;
        break;
    case HAction::Thumb:
        offset = position;
        break;
    case HAction::Left:
        offset = 0;
        break;
    case HAction::Right:
        offset = hRange_;
        break;
    }
    // Steps may overshoot either way: a line to the left from 0 gives a negative offset, which
    // becomes 0 again.
    hOffset_ = std::clamp(offset, 0, hRange_);
    {
        const QSignalBlocker quiet(hBar_);
        hBar_->setValue(hOffset_);
    }
    // The rows are drawn again from the cache.
    update();
}

void TViewPane::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120, so a delta of 240 scrolls two entries, -120 scrolls one down, and 60
    // divides to 0 and scrolls none.
    const int steps = event->angleDelta().y() / 120;
    if (event->angleDelta().x() != 0 && hScrolling_) {
        HorizontalScroll(event->angleDelta().x() > 0 ? HAction::LineLeft : HAction::LineRight);
    }
    for (int i = 0; i < std::abs(steps); ++i)
        VerticalScroll(steps > 0 ? ScrollAction::LineUp : ScrollAction::LineDown);
    event->accept();
}

// --- Keyboard ---------------------------------------------------------------------------------------------

void TViewPane::SelectCurrent()
{
    // With no current box, or an empty one, the selection stays as it is.
    if (current_ != nullptr && !current_->IsEmpty())
        gSelection.SelectOnly(RowOf(*current_), Anchor::Move);
}

void TViewPane::MoveCurrent(int step)
{
    TPaneColumn* column = CurrentColumn();
    if (column == nullptr || current_ == nullptr)
        return;
    auto& boxes = column->boxes;
    // This subtraction gives an index only while current_ points into the current column's boxes.
    const auto i = current_ - boxes.data();
    const auto next = i + step;
    if (next < 0 || next >= static_cast<std::ptrdiff_t>(boxes.size()) ||
        boxes[static_cast<std::size_t>(next)].IsContinuation()) {
        // Past the page's edge the page moves and current_ stays on its box. With 10 boxes and the
        // last one current, a step of +1 gives 10, the page scrolls down a line, and box 9 takes
        // the next entry, which the caller's SelectCurrent then selects.
        gSelection.Clear(false, true);
        PostRefreshEntries();
        VerticalScroll(step < 0 ? ScrollAction::LineUp : ScrollAction::LineDown);
        return;
    }
    SetCurrentBox(&boxes[static_cast<std::size_t>(next)]);
}

void TViewPane::keyPressEvent(QKeyEvent* event)
{
    HandleKey(event);
}

void TViewPane::HandleKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    // Each counter survives only its own key, so Home, Down, Home counts as two single presses.
    if (key != Qt::Key_Home)
        gHomeCount = 0;
    if (key != Qt::Key_End)
        gEndCount = 0;

    // Keypad + and - change the lines of each entry; the main keys do nothing here.
    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        // Returns before inputSource_ is set, as this key neither moves nor selects.
        ChangeLines(key == Qt::Key_Plus ? +1 : -1);
        return;
    }

    const TDeferSelectionMenus defer;
    // Must come before any scroll, since VerticalScroll writes its own value only over 0.
    inputSource_ = 1;
    TPaneColumn* column = CurrentColumn();
    switch (key) {
    case Qt::Key_Space:
        SelectCurrent();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SelectCurrent();
        if (current_ != nullptr && !current_->IsEmpty())
            view_.RunCommand(CommandId::ModifyEntry);
        else
            view_.NewEntry(*this, std::nullopt);
        break;
    case Qt::Key_Up:
        MoveCurrent(-1);
        SelectCurrent();
        break;
    case Qt::Key_Down:
        MoveCurrent(+1);
        SelectCurrent();
        break;
    case Qt::Key_Home:
        // The first press goes to the top of the page; the second in a row first refills the page
        // from the view's opening key.
        if (++gHomeCount >= 2) {
            ResetSelection();
            Refresh(false, true);
        }
        if (column != nullptr && !column->boxes.empty())
            SetCurrentBox(&column->boxes.front());
        SelectCurrent();
        break;
    case Qt::Key_End:
        // The scroll to the end runs first, so that the loop below searches the new page.
        if (++gEndCount >= 2)
            VerticalScroll(ScrollAction::Bottom);
        if (column != nullptr) {
            // Walks up from the last box to the last one that holds an entry and is not a
            // continuation. With entries in the first 3 of 5 boxes it passes 4 and 3 and stops at
            // 2; on an empty page it ends at the first box.
            for (auto box = column->boxes.rbegin(); box != column->boxes.rend(); ++box) {
                SetCurrentBox(&*box);
                if (!box->IsContinuation() && !box->IsEmpty())
                    break;
            }
        }
        SelectCurrent();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        gSelection.Clear(false, true);
        PostRefreshEntries();
        VerticalScroll(key == Qt::Key_PageUp ? ScrollAction::PageUp : ScrollAction::PageDown);
        SelectCurrent();
        break;
    default:
        // Unhandled keys go to the base class, which ignores them so that the parent can have
        // them, and no redraw is asked for.
        QWidget::keyPressEvent(event);
        return;
    }
    PostRefreshEntries();
}

// --- Mouse ------------------------------------------------------------------------------------------------

void TViewPane::SelectBoxOnly(const TEntryBox& box)
{
    gSelection.SelectOnly(RowOf(box), Anchor::Move);
}

void TViewPane::ToggleBoxSelection(const TEntryBox& box)
{
    gSelection.Toggle(RowOf(box), Anchor::Move);
}

void TViewPane::ArmDrag(const TEntryBox& box, QPoint point)
{
    // Unlike PressBox, leaves the selection and the current box alone: the caller has dealt with
    // those.
    drag_ = DragInfo{};
    drag_.box = box;
    dragArmed_ = true;
    dragging_ = false;
    pressPoint_ = point;
    grabMouse();
}

void TViewPane::PressBox(QPoint point, Qt::KeyboardModifiers modifiers, bool arm)
{
    TPaneColumn* column = CurrentColumn();
    if (column == nullptr || ColumnAtPoint(point) != column)
        return;
    // Boxes lie in unscrolled coordinates, while the mouse gives those of the window. With
    // hOffset_ at 40, a click at x 15 looks for a box at x 55.
    TEntryBox* box = column->BoxAtPoint(point + QPoint(hOffset_, 0));
    if (box == nullptr)
        return;
    SetCurrentBox(box);
    if (box->IsEmpty()) {
        gSelection.Clear(false, true);
    } else if ((modifiers & Qt::ShiftModifier) != 0) {
        // Shift is tested first, so Shift and Ctrl together extend the range.
        view_.SelectRange(*this, *box);
    } else if ((modifiers & Qt::ControlModifier) != 0) {
        gSelection.Toggle(RowOf(*box), Anchor::Move);
    } else {
        gSelection.SelectOnly(RowOf(*box), Anchor::Move);
        // Only a plain left press arms a drag. The grab keeps the moves and the release coming
        // here even outside the pane, until EndDrag lets the mouse go.
        if (arm) {
            drag_ = DragInfo{};
            drag_.box = *box;
            dragArmed_ = true;
            grabMouse();
        }
    }
    PostRefreshEntries();
    pressPoint_ = point;
}

void TViewPane::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const TDeferSelectionMenus defer;
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        PressBox(point, event->modifiers(), true);
    } else if (event->button() == Qt::RightButton) {
        PressBox(point, event->modifiers(), false);
        // PressBox may return without finding a box and leave the old current one, so the menu
        // opens only when the click lies inside the current box.
        if (current_ != nullptr && !current_->IsEmpty() &&
            current_->rect.contains(point + QPoint(hOffset_, 0)))
            ContextMenu(event->globalPosition().toPoint());
    }
}

void TViewPane::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragArmed_) {
        unsetCursor();
        return;
    }
    const QPoint point = event->position().toPoint();
    if (!dragging_) {
        const QPoint moved = point - pressPoint_;
        // Either axis is enough: a move of (9, 0) starts the drag, (8, 8) does not. Once started,
        // it goes on even if the mouse comes back.
        if (std::abs(moved.x()) <= kDragDistance && std::abs(moved.y()) <= kDragDistance)
            return;
        dragging_ = true;
    }
    drag_.globalPoint = event->globalPosition().toPoint();
    // FindDropTarget sets the cursor, so the one from the last move is cleared first. Without a
    // target the refusing cursor shows, whatever was set.
    drag_.cursor = DragInfo::Cursor::None;
    drag_.target = view_.FindDropTarget(drag_);
    const bool accepted = drag_.target != nullptr;
    switch (accepted ? drag_.cursor : DragInfo::Cursor::Refuse) {
    case DragInfo::Cursor::Add:
        setCursor(Qt::DragCopyCursor);
        break;
    case DragInfo::Cursor::Move:
        setCursor(Qt::DragMoveCursor);
        break;
    case DragInfo::Cursor::Zoom:
        setCursor(Qt::CrossCursor);
        break;
    case DragInfo::Cursor::Refuse:
        setCursor(Qt::ForbiddenCursor);
        break;
    case DragInfo::Cursor::Reorder:
        setCursor(Qt::SizeVerCursor);
        break;
    case DragInfo::Cursor::None:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void TViewPane::EndDrag(bool drop)
{
    releaseMouse();
    // A click that never became a drag drops nothing. The target is the one found by the last
    // mouse move, and drag_ is cleared only after DropOn has used it.
    if (drop && dragging_ && drag_.target != nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        view_.DropOn(*drag_.target, drag_);
        QApplication::restoreOverrideCursor();
    }
    dragArmed_ = dragging_ = false;
    drag_ = DragInfo{};
    unsetCursor();
}

void TViewPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        EndDrag(true);
}

void TViewPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    gSelection.Clear(false, true);
    PressBox(event->position().toPoint(), event->modifiers(), false);
    // Ends any drag state before the command runs, so the mouse is not grabbed meanwhile. The
    // release that follows a double click then finds dragging_ false and drops nothing.
    EndDrag(false);
    if (current_ != nullptr && !current_->IsEmpty())
        view_.RunCommand(CommandId::ModifyEntry);
    else if (current_ != nullptr)
        view_.NewEntry(*this, std::nullopt);
}

// --- The entry menu ---------------------------------------------------------------------------------------

void TViewPane::ContextMenu(QPoint globalPoint)
{
    // The facts describe the selection, not the clicked box, so the press must have updated
    // gSelection before this runs.
    EntryMenuFacts facts;
    facts.selected = gSelection.Count();
    facts.schedules = gSelection.CountOf(EntryType::Schedule);
    facts.tasks = gSelection.CountOf(EntryType::Task);
    facts.addresses = gSelection.CountOf(EntryType::Address);
    facts.notes = gSelection.CountOf(EntryType::Note);
    facts.messages = gSelection.CountOf(EntryType::Message);
    facts.networkDatabase = view_.IsNetworkDatabase();
    facts.notebookByPosition =
        view_.PaneViewType() == ViewType::Notebook && (view_.PaneViewFlags() & kSortedByPosition) != 0;
    const auto items = EntryMenuItems(facts);
    if (items.empty())
        return;

    QMenu menu(MenuText(StringId::EntryMenuTitle), this);
    menu.setObjectName(QStringLiteral("entryMenu"));
    for (const EntryMenuItem& item : items) {
        QMenu* target = &menu;
        if (!item.popup.empty()) {
            // An item with a popup serves only as the title of its submenu; the commands that can
            // be chosen are those inside it.
            target = menu.addMenu(CommandText(item.command));
            target->setObjectName(QStringLiteral("changeTypeMenu"));
            for (const CommandId command : item.popup)
                target->addAction(CommandText(command))->setData(static_cast<int>(command));
            continue;
        }
        target->addAction(CommandText(item.command))->setData(static_cast<int>(item.command));
    }
    // exec waits for the choice and gives null when the menu is dismissed. The action belongs to
    // the menu, so its data is read while the menu still exists.
    if (const QAction* chosen = menu.exec(globalPoint))
        view_.RunCommand(static_cast<CommandId>(chosen->data().toInt()));
}

}  // namespace qv
