/*
 * Kills a process at successive writes of a save and checks that others can go on working.
 * KillSaveAt runs the save in a child as BOB; the test then opens the database as ANN, saves an
 * entry and lists what can be seen. The files are not restored in between, so the remains of the
 * killed saves pile up. A separate test breaks the queue's link by hand and expects the next
 * opening to mend it.
 */
#include "platform/Faults.h"
#include "storage/Layout.h"
#include "storage/Scoped.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using testing::IsSupersetOf;

struct Sample {
    const char* name;
    EntryType type;
    EntryEdit edit;
};

void NameAddress(EntryBuffers& entry)
{
    entry.address.last = "Smith";
}

void RepeatDaily(EntryBuffers& entry)
{
    // The last day is counted from the first, so that must be set before it. The series covers
    // four days.
    entry.recurrence.pattern = RecurrencePattern::Daily();
    entry.recurrence.first = entry.header.mainDate.DateOnly();
    entry.recurrence.last = AddDays(entry.recurrence.first, 3);
}

class KilledSave : public TNetworkDatabaseTest, public testing::WithParamInterface<Sample> {
protected:
    static RecordId Add() { return AddEntry(GetParam().type, "some words", GetParam().edit); }

    /// False when the save has fewer writes.
    bool KillSaveAt(int write)
    {
        // The fault is set after the database is open, so write 1 is the first write of the save
        // itself.
        TChildProcess bob([&] {
            if (!station_.OpenAs("BOB"))
                return false;
            InjectWriteFault(write, WriteFault::EndProcess);
            return Add() != 0;
        });
        // A child that ends by itself but fails is neither outcome, and is reported here. It also
        // gives false, which ends the caller's loop.
        const auto outcome = bob.Wait();
        EXPECT_THAT(outcome,
                    testing::AnyOf(TChildProcess::Outcome::Killed, TChildProcess::Outcome::Succeeded));
        return outcome == TChildProcess::Outcome::Killed;
    }

    std::vector<RecordId> ListEntries()
    {
        // With every bit set, the search hides no entry from the list. It is declared before the
        // scoped pointer, so it outlives it.
        SearchResult everything{~TEntryBitmap{}};
        const TScopedValue search(gCurrentSearch, &everything);
        // The index is switched in for this listing only, and out again below.
        EXPECT_TRUE(session_.keyIndex.SwitchIndex({}, IndexKind::Modified));
        std::vector<RecordId> records;
        TEntry entry(session_);
        for (auto found = entry.ReadFirst({}, ReadMode::ListLine); found;
             found = entry.ReadNext(ReadMode::ListLine))
            records.push_back(entry.recordId);
        EXPECT_TRUE(session_.keyIndex.SwitchIndex(IndexKind::Modified, {}));
        return records;
    }
};

TEST_P(KilledSave, HidesNoOtherEntryAndLetsWorkGoOn)
{
    std::vector<RecordId> saved{Add()};
    // The killed save may or may not leave an entry of its own, so the list is only required to
    // contain those that were saved in full.
    for (int write = 1; KillSaveAt(write); ++write) {
        SCOPED_TRACE(write);
        ASSERT_TRUE(station_.OpenAs("ANN"));
        saved.push_back(Add());
        ASSERT_NE(saved.back(), 0) << testing::PrintToString(user_.TakeTexts());
        ASSERT_THAT(ListEntries(), IsSupersetOf(saved));
    }
    // The list starts with one entry and gains one for each kill, so more than 10 means at least
    // ten kills.
    EXPECT_GT(saved.size(), 10U);
}

// The sample's name ends the test's name, as in
// OfA/KilledSave.HidesNoOtherEntryAndLetsWorkGoOn/Note.
INSTANTIATE_TEST_SUITE_P(OfA, KilledSave,
                         testing::Values(Sample{"Meeting", EntryType::Schedule, {}},
                                         Sample{"Series", EntryType::Schedule, RepeatDaily},
                                         Sample{"Note", EntryType::Note, {}},
                                         Sample{"Address", EntryType::Address, NameAddress}),
                         [](const auto& sample) { return sample.param.name; });

using BrokenQueue = TNetworkDatabaseTest;

TEST_F(BrokenQueue, IsMendedByTheNextOpening)
{
    const auto first = static_cast<ShortId>(AddEntry(EntryType::Note, "first"));
    ASSERT_NE(AddEntry(EntryType::Note, "second"), 0);

    // The second entry is linked to the first, but the store's header does not know of it yet.
    constexpr std::int64_t kQueueLastOffset = 648;
    ASSERT_TRUE(gFileTable.Write(session_.engine.StoreFile(Store::Queue), kQueueLastOffset, Encode(first)));
    // The session that is already open does not mend the queue, so its save fails and gives 0.
    ASSERT_EQ(AddEntry(EntryType::Note, "third"), 0);
    user_.TakeTexts();

    ASSERT_TRUE(station_.OpenAs("BOB"));
    EXPECT_NE(AddEntry(EntryType::Note, "third"), 0);
}

}  // namespace
}  // namespace qv
