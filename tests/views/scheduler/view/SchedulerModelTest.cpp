// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "editing/schedule/FreeTimeSearch.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "search/SearchPrompts.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/scheduler/SchedulerDesktop.h"
#include "views/scheduler/SchedulerView.h"

#include <QTest>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// Random diaries of timed, untimed and multi-day appointments, tasks and series with occurrences cut out,
// assigned to names, to groups and to personal names of this member and of others: the Scheduler's busy
// time of each person, and the free time that Find Available Time finds in it, must be what counting the
// diary minute by minute gives.

namespace qv {
namespace {

// Day 0 of the model. The day numbers in Made, Bookings and FreeStretches count from here, and
// they match the view's rows only while the view's first day is this date.
constexpr PackedDateTime kMonday = March(10);
// Entries begin on days 0 to 23, except that a series may move on to its first chosen weekday.
// Series and entries of several days may run past the end, where FreeStretches no longer looks.
constexpr int kDays = 24;  // the days the diary fills and the model counts

PackedDateTime DayAfter(PackedDateTime day, int days)
{
    DateAdd(day, days, DateUnit::Days);
    return day.DateOnly();
}

// Weekdays are numbered 1 to 7 with the weekend at both ends. MakeSeries relies on the same
// numbering when it turns a weekday into a mask bit.
bool IsWeekend(PackedDateTime date)
{
    return GetWeekday(date) == 1 || GetWeekday(date) == 7;
}

/// One person as the model knows them.
struct Person {
    WhoCatKind kind;
    int item;
    bool operator<(const Person& other) const
    {
        return std::pair(kind, item) < std::pair(other.kind, other.item);
    }
    bool operator==(const Person&) const = default;
};

/// An entry of the diary as the test made it: the days it shows on, the minutes it takes there, for whom.
struct Made {
    std::set<int> days;     ///< from kMonday
    int start = 0;          ///< minute; kNoTime for none
    int length = 0;         ///< minutes; 0 for none
    bool wholeDay = false;  ///< over several days
    AssigneeSet assignees;
    bool mine = true;  ///< owned by the current member
};

// Answers the assignee prompt with a fixed criterion, so that RunSearch goes through without
// anyone at a dialog.
class TAskAssignees : public TSearchPrompts {
public:
    explicit TAskAssignees(Criterion<AssigneeSet> answer) : answer_(answer) {}
    std::optional<Criterion<AssigneeSet>> AskAssignees(const Criterion<AssigneeSet>&) override
    {
        return answer_;
    }

private:
    Criterion<AssigneeSet> answer_;
};

/// The view's Used Time rows, read as Find Available Time reads them.
class TViewRows : public TFreeTimeRows {
public:
    // The first day is remembered at construction, and Rewind goes back to it however far the
    // pages have moved. Set the view's first day before making one of these.
    explicit TViewRows(TSchedulerView& view) : view_(view), start_(view.FirstDay()) {}
    int PageRows() const override { return view_.PageRows(); }
    // Rows count from the view's current first day, so a row number means another date once
    // NextPage has been called.
    PackedDateTime DateOf(int row) const override { return DayAfter(view_.FirstDay(), row); }
    const TDayMap& UnionOf(int row) const override { return view_.Maps().Union(row); }
    // Always reports another page, so the rows themselves never end a search. The test's loop has
    // to stop on its own conditions.
    bool NextPage() override
    {
        view_.GatherNextPage();
        return true;
    }
    void Rewind() override { view_.GatherFrom(start_); }

private:
    TSchedulerView& view_;
    PackedDateTime start_;
};

// Builds the same diary twice, once in the database and once in made_, then compares the view's
// answers with those counted from made_. The seed fixes the whole sequence of draws, so a failure
// can be repeated from the seed in its message. Adding, removing or reordering a call to Below
// changes everything drawn after it.
class SchedulerModel : public TViewDesktopTest<TOpenDatabaseTest>,
                       public testing::WithParamInterface<unsigned> {
protected:
    SchedulerModel() : TViewDesktopTest<TOpenDatabaseTest>({1000, 760}), random_(GetParam()) {}

    void SetUp() override
    {
        TViewDesktopTest<TOpenDatabaseTest>::SetUp();
        const auto add = [&](WhoCatKind kind, const char* name) {
            // A failed expectation is only reported here and the number is still returned, because
            // the ASSERT macros cannot be used in a lambda that returns a value.
            const WhoCatResult added = WhoCatFindOrAdd(gDatabase, {.kind = kind, .name = name});
            EXPECT_EQ(added.outcome, AddOutcome::Added) << name;
            return added.item.number;
        };
        using enum WhoCatKind;
        ada_ = add(SharedAssigneeNames, "Ada");
        bob_ = add(SharedAssigneeNames, "Bob");
        cy_ = add(SharedAssigneeNames, "Cy");
        dee_ = add(SharedAssigneeNames, "Dee");
        team_ = add(SharedAssigneeGroups, "Team");
        pat_ = add(PersonalAssigneeNames, "Pat");
        lou_ = add(PersonalAssigneeNames, "Lou");
        kin_ = add(PersonalAssigneeGroups, "Kin");
        sharedNames_ = {ada_, bob_, cy_, dee_};
        personalNames_ = {pat_, lou_};
        // Team is Ada and Bob, and Kin is Pat alone. Concerns has these memberships written into
        // it, so a change here must be made there as well.
        WhoCatBitmap team;
        WhoCatSetBit(team, {SharedAssigneeNames, ada_});
        WhoCatSetBit(team, {SharedAssigneeNames, bob_});
        ASSERT_TRUE(WhoCatSetMembership(gDatabase, {SharedAssigneeGroups, team_}, team));
        WhoCatBitmap kin;
        WhoCatSetBit(kin, {PersonalAssigneeNames, pat_});
        ASSERT_TRUE(WhoCatSetMembership(gDatabase, {PersonalAssigneeGroups, kin_}, kin));
    }

    // Draws from 0 to n - 1. The argument must be positive, since zero would divide by zero.
    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    AssigneeSet RandomAssignees()
    {
        // The set may come out empty, and then the entry takes nobody's time. It may also hold Ada
        // both by name and through Team, which must still count as one booking for her.
        AssigneeSet set;
        for (const int name : sharedNames_)
            if (Below(4) == 0)
                set.sharedNames.Add(name);
        for (const int name : personalNames_)
            if (Below(4) == 0)
                set.personalNames.Add(name);
        if (Below(5) == 0)
            set.sharedGroups.Add(team_);
        if (Below(5) == 0)
            set.personalGroups.Add(kin_);
        return set;
    }

    void Add(EntryType type, Made made, EntryEdit edit)
    {
        const AssigneeSet assignees = made.assignees;
        // Someone else's entry gets member 3, or 4 when the current member is 3, so the owner
        // differs from the current member whichever number that is.
        const MemberNumber owner =
            made.mine ? gMemberNumber : static_cast<MemberNumber>(gMemberNumber == 3 ? 4 : 3);
        const EntryEdit whose = [=](EntryBuffers& entry) {
            entry.whoCat.items.assignees = assignees;
            entry.header.SetOwner(owner);
        };
        const RecordId record = AddEntry(type, "diary", edit + whose);
        ASSERT_NE(record, 0);
        // Reading the owner back makes sure the stored entry agrees with made.mine, on which the
        // counting of personal names depends.
        ASSERT_EQ(ReadEntry(record).Header().Owner(), owner);
        made_[record] = made;
    }

    /// About fifty entries over the days, a tenth of them someone else's.
    void MakeDiary()
    {
        for (int n = 0; n < 50; ++n) {
            Made made;
            made.assignees = RandomAssignees();
            made.mine = Below(10) != 0;
            const int day = Below(kDays);
            const PackedDateTime date = DayAfter(kMonday, day);
            // Of twenty values, 0 to 11 give a timed appointment, 12 and 13 an untimed one, 14 and
            // 15 a task, 16 an entry over several days, and 17 to 19 a series.
            const int kind = Below(20);
            if (kind < 12) {  // an appointment, not always on the quarter-hour
                // Starts fall between 7:00 and 18:55 in steps of five minutes. With at most 195
                // minutes to follow, the latest end is 22:10, so none of these crosses midnight.
                made.start = 7 * 60 + 5 * Below(12 * 12);
                made.length = Below(4) == 0 ? 0 : 5 * Below(40);
                made.days = {day};
                const int length = made.length;
                Add(
                    EntryType::Schedule, made, On(date.WithMinute(made.start)) + [=](EntryBuffers& entry) {
                        entry.header.schedule.end =
                            length == 0 ? ScheduleFields::kNoEnd : ScheduleFields::EndAfter(length);
                    });
            } else if (kind < 14) {  // no time of day: no time taken
                // Bookings skips the entry because its start is not below 1440, so the model
                // depends on kNoTime lying outside the minutes of a day.
                made.start = kNoTime;
                made.days = {day};
                Add(EntryType::Schedule, made, On(date.WithMinute(kNoTime)));
            } else if (kind < 16) {  // a task takes the quarter-hour of its time
                // Starts run from 8:00 to 16:45. The length stays 0, which Bookings counts as one
                // minute, enough to take the quarter-hour.
                made.start = 8 * 60 + 15 * Below(36);
                made.days = {day};
                Add(EntryType::Task, made, On(date.WithMinute(made.start)));
            } else if (kind < 17) {  // several days, each of them whole
                // One to three days are added to the first, so the entry covers two to four days
                // with both ends included. Day 5 with a span of 2 takes days 5, 6 and 7.
                const int span = 1 + Below(3);
                made.wholeDay = true;
                for (int d = day; d <= day + span; ++d)
                    made.days.insert(d);
                Add(
                    EntryType::Schedule, made, On(date.WithMinute(kNoTime)) + [=](EntryBuffers& entry) {
                        RecurrencePattern pattern = RecurrencePattern::Daily();
                        pattern.SetPriority(0xFF);
                        pattern.SetType(EntryType::Schedule);
                        entry.recurrence = {pattern, date, DayAfter(date, span)};
                        entry.header.hasRepeatKey = 1;
                        entry.header.schedule.end = static_cast<std::uint16_t>(2 * span);
                    });
            } else {
                MakeSeries(made, day);
            }
        }
    }

    /// Every day, or some weekdays, with one occurrence deleted and a stretch of them cut out.
    void MakeSeries(Made made, int from)
    {
        // Bit 0 stands for weekday 1 and bit 6 for weekday 7. The mask is never 0, otherwise the
        // loop that looks for the first occurrence would not end.
        const int mask = Below(3) == 0 ? 0x7F : 1 + Below(127);
        int first = from;
        // Moves the start on to a day the mask includes, so that the entry's own date is an
        // occurrence. With mask 2, which has weekday 2 alone, a start on weekday 5 moves on four
        // days.
        while ((mask >> (GetWeekday(DayAfter(kMonday, first)) - 1) & 1) == 0)
            ++first;
        // The last day is 7 to 30 days after the first, so the first day's weekday comes round at
        // least twice and a series has at least two occurrences.
        const int last = first + 7 + Below(kDays);
        std::vector<int> occurrences;
        for (int d = first; d <= last; ++d)
            if ((mask >> (GetWeekday(DayAfter(kMonday, d)) - 1) & 1) != 0)
                occurrences.push_back(d);
        made.start = 7 * 60 + 15 * Below(40);
        made.length = 15 + 15 * Below(8);
        made.days = {occurrences.begin(), occurrences.end()};
        const int length = made.length;
        const PackedDateTime firstDate = DayAfter(kMonday, first);
        const PackedDateTime lastDate = DayAfter(kMonday, last);
        Add(
            EntryType::Schedule, made, On(firstDate.WithMinute(made.start)) + [=](EntryBuffers& entry) {
                entry.recurrence = {{RecurrenceKind::Weekly, 0, mask}, firstDate, lastDate};
                entry.header.schedule.end = ScheduleFields::EndAfter(length);
            });
        // Takes the highest record number to be the entry just added, which holds as long as
        // AddEntry gives out rising numbers. The changes below go to the stored copy, since made
        // is a separate one that Bookings never sees.
        const RecordId record = made_.rbegin()->first;
        Made& stored = made_.rbegin()->second;
        const SeriesId series = ReadEntry(record).SeriesOf();
        const auto count = static_cast<int>(occurrences.size());
        if (count > 1) {
            // The same occurrence is removed from the database and from the model, which keeps the
            // two diaries equal.
            const int gone = occurrences[static_cast<std::size_t>(Below(count))];
            ASSERT_TRUE(gDatabase.repeatTable.ExcludeOccurrence(series, DayAfter(kMonday, gone)));
            stored.days.erase(gone);
        }
        if (count > 4) {
            // Picks two occurrences with at least one between them, and high never passes count -
            // 1. With five occurrences, low is 0 or 1, and a low of 1 allows a high of 3 or 4.
            const int low = Below(count - 3);
            const int high = low + 2 + Below(std::min(3, count - low - 2));
            const int start = occurrences[static_cast<std::size_t>(low)];
            const int end = occurrences[static_cast<std::size_t>(high)];
            // The occurrence deleted above may be one of the two ends. The range is then left out
            // altogether, so that both of its ends are occurrences that still exist.
            if (stored.days.contains(start) && stored.days.contains(end)) {
                ASSERT_TRUE(gDatabase.repeatTable.AddExclusionRange(
                    series, {DayAfter(kMonday, start), DayAfter(kMonday, end)}));
                // The model keeps both ends of the range and drops what lies between. With low 1
                // and high 4, occurrences 2 and 3 go, and erasing one that was already deleted
                // does nothing.
                for (int k = low + 1; k < high; ++k)
                    stored.days.erase(occurrences[static_cast<std::size_t>(k)]);
            }
        }
    }

    /// Whether the entry takes the person's time: a name of its own or of one of its groups; a personal name
    /// only in the current member's entries.
    bool Concerns(const Made& made, const Person& person) const
    {
        // The name and the group are joined by "or", so a person reached both ways has one booking
        // and not a clash with themselves.
        const AssigneeSet& a = made.assignees;
        if (person.kind == WhoCatKind::PersonalAssigneeNames)
            return made.mine &&
                   (a.personalNames.Has(person.item) || (person.item == pat_ && a.personalGroups.Has(kin_)));
        return a.sharedNames.Has(person.item) ||
               ((person.item == ada_ || person.item == bob_) && a.sharedGroups.Has(team_));
    }

    /// How many of the person's entries take some minute of each quarter-hour of the day.
    std::array<int, 96> Bookings(const Person& person, int day) const
    {
        // Counts entries, not minutes: an entry adds at most 1 to a quarter-hour, so a count above
        // 1 means that different entries overlap there. Two entries that share no minute but touch
        // the same quarter-hour also count as 2.
        std::array<int, 96> count{};
        for (const auto& [record, made] : made_) {
            if (!made.days.contains(day) || !Concerns(made, person))
                continue;
            std::array<bool, 1440> minutes{};
            if (made.wholeDay)
                minutes.fill(true);
            else if (made.start < 1440 && !(made.start == 0 && made.length == 0))
                for (int m = made.start; m < std::min(made.start + std::max(made.length, 1), 1440); ++m)
                    minutes[static_cast<std::size_t>(m)] = true;
            for (int q = 0; q < 96; ++q) {
                bool touched = false;
                for (int m = q * 15; m < q * 15 + 15; ++m)
                    touched = touched || minutes[static_cast<std::size_t>(m)];
                count[static_cast<std::size_t>(q)] += touched ? 1 : 0;
            }
        }
        return count;
    }

    /// The free stretches of business time, in order, as counting minute by minute finds them.
    std::vector<std::pair<int, std::pair<int, int>>> FreeStretches(const std::vector<Person>& people,
                                                                   const FreeTimeRules& rules, int need,
                                                                   bool weekends) const
    {
        std::vector<std::pair<int, std::pair<int, int>>> found;
        for (int day = 0; day < kDays; ++day) {
            if (!weekends && rules.isDayOff(DayAfter(kMonday, day)))
                continue;
            // A slot is busy as soon as one of the people is booked in it, so a free stretch is
            // free for all of them.
            std::array<bool, 96> busy{};
            for (const Person& person : people) {
                const auto count = Bookings(person, day);
                for (int q = 0; q < 96; ++q)
                    busy[static_cast<std::size_t>(q)] =
                        busy[static_cast<std::size_t>(q)] || count[static_cast<std::size_t>(q)] > 0;
            }
            // The loop has no step of its own because both branches move q on. Hours from 8:30 to
            // 17:00 give slots 34 to 67, with 68 as the excluded end.
            for (int q = rules.businessStart / 15; q < rules.businessEnd / 15;) {
                if (busy[static_cast<std::size_t>(q)]) {
                    ++q;
                    continue;
                }
                const int from = q;
                while (q < rules.businessEnd / 15 && !busy[static_cast<std::size_t>(q)])
                    ++q;
                // A stretch is reported whole, with its last slot included, and not cut to the
                // length needed. Slots 34 and 35 free before a busy 36 give {34, 35}, which is 30
                // minutes: enough for a need of 30 but not for 45.
                if ((q - from) * 15 >= need)
                    found.push_back({day, {from, q - 1}});
            }
        }
        return found;
    }

    TSchedulerView* Open()
    {
        TSchedulerView* view = ShowScheduler(desktop_, {900, 560});
        view->SetFirstDay(kMonday);
        return view;
    }

    // Shared names and a shared group of Ada and Bob; personal names and a personal group of Pat, numbered
    // by the lists as they come.
    int ada_ = 0, bob_ = 0, cy_ = 0, dee_ = 0, team_ = 0, pat_ = 0, lou_ = 0, kin_ = 0;
    std::array<int, 4> sharedNames_{};
    std::array<int, 2> personalNames_{};
    std::mt19937 random_;
    // The diary as the model knows it, by record number. Entries that reach the database without
    // going through Add would be missing from the counts.
    std::map<RecordId, Made> made_;
};

TEST_P(SchedulerModel, BusyAndFreeTimeAreWhatCountingMinutesGives)
{
    MakeDiary();
    TSchedulerView* view = Open();
    const auto set = [](std::initializer_list<int> shared, std::initializer_list<int> personal,
                        std::initializer_list<int> sharedGroups = {},
                        std::initializer_list<int> personalGroups = {}) {
        AssigneeSet s;
        for (const int i : shared)
            s.sharedNames.Add(i);
        for (const int i : personal)
            s.personalNames.Add(i);
        for (const int i : sharedGroups)
            s.sharedGroups.Add(i);
        for (const int i : personalGroups)
            s.personalGroups.Add(i);
        return s;
    };
    using enum WhoCatKind;
    // The expected people are written out by hand, with groups resolved to their members. The
    // first case names Cy before Ada and expects Ada first, so the order of the rows is tested
    // too.
    const struct {
        const char* what;
        Criterion<AssigneeSet> search;
        std::vector<Person> people;  ///< shared names first, each list by name
    } cases[] = {
        {"names",
         {true, SetOperator::AnyOf, set({cy_, ada_}, {pat_})},
         {{SharedAssigneeNames, ada_}, {SharedAssigneeNames, cy_}, {PersonalAssigneeNames, pat_}}},
        {"a shared group",
         {true, SetOperator::AnyOf, set({}, {}, {team_})},
         {{SharedAssigneeNames, ada_}, {SharedAssigneeNames, bob_}}},
        {"a personal group and a name",
         {true, SetOperator::AnyOf, set({dee_}, {}, {}, {kin_})},
         {{SharedAssigneeNames, dee_}, {PersonalAssigneeNames, pat_}}},
        {"NOT",
         {true, SetOperator::NoneOf, set({bob_}, {lou_})},
         {{SharedAssigneeNames, ada_},
          {SharedAssigneeNames, cy_},
          {SharedAssigneeNames, dee_},
          {PersonalAssigneeNames, pat_}}},
    };
    for (const auto& c : cases) {
        TAskAssignees prompts(c.search);
        ASSERT_TRUE(view->RunSearch(SearchKind::Assignee, prompts)) << c.what;
        // The previous case's free-time search may have left the rows on a later page. Row 0 has
        // to be day 0 again, because the checks below use the row number as the model's day.
        view->SetFirstDay(kMonday);
        const TBusyMaps& maps = view->Maps();
        std::vector<Person> people;
        for (const PersonRow& row : maps.People())
            people.push_back({row.kind, row.item});
        // The names the database has of its own are chosen by NOT too; they have no entries.
        if (c.search.combine == SetOperator::NoneOf)
            std::erase_if(people, [this](const Person& p) {
                return p.kind == SharedAssigneeNames
                           ? std::ranges::find(sharedNames_, p.item) == sharedNames_.end()
                           : std::ranges::find(personalNames_, p.item) == personalNames_.end();
            });
        ASSERT_EQ(people, c.people) << c.what;

        // This goes through the view's own list, not the filtered one, so the database's own names
        // are checked as well. No diary entry names them, so their slots must all be free.
        for (int person = 0; person < maps.PersonCount(); ++person) {
            const PersonRow& row = maps.People()[static_cast<std::size_t>(person)];
            for (int day = 0; day < maps.DayRows(); ++day) {
                const auto count = Bookings({row.kind, row.item}, day);
                for (int q = 0; q < 96; ++q) {
                    const int booked = count[static_cast<std::size_t>(q)];
                    ASSERT_EQ(maps.Busy(person, day).IsSet(q), booked > 0)
                        << "seed " << GetParam() << ", " << c.what << ", person " << row.item << ", day "
                        << day << ", slot " << q;
                    // A clash needs two bookings in the slot while busy needs one, so a slot
                    // booked once must be set in the first map and clear in the second.
                    ASSERT_EQ(maps.Clash(person, day).IsSet(q), booked > 1)
                        << "seed " << GetParam() << ", " << c.what << ", person " << row.item << ", day "
                        << day << ", slot " << q;
                }
            }
        }

        // The first person left out, Find Available Time pages through the days the diary fills.
        view->IncludePerson(0, false);
        std::vector<Person> counted;
        // The person left out keeps the first place in the list, so the model has to skip that row
        // itself to count the same people as the search.
        for (const PersonRow& row : maps.People().subspan(1))
            counted.push_back({row.kind, row.item});
        for (const auto& [length, weekends] :
             {std::pair(MeetingLength{30, false}, false), std::pair(MeetingLength{2, true}, false),
              std::pair(MeetingLength{45, false}, true)}) {
            // Business time runs from minute 510 to minute 1020. The model and the search share
            // these rules, and both ends are whole quarter-hours, as the division by 15 in
            // FreeStretches needs.
            const FreeTimeRules rules{8 * 60 + 30, 17 * 60, false, IsWeekend};
            const auto expected = FreeStretches(counted, rules, length.Minutes(), weekends);
            view->SetFirstDay(kMonday);  // each search starts where the rows stand
            TViewRows rows(*view);
            TFreeTimeSearch search(rules);
            std::vector<std::pair<int, std::pair<int, int>>> got;
            // Lets the search give one result more than expected, so that a surplus shows up as a
            // difference while the loop still ends. With ten expected, it stops after the
            // eleventh. The size is tested first, so no further search is made after that.
            while (got.size() <= expected.size() &&
                   search.FindNext(length, weekends, rows) == FreeTimeAnswer::Found) {
                const FreeStretch& found = *search.Found();
                // The found row belongs to the page now showing, so it is turned into a day
                // through its date. Row 2 of a page that begins on day 7 is day 9.
                const int day = GetDayNumber(rows.DateOf(found.row)) - GetDayNumber(kMonday);
                // The model counts no stretches from day kDays on, so a result there ends the
                // comparison and is not a mismatch.
                if (day >= kDays)
                    break;
                got.push_back({day, {found.first, found.last}});
            }
            // An expectation and not an assertion, so the remaining lengths and searches still run
            // after a mismatch.
            EXPECT_EQ(got, expected) << "seed " << GetParam() << ", " << c.what << ", " << length.Minutes()
                                     << " minutes" << (weekends ? ", weekends too" : "");
        }
    }
}

// Each seed is a separate run with its own diary. Another seed widens the coverage without
// changing the diaries of the present ones.
INSTANTIATE_TEST_SUITE_P(Seeds, SchedulerModel, testing::Values(5U, 13U, 29U));

}  // namespace
}  // namespace qv
