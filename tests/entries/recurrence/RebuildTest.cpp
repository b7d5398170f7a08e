/*
 * Stores series whose lists may contradict their pattern or entry, runs a rebuild and reads the
 * lists back from the files. A rebuild keeps a list that fits, drops just the exclusions if they
 * alone are wrong, and otherwise makes new bounds. A second kind of rebuild fits quarterly series
 * to a changed quarter start and leaves other series as they are.
 */
#include "RepeatTableFixture.h"
#include "entries/EntryRecord.h"

namespace qv {
namespace {

class RebuildRecurrence : public TRepeatTableTest {
protected:
    /// A stored Schedule entry, whose series has this list whether it makes sense or not.
    SeriesId AddEntry(RecurrencePattern pattern, const OccurrenceList& list, std::uint16_t end,
                      PackedDateTime mainDate = Day(3))
    {
        EntryBuffers entry;
        entry.header.mainDate = mainDate;
        entry.header.alarm = Day(2).WithMinute(kNoTime);
        entry.header.schedule.end = end;
        const RecordId record = AllocateRecord(database_, RecordTypeCode::Entry).value();
        EXPECT_TRUE(WriteStoredEntry(database_, record, entry));

        // The key goes in with ordinary bounds first, because the list under test might not get
        // through AddRepeatKey unchanged; PutList then overwrites it in that slot.
        const SeriesId id = Add(KeyFor(record, pattern));
        Store([&](RepeatStore& store) { EXPECT_TRUE(store.PutList(id.slot, list)); });
        return id;
    }
};

TEST_F(RebuildRecurrence, KeepsWhatAgreesWithTheEntryAndReplacesTheRest)
{
    constexpr std::uint16_t kOneDay = ScheduleFields::kNoEnd;
    constexpr std::uint16_t kFourDays = 6;
    const RecurrencePattern tenth{RecurrenceKind::Monthly, 0, 10};
    const OccurrenceList fromNow{Day(106), {2099, 12, 28}};
    const OccurrenceList bare{Day(1), Day(57)};
    // Days 1, 8, 15 and so on are Mondays. Bounds of 2 or 58 miss the pattern, so the list starts
    // again from gNow: the first Monday from day 100 on is day 106. If the bounds fit but a range
    // ends on day 23, overlaps another or passes the last day, the bounds stay and all the ranges
    // go. A four-day entry without a main date keeps days 20 to 23, but 20 to 24 is a day too
    // long.
    const struct {
        RecurrencePattern pattern;
        OccurrenceList old;
        std::optional<OccurrenceList> changed;
        std::uint16_t end = kOneDay;
        PackedDateTime mainDate = Day(3);
    } cases[] = {
        {kEveryMonday, {Day(8), Day(8)}},
        {tenth, {}},
        {tenth, {Day(10), {2099, 12, 31}, {{Day(10), {2001, 3, 10}}}}},
        {kEveryMonday, {Day(1), Day(43), {{Day(1), Day(15)}, {Day(15), Day(43)}}}},
        {kEveryMonday, {Day(2), Day(57)}, fromNow},
        {kEveryMonday, {Day(1), Day(58)}, fromNow},
        {kEveryMonday, {Day(57), Day(1)}, fromNow},
        {kEveryMonday, {Day(1), Day(57), {{Day(8), Day(23)}}}, bare},
        {kEveryMonday, {Day(1), Day(57), {{Day(8), Day(29)}, {Day(22), Day(36)}}}, bare},
        {kEveryMonday, {Day(1), Day(57), {{Day(43), Day(64)}}}, bare},
        {kEveryDay, {Day(20), Day(23)}, OccurrenceList{Day(2), Day(5)}, kFourDays},
        {kEveryDay, {Day(20), Day(23)}, std::nullopt, kFourDays, {}},
        {kEveryDay, {Day(20), Day(24)}, OccurrenceList{Day(100), Day(103)}, kFourDays, {}},
    };
    std::vector<SeriesId> ids;
    for (const auto& one : cases)
        ids.push_back(AddEntry(one.pattern, one.old, one.end, one.mainDate));
    const SeriesId withoutEntry = Add(KeyFor(500, kEveryMonday), Day(1), Day(57));

    gNow = Day(100).WithMinute(700);
    const auto counter = table_.ChangeCounter();
    std::pair<int, int> progress;
    ASSERT_TRUE(table_.RebuildOccurrenceMap([&](int done, int total) { progress = {done, total}; }));

    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(StoredList(ids[i]), cases[i].changed.value_or(cases[i].old)) << "case " << i;
    EXPECT_EQ(StoredList(withoutEntry), bare);
    // Thirteen cases and the series without an entry make 14, and the whole rebuild counts as one
    // change of the table.
    EXPECT_EQ(progress, std::pair(14, 14));
    EXPECT_EQ(table_.ChangeCounter(), counter + 1);
    // Finding no entry for one of the series must not leave an error code behind.
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(RebuildRecurrence, FitsOnlyQuarterlySeriesToANewQuarterStart)
{
    const SeriesId quarterly = Add(KeyFor(1, {RecurrenceKind::Quarterly, 0, 1}), Day(1), {2002, 1, 1});
    const SeriesId endless = Add(KeyFor(2, {RecurrenceKind::Quarterly, 0, 1}));
    const SeriesId weekly = Add(KeyFor(3, kEveryMonday));
    ASSERT_TRUE(table_.ExcludeOccurrence(quarterly, {2001, 4, 1}) &&
                table_.ExcludeOccurrence(weekly, Day(8)));

    header_.quarterStart = 215;
    ASSERT_TRUE(table_.RebuildQuarterlyRanges());
    // Quarters now begin on 15 February, May, August and November, so the old bounds of 1 January
    // 2001 and 2002 close in to the first and last of these between them. The exclusion of 1 April
    // names no quarter start any more and is gone.
    EXPECT_EQ(StoredList(quarterly), (OccurrenceList{{2001, 2, 15}, {2001, 11, 15}}));
    EXPECT_EQ(StoredList(endless), (OccurrenceList{{2001, 2, 15}}));
    EXPECT_THAT(StoredList(weekly).exclusions, testing::ElementsAre(OccurrenceRange{Day(1), Day(15)}));
    EXPECT_EQ(table_.GetRepeatKey(quarterly.slot)->current.DateOnly(), PackedDateTime(2001, 2, 15));
}

}  // namespace
}  // namespace qv
