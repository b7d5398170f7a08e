#include "search/ViewSearch.h"
#include "shell/frame/MainFrame.h"
#include "support/Alarms.h"
#include "support/ChildProcess.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "users/notices/NetLibraryBinding.h"
#include "users/notices/NoticeReceiver.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/DailyView.h"
#include "views/tasks/TaskView.h"

#include <QTest>

#include <poll.h>

namespace qv {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// The records whose rows a pane shows now, as its last fill read them.
std::vector<RecordId> Shown(TViewPane& pane)
{
    std::vector<RecordId> records;
    if (const TPaneColumn* column = pane.CurrentColumn())
        for (const TEntryBox& box : column->boxes)
            if (!box.IsEmpty())
                records.push_back(box.record);
    return records;
}

/// Ann's workstation with a frame whose views are the program's own, and Bob's beside it.
class ChangesElsewhere : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        SetNow(kTestNow);
    }

    void TearDown() override { frame_.reset(); }

    static EntryEdit ForAnnAndBob()
    {
        return [](EntryBuffers& entry) {
            entry.whoCat.items.assignees.sharedNames = MemberSet::Of({kAnn, kBob});
        };
    }

    /// Bob's workstation runs the work once Ann's views are open. It starts before this one binds, since a
    /// forked process shares the library's state, and before the frame is made, which Bob knows nothing of.
    TChildProcess StartBob(const std::function<bool()>& work)
    {
        return TChildProcess([this, work](const TProcessLink& ann) {
            const bool isOpen = station_.OpenAs("BOB");
            binding_.BindNetworkLibrary();
            ann.Signal();
            return isOpen && binding_.IsBound() && ann.AwaitSignal() && work();
        });
    }

    /// Ann's Task List and Daily Planner; then Bob may start.
    void OpenViews(const TChildProcess& bob, const std::function<void()>& beforeBob = {})
    {
        ASSERT_TRUE(bob.AwaitSignal());
        binding_.BindNetworkLibrary();
        ASSERT_TRUE(binding_.IsBound());
        frame_ = std::make_unique<TMainFrame>();
        frame_->SetViewMaker(ViewType::TaskList, MakeTaskView);
        frame_->SetViewMaker(ViewType::DailyPlanner, MakeDailyView);
        frame_->resize(1000, 800);
        frame_->show();
        receiver_.emplace(session_, *frame_, desk_.check);
        ASSERT_TRUE(frame_->RunCommand(CommandId::TaskList));
        tasks_ = frame_->ActiveView();
        ASSERT_TRUE(frame_->RunCommand(CommandId::DailyPlanner));
        daily_ = dynamic_cast<TDailyView*>(frame_->ActiveView());
        ASSERT_TRUE(tasks_ != nullptr && daily_ != nullptr);
        // What Ann sees before Bob starts.
        ASSERT_TRUE(TaskPane().Fill());
        for (int pane = 0; pane < daily::kPaneCount; ++pane)
            ASSERT_TRUE(daily_->Pane(pane)->Fill()) << pane;
        if (beforeBob)
            beforeBob();
        bob.Signal();
    }

    /// The event loop of Ann's program, which gives up after the two seconds within which notices arrive.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            pollfd source{.fd = binding_.Descriptor().value(), .events = POLLIN};
            if (poll(&source, 1, 50) == 1)
                binding_.ProcessPotentialMsg([&](ByteView notice) { receiver_->OnNetworkMessage(notice); });
            QCoreApplication::processEvents();
        }
        return done();
    }

    TViewPane& TaskPane() const { return *tasks_->Panes().front().pane; }

    TAlarmDesk desk_;
    NetLibraryBinding binding_{session_};
    std::unique_ptr<TMainFrame> frame_;
    std::optional<TNoticeReceiver> receiver_;
    TViewWindow* tasks_ = nullptr;
    TDailyView* daily_ = nullptr;
};

TEST_F(ChangesElsewhere, WhatBobSavesAppearsInAnnsOpenViews)
{
    const RecordId own = AddEntry(EntryType::Task, "Ann's own", On(March(12)));
    ASSERT_NE(own, 0);
    // Bob's entries take the numbers after Ann's; the one that he deletes again is gone before Ann reads it.
    const RecordId task = own + 1, lunch = own + 2, gone = own + 3;
    TChildProcess bob = StartBob([&] {
        return AddEntry(EntryType::Task, "Report for Ann", ForAnnAndBob() + On(March(12))) == task &&
               AddEntry(EntryType::Schedule, "Lunch", ForAnnAndBob() + On(March(12, kNoon))) == lunch &&
               AddEntry(EntryType::Task, "Never mind", ForAnnAndBob() + On(March(12))) == gone &&
               RemoveEntry(gone);
    });
    OpenViews(bob);
    ASSERT_EQ(Shown(TaskPane()), std::vector<RecordId>{own});
    ASSERT_TRUE(bob.Succeeds());

    const auto dailyShows = [&](int pane, RecordId record) {
        return std::ranges::count(Shown(*daily_->Pane(pane)), record) == 1;
    };
    EXPECT_TRUE(RunUntil([&] {
        return Shown(TaskPane()).size() == 2 && dailyShows(daily::kSchedule, lunch) &&
               dailyShows(daily::kToDo, task);
    }));
    EXPECT_THAT(Shown(TaskPane()), UnorderedElementsAre(own, task));
    for (int pane = 0; pane < daily::kPaneCount; ++pane)
        EXPECT_FALSE(dailyShows(pane, gone)) << pane;
    EXPECT_FALSE(tasks_->IsDirty());
    EXPECT_FALSE(daily_->IsDirty());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(ChangesElsewhere, WaitForTheFrameToBeDoneWithWhatKeepsItBusy)
{
    TChildProcess bob = StartBob([] { return AddEntry(EntryType::Task, "Report", ForAnnAndBob()) != 0; });
    OpenViews(bob);
    ASSERT_THAT(Shown(TaskPane()), IsEmpty());
    ASSERT_TRUE(bob.Succeeds());

    frame_->BeginBusy();
    EXPECT_TRUE(RunUntil([&] { return tasks_->IsDirty(); }));
    QCoreApplication::processEvents();
    EXPECT_THAT(Shown(TaskPane()), IsEmpty());
    frame_->EndBusy();
    EXPECT_EQ(Shown(TaskPane()).size(), 1U);
}

TEST_F(ChangesElsewhere, AreMatchedByTheirWholeText)
{
    TChildProcess bob = StartBob(
        [] { return AddEntry(EntryType::Task, "Report\r\nwith the budget figures", ForAnnAndBob()) != 0; });
    OpenViews(bob, [this] {
        TViewSearch& search = *tasks_->Search();
        search.criteria.words = WordCriterion{"budget"};
        ASSERT_TRUE(search.Apply(ApplyKind::Recompute));
    });
    ASSERT_TRUE(bob.Succeeds());
    EXPECT_TRUE(RunUntil([&] { return Shown(TaskPane()).size() == 1; }));
}

}  // namespace
}  // namespace qv
