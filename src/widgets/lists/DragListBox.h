#pragma once

#include <QListWidget>
#include <QTimer>

namespace qv {

/// A list whose items the user puts in order. A press on the selected item and a move of the mouse carry
/// that item along, row by row, while the button is held; beyond the top or bottom edge the list scrolls and
/// the item goes on moving. So the order is always the one shown, and there is nothing to drop. From the
/// keyboard, Ctrl+Up and Ctrl+Down move the current item; typing the start of an item's text finds it.
///
/// A press and release that stay within a few pixels and on the same row move nothing, and a press where
/// there is no item starts nothing.
class TDragListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TDragListBox(QWidget* parent = nullptr);

    /// Moves the item that is being carried (or, outside a drag, the current one) to row `to`, with its
    /// text and data, and keeps it current. False when there is no such item or no such row.
    bool MoveItem(int to);

    bool IsDragging() const { return dragging_; }

Q_SIGNALS:
    /// An item went from one row to another, by mouse or key.
    void itemMoved(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ScrollStep();
    void EndDrag();

    bool captured_ = false;  ///< the button went down on the selected item
    bool dragging_ = false;  ///< and the mouse has left the press point, or the row
    int dragIndex_ = -1;
    QRect dragRect_;
    int scrollDirection_ = 0;  ///< -1 up, 1 down, while the mouse is beyond an edge
    QTimer scrollTimer_;
};

}  // namespace qv
