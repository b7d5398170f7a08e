/*
 * Checks how a change to a repeating entry is applied to one date or to the whole series: reading
 * the typed date, then applying the answer to an entry read for change. The fixture pins gNow and
 * adds a Wednesday series from 5 to 26 March, so it occurs on the 5th, 12th, 19th and 26th.
 * ReadForChange takes a modify lock that shows in gLockTable, and a test has to give it up,
 * through a cancel or UnlockRecordIfHeld, before TearDown looks.
 */
#include "editing/recurrence/OccurrenceChoice.h"

#include "entries/Now.h"
#include "entries/save/AdvanceRecurrence.h"
#include "storage/LockTable.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

constexpr int kTen = 10 * kMinutesPerHour;

class OccurrenceChoiceTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        gNow = kTestNow;  // Wednesday 12 March
        series_ = AddEntry(EntryType::Schedule, "standup", On(March(5, kTen)) + Wednesdays(5, 26));
        ASSERT_NE(series_, 0);
    }

    void TearDown() override { EXPECT_THAT(gLockTable.Records(), testing::IsEmpty()); }

    TEntry ReadForChange()
    {
        TEntry entry(session_);
        EXPECT_TRUE(entry.Read(series_, ReadMode::Full, LockType::Modify));
        // The flag is set by hand after the locking read; ApplyEditChoice clears it when a cancel
        // gives the lock up.
        entry.lockHeld = true;
        return entry;
    }

    RecordId series_ = 0;
};

TEST_F(OccurrenceChoiceTest, OnlyDaysOnWhichTheSeriesOccursAreTaken)
{
    {
        // Deletes the 19th in its own scope. The checks use an entry read afterwards, so they see
        // the deletion as stored.
        TEntry entry = ReadEntry(series_);
        ASSERT_TRUE(AdvanceRecurrence(entry, March(19)));
    }
    const TEntry entry = ReadEntry(series_);
    const std::string notValid = "Date not valid for this entry.";
    const struct {
        const char* typed;
        std::optional<PackedDateTime> date;
        std::string message;
    } cases[] = {
        {"Mar 26,2031", March(26), ""},
        {"", March(12), ""},            // blank is today, which is a Wednesday of the series
        {"Mar 13,2031", {}, notValid},  // a Thursday: not in the pattern
        {"Mar 19,2031", {}, notValid},  // deleted
        {"Apr 2,2031", {}, notValid},   // after the last
        {"Feb 26,2031", {}, notValid},  // before the first
        {"zzz", {}, ""},                // the field's reader has said so
    };
    for (const auto& c : cases) {
        // Starts as junk, so that an empty expected message proves that ReadOccurrenceDate cleared
        // it, even when the date was accepted.
        std::string message = "untouched";
        EXPECT_EQ(ReadOccurrenceDate(entry, c.typed, &message), c.date) << c.typed;
        EXPECT_EQ(message, c.message) << c.typed;
    }
}

TEST_F(OccurrenceChoiceTest, OneOccurrenceBecomesANewEntryAtTheSeriesTime)
{
    TEntry entry = ReadForChange();
    const EditChoice choice =
        ApplyEditChoice(entry, OccurrenceChoice{OccurrenceChoice::Scope::SingleOccurrence, March(19)});

    EXPECT_EQ(choice.scope, EditScope::Occurrence);
    EXPECT_EQ(choice.series, series_);
    EXPECT_EQ(choice.occurrence, March(19));
    EXPECT_EQ(entry.recordId, 0);
    EXPECT_TRUE(entry.isNew);
    EXPECT_FALSE(entry.oldBuffers);
    EXPECT_FALSE(entry.Header().HasRepeatSlot());
    EXPECT_EQ(entry.Header().hasRepeatKey, 0);
    EXPECT_FALSE(entry.buffers.recurrence.IsSeries());
    EXPECT_EQ(entry.buffers.recurrence.pattern.Kind(), RecurrenceKind::None);
    // The day comes from the choice and the time from the series: 19 March at kTen, not at
    // midnight.
    EXPECT_EQ(entry.Header().mainDate, March(19, kTen));
    EXPECT_EQ(entry.buffers.text, "standup");

    // The lock on the series stays with the edit, which moves the series on once the occurrence is saved.
    EXPECT_TRUE(entry.lockHeld);
    UnlockRecordIfHeld(session_.engine, Mapper::Entry, series_);
}

TEST_F(OccurrenceChoiceTest, CancelReleasesTheSeriesAndTheWholeSeriesStaysAsRead)
{
    TEntry cancelled = ReadForChange();
    EXPECT_EQ(ApplyEditChoice(cancelled, std::nullopt).scope, EditScope::Cancelled);
    EXPECT_FALSE(cancelled.lockHeld);
    EXPECT_THAT(gLockTable.Records(), testing::IsEmpty());

    // Without a date there is no occurrence to split off, so a SingleOccurrence choice has to act
    // like WholeSeries: same record id, repeat slot kept.
    for (const OccurrenceChoice& whole : {
             OccurrenceChoice{OccurrenceChoice::Scope::WholeSeries, {}},
             OccurrenceChoice{OccurrenceChoice::Scope::SingleOccurrence, {}},  // an undated occurrence
         }) {
        TEntry entry = ReadForChange();
        EXPECT_EQ(ApplyEditChoice(entry, whole).scope, EditScope::Series);
        EXPECT_EQ(entry.recordId, series_);
        EXPECT_TRUE(entry.Header().HasRepeatSlot());
        UnlockRecordIfHeld(session_.engine, Mapper::Entry, series_);
    }
}

}  // namespace
}  // namespace qv
