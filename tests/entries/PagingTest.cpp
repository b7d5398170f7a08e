/*
 * Reads random entries page by page and compares each page with a slice of one long walk. SetUp
 * saves 70 entries and keeps in saved_ those that the search lets through; Expected derives from
 * them what an index must show. ReadPage restores the repeat table, seeks a row, reads on and
 * saves the table in view_. The test takes the whole list first, then reads down, up and down
 * again from each row, so each read depends on the state saved by the one before.
 */
#include "entries/Entry.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <random>

// Pages of a walk, sought from any row in either direction, against the list of what was saved.

namespace qv {
namespace {

using enum EntryType;

constexpr int kDays = 6;
constexpr int kViewDay = 2;
constexpr std::size_t kPageLength = 4;

constexpr PackedDateTime June(int day, int minute = 0)
{
    return {2031, 6, day, minute};  // the 1st is a Sunday
}

struct Saved {
    RecordId record = 0;
    EntryType type = Schedule;
    int minute = 0;
    bool hasNotice = false;
    std::vector<int> days;
};

// States what an index holds without asking the index, so that the two can disagree. A Schedule
// entry with a time is left out of DateAndKind, while an untimed one is in it.
bool IsListed(const Saved& entry, IndexKind index)
{
    switch (index) {
    case IndexKind::ScheduleDate:
        return entry.type == Schedule;
    case IndexKind::AdvanceNotice:
        return entry.hasNotice;
    case IndexKind::NoteDay:
        return entry.type == Note;
    case IndexKind::DayAndPerson:
        return entry.type == EntryType::Address;
    case IndexKind::OpenTasks:
        return IsTask(entry.type);
    case IndexKind::DateAndKind:
        return entry.type != Schedule || entry.minute == kNoTime;
    default:
        return true;
    }
}

using DayAndEntry = std::pair<int, RecordId>;

// The key alone does not say how to seek: for an occurrence ReadPage also has to ask for an exact
// match, which isOccurrence decides.
struct Row {
    DayAndEntry shown;
    IndexKey key{};
    bool isOccurrence = false;
};

std::vector<DayAndEntry> Shown(auto first, auto end, std::size_t most = 999)
{
    std::vector<DayAndEntry> shown;
    for (; first != end && shown.size() < most; ++first)
        shown.push_back(first->shown);
    return shown;
}

/// Few days, times and priorities, so that most keys have equals. The parameter is the advancing mode.
class Paging : public TOpenDatabaseTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        search_.result = ~TEntryBitmap{};
        for (int i = 0; i < 70; ++i) {
            const Saved entry = AddRandomEntry(i % 2 == 0);
            // About one entry in eight is hidden. It stays in the database and its indexes, but is
            // missing from saved_, so a page that shows it fails.
            if (Below(8) == 0)
                search_.result.Remove(entry.record);
            else
                saved_.push_back(entry);
        }
        gCurrentSearch = &search_;
        table_.SetAdvancing(GetParam());
    }

    int Below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }

    Saved AddRandomEntry(bool recurs)
    {
        constexpr EntryType kTypes[] = {Schedule, Schedule, Task, RUrezu, EntryType::Address, Note};
        constexpr int kMinutes[] = {kNoTime, 540, 600};
        Saved entry{.type = kTypes[Below(6)], .hasNotice = Below(2) == 0};
        entry.minute = entry.type == Schedule ? kMinutes[Below(3)] : 0;

        const int first = 1 + Below(kDays);
        // The bit of the first day is always set, so a series begins on that day and days is never
        // empty, which Expected relies on. The 1st is a Sunday and bit 0, so for first = 3 the bit
        // is 1 << 2, Tuesday. For a plain entry the loop below runs once.
        const int weekdays = Below(128) | 1 << (first - 1);
        for (int day = first; day <= (recurs ? kDays : first); ++day)
            if ((weekdays >> (day - 1) & 1) != 0)
                entry.days.push_back(day);

        entry.record = AddEntry(entry.type, "", [&](EntryBuffers& e) {
            e.header.mainDate = June(first, entry.minute);
            e.header.task.priority = static_cast<std::uint8_t>(1 + Below(3));
            e.header.advanceNotice = {entry.hasNotice ? 1 + Below(2) : 0, DateUnit::Days};
            e.address.last = std::string(1, static_cast<char>('A' + Below(4)));
            if (recurs)
                e.recurrence = {{RecurrenceKind::Weekly, 0, weekdays}, June(first), June(kDays)};
        });
        return entry;
    }

    /// Outside advancing mode a series shows its first occurrence from the view's day on, or else its last.
    std::vector<DayAndEntry> Expected(IndexKind index) const
    {
        std::vector<DayAndEntry> rows;
        for (const Saved& entry : saved_) {
            // Leaving the last day out of the search makes it the answer when no earlier one fits.
            // Days 1, 4 and 6 give 4 for a view on the 2nd; a lone day 1 gives 1.
            const auto next = std::lower_bound(entry.days.begin(), entry.days.end() - 1, kViewDay);
            for (const int day : entry.days)
                if (IsListed(entry, index) && (GetParam() || day == *next))
                    rows.emplace_back(day, entry.record);
        }
        return rows;
    }

    /// Reads as a pane does, after another view has had the table. With a page it turns round on that.
    std::vector<Row> ReadPage(const Row& from, Direction direction, std::size_t length,
                              const PanePage* page = nullptr)
    {
        const bool forward = direction == Direction::Forward;
        // Another view takes the table first, with its own day and overdue setting. The second
        // call must bring back what view_ saved, or rows would depend on whoever used the table
        // last.
        EXPECT_TRUE(table_.RestoreRepeatTableState(2, nullptr, otherView_, June(5), Overdue::Listed));
        EXPECT_TRUE(table_.RestoreRepeatTableState(1, page, view_, June(kViewDay), Overdue::Skipped));
        if (GetParam() && page == nullptr) {
            EXPECT_TRUE(table_.RefreshRepeatTable(June(from.shown.first),
                                                  forward ? Placement::OnOrAfter : Placement::OnOrBefore));
        }

        constexpr ReadMode kMode = ReadMode::Header;
        std::vector<Row> rows;
        TEntry entry(session_);
        // The step comes before the length is tested, so the walk has already read one row beyond
        // a full page when it stops. The table is saved in that state, and a page passed in later
        // gives the keys at which the rows shown really begin and end.
        for (auto found = forward ? entry.ReadFirst(from.key, kMode, from.isOccurrence)
                                  : entry.ReadLast(from.key, kMode, from.isOccurrence);
             found && rows.size() < length; found = forward ? entry.ReadNext(kMode) : entry.ReadPrev(kMode)) {
            const EntryHeader& header = entry.Header();
            rows.push_back({{header.mainDate.Day(), *found}, entry.currentKey, header.HasRepeatSlot()});
        }
        table_.SaveRepeatTableState(view_);
        return rows;
    }

    // The fixed seed gives the same entries on every run, as long as the calls to Below keep their
    // order.
    std::mt19937 random_{7};
    std::vector<Saved> saved_;
    SearchResult search_;
    TRepeatTable& table_ = session_.repeatTable;
    SavedTableState view_;
    SavedTableState otherView_;
};

TEST_P(Paging, GivesOneOrderOfAllOccurrencesFromAnyRowInEitherDirection)
{
    using enum IndexKind;
    for (const IndexKind index :
         {MainDate, ScheduleDate, AdvanceNotice, NoteDay, DayAndPerson, OpenTasks, DateAndKind}) {
        SCOPED_TRACE(testing::Message() << "index " << static_cast<int>(index));
        ASSERT_TRUE(session_.keyIndex.Select(index));
        const std::vector<Row> all = ReadPage({.shown = {1, 0}}, Direction::Forward, 999);
        // Expected knows the rows but not their order, so the long walk is compared without regard
        // to order here and then serves as the reference for the pages.
        ASSERT_THAT(Shown(all.begin(), all.end()), testing::UnorderedElementsAreArray(Expected(index)));

        for (auto row = all.begin(); row != all.end(); ++row) {
            const auto down = ReadPage(*row, Direction::Forward, kPageLength);
            ASSERT_EQ(Shown(down.begin(), down.end()), Shown(row, all.end(), kPageLength));
            // The earlier key comes first whatever the direction: here the page runs from this row
            // to the last one read down, and further on from the last one read up to this row.
            PanePage page{index, row->key, down.back().key, Direction::Backward};
            const auto up = ReadPage(*row, Direction::Backward, kPageLength, &page);
            // A reverse iterator points one element before its base, so row + 1 makes the slice
            // begin with the row itself, as the page read upwards does.
            ASSERT_EQ(Shown(up.begin(), up.end()),
                      Shown(std::reverse_iterator(row + 1), all.rend(), kPageLength));
            page = {index, up.back().key, row->key, Direction::Forward};
            const auto again = ReadPage(*row, Direction::Forward, kPageLength, &page);
            ASSERT_EQ(Shown(again.begin(), again.end()), Shown(down.begin(), down.end()));
        }
    }
}

// Runs the test twice, without and with advancing mode, which decides whether a series shows one
// occurrence or all of them.
INSTANTIATE_TEST_SUITE_P(Advancing, Paging, testing::Bool());

}  // namespace
}  // namespace qv
