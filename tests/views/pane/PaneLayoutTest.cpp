#include "support/OpenDatabase.h"
#include "support/windows/Pixels.h"
#include "views/pane/PaneTestHost.h"
#include "views/pane/ViewPane.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <gmock/gmock.h>

// How a pane lays its columns out in a box, and how the header strip and the cells are drawn.

namespace qv {
namespace {

class PaneLayout : public TOpenDatabaseTest {
protected:
    /// A pane of that width with a date at the left, two flexible columns of 40 and a right column of 50
    /// at 60 from the right edge.
    TViewPane& PaneOfWidth(int width, std::uint32_t options = 0)
    {
        window_.resize(width, 120);
        pane_ = std::make_unique<TViewPane>(host_, 0, &window_);
        pane_->SetOptions(options);
        pane_->ClearColumns();
        pane_->AddColumn(field::kDate, ColumnAlign::Left, 0, 80);
        pane_->AddColumn(field::kCategory, ColumnAlign::Flexible, 0, 40);
        pane_->AddColumn(field::kWho, ColumnAlign::Flexible, 0, 40);
        pane_->AddColumn(field::kType, ColumnAlign::Right, 60, 50);
        pane_->SetLinesPerEntry(2);
        pane_->setGeometry(0, 0, width, 120);
        pane_->Resize();
        return *pane_;
    }

    static int BarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

    const PaneItem& Cell(FieldCode field)
    {
        const auto& items = pane_->CurrentColumn()->boxes.front().items;
        const auto cell = std::find_if(items.begin(), items.end(),
                                       [&](const PaneItem& item) { return item.field == field; });
        EXPECT_NE(cell, items.end()) << field;
        return *cell;
    }

    QWidget window_;
    test::TTestHost host_{session_, window_, PackedDateTime{2031, 6, 1}};
    std::unique_ptr<TViewPane> pane_;
};

TEST_F(PaneLayout, AddColumnKeepsLeftFlexibleAndRightColumnsInOrderAndReplacesByField)
{
    TViewPane& pane = PaneOfWidth(600);
    pane.ClearColumns();
    const struct {
        FieldCode field;
        ColumnAlign align;
        int position;
        int width;
        bool flowing;
        bool added;
    } steps[] = {
        {field::kType, ColumnAlign::Right, 10, 40, false, true},
        {field::kDate, ColumnAlign::Left, 50, 60, false, true},
        {field::kWho, ColumnAlign::Flexible, 0, 30, false, true},
        {field::kCategory, ColumnAlign::Left, 0, 40, false,
         true},  // before the date, which lies further right
        {field::kModified, ColumnAlign::Right, 80, 40, false, true},   // further from the edge: before Type
        {field::kCreated, ColumnAlign::Flexible, 0, 0, false, false},  // a flexible column needs a width
        {field::kCreated, ColumnAlign::Flexible, 0, 30, true, false},  // and may not flow
        {field::kDate, ColumnAlign::Left, 5, 60, false, true},         // the same field moves, once
    };
    for (const auto& step : steps)
        EXPECT_EQ(pane.AddColumn(step.field, step.align, step.position, step.width, false, step.flowing),
                  step.added)
            << step.field;

    std::vector<FieldCode> order;
    for (const ColumnSlot& slot : pane.ColumnTable())
        if (slot.field != 0)
            order.push_back(slot.field);
    EXPECT_EQ(order,
              (std::vector{field::kCategory, field::kDate, field::kWho, field::kModified, field::kType}));

    // Twenty slots: the twenty-first column is refused.
    pane.ClearColumns();
    for (int n = 1; n <= TViewPane::kColumnSlots; ++n)
        ASSERT_TRUE(pane.AddColumn(n, ColumnAlign::Left, n, 4));
    EXPECT_FALSE(pane.AddColumn(field::kOwner, ColumnAlign::Left, 0, 4));
    EXPECT_TRUE(pane.AddColumn(7, ColumnAlign::Left, 7, 8));  // a field that is there is still replaced
}

TEST_F(PaneLayout, FlexibleColumnsShareTheRoomWhileEachGapExceedsSixteenPixels)
{
    TViewPane& pane = PaneOfWidth(600);
    const QRect box = pane.CurrentColumn()->boxes.front().rect;
    const int a = box.left();
    const int r = box.left() + box.width();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(r, 600 - 2 - BarWidth());

    // The date fills 80 from the side margin, the right column stands 60 + margin in from the right edge,
    // and the 80 pixels of the flexible columns leave three equal gaps of what remains.
    const int runLeft = a + 2 + 80;
    const int runRight = r - 2 - 60;
    const int share = (runRight - runLeft - 80) / 3;
    EXPECT_EQ(Cell(field::kDate).rect.left(), a + 2);
    EXPECT_EQ(Cell(field::kCategory).rect.left(), runLeft + share);
    EXPECT_EQ(Cell(field::kWho).rect.left(), runLeft + share + 40 + share);
    EXPECT_EQ(Cell(field::kType).rect.left(), runRight);
    EXPECT_EQ(Cell(field::kType).rect.width(), 50);
    EXPECT_FALSE(pane.ScrollsHorizontally());
    EXPECT_FALSE(pane.HorizontalBar()->isVisibleTo(&window_));
}

TEST_F(PaneLayout, ATooNarrowRowKeepsItsWidthsAndScrollsSideways)
{
    // The columns, their distances and the margins take 228 pixels: 22 are left for three gaps.
    TViewPane& pane = PaneOfWidth(250 + BarWidth());
    const int a = pane.CurrentColumn()->boxes.front().rect.left();
    const int oldWidth = pane.width() - 4 - BarWidth();

    EXPECT_EQ(Cell(field::kCategory).rect.left(), a + 82 + 16);
    EXPECT_EQ(Cell(field::kWho).rect.left(), a + 82 + 16 + 40 + 16);
    EXPECT_EQ(Cell(field::kType).rect.left(), a + 82 + 16 + 40 + 16 + 40 + 16);
    // The box ends behind the right column by the distance that column kept from the edge: 60 - 50 + 2.
    const int newWidth = 82 + 16 + 40 + 16 + 40 + 16 + 50 + 12;
    EXPECT_EQ(pane.CurrentColumn()->boxes.front().rect.width(), newWidth);
    ASSERT_TRUE(pane.ScrollsHorizontally());
    EXPECT_TRUE(pane.HorizontalBar()->isVisibleTo(&window_));
    EXPECT_EQ(pane.HorizontalBar()->maximum(), newWidth - oldWidth);
    EXPECT_EQ(pane.HorizontalBar()->pageStep(), oldWidth);

    // The text below the first line runs to the widened end, less the side margin.
    EXPECT_EQ(Cell(field::kText).rect.right() + 1, a + newWidth - 2);

    pane.HorizontalScroll(TViewPane::HAction::Right);
    EXPECT_EQ(pane.HorizontalOffset(), newWidth - oldWidth);
    pane.HorizontalScroll(TViewPane::HAction::PageRight);  // clamped to the range
    EXPECT_EQ(pane.HorizontalOffset(), newWidth - oldWidth);
    pane.HorizontalScroll(TViewPane::HAction::Left);
    EXPECT_EQ(pane.HorizontalOffset(), 0);
}

TEST_F(PaneLayout, TheHeaderStripNamesEachColumnAtItsLeftEdge)
{
    TViewPane& pane = PaneOfWidth(600, TViewPane::kHeaderStrip);
    window_.show();
    const QImage image = pane.grab().toImage();

    const QFontMetrics metrics(host_.HeaderFont());
    const int strip = metrics.height();
    for (const FieldCode field : {field::kDate, field::kCategory, field::kType}) {
        const QRect cell = Cell(field).rect;
        const QRect ink = InkIn(image, QRect(cell.left(), 2, cell.width(), strip - 3));
        ASSERT_FALSE(ink.isEmpty()) << field;
        EXPECT_LE(ink.left() - cell.left(), 2) << field;
        EXPECT_LE(ink.right(), cell.right()) << field;  // clipped to the cell
    }
    // The text below the first line has no title; the rows of the page start below the strip.
    EXPECT_THAT(host_.titlesAsked, testing::Not(testing::Contains(field::kText)));
    EXPECT_GE(pane.CurrentColumn()->boxes.front().rect.top(), strip);
}

}  // namespace
}  // namespace qv
