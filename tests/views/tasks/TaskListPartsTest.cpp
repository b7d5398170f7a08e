/*
 * Checks the parts of a Task List that need no window: the text of its cells and of a copied task,
 * its title, its columns, the place of its pane and the settings it keeps. Many of the tests are
 * tables of input and expected result, because the functions under test work from a header, flags
 * or measures. Where a text depends on the current time, SetNow fixes the clock first. The
 * clipboard test needs an open database for its entries, and the settings tests write to a profile
 * in a sandbox.
 */
#include "entries/format/DateText.h"
#include "entries/kinds/EntryKind.h"
#include "storage/settings/Profile.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/tasks/TaskColumns.h"
#include "views/tasks/TaskListLayout.h"
#include "views/tasks/TaskListSettings.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// A bare header with no record behind it, enough for the functions that write a cell from the
// header alone.
EntryHeader Task(std::uint8_t priority = kNoPriority)
{
    EntryHeader header;
    header.SetType(EntryType::Task);
    header.task.priority = priority;
    return header;
}

TEST(TaskCells, PriorityLeavesOutNoOnlyInACellOfItsOwnColour)
{
    const struct {
        std::uint8_t priority;
        // "No" disappears when the cell has a background of its own and the task has no priority.
        // "Hi" and "Lo" are shown on such a background all the same.
        bool ownBackground;
        const char* text;
    } cases[] = {
        {kNoPriority, false, "No"}, {kNoPriority, true, ""}, {0, true, "Hi"},
        {23, false, "B3"},          {100, true, "Lo"},
    };
    for (const auto& [priority, ownBackground, text] : cases)
        EXPECT_EQ(PriorityCellText(Task(priority), ownBackground), text) << int{priority};
}

TEST(TaskCells, AStarMarksTheStoppedStopwatchOfAnUnfinishedTaskOnly)
{
    // A running stopwatch is measured against the current time, so the clock has to stand still
    // for the text to be predictable.
    SetNow(kTestNow);
    const PackedDateTime started = kTestNow.WithMinute(8 * kMinutesPerHour);
    const struct {
        bool stopped;
        PackedDateTime start;
        // A finish date takes the star away even though the stopwatch is stopped.
        PackedDateTime finished;
        // Tenths of a minute: 450 gives 45M on a stopped watch. On a running one they are the
        // pause that is taken off the time since the start.
        std::int32_t tenths;
        const char* text;
    } cases[] = {
        {true, started, {}, 450, "45M*"},
        {true, started, kTestNow.WithMinute(kFinishedMinute), 450, "45M"},
        {false, started, {}, 300, "30M"},  // running since eight, less a pause of half an hour
        {true, {}, {}, 0, "None*"},        // never started, not finished
    };
    for (const auto& [stopped, start, finished, tenths, text] : cases) {
        EntryHeader task = Task();
        if (stopped)
            task.typeByte.Set(TypeFlag::StopwatchStopped);
        task.task.stopwatchStart = start;
        task.task.finished = finished;
        task.task.stopwatchTenths = tenths;
        EXPECT_EQ(ElapsedCellText(task), text) << stopped << " " << tenths;
    }
}

TEST(TaskCells, StartShowsTheShortDateAndTheTimeOnlyWhenStarted)
{
    SetNow(kTestNow);
    EntryHeader task = Task();
    task.task.stopwatchStart = kTestNow.WithMinute(8 * kMinutesPerHour + 5);
    EXPECT_EQ(StopwatchStartCellText(task), "Mar 12 8:05am");
    // An empty date is how a task says that its stopwatch was never started.
    task.task.stopwatchStart = {};
    EXPECT_EQ(StopwatchStartCellText(task), "None");
}

using TaskClipboard = TOpenDatabaseTest;

// The same text is the body of external mail, so its separators stay as they always were: the assignees, or
// "None", end the prefix with a line break of their own, and another follows before each line of the text.
TEST_F(TaskClipboard, StartsWithTheDueOrFinishDatePriorityAndAssignees)
{
    SetNow(kTestNow);
    const PackedDateTime due = AddDays(kTestNow, 200).WithMinute(kNoTime);
    const PackedDateTime done = kTestNow.WithMinute(kFinishedMinute);
    const struct {
        PackedDateTime date;
        // With kNoPriority the dash goes too, and the assignees follow the date directly. Priority
        // 0 is a real value and is written as "Hi".
        std::uint8_t priority;
        // A finished task shows the day it was finished in place of its due date, although both
        // are set.
        bool finished;
        bool assigned;  ///< to the member himself, as a new task is
        std::string expected;
    } cases[] = {
        {due, 3, false, true, FormatDate(due) + " - 3 (Self)\r\n\r\nfirst\r\nsecond"},
        {due, 3, true, true, FormatDate(done) + " - 3 (Self)\r\n\r\nfirst\r\nsecond"},
        {due, kNoPriority, false, false, FormatDate(due) + " (None)\r\n\r\nfirst\r\nsecond"},
        {{}, 0, false, true, " - Hi (Self)\r\n\r\nfirst\r\nsecond"},
        {{}, kNoPriority, false, false, " (None)\r\n\r\nfirst\r\nsecond"},
    };
    for (const auto& [date, priority, finished, assigned, expected] : cases) {
        TEntry task(gDatabase);
        task.InitNew(EntryType::Task);
        // The stored text breaks its lines with a line feed; the clipboard text must have a
        // carriage return before it as well.
        task.buffers.text = "first\nsecond";
        task.Header().mainDate = date;
        task.Header().task.priority = priority;
        if (finished) {
            task.Header().typeByte.Set(TypeFlag::Finished);
            task.Header().task.finished = done;
        }
        // InitNew has already assigned the task to the member, so the unassigned cases must take
        // that back.
        if (!assigned)
            task.buffers.whoCat.items.assignees = {};
        EXPECT_EQ(task.Kind().ClipboardText(task), expected) << int{priority} << finished << assigned;
    }
}

// The path comes from the sandbox, a base class and therefore constructed before profile_, so it
// can be used in the initializer.
class TaskListSettingsFile : public TSandbox {
protected:
    TProfile profile_{Path("ANN.INI")};
};

TEST_F(TaskListSettingsFile, KeepsTheListTheColumnsAndTheLinesAndIgnoresWhatIsOutOfRange)
{
    const ListSettings saved{task_flag::kFinished | view_flag::kTimer, 7};
    // Writing goes to the section chosen here, whereas ReadListSettings is told its section by
    // name.
    profile_.SetSection("View3");
    ASSERT_TRUE(WriteListSettings(profile_, kTaskListChoices, saved));
    // Starts out on the other list, so the comparison can succeed only if the flags were really
    // read.
    ListSettings read{task_flag::kUnfinished};
    ASSERT_TRUE(ReadListSettings(profile_, "View3", kTaskListChoices, read));
    EXPECT_EQ(read, saved);

    // Other numbers change nothing; the booleans are read whatever the rest says.
    profile_.SetSection("View3");
    // A Sort of 2 and 11 lines are out of range: the list stays Unfinished and the lines stay at
    // 3. The two booleans in the same section still take effect.
    ASSERT_TRUE(profile_.WriteInt("Sort", 2) && profile_.WriteInt("LinesPerEntry", 11) &&
                profile_.WriteBool("ShowTimeOnList", true) && profile_.WriteBool("ShowTimer", false));
    read = {task_flag::kUnfinished};
    ASSERT_TRUE(ReadListSettings(profile_, "View3", kTaskListChoices, read));
    EXPECT_EQ(read, (ListSettings{task_flag::kUnfinished | view_flag::kShowTimeOnList, 3}));

    // Nothing was written under this name, and the caller learns that from the result.
    EXPECT_FALSE(ReadListSettings(profile_, "View4", kTaskListChoices, read));
}

TEST_F(TaskListSettingsFile, WritesNoSortWhileNeitherListIsChosen)
{
    profile_.SetSection("View1");
    // No flag is set, so neither list is chosen.
    ASSERT_TRUE(WriteListSettings(profile_, kTaskListChoices, {0, 2}));
    std::uint16_t sort = 0;
    // The section must exist, otherwise the missing Sort would prove nothing about how the
    // settings are written.
    ASSERT_TRUE(profile_.OpenSection("View1"));
    EXPECT_FALSE(profile_.ReadInt("Sort", sort));
}

TEST(TaskListTitle, NamesTheListShown)
{
    EXPECT_EQ(TaskListTitle(task_flag::kUnfinished), QStringLiteral("Unfinished Task List"));
    // The flag for the timer columns has no influence on the title.
    EXPECT_EQ(TaskListTitle(task_flag::kFinished | view_flag::kTimer), QStringLiteral("Finished Task List"));
    EXPECT_EQ(TaskListTitle(0), QStringLiteral("Task List"));
}

TEST(TaskListColumns, FollowTheFlagsAndCloseUpWithoutWho)
{
    using enum ColumnAlign;
    // Widths are multiples of the character width: 4 * 7 = 28 for the priority, 16 * 7 = 112 for
    // Who and 13 * 7 = 91 for a date. The next column on the left begins 16 after the end of the
    // one before: 2 + 28 + 16 = 46, then 46 + 112 + 16 = 174. Without Who the date takes over
    // position 46.
    const int cw = 7;
    const struct {
        std::uint32_t flags;
        ListColumnMetrics metrics;
        std::vector<ListColumn> columns;
    } cases[] = {
        {task_flag::kUnfinished,
         {cw, 1, true, false},
         {{field::kPriority, Left, 2, 28}, {field::kWho, Left, 46, 112}, {field::kDate, Left, 174, 91}}},
        // A single assignee and no search by assignee: the date moves left.
        {task_flag::kUnfinished,
         {cw, 1, false, false},
         {{field::kPriority, Left, 2, 28}, {field::kDate, Left, 46, 91}}},
        {task_flag::kFinished | view_flag::kTimer | view_flag::kShowTimeOnList,
         {cw, 2, false, true},
         {{field::kPriority, Left, 4, 28},
          {field::kDateFinished, Left, 48, 91},
          {field::kStopwatchStart, Flexible, 0, 105},
          {field::kElapsed, Flexible, 0, 56},
          {field::kModified, Flexible, 0, 84},
          {field::kOnList, Flexible, 0, 84},
          {field::kCategory, Right, 88, 84}}},
    };
    for (const auto& [flags, metrics, columns] : cases)
        EXPECT_EQ(TaskListColumns(flags, metrics), columns) << flags;
}

TEST(TaskListLayout, ThePaneStopsAboveTheEditor)
{
    const QRect client(0, 0, 400, 300);
    // The corners are inclusive: a client 400 wide ends at 399, and 6 less is 393; below, 299 - 6
    // = 293.
    EXPECT_EQ(ListPaneRect(client, std::nullopt), QRect(QPoint(20, 6), QPoint(393, 293)));
    // With an editor that begins at 150, the pane's last line is 148; the other three sides stay
    // where they were.
    EXPECT_EQ(ListPaneRect(client, 150), QRect(QPoint(20, 6), QPoint(393, 148)));
}

}  // namespace
}  // namespace qv
