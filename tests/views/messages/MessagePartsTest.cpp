/*
 * Checks the message and global column tables, the message titles and the stored list settings
 * without opening a view. The column tests call the layout functions with hand-made metrics and
 * compare whole tables, so order, alignment, position and width all count. The settings test
 * writes a profile section and reads it back through the same choices table, starting from
 * settings that differ from the stored ones, so a kept value can be told from a read one.
 */
#include "storage/settings/Profile.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/global/GlobalLayout.h"
#include "views/messages/MessageLayout.h"
#include "views/messages/MessageModes.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using enum ColumnAlign;
constexpr int kCw = 7;

// A right column's position is the distance from the right edge to the column's left end. With a
// character width of 7, the type stands at 2 + 84 = 86, the time at 158 with width 56, so it ends
// at 102, 16 left of the type, and the date at 242 with width 84 ends at 158, where the time
// begins.
TEST(MessageColumns, PeopleAtTheLeftAndTheRightColumnsMovedInwardByACategory)
{
    const ListColumnMetrics plain{.charWidth = kCw, .border = 1, .showWho = true, .showCategory = false};
    ListColumnMetrics withCategory = plain;
    withCategory.showCategory = true;
    // This is 2 + 84 + 16 = 102: the category's far end at 86 and a gap of 16. The other right
    // columns keep their spacing and only start from here instead of from 2.
    const int r = 2 + 12 * kCw + 16;  // the right columns' offset beside a category
    const struct {
        std::uint32_t flags;
        ListColumnMetrics metrics;
        std::vector<ListColumn> expected;
    } cases[] = {
        {message_flag::kIncoming,
         plain,
         {{field::kOwner, Left, 2, 16 * kCw},
          {field::kType, Right, 2 + 12 * kCw, 12 * kCw},
          {field::kTimeOfDay, Right, 2 + 20 * kCw + 16, 8 * kCw},
          {field::kCreated, Right, 2 + 32 * kCw + 16, 12 * kCw}}},
        {message_flag::kOutgoing | view_flag::kShowTimeOnList,
         withCategory,
         {{field::kRecipients, Left, 2, 16 * kCw},
          {field::kModified, Flexible, 0, 12 * kCw},
          {field::kOnList, Flexible, 0, 12 * kCw},
          {field::kCategory, Right, 2 + 12 * kCw, 12 * kCw},
          {field::kType, Right, r + 12 * kCw, 12 * kCw},
          {field::kTimeOfDay, Right, r + 20 * kCw + 16, 8 * kCw},
          {field::kCreated, Right, r + 32 * kCw + 16, 12 * kCw}}},
    };
    for (const auto& [flags, metrics, expected] : cases)
        EXPECT_EQ(MessagesColumns(flags, metrics), expected) << std::hex << flags;
}

TEST(GlobalColumns, ModifiedOnSitsAtTheRightEdgeWithoutACategory)
{
    const struct {
        bool showWho;
        bool showCategory;
        std::vector<ListColumn> expected;
    } cases[] = {
        {false,
         false,
         {{field::kType, Left, 2, 12 * kCw}, {field::kModified, Right, 2 + 12 * kCw, 12 * kCw}}},
        {true,
         true,
         {{field::kType, Left, 2, 12 * kCw},
          {field::kWho, Left, 2 + 12 * kCw + 16, 12 * kCw},
          {field::kCategory, Right, 2 + 12 * kCw, 12 * kCw},
          {field::kModified, Right, 2 + 24 * kCw + 16, 12 * kCw}}},
    };
    for (const auto& [showWho, showCategory, expected] : cases)
        EXPECT_EQ(
            GlobalColumns({.charWidth = kCw, .border = 1, .showWho = showWho, .showCategory = showCategory}),
            expected)
            << showWho << showCategory;
}

TEST(MessageModes, TitlesNameTheListAndHistoryComesLast)
{
    const struct {
        std::uint32_t flags;
        const char* title;
    } cases[] = {
        {message_flag::kIncoming, "Incoming Messages"},
        {message_flag::kOutgoing | view_flag::kShowTimeOnList, "Outgoing Messages"},
        {message_flag::kHistory, "Incoming Messages History"},
        {0, "Messages"},
    };
    for (const auto& [flags, title] : cases)
        EXPECT_EQ(MessagesTitle(flags), QString::fromLatin1(title)) << title;
}

using MessagesSettingsFile = TOpenDatabaseTest;

// "Sort" numbers the lists 0 Incoming, 1 Outgoing, 2 Incoming History; anything else keeps the list shown.
TEST_F(MessagesSettingsFile, SortPicksTheListByItsStoredNumberOnly)
{
    TProfile profile(Path("PUBLIC.INI"));
    const struct {
        int sort;
        std::uint32_t mode;
    } cases[] = {{0, message_flag::kIncoming},
                 {1, message_flag::kOutgoing},
                 {2, message_flag::kHistory},
                 {3, message_flag::kOutgoing},
                 {-1, message_flag::kOutgoing}};
    // Each round starts from Outgoing with three lines, so an unknown number must leave Outgoing.
    // The two values are judged apart: a sort of 3 is ignored while its 4 lines are taken, and a
    // sort of -1 stores 0 lines, which leaves the 3.
    for (const auto& [sort, mode] : cases) {
        profile.SetSection("View1");
        ASSERT_TRUE(profile.WriteInt("Sort", sort) && profile.WriteInt("LinesPerEntry", sort + 1));
        ListSettings settings{message_flag::kOutgoing | view_flag::kShowTimeOnList, 3};
        ASSERT_TRUE(ReadListSettings(profile, "View1", kMessagesChoices, settings));
        EXPECT_EQ(settings.flags, mode | view_flag::kShowTimeOnList) << sort;
        EXPECT_EQ(settings.linesPerEntry, sort >= 0 ? sort + 1 : 3) << sort;
    }

    profile.SetSection("View2");
    ASSERT_TRUE(WriteListSettings(profile, kMessagesChoices, {message_flag::kHistory, 7}));
    // Starts from another list, so the comparison passes only if the mode was really replaced.
    ListSettings read{message_flag::kIncoming};
    ASSERT_TRUE(ReadListSettings(profile, "View2", kMessagesChoices, read));
    EXPECT_EQ(read, (ListSettings{message_flag::kHistory, 7}));
    // Nothing was written under View9, and a missing section is reported as false.
    EXPECT_FALSE(ReadListSettings(profile, "View9", kMessagesChoices, read));
}

}  // namespace
}  // namespace qv
