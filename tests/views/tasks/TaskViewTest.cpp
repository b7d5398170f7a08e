/*
 * Runs Task List windows on a test desktop over a real database and checks what they list, which
 * columns they show, what their settings keep and what a drop does to a task. Tests store tasks,
 * open one or two views and read the rows through Shown, which refreshes the pane first, so that a
 * change made by a drop is seen. Two views work on the same records, so a task finished in one
 * list leaves it and turns up in the other. Questions of rights use the network database, where
 * station_ changes between BOB and ANN.
 */
#include "views/tasks/TaskView.h"

#include "entries/kinds/FieldCode.h"
#include "platform/Faults.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/storfmgr/RecordLocks.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskListSettings.h"

#include <QTest>

#include <algorithm>

namespace qv {
namespace {

// Sets the flag and the finish time together, as a finished task carries both. It has the form of
// an AddEntry callback, so it can be passed as it is or called from within another one.
void Finished(EntryBuffers& task)
{
    task.header.typeByte.Set(TypeFlag::Finished);
    task.header.task.finished = kTestNow.WithMinute(kFinishedMinute);
}

/// Task Lists on a desktop of their own.
template <typename Database>
class TTaskViewTest : public TViewDesktopTest<Database> {
protected:
    // The base class depends on the template argument, so its member is found only through
    // `this->`.
    TTaskView* Open() { return this->OpenTaskList(); }

    static TViewPane& PaneOf(TTaskView& view) { return *view.Panes().front().pane; }

    /// The records that the pane shows, top down, read afresh.
    static std::vector<RecordId> Shown(TTaskView& view)
    {
        TViewPane& pane = PaneOf(view);
        pane.Refresh(false, true);
        EXPECT_TRUE(pane.Fill());
        return ShownRecords(pane);
    }

    static bool HasColumn(TTaskView& view, FieldCode field)
    {
        const auto& table = PaneOf(view).ColumnTable();
        return std::ranges::any_of(table, [&](const ColumnSlot& slot) { return slot.field == field; });
    }

    // Aims at the middle of the pane and at no row in particular: what the drop tests depend on is
    // which list is hit. The box carries the record and its type, nothing more of the entry.
    static DragInfo DragOnto(TTaskView& view, RecordId record, EntryType type)
    {
        TViewPane& pane = PaneOf(view);
        DragInfo drag;
        drag.globalPoint = pane.mapToGlobal(pane.rect().center());
        drag.box.record = record;
        drag.box.SetType(type);
        return drag;
    }
};

using TaskView = TTaskViewTest<TOpenDatabaseTest>;
using TaskViewOfAnn = TTaskViewTest<TNetworkDatabaseTest>;

TEST_F(TaskView, ListsTheUnfinishedOrTheFinishedTasksAndSaysWhichInItsTitle)
{
    const RecordId open = AddEntry(EntryType::Task, "call the printer");
    const RecordId done = AddEntry(EntryType::Task, "order paper", Finished);
    const RecordId note = AddEntry(EntryType::Note, "not a task");
    ASSERT_TRUE(open && done && note);

    TTaskView* view = Open();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Unfinished Task List"));
    EXPECT_TRUE(view->IsCommandOn(CommandId::UnfinishedTasks));
    EXPECT_EQ(Shown(*view), std::vector<RecordId>{open});

    // The same window changes over to the other list, and its title, the marked command, the order
    // and the rows must all follow.
    view->ViewMenuCommand(CommandId::FinishedTasks);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Finished Task List"));
    EXPECT_TRUE(view->IsCommandOn(CommandId::FinishedTasks));
    EXPECT_FALSE(view->IsCommandOn(CommandId::UnfinishedTasks));
    EXPECT_TRUE(PaneOf(*view).IsDescending());
    EXPECT_EQ(Shown(*view), std::vector<RecordId>{done});
}

TEST_F(TaskView, ShowsItsOwnColumnsOnRequestAndPaintsThemFromTheTask)
{
    const RecordId task = AddEntry(EntryType::Task, "tidy the archive", [](EntryBuffers& entry) {
        entry.header.task.priority = 3;
        entry.header.typeByte.Set(TypeFlag::StopwatchStopped);
        entry.header.task.stopwatchStart = kTestNow.WithMinute(8 * kMinutesPerHour);
        entry.header.task.stopwatchTenths = 450;
    });
    ASSERT_NE(task, 0);
    TTaskView* view = Open();
    EXPECT_FALSE(HasColumn(*view, field::kElapsed));

    // The result is the new state of the columns: true when they come on, false when they go.
    EXPECT_TRUE(view->ToggleTimer());
    EXPECT_TRUE(HasColumn(*view, field::kStopwatchStart));
    EXPECT_TRUE(HasColumn(*view, field::kElapsed));
    EXPECT_EQ(view->GetFieldName(field::kPriority), QStringLiteral("Pri"));
    EXPECT_EQ(view->GetFieldName(field::kDate), QStringLiteral("Date Due"));

    // The row's first cells, as the cache holds them: the priority, then the date; the elapsed time with its
    // star follows the start.
    ASSERT_EQ(Shown(*view), std::vector<RecordId>{task});
    const std::string_view cached = PaneOf(*view).Cache().Bytes();
    // The lengths are given because a string_view made from a bare literal would end at the first
    // zero byte, and the zero bytes that separate the cells are part of what is looked for.
    EXPECT_TRUE(cached.starts_with(std::string_view("3\0", 2))) << cached.substr(0, 40);
    // The literal is split after the zero byte because "\045" in one piece would be read as a
    // single octal character. The six characters are a zero, 4, 5, M, the star and a zero.
    EXPECT_NE(cached.find(std::string_view("\0"
                                           "45M*\0",
                                           6)),
              std::string_view::npos);

    EXPECT_FALSE(view->ToggleTimer());
    EXPECT_FALSE(HasColumn(*view, field::kElapsed));
}

TEST_F(TaskView, ANewTaskAtTheTopComesIntoSightWhileTheListShowsItsStart)
{
    // The list is ordered by due date, so the task due in 2 days belongs above the one due in 10.
    const auto dueIn = [](int days) {
        return [days](EntryBuffers& task) {
            task.header.mainDate = AddDays(kTestNow, days).WithMinute(kNoTime);
        };
    };
    const RecordId later = AddEntry(EntryType::Task, "later", dueIn(10));
    ASSERT_NE(later, 0);
    TTaskView* view = Open();
    ASSERT_EQ(Shown(*view), std::vector<RecordId>{later});

    // Saving tells every view, and the frame then refreshes them.
    const RecordId sooner = AddEntry(EntryType::Task, "sooner", dueIn(2));
    ASSERT_NE(sooner, 0);
    TEntry saved = ReadEntry(sooner);
    // The test passes on the change and calls for the refresh by hand. Shown is avoided from here
    // on, since its own Refresh could bring the new task up in another way.
    ASSERT_TRUE(view->EntryChanged(&saved));
    view->RefreshIfDirty(false);
    ASSERT_TRUE(PaneOf(*view).Fill());
    // TopBox may be null, and the test must stop here before the pointer is used.
    ASSERT_NE(PaneOf(*view).TopBox(), nullptr);
    EXPECT_EQ(PaneOf(*view).TopBox()->record, sooner);
}

TEST_F(TaskView, KeepsItsListColumnsAndLinesInItsSection)
{
    TProfile profile(Path("ANN.INI"));
    TTaskView* saved = Open();
    // The Finished list differs from the one in which a view opens, so the restored view cannot
    // match by its defaults.
    saved->ViewMenuCommand(CommandId::FinishedTasks);
    saved->ToggleTimeOnList();
    PaneOf(*saved).SetLinesPerEntry(5);
    ASSERT_TRUE(saved->SaveSettings(profile, "View2", false));

    TTaskView* restored = Open();
    // The view is already open on the Unfinished list; loading must change its flags, title, lines
    // and index together.
    restored->LoadSettings(profile, "View2");
    EXPECT_EQ(restored->Flags(), saved->Flags());
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("Finished Task List"));
    EXPECT_EQ(PaneOf(*restored).LinesPerEntry(), 5);
    EXPECT_EQ(PaneOf(*restored).Index(), IndexKind::FinishedTasks);
}

TEST_F(TaskView, AFailedSaveOfItsSettingsLeavesNoSectionBehind)
{
    TProfile profile(Path("ANN.INI"));
    TTaskView* view = Open();
    view->ToggleTimer();
    bool saved = false;
    // Lets the first write fail, then the second, and so on, until a save runs through without
    // meeting the fault; by then each write of the save has failed once. The limit of 40 ends the
    // loop if no save ever succeeds, and the assertion after it reports that.
    for (int nth = 1; nth < 40 && !saved; ++nth) {
        InjectWriteFault(nth, WriteFault::FailOnce);
        saved = view->SaveSettings(profile, "View5", false);
        // Tells whether the fault was met. Exactly one of the two must hold: a failed write that
        // is reported as saved is as wrong as a failure without cause.
        const bool failed = ClearWriteFault();
        EXPECT_NE(saved, failed) << "write " << nth;
        if (!saved) {
            // Half a section would be read back later as if it were complete, so a failed save has
            // to remove what it had written.
            EXPECT_FALSE(profile.OpenSection("View5")) << "after a failure at write " << nth;
        }
    }
    ASSERT_TRUE(saved);
    ListSettings read{task_flag::kUnfinished};
    ASSERT_TRUE(ReadListSettings(profile, "View5", kTaskListChoices, read));
    // The same profile went through all the failed attempts, and the save that succeeded must be
    // whole in spite of them.
    EXPECT_EQ(read.flags, view->Flags());
}

TEST_F(TaskView, ADropFinishesOrReopensATaskAndRefusesAnRUrezuEntry)
{
    const RecordId open = AddEntry(EntryType::Task, "book the hall");
    const RecordId done = AddEntry(EntryType::Task, "send the invitations", Finished);
    const RecordId timed = AddEntry(EntryType::RUrezu, "rehearse");
    ASSERT_TRUE(open && done && timed);
    // Both lists are open at once, so that a drop on one can be followed in the other.
    TTaskView* unfinished = Open();
    TTaskView* finished = Open();
    finished->ViewMenuCommand(CommandId::FinishedTasks);

    DragInfo drag = DragOnto(*unfinished, timed, EntryType::RUrezu);
    // The answer given during the drag and the drop itself must agree: a drop that arrives in
    // spite of the refusal still does nothing.
    EXPECT_EQ(unfinished->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Refuse);
    EXPECT_FALSE(unfinished->DropEntry(drag));

    drag = DragOnto(*unfinished, done, EntryType::Task);
    EXPECT_EQ(unfinished->QueryDrop(DraggedEntry::Of(drag)), DropAnswer::Accept);
    ASSERT_TRUE(unfinished->DropEntry(drag));
    TEntry reopened = ReadEntry(done);
    EXPECT_FALSE(reopened.Header().IsFinished());
    // Reopening must clear the finish date along with the flag; a year of 0 is an empty date.
    EXPECT_EQ(reopened.Header().task.finished.Year(), 0);
    // The list shows R-Urezu entries too; it only takes no drop of one.
    EXPECT_THAT(Shown(*unfinished), testing::UnorderedElementsAre(open, done, timed));
    EXPECT_TRUE(Shown(*finished).empty());

    drag = DragOnto(*finished, open, EntryType::Task);
    ASSERT_TRUE(finished->DropEntry(drag));
    EXPECT_TRUE(ReadEntry(open).Header().IsFinished());
    EXPECT_EQ(Shown(*finished), std::vector<RecordId>{open});

    // Finished already: nothing changes, and no lock stays behind.
    const TEntry before = ReadEntry(open);
    // The result does not matter to this test, and the cast says that it is dropped on purpose.
    static_cast<void>(finished->DropEntry(drag));
    EXPECT_EQ(ReadEntry(open).buffers.header, before.buffers.header);
    EXPECT_EQ(GetRecordLockState(gDatabase.engine, Mapper::Entry, open), LockType::None);
}

TEST_F(TaskViewOfAnn, ReopensNoTaskThatTheUserMayNotChange)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId bobs = AddEntry(EntryType::Task, "audit", [](EntryBuffers& task) {
        Finished(task);
        // Ann can see the task and may drag it, but she may not change it; the refusal has to come
        // from the drop.
        task.header.rights.Set(Right::EveryoneViews);
        task.header.rights.Clear(Right::EveryoneModifies);
    });
    ASSERT_NE(bobs, 0);
    ASSERT_TRUE(station_.OpenAs("ANN"));
    // Makes sure of the premise: if Ann could modify the task, the refusal below would have some
    // other cause.
    ASSERT_FALSE(ReadEntry(bobs).CanModify());

    TTaskView* view = Open();
    DragInfo drag = DragOnto(*view, bobs, EntryType::Task);
    EXPECT_FALSE(view->DropEntry(drag));
    // The error names the missing right, which tells this refusal from a failed read or write.
    EXPECT_EQ(ErrorCode, Error::AccessFailure);
    EXPECT_TRUE(ReadEntry(bobs).Header().IsFinished());
    EXPECT_EQ(GetRecordLockState(gDatabase.engine, Mapper::Entry, bobs), LockType::None);
}

}  // namespace
}  // namespace qv
