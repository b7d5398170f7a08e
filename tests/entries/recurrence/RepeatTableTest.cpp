/*
 * Drives the repeat table through its public calls and checks what reaches the files. The table
 * record holds a change counter, the keys in slots and a sort index; each key points to a head on
 * an occurrence page, and the head to the exclusion ranges on the same page. Many tests depend on
 * page arithmetic, as a head and a range take 8 bytes each and a page has 4096. Others check that
 * a failed change alters nothing, that damage is reported, and that two processes can work on one
 * table.
 */
#include "RepeatTableFixture.h"
#include "platform/Faults.h"
#include "storage/Layout.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "support/ChildProcess.h"

#include <map>
#include <random>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using RepeatTable = TRepeatTableTest;

/// The first record that new files give out.
constexpr std::uint8_t kFirstPage = 58;

// Returns a copy and not a view, because callers pass the record that StoredRecord returns as a
// temporary.
Bytes Part(const Bytes& bytes, std::size_t offset, std::size_t size)
{
    const auto part = ByteView(bytes).subspan(offset, size);
    return {part.begin(), part.end()};
}

/// Ranges that exclude days 2, 4, 6 and so on of a daily series.
std::vector<OccurrenceRange> EveryOtherDay(int count)
{
    // Neighbouring ranges share an end, as in 1 to 3 and 3 to 5. They stay apart because day 3
    // itself still occurs, so every excluded day costs one range.
    std::vector<OccurrenceRange> ranges;
    for (int i = 0; i < count; ++i)
        ranges.push_back({Day(2 * i + 1), Day(2 * i + 3)});
    return ranges;
}

TEST_F(RepeatTable, StoresKeysAndListsToTheByte)
{
    // The table ends at byte 5050, or 0x13BA, which stands low byte first at offset 6. The slots
    // begin there, so a table without keys is exactly this long.
    Bytes empty(5050, 0xFF);
    std::ranges::copy(Bytes{0, 0, 0, 0, 0, 0, 0xBA, 0x13, 0, 0, 0, 0}, empty.begin());
    EXPECT_EQ(StoredRecord(16), empty);
    EXPECT_EQ(StoredRecord(22), Bytes(518));

    RepeatKey key = KeyFor(0x0102, kEveryMonday, EntryType::Address);
    key.orderNumber = 0x0304;
    key.advance = RepeatKeyNotice({1, DateUnit::Months});
    key.name.AssignCut("Lindqvist");
    const SeriesId later = Add(key, Day(2), Day(30));
    const SeriesId earlier = Add(KeyFor(7, kEveryDay));
    ASSERT_TRUE(table_.ExcludeOccurrence(earlier, Day(2)) && table_.ExcludeOccurrence(later, Day(15)));

    const Bytes table = StoredRecord(16);
    // Two adds and two exclusions bring the change counter to 4. Two slots of 24 bytes raise the
    // used size to 5098, or 0x13EA. The sort index at byte 12 names slot 1 before slot 0, since
    // the daily series starts on day 1 and the other on its first Monday, day 8.
    EXPECT_EQ(Part(table, 0, 18), (Bytes{4, 0, 0, 0, 2, 0, 0xEA, 0x13, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(Part(table, 5050, 24), (Bytes{0xFF, 0x47, 0x11, 0x7D, 0xFF, 3, 0,   4,   2,   1,   4,   3,
                                            120,  0,    0,    0,    0,    0, 'L', 'i', 'n', 'd', 'q', 0}));
    EXPECT_EQ(Part(StoredRecord(22), 0, 16),
              (Bytes{0, 0, 0, 0, 1, 0, kFirstPage, 0, 4, 0, 16, 0, 32, 0, 0, 0}));
    Bytes page = {8, 0x40, 0x11, 0x7D, 1, 0xE8, 0x11, 0x7D,   // the 8th to the 29th, one range at 8
                  0, 0x08, 0x11, 0x7D, 1, 0xF8, 0x3C, 0x83,   // from the 1st on, one range at 0
                  0, 0x08, 0x11, 0x7D, 0, 0x18, 0x11, 0x7D,   // between the 1st and the 3rd
                  0, 0x40, 0x11, 0x7D, 0, 0xB0, 0x11, 0x7D};  // between the 8th and the 22nd
    page.resize(4096);
    EXPECT_EQ(StoredRecord(kFirstPage), page);

    const Series series = table_.ReadSeries(later).value();
    EXPECT_EQ(series.Info(), (RecurrenceInfo{key.pattern, Day(8), Day(29).WithMinute(kEndOfDay)}));
    EXPECT_EQ(table_.ReadSeries(earlier)->LastOccurrence(), MaxDate);
    EXPECT_TRUE(table_.IsLiveOccurrence(later, Day(22)));
    // Day 1 lies before the first Monday of the list, 9 is no Monday, 15 is excluded and 36 comes
    // after the last one, day 29.
    for (const int day : {1, 9, 15, 36})
        EXPECT_FALSE(table_.IsLiveOccurrence(later, Day(day))) << day;
}

TEST_F(RepeatTable, RefusesAKeyWhenFullAndReusesTheFirstFreeSlot)
{
    Fill(kMaxRepeatKeys);
    const Bytes full = StoredRecord(16);
    EXPECT_FALSE(table_.AddRepeatKey(KeyFor(9000, kEveryDay), Day(1), {}));
    EXPECT_EQ(ErrorCode, Error::RecordTooBig);
    EXPECT_EQ(StoredRecord(16), full);
    EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, 16), LockType::None);

    // Slots 900 and 0 are both free now. The next key must take the lower one, and the record must
    // not grow for it.
    ASSERT_TRUE(table_.RemoveRepeatKey({900, 901}) && table_.RemoveRepeatKey({0, 1}));
    EXPECT_EQ(table_.GetSeriesAt(0)->key.entry, 2);
    EXPECT_FALSE(table_.GetSeriesAt(table_.Count()));
    EXPECT_EQ(Add(KeyFor(9000, kEveryDay)).slot, 0);
    EXPECT_EQ(StoredRecord(16).size(), full.size());
    EXPECT_TRUE(user_.boxes.empty());
}

TEST_F(RepeatTable, LeavesAnotherEntrysSlotAlone)
{
    const SeriesId id = Add(KeyFor(1, kEveryDay), Day(3), Day(3));
    const Series stale = table_.ReadSeries(id).value();
    // Day 3 is the only occurrence, so nothing remains, but the key keeps its slot until it is
    // removed.
    EXPECT_EQ(table_.ExcludeOccurrence(id, Day(3)), Remaining::None);
    ASSERT_TRUE(table_.RemoveRepeatKey(id));
    ASSERT_EQ(Add(KeyFor(2, kEveryDay)).slot, id.slot);

    // A series is named by slot and entry together. The old id and the stale copy still name the
    // right slot, but entry 2 holds it now, so each of these calls has to fail without a write.
    // {5, 2} has the right entry and an unused slot.
    const Bytes before = StoredRecord(16);
    EXPECT_FALSE(table_.RemoveRepeatKey(id));
    EXPECT_FALSE(table_.RemoveRepeatKey({5, 2}));
    EXPECT_FALSE(table_.UpdateRepeatKey(id.slot, stale.key));
    EXPECT_FALSE(table_.ExcludeOccurrence(id, Day(3)));
    EXPECT_FALSE(table_.RestoreSeries(stale));
    EXPECT_FALSE(table_.ReadSeries(id));
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
    EXPECT_EQ(StoredRecord(16), before);
}

TEST_F(RepeatTable, MovesAListThatOutgrowsItsPageOrPushesAnotherOutOfReach)
{
    Fill(512);
    // The 512 heads of 8 bytes fill the first page, so one range more has no room and the list of
    // slot 3 moves to the start of page 1. The heads behind it close the gap, which takes slot 4
    // from offset 32 to 24.
    ASSERT_EQ(table_.ExcludeOccurrence({3, 4}, Day(2)), Remaining::Some);
    EXPECT_EQ(table_.GetRepeatKey(3)->list, (ListLocation{0, 1}));
    EXPECT_EQ(table_.GetRepeatKey(4)->list, (ListLocation{24, 0}));

    // On the second page, the ranges of slot 5 come to start at byte 1016, the last that a head can name.
    ASSERT_TRUE(table_.RestoreOccurrenceRanges({3, 4}, EveryOtherDay(127)));
    ASSERT_TRUE(table_.RestoreOccurrenceRanges({5, 6}, EveryOtherDay(3)));
    EXPECT_EQ(table_.GetRepeatKey(5)->list, (ListLocation{8, 1}));
    // Day 256 adds the 128th range of slot 3 and would push the ranges of slot 5 from 1016 to
    // 1024, out of reach of a head. The list of slot 3 therefore leaves the page, and the head of
    // slot 5 slides from 8 to 0.
    ASSERT_TRUE(table_.ExcludeOccurrence({3, 4}, Day(256)));
    EXPECT_EQ(table_.GetRepeatKey(5)->list, (ListLocation{0, 1}));
    EXPECT_EQ(StoredList({3, 4}).exclusions, EveryOtherDay(128));
    EXPECT_EQ(StoredList({5, 6}).exclusions, EveryOtherDay(3));

    // One head and 511 ranges take 512 * 8 = 4096 bytes, a whole page. Another range fits on no
    // page, and the refusal must leave the list as it was.
    ASSERT_TRUE(table_.RestoreOccurrenceRanges({5, 6}, EveryOtherDay(511)));
    EXPECT_FALSE(table_.ExcludeOccurrence({5, 6}, Day(2000)));
    EXPECT_EQ(ErrorCode, Error::RecordTooBig);
    EXPECT_EQ(StoredList({5, 6}).exclusions, EveryOtherDay(511));
}

TEST_F(RepeatTable, RefusesExclusionsWhenAllPagesAreFull)
{
    Fill(65);
    // The 128 ranges of one list take 1024 bytes, and a head can name no start beyond 1016. No
    // second list with ranges can follow on such a page, so 64 of these lists take up 64 pages and
    // the 65th series finds no place for its first range.
    Store([](RepeatStore& store) {
        for (RepeatSlot slot = 0; slot < 64; ++slot)
            ASSERT_TRUE(store.PutList(slot, {Day(1), Day(999), EveryOtherDay(128)}));
    });
    EXPECT_FALSE(table_.ExcludeOccurrence({64, 65}, Day(2)));
    EXPECT_EQ(StoredList({64, 65}), OccurrenceList{Day(1)});
}

TEST_F(RepeatTable, KeepsEveryListThroughRandomChangesAndTheirUndoing)
{
    // The fixed seed repeats the same steps in every run, so the step number in a failure message
    // is enough to find it again.
    std::mt19937 random(2);
    std::map<RepeatSlot, OccurrenceList> model;
    Fill(40);
    for (RepeatSlot slot = 0; slot < 40; ++slot)
        model[slot] = {Day(1)};

    const RecurrenceRule daily{kEveryDay};
    for (int step = 0; step < 400; ++step) {
        const auto slot = static_cast<RepeatSlot>(random() % 40);
        const SeriesId id{slot, slot + 1};
        const Series before = table_.ReadSeries(id).value();
        const PackedDateTime day = Day(static_cast<int>(random() % 200));
        OccurrenceList list = model[slot];
        bool undo = random() % 5 == 0;

        switch (random() % 8) {
        // A removal is undone every time, because the model expects all 40 series to stay in their
        // slots. In the other cases one step in five is undone.
        case 0:
            ASSERT_TRUE(table_.RemoveRepeatKey(id));
            undo = true;
            break;
        case 1:
            ASSERT_TRUE(table_.ReplaceSeries(slot, before.key, Day(1), Day(300 + step)));
            list = {Day(1), Day(300 + step)};
            break;
        case 2:
            ASSERT_TRUE(table_.SetFirstOccurrence(id, day));
            list.SetFirstOccurrence(daily, day);
            break;
        case 3:
            ASSERT_TRUE(table_.UpdateRepeatKey(slot, KeyFor(id.entry, kEveryDay, EntryType::Note)));
            break;
        case 4:
        case 5: {
            // Up to 139 ranges go in, so some lists pass the 128 that force others off their page.
            const auto ranges = EveryOtherDay(static_cast<int>(random() % 140));
            ASSERT_TRUE(table_.RestoreOccurrenceRanges(id, ranges));
            list.ReplaceExclusionRanges(ranges);
            break;
        }
        default:
            ASSERT_TRUE(table_.ExcludeOccurrence(id, day));
            list.ExcludeOccurrenceAt(daily, day);
        }
        if (undo) {
            ASSERT_TRUE(table_.RestoreSeries(before));
            ASSERT_EQ(table_.GetRepeatKey(slot)->pattern, before.key.pattern);
        } else {
            model[slot] = list;
        }

        // A new table object has nothing in memory, so the comparison sees what the files hold.
        // All 40 lists are compared, as a change to one may move its neighbours.
        TRepeatTable fresh(database_, header_);
        const TOccurrenceBatch batch(fresh);
        for (const auto& [other, expected] : model)
            ASSERT_EQ(fresh.ReadSeries({other, other + 1}).value().list, expected) << "step " << step;
    }
    // Confirms that the lists did spread over several pages; otherwise the moves between pages
    // would have gone untested.
    EXPECT_GT(ReadPlain<OccurrenceMapHeader>(database_, 22, LockType::Read)->pageCount, 4);
}

TEST_F(RepeatTable, StaysAsItWasWhenAWriteFails)
{
    Fill(512);
    // The order matters: the exclusion needs the first page still full, and the list checked at
    // the end is the sum of the first and the last change.
    const std::function<bool()> changes[] = {
        [&] {
            return table_.ExcludeOccurrence({3, 4}, Day(2)).has_value();
        },  // moves to a new page
        [&] {
            return table_.RemoveRepeatKey({1, 2});
        },
        [&] { return table_.AddRepeatKey(KeyFor(999, kEveryDay), Day(5), {}).has_value(); },
        [&] {
            return table_.SetLastOccurrence({3, 4}, Day(50));
        },
    };
    const auto stored = [&] {
        return std::vector{StoredRecord(16), StoredRecord(22), StoredRecord(kFirstPage)};
    };

    for (const auto& change : changes) {
        ASSERT_TRUE(table_.LoadRepeatTable());
        const auto before = stored();
        const auto keys = table_.Record().slots;
        // Strikes the first write of the change, then the second and so on, until the change
        // succeeds because the fault lies beyond its last write. Odd writes fail and even ones are
        // torn. After every failure the records, the loaded keys and the lock must be as before,
        // or the next attempt would start from a spoiled table.
        int write = 1;
        for (;; ++write) {
            InjectWriteFault(write, write % 2 == 0 ? WriteFault::TearOnce : WriteFault::FailOnce);
            const bool changed = change();
            const bool struck = ClearWriteFault();
            if (changed)
                break;
            ASSERT_TRUE(struck);
            ASSERT_NE(std::exchange(ErrorCode, Error::None), Error::None);
            ASSERT_TRUE(stored() == before) << "write " << write;
            ASSERT_TRUE(table_.Record().slots == keys);
            ASSERT_EQ(GetRecordLockState(database_, Mapper::Misc, 16), LockType::None);
        }
        // More than 2 means that at least the first two writes were struck, so a change made in
        // several writes was really interrupted between them.
        EXPECT_GT(write, 2);
    }
    EXPECT_EQ(StoredList({3, 4}), (OccurrenceList{Day(1), Day(50), EveryOtherDay(1)}));
}

TEST_F(RepeatTable, ReportsDamageAndWritesNothingOverIt)
{
    Fill(2);
    const Bytes sound = StoredRecord(16);
    const struct {
        std::size_t offset, size;
        const char* location;
        bool loads;
    } cases[] = {
        {6, sound.size(), "1659", false},  // the used size
        {5, sound.size(), "1659", false},  // the count
        {4, 8, "1659", false},
        {13, sound.size(), "1473", true},  // a slot in the sort index
    };
    for (const auto& [offset, size, location, loads] : cases) {
        // Puts the good record back and resets the table, so that the damage of the previous case
        // does not count in this one.
        ASSERT_TRUE(WriteRecord(database_, 16, RecordTypeCode::RepeatTable, sound) &&
                    table_.ResetRepeatTable());
        Bytes damaged = Part(sound, 0, size);
        // The change counter starts at this byte. Raising it makes the record differ from the copy
        // that table_ has loaded, so the damage gets read.
        ++damaged[0];
        damaged[offset] = 0x7F;
        ASSERT_TRUE(WriteRecord(database_, 16, RecordTypeCode::RepeatTable, damaged));

        EXPECT_EQ(table_.LoadRepeatTable(), loads);
        user_.boxes.clear();
        EXPECT_FALSE(table_.RemoveRepeatKey({0, 1}));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr(location)));
        EXPECT_EQ(StoredRecord(16), damaged);
        EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, 16), LockType::None);
    }
    EXPECT_TRUE(table_.RebuildOccurrenceMap());
    EXPECT_TRUE(table_.RemoveRepeatKey({0, 1}));
}

TEST_F(RepeatTable, WorksOnAroundAnUnreadablePageUntilItIsRebuilt)
{
    Fill(3);
    // A page of 100 bytes cannot be read as one of 4096. Its series then read as the default list,
    // exclusions are refused so that nothing is built on a guess, and removing or adding a series
    // still works.
    ASSERT_TRUE(WriteRecord(database_, kFirstPage, RecordTypeCode::OccurrencePage, Bytes(100)));
    EXPECT_EQ(table_.ReadSeries({0, 1})->list, OccurrenceList{});
    EXPECT_FALSE(table_.ExcludeOccurrence({0, 1}, Day(2)));
    EXPECT_EQ(ErrorCode, Error::FileCorrupted);
    EXPECT_TRUE(table_.RemoveRepeatKey({1, 2}));
    const SeriesId added = Add(KeyFor(9, kEveryDay), Day(4), Day(6));

    ASSERT_TRUE(table_.RebuildOccurrenceMap());
    EXPECT_EQ(StoredList({0, 1}), OccurrenceList{Day(1)});
    EXPECT_EQ(StoredList(added), (OccurrenceList{Day(4), Day(6)}));
}

TEST_F(RepeatTable, RepairsAPageWhoseUsedSizeIsBelowItsHeads)
{
    Fill(2);
    auto header = ReadPlain<OccurrenceMapHeader>(database_, 22, LockType::Read).value();
    header.pages[0].usedSize = 8;
    ASSERT_TRUE(WritePlain(database_, 22, RecordTypeCode::OccurrenceMapHeader, header));

    // The used size of 8 covers one head where two stand. The single message for two exclusions
    // shows that the first one mended the page, and slot 1 must keep its list.
    ASSERT_TRUE(table_.ExcludeOccurrence({0, 1}, Day(2)) && table_.ExcludeOccurrence({0, 1}, Day(4)));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("2899")));
    EXPECT_EQ(StoredList({1, 2}), OccurrenceList{Day(1)});
}

TEST_F(RepeatTable, ABatchReadsNoFileAndItsEndMakesReadsFreshAgain)
{
    const SeriesId id = Add(KeyFor(1, kEveryDay));
    TRepeatTable other(database_, header_);
    {
        // While the batch lives, table_ answers from what it has loaded: it still gives day 1
        // after the other table has stored day 9, without touching a file. Once the batch ends,
        // the next read finds day 9.
        const TOccurrenceBatch batch(table_);
        ASSERT_TRUE(batch && other.SetFirstOccurrence(id, Day(9)));
        const long reads = CountFileActivity().reads;
        EXPECT_EQ(table_.ReadSeries(id)->FirstOccurrence(), Day(1));
        EXPECT_EQ(CountFileActivity().reads, reads);
    }
    EXPECT_EQ(table_.ReadSeries(id)->FirstOccurrence(), Day(9));

    const long writes = CountFileActivity().writes;
    EXPECT_TRUE(table_.SetFirstOccurrence(id, Day(9)));
    EXPECT_EQ(CountFileActivity().writes, writes);
}

// Each keeps moving the other's lists, by removing heads before them and by outgrowing pages.
TEST_F(RepeatTable, TwoWorkstationsNeverSeeOrSpoilEachOthersLists)
{
    constexpr int kRounds = 140;
    // Runs in the child and in the parent, each with its own database object. One series gains an
    // exclusion per round and outgrows its page after 128; the other is removed and added again,
    // which shifts the heads behind it.
    const auto work = [&](RecordId entry, const auto& start) {
        TDatabase database;
        TRepeatTable table(database, header_);
        if (!OpenDatabaseFiles(database, path_))
            return false;
        const auto add = [&](RecordId id, int last) {
            return SeriesId{table.AddRepeatKey(KeyFor(id, kEveryDay), Day(1), Day(last)).value(), id};
        };
        SeriesId passing = add(entry + 1, 1);
        const SeriesId mine = add(entry, 1000 + entry);
        // The child signals and the parent waits, both after adding their series, so the parent's
        // rounds begin with all four series in the table.
        start();
        for (int round = 1; round <= kRounds; ++round) {
            EXPECT_TRUE(table.ExcludeOccurrence(mine, Day(2 * round)) && table.RemoveRepeatKey(passing));
            passing = add(entry + 1, round);
            EXPECT_EQ(table.ReadSeries(mine)->list,
                      (OccurrenceList{Day(1), Day(1000 + entry), EveryOtherDay(round)}));
            EXPECT_EQ(table.ReadSeries(passing)->list, (OccurrenceList{Day(1), Day(round)}));
        }
        return true;
    };
    TChildProcess other([&](const TProcessLink& parent) { return work(10, [&] { parent.Signal(); }); });
    EXPECT_TRUE(work(20, [&] { EXPECT_TRUE(other.AwaitSignal()); }));
    EXPECT_TRUE(other.Succeeds());

    ASSERT_TRUE(table_.LoadRepeatTable());
    EXPECT_EQ(table_.Count(), 4);
    // Each process makes 2 adds and then 3 changes in every round, 2 * (2 + 420) = 844 together. A
    // lower counter would mean that one process had overwritten a change of the other.
    EXPECT_EQ(table_.ChangeCounter(), 2U * (2 + 3 * kRounds));
}

}  // namespace
}  // namespace qv
