/*
 * Checks how views keep up with the entries stored beneath them. A small counting view tests the
 * walk over the main-date index, and the real Task List tests notices, keys and saved settings. A
 * change reaches an open view in two steps that the helpers imitate: the view is told of the saved
 * entry and becomes dirty, then a refresh and a fill of the pane bring the change into sight. The
 * last test has a second process make the change.
 */
#include "entries/Entry.h"
#include "search/ViewSearch.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/settings/UserProfileFile.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/WhoCat.h"
#include "views/ViewDesktop.h"
#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskView.h"

#include <QTest>

#include <algorithm>

namespace qv {
namespace {

/// Tasks due on consecutive days from kTestNow on, one a day.
std::vector<RecordId> AddTasksOnDays(int days)
{
    // The index is the day: records[3] is due three days after kTestNow. A failed add leaves a 0
    // in its place, which the caller checks for.
    std::vector<RecordId> records;
    for (int day = 0; day < days; ++day)
        records.push_back(AddEntry(EntryType::Task, "task", [day](EntryBuffers& task) {
            task.header.mainDate = AddDays(kTestNow, day).WithMinute(kNoTime);
        }));
    return records;
}

/// A view of the main-date index whose one pane holds the days from `from` up to the day before `to`, in
/// either direction; it counts the entries it reads.
class TCountingView : public TViewWindow {
public:
    // The range keys are set in the initializer list, before the body creates the panes, because
    // the overrides below answer from them.
    TCountingView(bool descending, PackedDateTime from, PackedDateTime to)
        : TViewWindow(ViewType::GlobalList, QStringLiteral("Global List")), descending_(descending),
          low_(MakeDayKey(from)), high_(MakeDayKey(to))
    {
        (void)CreatePanes();
    }

    HelpContext GetHelpContext() const override { return HelpContext{42}; }
    bool IsPaneDescending(int) const override { return descending_; }
    // Start and end follow the pane's direction: a descending pane begins at the high key and ends
    // at the low one.
    IndexKey InitStartKey(const TViewPane&) const override { return descending_ ? high_ : low_; }
    IndexKey InitEndKey(const TViewPane&) const override { return descending_ ? low_ : high_; }
    // Decides from the key alone, so a skipped day costs no reading of its entry.
    bool KeyInView(const TViewPane&, const IndexKey& key, RecordId) const override
    {
        return !skipEvenDays || GetKeyDate(key).Day() % 2 != 0;
    }
    // Lets in whatever it is asked about; its purpose is the count.
    bool IncludesEntry(TEntry&) override
    {
        ++read;
        return true;
    }

    TViewPane& Pane() { return *Panes().front().pane; }

    bool skipEvenDays = false;
    int read = 0;

private:
    bool descending_;
    IndexKey low_;
    IndexKey high_;
};

class ViewChanges : public TViewDesktopTest<TOpenDatabaseTest> {
protected:
    /// The records that the Task List's pane shows after the frame's refresh.
    static std::vector<RecordId> ShownAfterRefresh(TTaskView& view)
    {
        // The refresh comes first, so that the pane is filled from the changed state and not from
        // the old one.
        view.RefreshIfDirty(false);
        TViewPane& pane = *view.Panes().front().pane;
        EXPECT_TRUE(pane.Fill());
        return ShownRecords(pane);
    }

    // Passes the view the entry as it now stands in the database, as after a save. The result does
    // not say whether the entry is shown: it is also true for one that the search leaves out.
    static bool Tell(TViewWindow& view, RecordId record)
    {
        TEntry saved = ReadEntry(record);
        return view.EntryChanged(&saved);
    }
};

TEST_F(ViewChanges, AWalkReadsOnlyTheEntriesOfItsPaneAndEndsWithTheRange)
{
    // One task a day from the 12th to the 31st; the pane holds the 14th to the 18th.
    const std::vector<RecordId> tasks = AddTasksOnDays(20);
    ASSERT_EQ(std::ranges::count(tasks, 0), 0);
    // The upper bound is the start of the 19th and lies outside the range, so the 18th is the last
    // day: tasks[2] to tasks[6].
    const PackedDateTime from = AddDays(kTestNow, 2).WithMinute(0);
    const PackedDateTime to = AddDays(kTestNow, 7).WithMinute(0);
    // descending is the pane's direction and indexForward that of the walk. The expected order
    // depends on the walk alone, whichever way the pane runs.
    const struct {
        bool descending;
        bool indexForward;
        bool skipEvenDays;
        std::vector<RecordId> walked;
    } cases[] = {
        {false, true, false, {tasks[2], tasks[3], tasks[4], tasks[5], tasks[6]}},
        {false, false, false, {tasks[6], tasks[5], tasks[4], tasks[3], tasks[2]}},
        {true, false, false, {tasks[6], tasks[5], tasks[4], tasks[3], tasks[2]}},
        {true, true, false, {tasks[2], tasks[3], tasks[4], tasks[5], tasks[6]}},
        // Keys that the view does not show are passed over unread: the 15th and the 17th remain.
        {false, true, true, {tasks[3], tasks[5]}},
    };
    for (const auto& [descending, indexForward, skipEvenDays, walked] : cases) {
        TCountingView view(descending, from, to);
        view.skipEvenDays = skipEvenDays;
        TViewPane& pane = view.Pane();
        TEntry cursor(session_, ViewType::GlobalList, 0);
        // The walk runs between BeginPaneAccess() and EndPaneAccess(), so the cursor is used only
        // while the pane is being accessed.
        ASSERT_TRUE(view.BeginPaneAccess(pane));
        std::vector<RecordId> found;
        // A forward walk sets out from the low key, a backward one from the high key. Each step
        // gives an optional record, and an empty one ends the loop.
        for (auto record = indexForward ? view.SeekForward(pane, cursor, MakeDayKey(from), false, kAllTypes)
                                        : view.SeekBackward(pane, cursor, MakeDayKey(to), false, kAllTypes);
             record; record = indexForward ? view.NextEntry(pane, cursor, kAllTypes)
                                           : view.PrevEntry(pane, cursor, kAllTypes))
            found.push_back(*record);
        view.EndPaneAccess(pane);
        EXPECT_EQ(found, walked) << descending << indexForward << skipEvenDays;
        // As many reads as records found: the walk stops at the end of the range without reading
        // the entry beyond it, and skipped keys are not read either.
        EXPECT_EQ(view.read, static_cast<int>(walked.size())) << descending << indexForward << skipEvenDays;
    }
}

TEST_F(ViewChanges, ASavedEntryJoinsOrLeavesTheOpenViewBySearchAndFilter)
{
    const RecordId drill = AddEntry(EntryType::Task, "fire drill");
    ASSERT_NE(drill, 0);
    TTaskView* view = OpenTaskList();
    TViewSearch& search = *view->Search();
    search.criteria.words = WordCriterion{"fire"};
    // The criteria take effect only when applied. The two tasks added later are not in this
    // result, so they can come in only through their notices.
    ASSERT_TRUE(search.Apply(ApplyKind::Recompute));
    ASSERT_EQ(ShownAfterRefresh(*view), std::vector<RecordId>{drill});

    const RecordId alarm = AddEntry(EntryType::Task, "fire alarm test");
    const RecordId paper = AddEntry(EntryType::Task, "order paper");
    ASSERT_TRUE(alarm && paper);
    for (const RecordId record : {alarm, paper})
        ASSERT_TRUE(Tell(*view, record));
    // Both tasks were announced, but "order paper" lacks the word and stays out.
    EXPECT_EQ(ShownAfterRefresh(*view), (std::vector<RecordId>{drill, alarm}));

    // A text that no longer matches takes the task out; one that is finished now leaves the Task List.
    ASSERT_TRUE(ChangeEntry(drill, [](EntryBuffers& task) { task.text = "evacuation drill"; }));
    // The alarm still contains "fire", so here it is the finished state that removes it and not
    // the search.
    ASSERT_TRUE(ChangeEntry(alarm, [](EntryBuffers& task) {
        task.header.typeByte.Set(TypeFlag::Finished);
        task.header.task.finished = kTestNow.WithMinute(kFinishedMinute);
    }));
    for (const RecordId record : {drill, alarm})
        ASSERT_TRUE(Tell(*view, record));
    EXPECT_TRUE(view->IsDirty());
    EXPECT_EQ(ShownAfterRefresh(*view), std::vector<RecordId>{});
    // The drill is gone from the search's own result too, not just from the pane.
    EXPECT_FALSE(search.result.Has(drill));
}

TEST_F(ViewChanges, KeysThatReachTheViewMoveInItsCurrentPaneUnlessItIsMinimized)
{
    const auto dueIn = [](int days) {
        // Captured by value, because the parameter is gone by the time AddEntry() calls the inner
        // function. The different days fix the order of the two tasks.
        return [days](EntryBuffers& task) {
            task.header.mainDate = AddDays(kTestNow, days).WithMinute(kNoTime);
        };
    };
    const RecordId first = AddEntry(EntryType::Task, "first", dueIn(1));
    const RecordId second = AddEntry(EntryType::Task, "second", dueIn(2));
    TTaskView* view = OpenTaskList();
    ASSERT_EQ(ShownAfterRefresh(*view), (std::vector<RecordId>{first, second}));
    TViewPane& pane = *view->CurrentPane();
    ASSERT_EQ(pane.CurrentBox()->record, first);

    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(pane.CurrentBox()->record, second);
    view->showMinimized();
    // Up would lead back to the first task; staying on the second shows that the minimized view
    // ignored the key.
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(pane.CurrentBox()->record, second);
}

TEST_F(ViewChanges, SavesItsSearchInASectionOfItsOwnUnlessItIsTheDefault)
{
    TUserProfileFile profile;
    TTaskView* view = OpenTaskList();
    std::string name;
    ASSERT_TRUE(view->SaveSettings(profile, "View0", true));
    ASSERT_TRUE(profile.OpenSection("View0"));
    // For the default search no name is written at all, so the section has no "Search" entry.
    EXPECT_FALSE(profile.ReadString("Search", name)) << name;

    // Changed but not applied: saving goes by the criteria, not by the search's result.
    view->Search()->criteria.words = WordCriterion{"fire"};
    ASSERT_TRUE(view->SaveSettings(profile, "View1", true));
    ASSERT_TRUE(profile.OpenSection("View1"));
    ASSERT_TRUE(profile.ReadString("Search", name));
    // The entry holds the name of another section. A second profile object opens it to show that
    // the section was really written.
    TUserProfileFile searches;
    EXPECT_TRUE(searches.OpenSection(name)) << name;
}

using ViewChangesOnTwoWorkstations = TViewDesktopTest<TNetworkDatabaseTest>;

TEST_F(ViewChangesOnTwoWorkstations, ATaskThatBobAddsAppearsInAnnsOpenTaskList)
{
    const RecordId own = AddEntry(EntryType::Task, "ann's task");
    ASSERT_NE(own, 0);
    TTaskView* view = OpenTaskList();
    TViewPane& pane = *view->Panes().front().pane;
    ASSERT_TRUE(pane.Fill());
    // The view has to be clean before Bob adds his task, or the dirty state checked later would
    // prove nothing.
    view->RefreshIfDirty(false);
    ASSERT_FALSE(view->IsDirty());

    // The child cannot hand its record number back, so it is foretold: the next record after
    // Ann's. The child compares it and reports a mismatch as failure.
    const RecordId expected = own + 1;
    // Ann's default search shows what is given to her.
    TChildProcess bob([&] {
        if (!station_.OpenAs("BOB"))
            return false;
        // Finds Ann in the assignee list as Bob's session sees it; if she is missing, the child
        // fails before adding anything.
        const auto ann = session_.lists.Find(kAssigneeKinds, "ANN");
        return ann && AddEntry(EntryType::Task, "for ann", [&](EntryBuffers& task) {
                          task.whoCat.items.assignees = Selection({*ann}).assignees;
                      }) == expected;
    });
    ASSERT_TRUE(bob.Succeeds());

    // A notice that names no entry finds the index moved under the view.
    ASSERT_TRUE(view->EntryChanged(nullptr));
    EXPECT_TRUE(view->IsDirty());
    // The notice names it: the frame reads it and tells the view, which lets it in.
    TEntry received = ReadEntry(expected);
    ASSERT_EQ(received.recordId, expected);
    ASSERT_TRUE(view->EntryChanged(&received));
    view->RefreshIfDirty(false);
    ASSERT_TRUE(pane.Fill());
    EXPECT_EQ(ShownRecords(pane), (std::vector<RecordId>{own, expected}));
}

}  // namespace
}  // namespace qv
