#include "views/navigation/Navigation.h"

#include "entries/selection/EntrySelection.h"
#include "storage/keyindex/KeyEncoders.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/navigation/Selecting.h"

#include <QMdiArea>

namespace qv {
namespace {

using testing::ElementsAre;

TEST(ScanTime, StartsOneDayWeekOrMonthBeyondWhatTheViewShows)
{
    using V = ViewType;
    const struct {
        ViewType view;
        PackedDateTime shown;
        bool backward;
        PackedDateTime start;
    } cases[] = {
        {V::DailyPlanner, {2031, 3, 31}, false, {2031, 4, 1}},
        {V::DailyPlanner, {2031, 3, 1}, true, {2031, 2, 28, kNoTime}},
        // Weeks run Monday to Sunday whatever the user's week starts with: 10 March 2031 is a Monday.
        {V::WeeklyPlanner, {2031, 3, 10}, false, {2031, 3, 17}},
        {V::WeeklyPlanner, {2031, 3, 16}, false, {2031, 3, 17}},
        {V::WeeklyPlanner, {2031, 3, 10}, true, {2031, 3, 9, kNoTime}},
        {V::WeeklyPlanner, {2031, 3, 16}, true, {2031, 3, 9, kNoTime}},
        {V::MonthlyPlanner, {2031, 12, 15}, false, {2032, 1, 1}},
        {V::MonthlyPlanner, {2032, 3, 20}, true, {2032, 2, 29, kNoTime}},
        {V::MonthlyPlanner, {2031, 3, 1}, true, {2031, 2, 28, kNoTime}},
        {V::MonthlyPlanner, {2099, 12, 3}, false, {2099, 12, 31}},
        {V::MonthlyPlanner, {1753, 1, 20}, true, {1753, 1, 1, kNoTime}},
        {V::TaskList, {2031, 3, 12}, false, {2031, 3, 13}},
    };
    for (const auto& [view, shown, backward, start] : cases)
        EXPECT_EQ(ScanStart(view, shown, backward), start) << shown << (backward ? " back" : " on");
}

TEST(ScanTime, AnswersWithTheDateFinishedOfEitherKindOfFinishedTask)
{
    const PackedDateTime due{2031, 3, 20, kNoTime};
    const PackedDateTime done{2031, 3, 14, 600};
    const struct {
        EntryType type;
        bool finished;
        PackedDateTime answer;
        bool dailyStops;
    } cases[] = {
        {EntryType::Task, true, done.DateOnly(), false},
        {EntryType::RUrezu, true, done.DateOnly(), false},
        {EntryType::RUrezu, false, due.DateOnly(), true},
        {EntryType::Schedule, false, due.DateOnly(), true},
    };
    for (const auto& [type, finished, answer, dailyStops] : cases) {
        TEntry entry(gDatabase);
        entry.Header().SetType(type);
        entry.Header().mainDate = due;
        entry.Header().task.finished = done;
        entry.Header().typeByte.Set(TypeFlag::Finished, finished);
        EXPECT_EQ(ScanAnswer(entry), answer) << static_cast<int>(type);
        EXPECT_EQ(DailyScanStopsAt(entry), dailyStops) << static_cast<int>(type);
    }
}

TEST(GoToDate, BuildsTheKeyOfTheDayForThePanesIndex)
{
    const PackedDateTime day{2031, 3, 12, 600};
    const IndexKey ascending = *DayKey(IndexKind::MainDate, day, false);
    EXPECT_EQ(GetKeyDate(ascending), day.WithMinute(0));
    EXPECT_TRUE(std::all_of(ascending.begin() + 4, ascending.end(), [](auto b) { return b == 0x00; }));

    // The Overdue list runs backward: the status key of the day's last minute, then 0xFF filler.
    const IndexKey overdue = *DayKey(IndexKind::OpenTasks, day, true);
    const IndexKey status = MakeStatusKey(day.WithMinute(kNoTime), 0);
    EXPECT_TRUE(std::equal(overdue.begin(), overdue.begin() + 5, status.begin()));
    EXPECT_TRUE(std::all_of(overdue.begin() + 5, overdue.end(), [](auto b) { return b == 0xFF; }));

    EXPECT_LT(*DayKey(IndexKind::DayAndPerson, day, false), MakeDateNameKey("AARON", 0, day));
    for (const IndexKind undated : {IndexKind::ListOrder, IndexKind::Person, IndexKind::Zip})
        EXPECT_FALSE(DayKey(undated, day, false).has_value());
}

/// A view with one pane over the main dates, as the planners and the Global List have.
class TListView : public TViewWindow {
public:
    TListView() : TViewWindow(ViewType::GlobalList, QStringLiteral("Global List"))
    {
        EXPECT_TRUE(CreatePanes());
        ResetPanes(false);
    }
    HelpContext GetHelpContext() const override { return HelpContext{42}; }
    void PlacePane(PaneSlot& slot) override
    {
        slot.rect = ClientRect();
        slot.pane->ClearColumns();
        slot.pane->AddColumn(field::kText, ColumnAlign::Left, 0, -1);
    }
};

class Selecting : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        desktop_.resize(640, 480);
        desktop_.show();
        view_ = new TListView;
        desktop_.addSubWindow(view_);
        view_->show();
        view_->Activate(true);
        gSelection.Clear(true, false);
    }

    std::vector<RecordId> Selected() const { return gSelection.Bits().Elements(); }

    QMdiArea desktop_;
    TListView* view_ = nullptr;
};

TEST_F(Selecting, SelectAllKeepsASeriesMetAnEvenNumberOfTimes)
{
    const RecordId series = AddEntry(EntryType::Schedule, "Walk", Wednesdays(5, 26));
    const RecordId single = AddEntry(EntryType::Schedule, "Dentist", On(March(20, 600)));
    const RecordId note = AddEntry(EntryType::Note, "Notes", Wednesdays(5, 12));
    view_->SelectAll();
    EXPECT_THAT(Selected(), ElementsAre(series, single, note));
    EXPECT_EQ(gSelection.Count(), 3);

    // Once more: still added, never taken away.
    view_->SelectAll();
    EXPECT_EQ(gSelection.Count(), 3);
}

TEST_F(Selecting, RangeRunsFromTheLowerKeyAndAddsEachEntryOnce)
{
    const RecordId series = AddEntry(EntryType::Schedule, "Walk", Wednesdays(5, 26));
    const RecordId first = AddEntry(EntryType::Schedule, "Early", On(March(4, 600)));
    const RecordId last = AddEntry(EntryType::Schedule, "Late", On(March(27, 600)));
    const RecordId outside = AddEntry(EntryType::Schedule, "Later", On(March(29, 600)));
    (void)outside;
    TViewPane& pane = *view_->CurrentPane();

    TEntryBox lateBox;
    lateBox.record = last;
    lateBox.key = MakeDateKey(March(27, 600), EntryType::Schedule);
    TEntryBox earlyBox;
    earlyBox.record = first;
    earlyBox.key = MakeDateKey(March(4, 600), EntryType::Schedule);

    // No anchor: just the box, which becomes the anchor.
    view_->SelectRange(pane, lateBox);
    EXPECT_THAT(Selected(), ElementsAre(last));

    // The anchor lies above the clicked box: the range is still walked upwards from the lower key.
    view_->SelectRange(pane, earlyBox);
    EXPECT_THAT(Selected(), ElementsAre(series, first, last));
    EXPECT_EQ(gSelection.Count(), 3);
}

}  // namespace
}  // namespace qv
