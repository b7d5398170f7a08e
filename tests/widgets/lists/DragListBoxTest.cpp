/*
 * Checks a list whose items can be carried to another row with the mouse or with Ctrl and the
 * arrow keys. DragWindow numbers the items in their data, and order() reads those numbers from the
 * top, so a changed order shows exactly which item went where. A drag is a press, one or more
 * dragTo() calls and a release, all sent to the viewport. The list reorders while the drag is
 * still going on, so tests may look at it between steps.
 */
#include "widgets/lists/DragListBox.h"

#include "widgets/HelpDialog.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace qv {
namespace {

/// A window with a drag list of `count` items "Item 0", "Item 1", ..., each carrying its number as data.
class DragWindow {
public:
    explicit DragWindow(int count, int height = 400)
    {
        auto* layout = new QVBoxLayout(&window);
        auto* list = Named(new TDragListBox, "order");
        for (int i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(QStringLiteral("Item %1").arg(i));
            // The number stays with the item when it moves, unlike its row, and shows that the
            // data travels along with the text.
            item->setData(Qt::UserRole, i);
            list->addItem(item);
        }
        layout->addWidget(list);
        window.resize(200, height);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    TDragListBox& list() const { return *window.findChild<TDragListBox*>("order"); }
    QWidget* viewport() const { return list().viewport(); }
    // Gives the place of a row, whichever item is in it now, so it stays usable as a target after
    // items have changed places.
    QPoint centreOf(int row) const { return list().visualItemRect(list().item(row)).center(); }

    /// The data of the items from the top, which says where each item went.
    std::vector<int> order() const
    {
        std::vector<int> numbers;
        for (int i = 0; i < list().count(); ++i)
            numbers.push_back(list().item(i)->data(Qt::UserRole).toInt());
        return numbers;
    }

    std::vector<QString> texts() const
    {
        std::vector<QString> result;
        for (int i = 0; i < list().count(); ++i)
            result.push_back(list().item(i)->text());
        return result;
    }

    /// A move of the mouse while the left button is held since the last press.
    void dragTo(QPoint at) const { QTest::mouseMove(viewport(), at); }

    QWidget window;
};

TEST(TDragListBox, CarriesThePressedItemDownRowByRowWithItsData)
{
    DragWindow window(6);
    QSignalSpy moves(&window.list(), &TDragListBox::itemMoved);

    QTest::mousePress(window.viewport(), Qt::LeftButton, {}, window.centreOf(0));
    // The press alone makes the item current, before anything moves.
    ASSERT_EQ(window.list().currentRow(), 0);
    window.dragTo(window.centreOf(1));
    EXPECT_TRUE(window.list().IsDragging());
    EXPECT_EQ(window.order(), (std::vector<int>{1, 0, 2, 3, 4, 5})) << "the order is always the one shown";
    window.dragTo(window.centreOf(3));
    QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, window.centreOf(3));

    EXPECT_EQ(window.order(), (std::vector<int>{1, 2, 3, 0, 4, 5}));
    EXPECT_EQ(window.texts()[3], QStringLiteral("Item 0"));
    EXPECT_EQ(window.list().currentRow(), 3) << "the carried item stays chosen";
    EXPECT_FALSE(window.list().IsDragging());
    // Two signals for two mouse moves: 0 to 1, then 1 to 3. The second passes over row 2 without a
    // signal of its own, and the release adds none.
    EXPECT_EQ(moves.count(), 2);

    // And back up again.
    QTest::mousePress(window.viewport(), Qt::LeftButton, {}, window.centreOf(3));
    // One mouse move is enough to cross three rows.
    window.dragTo(window.centreOf(0));
    QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, window.centreOf(0));
    EXPECT_EQ(window.order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(TDragListBox, MovesNothingForAClickAShakeOrAPressWhereThereIsNoItem)
{
    DragWindow window(3);
    const std::vector<int> unchanged{0, 1, 2};

    QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, window.centreOf(1));
    EXPECT_EQ(window.order(), unchanged);

    const QPoint at = window.centreOf(1);
    QTest::mousePress(window.viewport(), Qt::LeftButton, {}, at);
    window.dragTo(at + QPoint(2, 1));  // within the slack, on the same row
    EXPECT_FALSE(window.list().IsDragging());
    QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, at + QPoint(2, 1));
    EXPECT_EQ(window.order(), unchanged);

    // With no current item left from the steps above, the press on empty space has nothing it
    // could carry, even when the mouse then passes over item 0.
    window.list().setCurrentRow(-1);
    window.list().clearSelection();
    const QPoint empty(20, window.viewport()->height() - 5);  // below the last item
    ASSERT_EQ(window.list().itemAt(empty), nullptr);
    QTest::mousePress(window.viewport(), Qt::LeftButton, {}, empty);
    window.dragTo(window.centreOf(0));
    QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, window.centreOf(0));
    EXPECT_EQ(window.order(), unchanged);
}

TEST(TDragListBox, BeyondTheBottomEdgeItScrollsAndTheItemGoesOn)
{
    DragWindow window(40, 150);
    // The scrolling test needs a list longer than its window, so this makes sure that item 39 is
    // not yet visible.
    ASSERT_LT(window.list().itemAt(QPoint(20, window.viewport()->height() - 2))->data(Qt::UserRole).toInt(),
              39)
        << "the last items are out of sight";
    QTest::mousePress(window.viewport(), Qt::LeftButton, {}, window.centreOf(0));
    // Starts the drag inside the list before the mouse leaves it.
    window.dragTo(window.centreOf(1));
    window.dragTo(QPoint(20, window.viewport()->height() + 20));
    // No more mouse moves are sent from here on, so the list has to keep scrolling and moving the
    // item by itself while events are processed, for up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.order().back() == 0; }, 10000));
    QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, QPoint(20, window.viewport()->height() + 20));
    EXPECT_EQ(window.list().currentRow(), 39);
    EXPECT_TRUE(window.list().visualItemRect(window.list().item(39)).intersects(window.viewport()->rect()))
        << "the list scrolled along";
}

TEST(TDragListBox, CtrlArrowsMoveTheCurrentItemAndTypingFindsOne)
{
    DragWindow window(4);
    TDragListBox& list = window.list();
    list.setFocus();
    list.setCurrentRow(1);
    // Item 1 goes from row 1 to 2 and then to 3, which gives 0, 2, 3, 1. The choice moves with it,
    // so the next key acts on the same item.
    QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);  // already last: stays
    EXPECT_EQ(window.order(), (std::vector<int>{0, 2, 3, 1}));
    QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(window.order(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(list.currentRow(), 2);

    QTest::keyClick(&list, Qt::Key_Down);  // a plain arrow only moves the choice
    EXPECT_EQ(window.order(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(list.currentRow(), 3);

    // The other captions begin with "Item", so "al" can only find this one, and the search has to
    // get from row 3 back to row 0.
    list.item(0)->setText(QStringLiteral("Alpha"));
    QTest::keyClicks(&list, QStringLiteral("al"));
    EXPECT_EQ(list.currentRow(), 0);
}

}  // namespace
}  // namespace qv
