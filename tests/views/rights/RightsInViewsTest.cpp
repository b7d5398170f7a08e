// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/Error.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/textbuf/TextCache.h"
#include "support/Consistency.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/WhoCat.h"
#include "views/ViewDesktop.h"
#include "views/daily/DailyCalPane.h"
#include "views/daily/DailyLayout.h"
#include "views/daily/DailyView.h"
#include "views/global/GlobalView.h"
#include "views/monthly/MonthlyPane.h"
#include "views/monthly/MonthlyView.h"
#include "views/pane/IndexScrollBar.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/OpenTimeGeometry.h"
#include "views/scheduler/opentime/OpenTimePane.h"
#include "views/scheduler/opentime/SchedulerCalendar.h"
#include "views/scheduler/zoom/SchedulerZoomView.h"
#include "views/tasks/TaskView.h"
#include "views/weekly/WeekDays.h"
#include "views/weekly/WeekPane.h"
#include "views/weekly/WeeklyView.h"
#include "views/zoom/MonthlyZoomView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Ann's entries in Bob's views. What Bob may not view he sees only as time taken, in no view, tip or zoom
// with its text; what he may not modify no drop changes, while a drop that only makes him an entry of his own
// from one he may view stays his to make.

namespace qv {
namespace {

// Every private text holds this, and nothing else that the views show does.
constexpr std::string_view kSecret = "SECRET";
// Minutes after midnight, 10 * 60 = 600 for ten o'clock. SetUp gives it to March() as the start of
// the private meeting, and the zoom test compares it with timeOfDay of a box, so both must keep
// counting in minutes.
constexpr int kTen = 10 * kMinutesPerHour;

// Turns an entry into one that runs on over the given number of further days. It reads the main
// date already in the buffers, so it has to be combined after On(). SpanningDays(2) on 13 March
// gives a daily pattern from the 13th to the 15th and stores 2 * 2 = 4 as the schedule's end.
EntryEdit SpanningDays(int more)
{
    // The capture is by value because the edit runs later, inside AddEntry, when the parameter no
    // longer exists.
    return [=](EntryBuffers& entry) {
        RecurrencePattern pattern = RecurrencePattern::Daily();
        pattern.SetPriority(0xFF);
        pattern.SetType(EntryType::Schedule);
        const PackedDateTime first = entry.header.mainDate.DateOnly();
        entry.recurrence = {pattern, first, AddDays(first, more)};
        entry.header.hasRepeatKey = 1;
        entry.header.schedule.end = static_cast<std::uint16_t>(2 * more);
    };
}

/// Everything a widget and its children say in words: texts, tips, titles and accessible names.
std::string WidgetWords(const QWidget& widget)
{
    // The search for children goes through the whole tree below the widget, hidden ones included,
    // but leaves out the widget itself, which is why the list starts with it. Each text ends with
    // a line feed, so two neighbouring texts cannot join into a word that neither of them holds.
    std::string words;
    const auto add = [&](const QString& text) { words += text.toStdString() + '\n'; };
    std::vector<const QWidget*> all{&widget};
    for (const QWidget* child : widget.findChildren<QWidget*>())
        all.push_back(child);
    for (const QWidget* each : all) {
        add(each->windowTitle());
        add(each->toolTip());
        add(each->statusTip());
        add(each->whatsThis());
        add(each->accessibleName());
        add(each->accessibleDescription());
        // The text property belongs to the concrete class, so labels and buttons are told apart by
        // cast. Words that another kind of widget holds as its content are not collected here.
        if (const auto* label = qobject_cast<const QLabel*>(each))
            add(label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(each))
            add(button->text());
    }
    return words;
}

/// Every string in the pane's text cache, which holds what its rows paint.
std::string PaintedWords(TViewPane& pane)
{
    // A pane without a block, or one whose cache cannot be opened, gives an empty string, in which
    // no secret can be found. The tests therefore also look for known text in what has been
    // gathered, so that a run which read nothing does not pass.
    std::string words;
    TTextCache& cache = pane.Cache();
    if (!cache.HasBlock())
        return words;
    if (!cache.Open(pane.width(), pane.height(), 8, 16))
        return words;
    // Reading goes on until the cache returns no text. That normal end leaves an error behind,
    // which is cleared below so that the next check does not take it for a failure of its own.
    while (const auto text = cache.ReadNext(cache.BlockSize() + 1))
        words += *text + '\n';
    cache.Close();
    ErrorCode = Error::None;  // the end of the block
    return words;
}

// SetUp stores entries assigned to Ann in pairs of kinds, some closed to Bob and some that he may
// view but not modify, then opens the station as Bob. The tests open views through Show and pass
// each window to ExpectNoSecretIn, which fills the panes, searches their words and returns the
// listed records. painted_ and tipsSeen_ gather over the windows of one test and show at its end
// that there was something to search.
class RightsInViews : public TViewDesktopTest<TNetworkDatabaseTest> {
protected:
    RightsInViews() : TViewDesktopTest<TNetworkDatabaseTest>({1300, 1000}) {}

    // The entries must be stored before the station is opened as Bob, and their rights are checked
    // after it, since CanView and CanModify are asked for Bob's session. A failed ASSERT here
    // keeps the test's body from running.
    void SetUp() override
    {
        TViewDesktopTest<TNetworkDatabaseTest>::SetUp();
        // The item is copied out of the lists and captured by value, so the edits built from it do
        // not depend on the lists staying as they are. ANN must be in the lists, as the result of
        // Find is dereferenced at once.
        const WhoCatItem ann = *session_.lists.Find(kAssigneeKinds, "ANN");
        const EntryEdit forAnn = [ann](EntryBuffers& entry) {
            entry.whoCat.items.assignees = Selection({ann}).assignees;
        };
        // Both rights are cleared explicitly, so the entry is closed whatever rights a new one
        // starts with. The next edit sets viewing and clears modifying for the same reason.
        const EntryEdit hidden = forAnn + [](EntryBuffers& entry) {
            entry.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
        };
        const EntryEdit viewable = forAnn + [](EntryBuffers& entry) {
            entry.header.rights.Set(Right::EveryoneViews);
            entry.header.rights.Clear(Right::EveryoneModifies);
        };
        // The private entries differ in kind because the views handle each differently: a timed
        // meeting, an untimed one, an open task, a weekly series, one over several days and a
        // finished task. Each text starts with the word that kSecret looks for.
        secretMeeting_ =
            AddEntry(EntryType::Schedule, "SECRET merger talk", On(March(12, kTen)) + Lasting(60) + hidden);
        secretUntimed_ = AddEntry(EntryType::Schedule, "SECRET doctor", On(March(13, kNoTime)) + hidden);
        secretTask_ = AddEntry(EntryType::Task, "SECRET letter", On(March(12)) + hidden);
        // The series falls on the Wednesdays 5, 12, 19 and 26 March, at three for half an hour.
        // The 12th puts it beside the private meeting in the Scheduler, and the 19th gives the
        // drops an occurrence that is not the first.
        secretSeries_ =
            AddEntry(EntryType::Schedule, "SECRET lessons",
                     On(March(5, 15 * kMinutesPerHour)) + Lasting(30) + Wednesdays(5, 26) + hidden);
        secretTrip_ =
            AddEntry(EntryType::Schedule, "SECRET trip", On(March(13, kNoTime)) + SpanningDays(2) + hidden);
        secretDone_ = AddEntry(
            EntryType::Task, "SECRET done", On(March(10)) + hidden + [](EntryBuffers& entry) {
                entry.header.typeByte.Set(TypeFlag::Finished);
                entry.header.task.finished = March(11, kFinishedMinute);
            });
        openMeeting_ = AddEntry(EntryType::Schedule, "open call",
                                On(March(12, 14 * kMinutesPerHour)) + Lasting(30) + viewable);
        openTask_ = AddEntry(EntryType::Task, "open report", On(March(12)) + viewable);
        // It shares its Wednesdays with the private lessons, so on 19 March a view has one series
        // to list and another to leave out.
        openSeries_ =
            AddEntry(EntryType::Schedule, "open standup",
                     On(March(5, 11 * kMinutesPerHour)) + Lasting(15) + Wednesdays(5, 26) + viewable);
        // The message gets neither of the two edits. That Bob, its recipient, may view but not
        // modify it is checked below with the open entries.
        note_ = AddEntry(EntryType::Message, "call me back", SentTo({kBob}));
        // A record id of 0 stands for an entry that could not be added. Without this check a later
        // "is not listed" would pass for an entry that never existed.
        ASSERT_TRUE(secretMeeting_ && secretUntimed_ && secretTask_ && secretSeries_ && secretTrip_ &&
                    secretDone_ && openMeeting_ && openTask_ && openSeries_ && note_);
        ASSERT_TRUE(station_.OpenAs("BOB"));
        // Proves the premise on the entries themselves. Should a view test fail afterwards, the
        // fault lies in what the view does with the rights and not in how the entries were set up.
        for (const RecordId record : Secrets()) {
            const TEntry entry = ReadEntry(record);
            ASSERT_EQ(entry.recordId, record);
            ASSERT_FALSE(entry.CanView() || entry.CanModify()) << record;
        }
        for (const RecordId record : {openMeeting_, openTask_, openSeries_, note_}) {
            const TEntry entry = ReadEntry(record);
            ASSERT_TRUE(entry.CanView() && !entry.CanModify()) << record;
        }
    }

    // Reads the ids that SetUp stored; before it has run, the list would hold zeros.
    std::vector<RecordId> Secrets() const
    {
        return {secretMeeting_, secretUntimed_, secretTask_, secretSeries_, secretTrip_, secretDone_};
    }

    // Returns the view under its own type, so a caller can create and use it in one expression.
    // The wait matters because ExpectNoSecretIn skips panes that are not visible. EXPECT is used
    // since ASSERT needs a function that returns nothing.
    template <typename View>
    View* Show(View* view, QSize size = {1100, 850})
    {
        desktop_.addSubWindow(view);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }

    /// Bob's Scheduler, choosing Ann and Bob, from 12 March.
    TSchedulerView* OpenScheduler()
    {
        auto* view = Show(new TSchedulerView(gDatabase, QStringLiteral("Scheduler")));
        // A reference into the view's own search, so the choice of persons takes effect there. It
        // is made before the panes are laid out and the first day is set, so that both work with
        // Ann and Bob.
        auto& who = view->Search()->criteria.whoCat.assignees;
        who.isExplicit = true;
        who.selection = Selection({*session_.lists.Find(kAssigneeKinds, "ANN"),
                                   *session_.lists.Find(kAssigneeKinds, "BOB")})
                            .assignees;
        view->LayoutPanes();
        view->SetFirstDay(March(12));
        return view;
    }

    /// Opens the Scheduler's zoom window over 12 March from nine, for everyone it shows.
    static TSchedulerZoomView* ZoomScheduler(TSchedulerView& view)
    {
        // Slots are quarters of an hour: 36 * 15 = 540 minutes is nine o'clock, and slots 36 to 39
        // run until ten. Row 0 is the first day shown, 12 March after OpenScheduler. The
        // assignment replaces the whole selection, so nothing of an earlier one is left when the
        // zoom opens.
        RangeSelection& range = view.Selection();
        range = {.pane = scheduler::kUsedTime, .row = 0, .anchor = 36, .first = 36, .last = 39};
        view.ShowZoom(true, 0);
        return view.ZoomWindow();
    }

    static TMonthlyZoomView* ZoomMonth(TMonthlyView& view, PackedDateTime day)
    {
        // The day is translated into a cell of the grid, which must not be negative. The cell is
        // made the current one before the zoom opens on it, as if the user had gone there first.
        const int cell = view.Grid().CellOf(day);
        EXPECT_GE(cell, 0);
        view.GridPane()->SetCurrentCell(cell);
        view.ShowZoom(cell);
        return view.Zoom();
    }

    /// Fills every pane of the window afresh and checks its words, its rows' texts and the tips of its bars
    /// along their whole length; the records that the panes list come back.
    std::vector<RecordId> ExpectNoSecretIn(QWidget& window, const std::string& where)
    {
        // A record is added once for each box that holds it, so a series in the month grid appears
        // several times. Callers ask only whether a record is there, never how often.
        std::vector<RecordId> listed;
        // Panes of a layout that are hidden at the moment are passed over; what is checked is what
        // Bob could see.
        for (TViewPane* pane : window.findChildren<TViewPane*>()) {
            if (!pane->isVisible())
                continue;
            // The pane is made to read its entries anew before its boxes and its cache are
            // examined, so the check does not rest on what an earlier date or command left in
            // them.
            pane->Refresh(false, true);
            (void)pane->Fill();
            // The image itself is not examined. Rendering takes the pane through its painting once
            // more, and the words are then read from the cache.
            QImage image(pane->size(), QImage::Format_ARGB32);
            pane->render(&image);
            for (const TPaneColumn& column : pane->Columns())
                for (const TEntryBox& box : column.boxes)
                    if (!box.IsEmpty())
                        listed.push_back(box.record);
            const std::string painted = PaintedWords(*pane);
            // Kept beyond this window, so that a test can look at its end for the text of an open
            // entry and prove that painted words really arrive here.
            painted_ += painted;
            EXPECT_EQ(painted.find(kSecret), std::string::npos)
                << where << ", pane " << pane->Number() << ":\n"
                << painted;
            // A pane may have no vertical bar, and then it has no tips to gather. The bar is moved
            // through the pane, since the pane supplies the tip while its thumb is dragged.
            if (TIndexScrollBar* bar = pane->VerticalBar()) {
                const std::string tips = TipsAlong(*pane, *bar);
                EXPECT_EQ(tips.find(kSecret), std::string::npos) << where << ", tips:\n" << tips;
            }
        }
        // Bars that are no pane's own, as the month grid's.
        for (TIndexScrollBar* bar : window.findChildren<TIndexScrollBar*>()) {
            // Here the bar is tracked directly and at each position, without the larger steps of
            // TipsAlong. Both ends of its range are included.
            std::string tips;
            for (int position = bar->minimum(); position <= bar->maximum(); ++position) {
                bar->Track(position);
                if (bar->HasTip()) {
                    tips += bar->TipText().toStdString() + '\n';
                    ++tipsSeen_;
                }
            }
            // The tip is taken down and the error cleared, so that neither carries over into the
            // next bar or the next window.
            bar->DestroyTip();
            ErrorCode = Error::None;
            EXPECT_EQ(tips.find(kSecret), std::string::npos) << where << ", tips:\n" << tips;
        }
        // Read last, when the panes have been filled and the bars moved, so that titles and labels
        // which follow the contents are up to date.
        const std::string words = WidgetWords(window);
        EXPECT_EQ(words.find(kSecret), std::string::npos) << where << ", its widgets:\n" << words;
        return listed;
    }

    /// The tips that dragging the thumb shows, from one end of the bar to the other.
    std::string TipsAlong(TViewPane& pane, TIndexScrollBar& bar)
    {
        std::string tips;
        // About a dozen stops are enough for a long list. A range of 0 to 100 moves by 100 / 12 =
        // 8 and stops at 0, 8 and so on up to 96. A range shorter than 12 would give a step of 0
        // and a loop without end, hence the lower limit of 1.
        const int step = std::max(1, (bar.maximum() - bar.minimum()) / 12);
        for (int position = bar.minimum(); position <= bar.maximum(); position += step) {
            pane.VerticalScroll(TViewPane::ScrollAction::ThumbTrack, position);
            if (bar.HasTip()) {
                tips += bar.TipText().toStdString() + '\n';
                ++tipsSeen_;
            }
        }
        bar.DestroyTip();
        ErrorCode = Error::None;
        return tips;
    }

    // Ids of the entries closed to Bob, 0 until SetUp has added them. A new one must also go into
    // Secrets(), or the tests will not look for it.
    RecordId secretMeeting_ = 0, secretUntimed_ = 0, secretTask_ = 0, secretSeries_ = 0, secretTrip_ = 0,
             secretDone_ = 0;
    // Ids of the entries that Bob may view but not modify.
    RecordId openMeeting_ = 0, openTask_ = 0, openSeries_ = 0, note_ = 0;
    std::string painted_;  ///< all that the panes' rows painted
    // Counts the tips that were read. A search through no tips at all would find no secret either,
    // so tests ask for more than 0.
    int tipsSeen_ = 0;
};

bool Has(const std::vector<RecordId>& records, RecordId record)
{
    return std::ranges::find(records, record) != records.end();
}

// The planners and lists leave out what Bob may not view; only the Scheduler shows it, as time taken.
TEST_F(RightsInViews, ThePlannersAndTheirZoomsListNothingOfWhatBobMayNotView)
{
    // Checks in both directions: the open entries must be there and the private ones must not. The
    // first half keeps an empty or unfilled window from passing.
    const auto expectListed = [&](const std::vector<RecordId>& listed, const std::vector<RecordId>& open,
                                  const std::string& where) {
        for (const RecordId record : open)
            EXPECT_TRUE(Has(listed, record)) << where << " lists " << record;
        for (const RecordId record : Secrets())
            EXPECT_FALSE(Has(listed, record)) << where << " lists " << record;
    };
    auto* daily = Show(new TDailyView(gDatabase, QStringLiteral("Daily Planner")));
    // The 12th holds the private meeting and task, the 13th the untimed entry and the start of the
    // trip, the 14th a day in the middle of the trip, and the 19th a later lesson of the series.
    for (const int day : {12, 13, 14, 19}) {
        daily->SetViewDate(March(day));
        const std::string where = "Daily Planner, " + std::to_string(day) + " March";
        // On the 13th and 14th there is nothing that Bob may view, so for those days only the
        // absence of the private entries is checked.
        const auto open = day == 12   ? std::vector{openMeeting_, openTask_, openSeries_}
                          : day == 19 ? std::vector{openSeries_}
                                      : std::vector<RecordId>{};
        expectListed(ExpectNoSecretIn(*daily, where), open, where);
    }

    auto* weekly = Show(new TWeeklyView(gDatabase, QStringLiteral("Weekly Planner")));
    weekly->ShowWeekOf(March(12));
    expectListed(ExpectNoSecretIn(*weekly, "Weekly Planner"), {openMeeting_, openTask_, openSeries_},
                 "Weekly Planner");

    // No date is set here; the expected entries require that the view opens on March by itself.
    auto* monthly = Show(new TMonthlyView(gDatabase, QStringLiteral("Monthly Planner")));
    expectListed(ExpectNoSecretIn(*monthly, "Monthly Planner"), {openMeeting_, openTask_, openSeries_},
                 "Monthly Planner");
    // On the 12th and the 19th the open series is required. Whether the zoom also lists the open
    // call and the report of the 12th is left unchecked.
    for (const int day : {12, 13, 19}) {
        TMonthlyZoomView* zoom = ZoomMonth(*monthly, March(day));
        ASSERT_NE(zoom, nullptr);
        const std::string where = "Monthly zoom window, " + std::to_string(day) + " March";
        expectListed(ExpectNoSecretIn(*zoom, where),
                     day == 13 ? std::vector<RecordId>{} : std::vector{openSeries_}, where);
        // Closed before the next round, so that each day gets a window opened for it.
        monthly->CloseZoom();
    }
    // What Bob may view is painted with its text, so the search for the others' text would have found it.
    EXPECT_NE(painted_.find("open call"), std::string::npos);
    EXPECT_NE(painted_.find("open standup"), std::string::npos);
    // The same proof for the tips: at least one was shown and searched.
    EXPECT_GT(tipsSeen_, 0);
}

TEST_F(RightsInViews, TheListsListNothingOfWhatBobMayNotView)
{
    auto* tasks = Show(new TTaskView);
    const auto listedTasks = ExpectNoSecretIn(*tasks, "Task List");
    EXPECT_TRUE(Has(listedTasks, openTask_));
    EXPECT_FALSE(Has(listedTasks, secretTask_));
    auto* finished = Show(new TTaskView);
    // Finished tasks are reached through this command. secretDone_ is the private entry with the
    // finished flag, so it is looked for in a window of its own.
    finished->ViewMenuCommand(CommandId::FinishedTasks);
    EXPECT_FALSE(Has(ExpectNoSecretIn(*finished, "finished Task List"), secretDone_));
    auto* global = Show(new TGlobalView);
    const auto listed = ExpectNoSecretIn(*global, "Global List");
    EXPECT_TRUE(Has(listed, openMeeting_) && Has(listed, openTask_));
    for (const RecordId record : Secrets())
        EXPECT_FALSE(Has(listed, record)) << "Global List lists " << record;
}

TEST_F(RightsInViews, TheSchedulerCountsWhatBobMayNotViewAsBusyAndItsZoomLeavesItOut)
{
    TSchedulerView* view = OpenScheduler();
    // Slots of a quarter of an hour: 40 * 15 = 600 minutes is ten o'clock, so 40 to 43 reach
    // eleven, and 60 and 61 cover the half-hour from three. Both entries are closed to Bob, yet
    // their time has to count as busy.
    const TBusyMaps& maps = view->Maps();
    ASSERT_EQ(maps.PersonCount(), 2);
    // Ann's private meeting from ten to eleven on the first row, and her private lessons at three.
    for (const int slot : {40, 41, 42, 43, 60, 61})
        EXPECT_TRUE(maps.Busy(0, 0).IsSet(slot)) << slot;
    // The returned records are not used, because the Scheduler may count private entries. What it
    // must not do is show their text.
    ExpectNoSecretIn(*view, "Scheduler");

    TSchedulerZoomView* zoom = ZoomScheduler(*view);
    ASSERT_NE(zoom, nullptr);
    const auto listed = ExpectNoSecretIn(*zoom, "Scheduler zoom window");
    EXPECT_TRUE(Has(listed, openSeries_));
    for (const RecordId record : Secrets())
        EXPECT_FALSE(Has(listed, record)) << "Scheduler zoom window lists " << record;
    // Its empty half-hours from ten to eleven show the private meeting as time taken; nine is free.
    std::map<int, bool> free;
    // Gathers the empty boxes by their time of day, each with whether it is marked as a free slot.
    // Boxes with an entry are skipped, so a private meeting that had been listed would leave its
    // half-hours missing here.
    for (const TEntryBox& box : zoom->Panes().front().pane->CurrentColumn()->boxes)
        if (box.IsEmpty())
            free[box.timeOfDay] = (box.state & TEntryBox::kFreeSlot) != 0;
    // Asserted before the lookups, because operator[] adds a missing time with the value false.
    // The two checks for "not free" would then pass for half-hours that the zoom never showed.
    ASSERT_TRUE(free.contains(9 * 60) && free.contains(kTen) && free.contains(kTen + 30));
    EXPECT_TRUE(free[9 * 60]);
    EXPECT_FALSE(free[kTen]);
    EXPECT_FALSE(free[kTen + 30]);
    EXPECT_NE(painted_.find("open standup"), std::string::npos);
    EXPECT_GT(tipsSeen_, 0);
}

/// Where a drop lands: a view, and a point of the screen over the place.
struct DropSpot {
    // Stays null when a place sets no view; the loop over the drops asserts that it is set.
    TViewWindow* view = nullptr;
    QPoint point;
};

// In coordinates of the screen, as DragInfo carries a global point and not one of the widget.
QPoint CentreOf(const QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

// The calendar is found by its object name, "calendar". If there is none, the test is marked as
// failed and the point is (0, 0), so that no null pointer is followed.
QPoint CalendarOf(const TCalPane& pane)
{
    const auto* calendar = pane.findChild<QWidget*>(QStringLiteral("calendar"));
    EXPECT_NE(calendar, nullptr);
    return calendar != nullptr ? CentreOf(*calendar) : QPoint();
}

// The slot's rectangle depends on the row and on the first hour that the pane shows at the moment,
// so it is asked for at each drop. The cast to a reference throws std::bad_cast when the pane is
// of another type.
QPoint SlotOf(TSchedulerView& view, int pane, int row, int slot)
{
    const auto& target = dynamic_cast<const TOpenTimePane&>(*view.Pane(pane));
    return target.mapToGlobal(
        target.Metrics().SlotRect(target.RowRect(row), target.FirstHour(), slot).center());
}

// Runs a table of drops over open views. Each round compares the stored entries before and after;
// where Ann's entry is refused, it drops a comparable one of Bob's on the same place, so that a
// refusal cannot come from a point that takes nothing.
TEST_F(RightsInViews, NoDropChangesWhatBobMayNotModifyAndCopiesOnlyWhatHeMayView)
{
    auto* daily = Show(new TDailyView(gDatabase, QStringLiteral("Daily Planner")));
    daily->SetViewDate(March(19));
    auto* weekly = Show(new TWeeklyView(gDatabase, QStringLiteral("Weekly Planner")));
    weekly->ShowWeekOf(March(19));
    auto* monthly = Show(new TMonthlyView(gDatabase, QStringLiteral("Monthly Planner")));
    auto* tasks = Show(new TTaskView, {700, 500});
    auto* finished = Show(new TTaskView, {700, 500});
    finished->ViewMenuCommand(CommandId::FinishedTasks);
    TSchedulerView* scheduler = OpenScheduler();
    // Bob's own entries, which the same drops do change: the places take drops, and refuse Ann's only.
    const RecordId bobsMeeting =
        AddEntry(EntryType::Schedule, "Bob's call", On(March(12, 9 * 60)) + Lasting(30));
    const RecordId bobsTask = AddEntry(EntryType::Task, "Bob's task", On(March(12)));
    // An occurrence on each day from 1 to 31 March, so that a fresh one is at hand for every drop
    // that needs one.
    const RecordId bobsSeries = AddEntry(
        EntryType::Schedule, "Bob's walk", On(March(1, 16 * 60)) + [](EntryBuffers& entry) {
            entry.recurrence = {RecurrencePattern::Daily(), March(1), March(31)};
        });
    ASSERT_TRUE(bobsMeeting && bobsTask && bobsSeries);

    // Functions and not finished points, because a place can move or vanish between drops: the
    // zoom windows are closed after each round and opened again here. The names are the keys that
    // the table of drops uses.
    const std::map<std::string, std::function<DropSpot()>> places = {
        {"Daily calendar",
         [&] {
             return DropSpot{daily, CalendarOf(daily->CalendarPane())};
         }},
        {"Daily time slot",
         [&] {
             return DropSpot{daily, CentreOf(*daily->Pane(daily::kSchedule))};
         }},
        {"Daily To Do",
         [&] {
             return DropSpot{daily, CentreOf(*daily->Pane(daily::kToDo))};
         }},
        {"Daily Upcoming",
         [&] {
             return DropSpot{daily, CentreOf(*daily->Pane(daily::kUpcoming))};
         }},
        {"Weekly day",
         [&] {
             return DropSpot{weekly, CentreOf(*weekly->Pane(4))};
         }},
        {"Weekly calendar",
         [&] {
             return DropSpot{weekly, CalendarOf(weekly->WeekPane())};
         }},
        {"Monthly day",
         [&] {
             // The grid keeps a column for each cell, whose rectangle is relative to the grid; it
             // is mapped to the screen only here.
             TMonthlyPane& grid = *monthly->GridPane();
             const int cell = monthly->Grid().CellOf(March(20));
             return DropSpot{monthly,
                             grid.mapToGlobal(grid.Columns()[static_cast<std::size_t>(cell)].rect.center())};
         }},
        {"Monthly zoom",
         [&] {
             // Opens the zoom as part of finding the place, and fills its list before the point is
             // taken. The drop still goes to the monthly view, so the spot stays usable after this
             // zoom has been closed.
             TMonthlyZoomView* zoom = ZoomMonth(*monthly, March(20));
             TViewPane& list = *zoom->Panes().front().pane;
             list.Refresh(false, true);
             return DropSpot{monthly, CentreOf(list)};
         }},
        {"Scheduler Used Time",
         [&] {
             // Slot 50 is 50 * 15 = 750 minutes, half past twelve.
             return DropSpot{scheduler, SlotOf(*scheduler, scheduler::kUsedTime, 2, 50)};
         }},
        {"Scheduler attendee",
         [&] {
             return DropSpot{scheduler, SlotOf(*scheduler, scheduler::kAttendees, 1, 50)};
         }},
        {"Scheduler calendar",
         [&] {
             return DropSpot{scheduler, CalendarOf(*scheduler->Calendar())};
         }},
        {"Scheduler zoom",
         [&] {
             // As with the monthly zoom, the window is opened and filled first, and the Scheduler
             // itself is the view that takes the drop.
             TSchedulerZoomView* zoom = ZoomScheduler(*scheduler);
             TViewPane& list = *zoom->Panes().front().pane;
             list.Refresh(false, true);
             return DropSpot{scheduler, CentreOf(list)};
         }},
        {"Task List",
         [&] {
             return DropSpot{tasks, CentreOf(*tasks->Panes().front().pane)};
         }},
        {"finished Task List",
         [&] {
             return DropSpot{finished, CentreOf(*finished->Panes().front().pane)};
         }},
    };

    // What Bob drags: Ann's entries as the boxes of a planner hold them.
    const auto box = [](RecordId record, EntryType type, PackedDateTime date, bool occurrence = false) {
        // Sets what identifies the dragged entry: record, type, whether it is one occurrence of a
        // series, and date. The other members keep their defaults.
        TEntryBox dragged;
        dragged.record = record;
        dragged.SetType(type);
        dragged.SetOccurrence(occurrence);
        dragged.dateTime = date;
        return dragged;
    };
    const TEntryBox meeting = box(openMeeting_, EntryType::Schedule, March(12, 14 * kMinutesPerHour));
    const TEntryBox task = box(openTask_, EntryType::Task, March(12));
    // For an occurrence the date says which day of the series is dragged, here the one of 19
    // March.
    const TEntryBox occurrence = box(openSeries_, EntryType::Schedule, March(19, 11 * kMinutesPerHour), true);
    const TEntryBox message = box(note_, EntryType::Message, March(12));
    // Views list no box for these entries, as the tests above show. Building one by hand makes the
    // drop itself decide on the rights.
    const TEntryBox secret = box(secretMeeting_, EntryType::Schedule, March(12, kTen));
    const TEntryBox secretTask = box(secretTask_, EntryType::Task, March(12));
    const TEntryBox secretOccurrence =
        box(secretSeries_, EntryType::Schedule, March(19, 15 * kMinutesPerHour), true);

    // Raised before use, so the first occurrence dragged is that of 2 March. A drop can change the
    // day it took, so none is used twice. The table has nine refused occurrences, which reach 10
    // March; the series would last until the 31st.
    int occurrenceDay = 1;
    const auto bobs = [&](EntryType type, bool ofSeries) {
        if (ofSeries)
            return box(bobsSeries, EntryType::Schedule, March(++occurrenceDay, 16 * 60), true);
        // The date is read from the database each time, since earlier drops may have moved the
        // entry. A type other than Task gives Bob's meeting.
        return type == EntryType::Task
                   ? box(bobsTask, EntryType::Task, ReadEntry(bobsTask).Header().mainDate)
                   : box(bobsMeeting, EntryType::Schedule, ReadEntry(bobsMeeting).Header().mainDate);
    };

    // A copy makes Bob an entry of his own; anything else would change Ann's and is refused.
    enum Outcome { Refused, Copies };
    // A meeting or an occurrence is refused at each place, because the drop would move it. A task
    // copies where it lands on a time and becomes a meeting, and the message copies wherever it is
    // dropped. The same task closed to Bob is refused even there. Each place must be a key of the
    // map above, or at() throws.
    const struct {
        const char* place;
        TEntryBox dragged;
        Outcome outcome;
    } drops[] = {
        {"Daily calendar", meeting, Refused},
        {"Daily calendar", task, Refused},
        {"Daily calendar", occurrence, Refused},
        {"Daily time slot", meeting, Refused},
        {"Daily time slot", occurrence, Refused},
        {"Daily time slot", task, Copies},
        {"Daily time slot", secretTask, Refused},
        {"Daily time slot", message, Copies},
        {"Daily To Do", task, Refused},
        {"Daily To Do", message, Copies},
        {"Daily Upcoming", meeting, Refused},
        {"Daily Upcoming", task, Refused},
        {"Daily Upcoming", message, Copies},
        {"Weekly day", meeting, Refused},
        {"Weekly day", occurrence, Refused},
        {"Weekly day", task, Refused},
        {"Weekly day", secret, Refused},
        {"Weekly day", message, Copies},
        {"Weekly calendar", meeting, Refused},
        {"Weekly calendar", secretOccurrence, Refused},
        {"Monthly day", meeting, Refused},
        {"Monthly day", occurrence, Refused},
        {"Monthly day", task, Refused},
        {"Monthly day", message, Copies},
        {"Monthly zoom", meeting, Refused},
        {"Monthly zoom", occurrence, Refused},
        {"Monthly zoom", secret, Refused},
        {"Monthly zoom", message, Copies},
        {"Scheduler Used Time", meeting, Refused},
        {"Scheduler Used Time", occurrence, Refused},
        {"Scheduler Used Time", secret, Refused},
        {"Scheduler Used Time", task, Copies},
        {"Scheduler Used Time", secretTask, Refused},
        {"Scheduler attendee", meeting, Refused},
        {"Scheduler attendee", secretOccurrence, Refused},
        {"Scheduler attendee", task, Copies},
        {"Scheduler calendar", meeting, Refused},
        {"Scheduler calendar", task, Refused},
        {"Scheduler zoom", meeting, Refused},
        {"Scheduler zoom", occurrence, Refused},
        {"Scheduler zoom", secret, Refused},
        {"Scheduler zoom", task, Copies},
        {"Task List", task, Refused},
        {"Task List", secretTask, Refused},
        {"finished Task List", task, Refused},
        {"finished Task List", secretTask, Refused},
    };
    for (const auto& [place, dragged, outcome] : drops) {
        const std::string what = std::string(place) + ", record " + std::to_string(dragged.record);
        // Taken anew in each round, as copies and Bob's own drops change the database from one
        // round to the next.
        const auto before = ReadAllStoredEntries(session_.engine);
        const DropSpot spot = places.at(place)();
        ASSERT_NE(spot.view, nullptr) << what;
        DragInfo drag;
        drag.globalPoint = spot.point;
        drag.box = dragged;
        const bool dropped = spot.view->DropEntry(drag);
        // A refusal may leave an error set, which must not disturb the reading that follows.
        ErrorCode = Error::None;
        auto after = ReadAllStoredEntries(session_.engine);
        for (const auto& [record, entry] : after)
            EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::None)
                << what << ": record " << record << " stays locked";
        // Returning false is not enough: the stored entries are compared as a whole, which would
        // also reveal an unwanted new entry or a change to a record other than the dragged one.
        if (outcome == Refused) {
            EXPECT_FALSE(dropped) << what;
            EXPECT_TRUE(after == before) << what << ": the database changed";
            // The same place takes the same kind of entry of Bob's own.
            monthly->CloseZoom();
            scheduler->ShowZoom(false, 0);
            DragInfo own;
            own.box = bobs(dragged.Type(), dragged.IsOccurrence());
            // The place is looked up again because the zoom windows have just been closed, and the
            // first point may no longer lie over anything.
            own.globalPoint = places.at(place)().point;
            EXPECT_TRUE(spot.view->DropEntry(own))
                << what << ": Bob's own " << own.box.record << " is refused too";
            ErrorCode = Error::None;
            EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, own.box.record), LockType::None)
                << what;
        } else {
            EXPECT_TRUE(dropped) << what;
            // One more entry than before this drop, while the dragged one stays as it was: a copy
            // and not a move.
            EXPECT_EQ(after.size(), before.size() + 1) << what << ": no entry was made";
            EXPECT_TRUE(after.at(dragged.record) == before.at(dragged.record))
                << what << ": the dragged entry changed";
        }
        // The next round begins without zoom windows, whichever place this one used.
        monthly->CloseZoom();
        scheduler->ShowZoom(false, 0);
    }
}

}  // namespace
}  // namespace qv
