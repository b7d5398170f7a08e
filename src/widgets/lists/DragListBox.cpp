/*
 * Lets the user reorder a list by moving the item itself while the mouse is held, without Qt's
 * drag and drop. A press records the row, and mouse moves turn it into a drag once the pointer has
 * strayed far enough. From then on either the row under the mouse or, beyond an edge, the timer
 * decides the target. All moves, including those by keyboard, go through MoveItem, which keeps
 * dragIndex_ on the carried item and emits itemMoved.
 */
#include "widgets/lists/DragListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qv {
namespace {

/// How far the mouse may stray from the press point before the item is carried: twice a border.
constexpr int kDragSlack = 2;
constexpr int kScrollInterval = 60;  // ms

}  // namespace

TDragListBox::TDragListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    scrollTimer_.setInterval(kScrollInterval);
    connect(&scrollTimer_, &QTimer::timeout, this, &TDragListBox::ScrollStep);
}

bool TDragListBox::MoveItem(int to)
{
    const int from = dragIndex_ >= 0 ? dragIndex_ : currentRow();
    if (from < 0 || from >= count() || to < 0 || to >= count())
        return false;
    if (to != from) {
        QListWidgetItem* moved = takeItem(from);
        // `to` is the final row and needs no correction for the removal: with A B C D, moving row
        // 1 to row 3 takes B out, leaving A C D, and inserting at 3 gives A C D B.
        insertItem(to, moved);
        if (dragIndex_ >= 0)
            dragIndex_ = to;
    }
    // Taking an item out makes a neighbour current, so the moved one is chosen again even when it
    // lands close by.
    setCurrentRow(to);
    scrollToItem(item(to));
    if (to != from)
        Q_EMIT itemMoved(from, to);
    return true;
}

void TDragListBox::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, as it selects the item under the mouse; the test below then finds
    // a freshly clicked item selected, and one press can both choose and carry it.
    QListWidget::mousePressEvent(event);
    if (captured_ || event->button() != Qt::LeftButton)
        return;
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (!pressed.isValid() || pressed.row() != currentRow() || !item(pressed.row())->isSelected())
        return;
    captured_ = true;
    dragIndex_ = pressed.row();
    const QPoint at = event->position().toPoint();
    // A press at (50, 20) gives the corners (48, 18) and (52, 22), both still inside.
    dragRect_ = QRect(at - QPoint(kDragSlack, kDragSlack), at + QPoint(kDragSlack, kDragSlack));
}

void TDragListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!captured_) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const QModelIndex under = indexAt(at);
    if (!dragging_ && (!dragRect_.contains(at) || (under.isValid() && under.row() != dragIndex_))) {
        dragging_ = true;
        viewport()->setCursor(Qt::SizeVerCursor);
    }
    if (!dragging_)
        return;

    // Only the height counts, so straying sideways doesn't scroll. In a viewport 200 high, y = -1
    // gives -1, y = 200 gives 1, and 0 to 199 give 0.
    scrollDirection_ = at.y() < 0 ? -1 : at.y() >= viewport()->height() ? 1 : 0;
    if (scrollDirection_ != 0) {
        if (!scrollTimer_.isActive())
            scrollTimer_.start();
        // The timer does the moving from here, at a steady pace that doesn't depend on how many
        // mouse events arrive.
        return;
    }
    scrollTimer_.stop();
    if (under.isValid() && under.row() != dragIndex_)
        MoveItem(under.row());
}

void TDragListBox::ScrollStep()
{
    if (!dragging_ || scrollDirection_ == 0) {
        scrollTimer_.stop();
        return;
    }
    const int to = dragIndex_ + scrollDirection_;
    // At the first or last row the timer keeps running without effect until the mouse comes back
    // or the button is released.
    if (to < 0 || to >= count())
        return;
    MoveItem(to);
}

void TDragListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (captured_ && event->button() == Qt::LeftButton)
        EndDrag();
    QListWidget::mouseReleaseEvent(event);
}

void TDragListBox::EndDrag()
{
    // All drag state is reset together. A dragIndex_ left behind would make MoveItem act on that
    // row instead of the current one.
    captured_ = false;
    dragging_ = false;
    dragIndex_ = -1;
    scrollDirection_ = 0;
    scrollTimer_.stop();
    viewport()->unsetCursor();
}

void TDragListBox::keyPressEvent(QKeyEvent* event)
{
    const bool move = event->modifiers() == Qt::ControlModifier &&
                      (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down);
    // During a press the shortcut isn't handled here, since MoveItem would then move the carried
    // item and not the current one.
    if (!move || captured_) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const int from = currentRow();
    const int to = from + (event->key() == Qt::Key_Up ? -1 : 1);
    if (from >= 0 && to >= 0 && to < count())
        MoveItem(to);
    event->accept();
}

}  // namespace qv
