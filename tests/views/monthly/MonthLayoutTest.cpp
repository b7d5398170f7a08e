#include "views/monthly/MonthLayout.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

QRect Edges(int left, int top, int right, int bottom)
{
    QRect rect;
    rect.setCoords(left, top, right, bottom);
    return rect;
}

// 700 by 500, a 16-pixel header font and scroll bar: the grid starts at 19, rows are 80 high, columns 97 wide
// up to x 679.
const MonthFrame kFrame{QRect(0, 0, 700, 500), 7, 16, 2, 16};

TEST(MonthLayout, CellsShareTheirBordersAndTheLastOnesReachTheEdges)
{
    const struct {
        int cell;
        QRect rect;
    } cases[] = {
        {0, Edges(0, 19, 97, 99)},
        {1, Edges(97, 19, 194, 99)},
        {6, Edges(582, 19, 679, 99)},     // the last column ends at the grid's right edge
        {41, Edges(582, 419, 679, 498)},  // the last row at the client's foot
    };
    for (const auto& [cell, rect] : cases)
        EXPECT_EQ(CellRect(kFrame, cell), rect) << cell;
    EXPECT_EQ(CellAt(kFrame, {150, 150}), 8);
    EXPECT_EQ(CellAt(kFrame, {690, 150}), -1);  // over the scroll bar
    EXPECT_EQ(CellAt(kFrame, {150, 10}), -1);   // over the weekday names
}

TEST(MonthLayout, LinesLieBelowTheDayNumber)
{
    const QRect cell = CellRect(kFrame, 0);
    EXPECT_EQ(CellLinesRect(kFrame, cell), Edges(2, 39, 95, 98));
    EXPECT_TRUE(OnDayNumber(cell, 14, {50, 36}));
    EXPECT_FALSE(OnDayNumber(cell, 14, {50, 37}));
}

TEST(MonthLayout, TodayIsRedTheMonthBlueAndTheDaysAroundItGrey)
{
    const PackedDateTime june{1994, 6, 1};
    const PackedDateTime today{1994, 6, 15, 600};
    const struct {
        PackedDateTime day;
        QColor colour;
    } cases[] = {
        {{1994, 6, 15}, QColor(255, 0, 0)},
        {{1994, 6, 30}, QColor(0, 0, 255)},
        {{1994, 7, 1}, QColor(192, 192, 192)},
        {{1993, 6, 15}, QColor(192, 192, 192)},  // the same month of another year
    };
    for (const auto& [day, colour] : cases)
        EXPECT_EQ(DayNumberColour(day, june, today), colour) << day;
    EXPECT_EQ(DayNumberColour({1994, 7, 2}, june, {1994, 7, 2}), QColor(255, 0, 0));  // today in grey days
}

TEST(MonthLayout, TheZoomWindowStaysInsideTheView)
{
    const QRect client(0, 0, 700, 500);
    const struct {
        QRect cell;
        QRect client;
        QRect zoom;
    } cases[] = {
        {Edges(97, 19, 194, 99), client, Edges(97, 19, 309, 219)},            // room enough
        {Edges(582, 419, 679, 498), client, Edges(463, 299, 674, 498)},       // moved up and to the left
        {Edges(0, 19, 40, 50), QRect(0, 0, 300, 150), Edges(0, 0, 98, 148)},  // no higher than the view
    };
    for (const auto& [cell, area, zoom] : cases)
        EXPECT_EQ(ZoomRect(cell, area, 16), zoom) << cell.x() << "," << cell.y();
}

}  // namespace
}  // namespace qv
