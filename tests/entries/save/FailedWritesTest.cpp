/*
 * Checks that a save, deletion or finish hit by a failing write leaves either its full result or
 * no trace. Sweep images the files, runs the operation undisturbed to learn the good outcome, then
 * repeats it from the restored image; ExpectDone or ExpectNoTrace compares the outcome with a
 * snapshot from ReadContents. SweepNew, SweepChange and SweepOn supply the entry and the
 * operation. The last test restores nothing and lets random operations pile up in one database.
 */
#include "SaveFixture.h"
#include "entries/save/AdvanceRecurrence.h"
#include "entries/save/DeleteEntry.h"
#include "platform/Faults.h"
#include "support/FileSetCheck.h"

#include <random>

// Each operation runs again and again, with another of its writes failing each time.

namespace qv {
namespace {

constexpr WriteFault kFaults[] = {WriteFault::FailOnce, WriteFault::TearOnce, WriteFault::DiskFull};

/// Agrees to the rescue and to nothing else. By then the user has found some room.
class TRescuingUser : public TMessenger {
public:
    // A yes/no box counts as the offer of a rescue. The fault is cleared before the answer, or it
    // could strike the rescue file as well.
    Answer ShowBox(const MessageBox& box) override
    {
        if (box.buttons != Buttons::YesNo)
            return Answer::Cancel;
        ClearWriteFault();
        return Answer::Yes;
    }
};

/// What CheckConsistency takes for granted, and the orders that it leaves open.
struct Contents {
    std::map<RecordId, EntryBuffers> entries;
    // An entry holds just the number of its word list, so comparing entries would miss a change in
    // the words themselves.
    std::map<RecordId, std::string> oldWords;
    std::map<RecordId, std::vector<int>> occurrences;
    std::vector<std::vector<RecordId>> orders;
    std::map<RecordId, PackedDateTime> alarms;
    // Shows up records that a failed operation took and did not give back.
    std::vector<int> recordsInUse;
};

class FailedWritesTest : public TSaveTest {
protected:
    using Prepare = std::function<TEntry()>;
    using Operation = std::function<bool(TEntry&)>;
    // Text marks an entry with typed text that must not be lost: a failure then has to lead to a
    // rescue file and allow a second save.
    enum class Typed { Nothing, Text };

    // Lets write 1, 2, 3 and so on fail, for one kind of fault after the other. With five writes,
    // rounds 1 to 5 are struck and round 6 gets through, which ends the loop. That last round
    // leaves the files with the full result, so a test can look at them after the sweep.
    void Sweep(const Prepare& prepare, const Operation& operation, Typed typed = Typed::Nothing)
    {
        const TFileSetImage files(session_.engine.path);
        const Contents before = ReadContents();
        const UsageCounters counters = session_.usageCounters;
        // Takes files and memory back together, or the index and the repeat table could go on with
        // what they hold from the round before. prepare comes last, as it reads from the restored
        // files.
        const auto start = [&] {
            files.Restore();
            session_.keyIndex.Reset();
            session_.repeatTable.Forget();
            session_.usageCounters = counters;
            above_.alarms = before.alarms;
            above_.changed.clear();
            above_.notices.clear();
            above_.rescueFiles = {Path("rescue")};
            return prepare();
        };
        TEntry entry = start();
        ASSERT_TRUE(operation(entry));
        const Contents after = ReadContents();

        gMessenger = &rescuer_;
        for (const WriteFault fault : kFaults) {
            for (int nth = 1; !HasFailure(); ++nth) {
                SCOPED_TRACE(testing::Message() << "write " << nth << ", fault " << static_cast<int>(fault));
                const TEntry asTyped = entry = start();
                InjectWriteFault(nth, fault);
                const bool done = operation(entry);
                // Ends the fault before the checks, since one of them saves the entry again.
                const bool struck = ClearWriteFault();
                if (done && !struck) {
                    // An operation that writes nothing would end here in the first round with
                    // nothing tested. DiskFull is excepted, as it may find no write to strike.
                    EXPECT_TRUE(nth > 1 || fault == WriteFault::DiskFull);
                    break;
                }
                if (done)
                    ExpectDone(after);
                else
                    ExpectNoTrace(before);
                if (!done && typed == Typed::Text)
                    ExpectRescueAndSecondTry(entry, asTyped);
            }
        }
    }

    void SweepNew(EntryType type, const EntryEdit& edit)
    {
        SweepSave([&] {
            TEntry entry(session_);
            entry.InitNew(type);
            edit(entry.buffers);
            return entry;
        });
    }

    void SweepChange(RecordId record, const EntryEdit& edit, ChangeFlags further = {})
    {
        SweepSave([&] {
            TEntry entry = ReadForChange(record);
            edit(entry.buffers);
            // The comparison finds the edited fields; further then adds what the caller states by
            // hand, such as a new place in the list.
            entry.ComputeChanges();
            entry.changeFlags.Set(further);
            return entry;
        });
    }

    void SweepOn(RecordId record, const Operation& operation)
    {
        Sweep([&] { return ReadForChange(record); }, operation);
    }

    const EntryEdit invited_ = SentTo({kBob, kCy}) + [](EntryBuffers& entry) {
        entry.whoCat.items.assignees.sharedNames = entry.whoCat.viewers.members = MemberSet::Of({kBob, kCy});
    };

private:
    void SweepSave(const Prepare& prepare)
    {
        Sweep(
            prepare, [](TEntry& entry) { return SaveEntry(entry).has_value(); }, Typed::Text);
    }

    Contents ReadContents()
    {
        Contents contents{.entries = ReadAllStoredEntries(session_.engine), .alarms = above_.alarms};
        for (const auto& [record, entry] : contents.entries) {
            contents.oldWords[record] = Words(entry.header.oldWordList);
            if (entry.header.HasRepeatSlot())
                contents.occurrences[record] = DaysOf(record);
        }
        for (const IndexKind index :
             {IndexKind::MainDate, IndexKind::Modified, IndexKind::ListOrder, IndexKind::Person}) {
            auto& order = contents.orders.emplace_back();
            for (const IndexItem& item : ListIndex(session_.keyIndex, index))
                order.push_back(item.entry);
        }
        for (const Mapper mapper : {Mapper::Entry, Mapper::WordList}) {
            // Reads the header again, so that the counts are not those left in memory by the
            // operation.
            EXPECT_TRUE(ReadMapperHeader(session_.engine, mapper));
            const MapperHeader& header = session_.engine.Descriptor(mapper).header;
            // Free and preallocated records may differ after a failure without any loss. Of 100
            // entries with 12 free and 8 preallocated, 80 are in use.
            contents.recordsInUse.push_back(header.entryCount - header.freeCount - header.preallocLeft);
        }
        return contents;
    }

    void ExpectSound()
    {
        ExpectNothingLeftOver();
        EXPECT_TRUE(IsFileSetSound(session_.engine.path));
    }

    void ExpectNoTrace(const Contents& before)
    {
        // The second is for a mapper's header.
        EXPECT_THAT(ErrorCode, testing::AnyOf(Error::WriteFailed, Error::FileCorrupted));
        const Contents now = ReadContents();
        EXPECT_TRUE(now.entries == before.entries);
        EXPECT_EQ(now.oldWords, before.oldWords);
        EXPECT_EQ(now.occurrences, before.occurrences);
        EXPECT_EQ(now.orders, before.orders);
        EXPECT_EQ(now.alarms, before.alarms);
        EXPECT_EQ(now.recordsInUse, before.recordsInUse);
        // Both lists were emptied at the start of the round, so a failed operation must not have
        // announced anything.
        EXPECT_TRUE(above_.changed.empty() && above_.notices.empty());
        ExpectSound();
    }

    /// The write that failed was one of those that tidy up afterwards.
    void ExpectDone(const Contents& after)
    {
        EXPECT_TRUE(ReadAllStoredEntries(session_.engine) == after.entries);
        ExpectSound();
    }

    void ExpectRescueAndSecondTry(TEntry& entry, const TEntry& asTyped)
    {
        // The rescue takes its path off the list, so an empty list shows that it took place.
        EXPECT_TRUE(above_.rescueFiles.empty());
        EXPECT_TRUE(AsText(ReadFile(Path("rescue"))).ends_with(asTyped.buffers.text));
        // A failed save may leave nothing behind in the entry in memory, not even a new record
        // number, or the second save would start from a wrong state.
        EXPECT_TRUE(entry.buffers == asTyped.buffers && entry.oldBuffers == asTyped.oldBuffers);
        EXPECT_EQ(entry.recordId, asTyped.recordId);
        EXPECT_TRUE(SaveEntry(entry));
    }

    TRescuingUser rescuer_;
};

bool Delete(TEntry& entry)
{
    return DeleteEntryAllOccurrences(entry);
}

bool Finish(TEntry& entry)
{
    return entry.Finish();
}

TEST_F(FailedWritesTest, NewRecurringMeeting)
{
    SweepNew(EntryType::Schedule,
             WithText("Plan the fair") + Wednesdays(12, 26) + WithAlarm(kNoon) + invited_);
}

TEST_F(FailedWritesTest, NewMessageForDos)
{
    ASSERT_TRUE(station_.ShareWithDos());
    SweepNew(EntryType::Message, WithText("Caf\xE9 at ten?") + SentTo({kBob}));
}

TEST_F(FailedWritesTest, NewAddressThatRenumbersOthers)
{
    const auto add = [](const std::string& first, const EntryEdit& when) {
        return AddEntry(
            EntryType::Address, "", Named("Smith", first) + when + [&](EntryBuffers& entry) {
                entry.address.organization = first + "Co";
            });
    };
    const auto numberOf = [&](RecordId record) { return Stored(record).header.address.personOrder; };
    const RecordId zoe = add("Zoe", On(March(20)));
    add("Zoe", Wednesdays(5, 26));

    // Each halves the room that is left in front of those two.
    const int number = numberOf(zoe);
    // Names from A on sort between the last newcomer and Zoe. With 16 numbers free they would land
    // 8, 4, 2 and 1 before her, and 1 leaves no room. The letter must stay below Y, so that Yan
    // still comes directly before Zoe.
    for (std::string name = "A"; numberOf(add(name, On({}))) + 1 < number;)
        ++name[0];

    SweepNew(EntryType::Address, WithText("One more") + Named("Smith", "Yan"));
    // Without this the test could pass with no renumbering at all.
    EXPECT_NE(numberOf(zoe), number);
}

TEST_F(FailedWritesTest, MovedNoteThatRenumbersOthers)
{
    const NoteFields first = Stored(AddEntry(EntryType::Note, "x")).header.note;
    // Copying the first note's fields asks for a place directly behind it.
    const auto behindFirst = [&](EntryBuffers& entry) { entry.header.note = first; };
    std::array<RecordId, 4> notes{};  // 16, 8, 4 and 2 behind the first
    for (RecordId& note : notes)
        note = AddEntry(EntryType::Note, "x", behindFirst);

    SweepChange(notes.front(), behindFirst, ChangedListOrder);
    // The last note stood 2 behind the first, so a larger distance proves that it was renumbered.
    EXPECT_GT(Stored(notes.back()).header.note.Position(), first.Position() + 2);
}

TEST_F(FailedWritesTest, ChangedIndexedTask)
{
    const RecordId record = AddEntry(EntryType::Task, "Order paper", On(March(13)) + WithAlarm(kNoon));
    AddEntry(EntryType::Task, "On the same day", On(March(13)));
    MarkIndexed(record);
    SweepChange(record, WithText("Order ink") + On(March(20)) + invited_);
}

TEST_F(FailedWritesTest, ChangedWaitingAddress)
{
    const RecordId record = AddEntry(EntryType::Address, "Met in May", Named("Lee", "Kim"));
    SweepChange(record, WithText(std::string(3000, 'x')) + Named("Park", "Kim") + Wednesdays(5, 26));
}

TEST_F(FailedWritesTest, ChangedSeries)
{
    const RecordId record = AddEntry(EntryType::Schedule, "Choir", Wednesdays(5, 26) + WithAlarm(kNoon));
    // An occurrence taken out earlier must stay out when the change fails: the old series still
    // has 5, 19 and 26.
    ASSERT_TRUE(session_.repeatTable.ExcludeOccurrence(ReadEntry(record).SeriesOf(), March(12)));
    SweepChange(record, Wednesdays(12, 19));
}

TEST_F(FailedWritesTest, SeriesThatStopsRecurring)
{
    const RecordId record = AddEntry(EntryType::Schedule, "Choir", Wednesdays(5, 26) + WithAlarm(kNoon));
    ASSERT_TRUE(session_.repeatTable.ExcludeOccurrence(ReadEntry(record).SeriesOf(), March(12)));
    SweepChange(
        record, WithText("The concert, once only") + [](EntryBuffers& entry) { entry.recurrence = {}; });
}

TEST_F(FailedWritesTest, DeletedIndexedSeries)
{
    const RecordId record =
        AddEntry(EntryType::Schedule, "Choir", Wednesdays(12, 26) + WithAlarm(kNoon) + invited_);
    // Being indexed, the record has to stay for the word index after the deletion instead of being
    // freed.
    MarkIndexed(record);
    SweepOn(record, Delete);
}

TEST_F(FailedWritesTest, DeletedWaitingAddress)
{
    SweepOn(AddEntry(EntryType::Address, "Met in May", Named("Lee", "Kim") + On(March(20))), Delete);
}

TEST_F(FailedWritesTest, MessageTakenOutOfTheLists)
{
    // Bob still keeps the message, so this changes the lists while the record stays.
    SweepOn(AddEntry(EntryType::Message, "Lunch?", SentTo({kAnn, kBob})), Delete);
}

TEST_F(FailedWritesTest, DeletedOccurrence)
{
    const RecordId record = AddEntry(EntryType::Schedule, "Choir", Wednesdays(12, 26) + WithAlarm(kNoon));
    SetNow(March(12, kNoon));
    SweepOn(record, [](TEntry& entry) { return AdvanceRecurrence(entry, March(19)); });
}

TEST_F(FailedWritesTest, FinishedTask)
{
    SweepOn(AddEntry(EntryType::Task, "Call", On(March(13)) + WithAlarm(kNoon)), Finish);
}

TEST_F(FailedWritesTest, FinishedOccurrenceOfATask)
{
    SweepOn(AddEntry(EntryType::Task, "Water", Wednesdays(12, 26) + WithAlarm(kNoon)), Finish);
}

TEST_F(FailedWritesTest, FinishedLastOccurrenceOfATask)
{
    // The range holds a single Wednesday, so this occurrence is also the last.
    const RecordId record = AddEntry(EntryType::Task, "Water", Wednesdays(12, 12) + WithAlarm(kNoon));
    MarkIndexed(record);
    SweepOn(record, Finish);
}

// Only here are index pages so large that a record cannot simply go back to the room that it has left.
TEST_F(FailedWritesTest, LargerDatabaseOnADiskThatFillsUp)
{
    constexpr int kEntriesAtStart = 170;
    constexpr int kRounds = 100;
    // Upper end of the draw for the write that fails. An operation with fewer writes than the
    // number drawn gets through, which is why the test asks for failures in just over a quarter of
    // the rounds.
    constexpr int kWritesOfASave = 80;

    // The fixed seed gives the same sequence of random numbers in each run.
    std::mt19937 random(1);
    const auto draw = [&](int count) { return static_cast<int>(random() % count); };
    const auto someEdit = [&] {
        return On(March(1 + draw(28))) + Named("N" + std::to_string(draw(500)), "F") +
               SentTo({kBob + draw(2)}) + WithText("word" + std::string(draw(400), '.'));
    };
    const auto add = [&] { return AddEntry(draw(2) ? EntryType::Address : EntryType::Task, "", someEdit()); };
    const std::function<bool(RecordId)> operations[] = {
        [&](RecordId) { return add() != 0; },
        [&](RecordId record) { return ChangeEntry(record, someEdit()); },
        RemoveEntry,
    };
    for (int count = 0; count < kEntriesAtStart; ++count)
        add();

    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Added and indexed before the fault is set, so that the round has a complete record to
        // change or remove. Damage from one round would carry on through the later ones to the
        // check at the end.
        const RecordId record = add();
        MarkIndexed(record);
        InjectWriteFault(1 + draw(kWritesOfASave), WriteFault::DiskFull);
        failures += !operations[round % std::size(operations)](record);
        // Must come before the next round's add, which is not meant to fail.
        ClearWriteFault();
    }
    EXPECT_GT(failures, kRounds / 4);
    EXPECT_TRUE(IsFileSetSound(session_.engine.path));
}

}  // namespace
}  // namespace qv
