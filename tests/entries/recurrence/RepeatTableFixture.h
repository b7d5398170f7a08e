#pragma once

#include "entries/Now.h"
#include "entries/recurrence/RepeatTable.h"
#include "storage/Scoped.h"
#include "storage/keyindex/SearchResult.h"
#include "support/DatabaseFiles.h"

namespace qv {

/// A day counted from Monday, 1 January 2001, which is day 1.
inline PackedDateTime Day(int number)
{
    return AddDays({2001, 1, 1}, number - 1);
}

inline constexpr RecurrencePattern kEveryDay = RecurrencePattern::Daily();
inline constexpr RecurrencePattern kEveryMonday{RecurrenceKind::Weekly, 0, 0x02};

inline RepeatKey KeyFor(RecordId entry, RecurrencePattern pattern, EntryType type = EntryType::Schedule,
                        int minute = 600)
{
    pattern.SetType(type);
    pattern.SetPriority(kNoPriority);
    return {Day(1).WithMinute(RepeatKeyMinute(type, minute)), pattern, static_cast<ShortId>(entry)};
}

/// An empty repeat table in bare files, on day 1, with a search that every entry passes.
class TRepeatTableTest : public TDatabaseFilesTest {
protected:
    void SetUp() override
    {
        TDatabaseFilesTest::SetUp();
        ASSERT_TRUE(table_.ClearRepeatTable() && table_.ResetRepeatTable());
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
    }

    SeriesId Add(const RepeatKey& key, PackedDateTime first = Day(1), PackedDateTime last = MaxDate)
    {
        const auto slot = table_.AddRepeatKey(key, first, last);
        EXPECT_TRUE(slot);
        return {slot.value_or(kNoRepeatSlot), key.entry};
    }

    /// Changes the stored table and map in one go, with none of the table's checks.
    void Store(const std::function<void(RepeatStore&)>& edit)
    {
        const auto stored = RepeatStore::Read(database_);
        RepeatStore changed = stored.value();
        edit(changed);
        ASSERT_TRUE(changed.Write(database_, *stored));
    }

    /// Daily series without end, for entries 1 to `count` in slots 0 on.
    void Fill(int count)
    {
        Store([&](RepeatStore& store) {
            for (RepeatSlot slot = 0; slot < count; ++slot) {
                store.PutRepeatKey(slot, KeyFor(slot + 1, kEveryDay));
                ASSERT_TRUE(store.PutList(slot, OccurrenceList{Day(1)}));
            }
            store.table.SortRepeatTable();
        });
    }

    /// As a workstation that has just opened the database finds it.
    OccurrenceList StoredList(SeriesId id)
    {
        TRepeatTable fresh(database_, header_);
        return fresh.ReadSeries(id).value().list;
    }

    Bytes StoredRecord(RecordId record)
    {
        return ReadRecord(database_, Mapper::Misc, record, LockType::Read).value();
    }

    TScopedValue<PackedDateTime> now_{gNow, Day(1)};
    SearchResult search_;
    DatabaseHeader header_;
    TRepeatTable table_{database_, header_};
};

}  // namespace qv
