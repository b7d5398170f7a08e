/*
 * Checks the columns that ZoomColumns returns for 8, without and with the assignee column, which
 * goes between the time and the text.
 */
#include "views/zoom/ZoomColumns.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ZoomColumns, TheTextMakesRoomForTheAssigneesOnlyWhenTheyAreShown)
{
    const auto plain = ZoomColumns(8, false);
    ASSERT_EQ(plain.size(), 2U);
    EXPECT_EQ(plain[0].field, field::kBeginTime);
    EXPECT_EQ(plain[0].width, 56);
    EXPECT_TRUE(plain[0].flowing);
    EXPECT_EQ(plain[1].field, field::kLineText);
    EXPECT_EQ(plain[1].position, 3);
    EXPECT_EQ(plain[1].width, -1);

    const auto withWho = ZoomColumns(8, true);
    ASSERT_EQ(withWho.size(), 3U);
    EXPECT_EQ(withWho[1].field, field::kWho);
    EXPECT_EQ(withWho[1].width, 96);
    // The text moves from 3 to 107: the assignee column's 96 and 8 more.
    EXPECT_EQ(withWho[2].position, 107);
    EXPECT_FALSE(withWho[2].flowing);
}

}  // namespace
}  // namespace qv
