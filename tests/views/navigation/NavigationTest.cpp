/*
 * Tries out moving through dates and selecting entries in a view. The plain tests run tables of
 * cases through the date and key functions without a window. The Selecting tests open a database,
 * put a one-pane list view on a desktop, call the view as a command would and read what that left
 * behind: the selection, the error code or the pane's top box. Selection, error code and find-date
 * prompt outlive a single call, so they are emptied or checked where a test depends on them.
 */
#include "views/navigation/Navigation.h"

#include "editing/ui/editor/TextEditor.h"
#include "entries/selection/EntrySelection.h"
#include "search/SearchPrompts.h"
#include "search/ViewSearch.h"
#include "storage/Error.h"
#include "storage/keyindex/KeyEncoders.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/inplace/InPlaceEditor.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/FindDatePrompt.h"
#include "views/navigation/Selecting.h"

#include <QMdiArea>

namespace qv {
namespace {

using testing::ElementsAre;

TEST(ScanTime, StartsOneDayWeekOrMonthBeyondWhatTheViewShows)
{
    using V = ViewType;
    // The table holds the edges where a step goes wrong first: ends of months and years, 29
    // February 2032, and the limits of the date range. A step past a limit stays on it: December
    // 2099 forward would give 1 January 2100 and gives 31 December 2099, January 1753 backward
    // gives 1 January 1753.
    const struct {
        ViewType view;
        PackedDateTime shown;
        bool backward;
        // Going backward the start carries kNoTime, which sorts as the end of its day, so entries
        // at any hour of that day still lie ahead of the scan.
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
    // The two dates differ so that the answer shows which one was taken. The minute 600 of the
    // finished date must be gone from the answer, which is a day only.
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
        // The finished date is filled in for the unfinished rows too, so the result has to come
        // from the type and the Finished flag, not from a date that happens to be there.
        entry.Header().task.finished = done;
        entry.Header().typeByte.Set(TypeFlag::Finished, finished);
        EXPECT_EQ(ScanAnswer(entry), answer) << static_cast<int>(type);
        EXPECT_EQ(DailyScanStopsAt(entry), dailyStops) << static_cast<int>(type);
    }
}

// A day key is a place to start reading, not the key of an entry. It has to sort before the day's
// entries when the index is read forward and after them when it is read backward, which the filler
// bytes bring about.
TEST(GoToDate, BuildsTheKeyOfTheDayForThePanesIndex)
{
    const PackedDateTime day{2031, 3, 12, 600};
    const IndexKey ascending = *DayKey(IndexKind::MainDate, day, false);
    // The 600 minutes passed in are dropped: the key's date part says minute 0, and zeros from
    // byte 4 on keep it below longer keys of the same day.
    EXPECT_EQ(GetKeyDate(ascending), day.WithMinute(0));
    EXPECT_TRUE(std::all_of(ascending.begin() + 4, ascending.end(), [](auto b) { return b == 0x00; }));

    // The Overdue list runs backward: the status key of the day's last minute, then 0xFF filler.
    const IndexKey overdue = *DayKey(IndexKind::OpenTasks, day, true);
    const IndexKey status = MakeStatusKey(day.WithMinute(kNoTime), 0);
    EXPECT_TRUE(std::equal(overdue.begin(), overdue.begin() + 5, status.begin()));
    EXPECT_TRUE(std::all_of(overdue.begin() + 5, overdue.end(), [](auto b) { return b == 0xFF; }));

    // Where names follow the date, the bare day must still sort below the first person's key. The
    // indexes in the loop have no day to look for and give no key, so the result has to be tested
    // before it is dereferenced.
    EXPECT_LT(*DayKey(IndexKind::DayAndPerson, day, false), MakeDateNameKey("AARON", 0, day));
    for (const IndexKind undated : {IndexKind::ListOrder, IndexKind::Person, IndexKind::Zip})
        EXPECT_FALSE(DayKey(undated, day, false).has_value());
}

/// A view with one pane over the main dates, as the planners and the Global List have.
class TListView : public TViewWindow {
public:
    // The panes are made in the constructor body, where virtual calls reach the overrides of
    // TListView, such as PlacePane, but not those of a class derived from it. TSearchedView thus
    // gets its panes before its own search exists.
    TListView() : TViewWindow(ViewType::GlobalList, QStringLiteral("Global List"))
    {
        EXPECT_TRUE(CreatePanes());
        ResetPanes(false);
    }
    using TViewWindow::SetCurrentDate;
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
        // The selection is global and may hold records of an earlier test.
        gSelection.Clear(true, false);
    }

    // The tests expect the records in the order they were added, whatever order a range or a walk
    // met them in.
    std::vector<RecordId> Selected() const { return gSelection.Bits().Elements(); }

    QMdiArea desktop_;
    TListView* view_ = nullptr;
};

// A series has a key for each of its days, so the walk meets "Walk" on 5, 12, 19 and 26 March and
// "Notes" on 5 and 12. Toggling at each meeting would leave both unselected; adding keeps them.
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

    // The range is found from record and key alone, so the boxes are built by hand and need not be
    // on the screen.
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

TEST_F(Selecting, ScanTimeFindsTheNextDayWithAnEntryAndAFinishedTaskByItsDateFinished)
{
    (void)AddEntry(EntryType::Schedule, "Dentist", On(March(20, 600)));
    (void)AddEntry(
        EntryType::RUrezu, "Timed", On(March(25)) + [](EntryBuffers& entry) {
            entry.header.typeByte.Set(TypeFlag::Finished);
            entry.header.task.finished = March(16, 600);
        });
    // The task is due on the 25th but finished on the 16th. From the 12th the scan therefore stops
    // at the 16th, and from the 20th it finds nothing, although the due date lies ahead.
    const struct {
        int shown;
        bool backward;
        std::optional<PackedDateTime> found;
    } cases[] = {
        {12, false, March(16)}, {16, false, March(20)},   {20, false, std::nullopt},
        {24, true, March(20)},  {16, true, std::nullopt},
    };
    for (const auto& [shown, backward, found] : cases) {
        view_->SetCurrentDate(March(shown));
        EXPECT_EQ(view_->ScanTime(backward), found) << shown << (backward ? " back" : " on");
        // Running off the end of the index is an ordinary answer and must not stay behind as an
        // error.
        EXPECT_EQ(ErrorCode, Error::None);
    }
}

/// A list view with a search of its own, whose user asks for one word.
class TSearchedView : public TListView {
public:
    TViewSearch* Search() override { return &search_; }

private:
    TViewSearch search_{gDatabase};
};

class OneWord : public TSearchPrompts {
public:
    std::optional<WordCriterion> AskWords(const std::optional<WordCriterion>&) override
    {
        return WordCriterion{"milk"};
    }
};

TEST_F(Selecting, ASearchByWordGivesTheTextAreaItsWordEvenBeforeItIsShown)
{
    (void)AddEntry(EntryType::Note, "Milk and eggs", On(March(12)));
    auto* searched = new TSearchedView;
    desktop_.addSubWindow(searched);
    OneWord prompts;
    EXPECT_TRUE(searched->RunSearch(SearchKind::Word, prompts));
    // The view has not been shown, so the editor must come from the search itself. The assertion
    // guards the two dereferences below.
    ASSERT_NE(searched->InPlaceEditor(), nullptr);
    EXPECT_EQ(searched->InPlaceEditor()->Editor().Search().findText, "milk");
    EXPECT_EQ(searched->InPlaceEditor()->Editor().Search().direction, 'E');
}

/// A view that takes every drop and then finds that the user may not change the entry.
class TRightsView : public TListView {
public:
    bool DropEntry(DragInfo&) override { return Fail(Error::AccessFailure); }
};

TEST_F(Selecting, ADropRefusedForWantOfRightsSaysSoAndLeavesNoError)
{
    auto* target = new TRightsView;
    desktop_.addSubWindow(target);
    // Only the target is filled in, as the drop is refused before anything else is needed.
    DragInfo drag;
    drag.target = target;
    EXPECT_FALSE(DropOnTarget(drag));
    EXPECT_THAT(user_.beeps, ElementsAre("You may not change this entry."));
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(Selecting, FindWaitsForItsDialogAndThenGoesToTheDayChosen)
{
    (void)AddEntry(EntryType::Schedule, "Early", On(March(4, 600)));
    const RecordId later = AddEntry(EntryType::Schedule, "Later", On(March(20, 600)));
    view_->resize(600, 440);
    view_->LayoutPanes();
    view_->ResetPanes(false);
    TViewPane& pane = *view_->CurrentPane();

    // No dialog yet: the command is greyed and does nothing.
    SetFindDatePrompt({});
    EXPECT_FALSE(view_->CanFind());
    view_->CmFind();

    std::optional<PackedDateTime> answer = March(20);
    // The prompt reads answer by reference, so changing the variable changes what the next Find
    // gets.
    SetFindDatePrompt([&](PackedDateTime, QWidget*) { return answer; });
    EXPECT_TRUE(view_->CanFind());
    view_->CmFind();
    ASSERT_TRUE(pane.Fill()) << static_cast<int>(ErrorCode);
    ASSERT_NE(pane.TopBox(), nullptr);
    EXPECT_EQ(pane.TopBox()->record, later);

    // Cancelled: the view stays where it is.
    answer.reset();
    // Moving to the 1st takes the later entry off the top; a cancelled Find that still jumped
    // would bring it back.
    view_->GoToDate(March(1));
    view_->CmFind();
    ASSERT_TRUE(pane.Fill()) << static_cast<int>(ErrorCode);
    ASSERT_NE(pane.TopBox(), nullptr);
    EXPECT_NE(pane.TopBox()->record, later);
    // The prompt refers to a local variable and must not outlive it.
    SetFindDatePrompt({});
}

}  // namespace
}  // namespace qv
