#include "EngineTest.h"
#include "support/ChildProcess.h"

#include <list>
#include <random>
#include <thread>

namespace qv {
namespace {

using namespace std::chrono_literals;
using Workstations = TEngineTest;

constexpr int kWorkstations = 8;
constexpr int kSteps = 400;
constexpr RecordId kSharedTally = 1;

/// Keeps some entries and other records of its own, and knows what each should hold.
class TWorkstation {
public:
    explicit TWorkstation(unsigned seed) : random_(seed) {}

    bool Run(const std::string& path)
    {
        if (!OpenDatabaseFiles(database_, path))
            return false;
        for (int step = 0; step < kSteps; ++step)
            if (!Change(slots_[random_() % slots_.size()]) || !AddToTally())
                return false;
        return std::ranges::all_of(slots_, [this](const Slot& slot) { return IsIntact(slot); });
    }

private:
    struct Slot {
        Mapper mapper = Mapper::Misc;
        RecordId record = 0;
        Bytes contents;
    };

    bool Change(Slot& slot)
    {
        if (!IsIntact(slot))
            return false;
        if (slot.record != 0 && random_() % 4 == 0)
            return DeleteRecord(database_, slot.mapper, std::exchange(slot.record, 0));
        if (slot.record == 0) {
            slot.mapper = random_() % 2 == 0 ? Mapper::Entry : Mapper::Misc;
            slot.record =
                AllocateRecord(database_, slot.mapper == Mapper::Entry ? RecordTypeCode::Entry : kScratch)
                    .value();
        }

        slot.contents = Pattern(1 + random_() % 3000, static_cast<unsigned>(random_()));
        if (slot.mapper == Mapper::Misc)
            return WriteRecord(database_, slot.record, kScratch, slot.contents);
        const TestEntry entry(AsText(slot.contents), random_() % 2 == 0 ? Queued::Yes : Queued::No);
        slot.contents = entry.text;
        return entry.WriteAs(database_, slot.record);
    }

    bool IsIntact(const Slot& slot)
    {
        if (slot.record == 0)
            return true;
        if (slot.mapper == Mapper::Misc)
            return ReadRecord(database_, slot.mapper, slot.record, LockType::Read) == slot.contents;
        const auto entry = ReadEntryRecord(database_, slot.record, EntryExtent::Whole, LockType::Read);
        return entry && std::ranges::equal(entry->Text(), slot.contents);
    }

    /// The tally grows by a byte, so that it keeps moving while the others read it.
    bool AddToTally()
    {
        const auto seen = ReadRecord(database_, Mapper::Misc, kSharedTally, LockType::Read);
        const auto tally = ReadRecord(database_, Mapper::Misc, kSharedTally, LockType::Modify);
        return seen && *seen == Pattern(seen->size()) && tally &&
               WriteRecord(database_, kSharedTally, kScratch, Pattern(tally->size() + 1));
    }

    TDatabase database_;
    std::mt19937 random_;
    std::array<Slot, 12> slots_;
};

TEST_F(Workstations, EightOfThemLoseNothing)
{
    std::list<TChildProcess> children;
    for (unsigned seed = 0; seed < kWorkstations; ++seed)
        children.emplace_back([&, seed](const TProcessLink& parent) {
            return parent.AwaitSignal() && TWorkstation(seed).Run(path_);
        });
    for (const TChildProcess& child : children)
        child.Signal();
    for (TChildProcess& child : children)
        EXPECT_TRUE(child.Succeeds());

    EXPECT_EQ(ReadMisc(kSharedTally), Pattern(kWorkstations * kSteps));
    EXPECT_TRUE(IsFileSetSound(path_));
}

TEST_F(Workstations, OneThatWaitsForARecordHoldsNoHeader)
{
    for (const bool deleting : {false, true}) {
        const RecordId record = Add(Pattern(10));
        ASSERT_TRUE(LockRecord(database_, Mapper::Misc, record, LockType::Modify));
        TChildProcess waiter([&](const TProcessLink& parent) {
            TDatabase database;
            EXPECT_TRUE(OpenDatabaseFiles(database, path_));
            parent.Signal();
            return deleting ? DeleteRecord(database, Mapper::Misc, record)
                            : WriteRecord(database, record, kScratch, Pattern(30));
        });
        ASSERT_TRUE(waiter.AwaitSignal());
        std::this_thread::sleep_for(200ms);

        gLockMode = LockMode::FewTries;
        EXPECT_TRUE(WriteRecord(database_, record, kScratch, Pattern(90)));
        EXPECT_TRUE(waiter.Succeeds());
    }
}

TEST_F(Workstations, OneThatIsKilledLeavesItsRecordAndNoLock)
{
    TChildProcess child([&](const TProcessLink& parent) {
        TDatabase database;
        EXPECT_TRUE(OpenDatabaseFiles(database, path_) && AllocateRecord(database, kScratch) &&
                    LockRecord(database, Mapper::Misc, kFirstScratch, LockType::Write) &&
                    WriteRecord(database, kFirstScratch, kScratch, Pattern(10)) &&
                    LockMapperHeader(database, Mapper::Entry));
        parent.Signal();
        return parent.AwaitSignal();
    });
    ASSERT_TRUE(child.AwaitSignal());
    gLockMode = LockMode::FailAtOnce;
    ExpectRefusal(
        Error::LockFailed, [&] { return ReadMisc(kFirstScratch).has_value(); }, 0);
    ExpectRefusal(Error::LockFailed, [&] { return WriteRecord(database_, 1, kScratch, Pattern(10)); });

    child.Kill();
    EXPECT_EQ(ReadMisc(kFirstScratch), Pattern(10));
    EXPECT_TRUE(DeleteRecord(database_, Mapper::Misc, kFirstScratch));
}

TEST_F(Workstations, AReadBesideAnotherOnesLockGrantsNoMoreThanItsLockAllows)
{
    using enum LockType;
    const RecordId record = Add(Pattern(40));
    const struct {
        LockType theirs;
        LockType readWith;  ///< None: no read beforehand
        bool readGivesData;
        LockType mine;
        bool granted;
        LockMode mode = LockMode::FailAtOnce;
    } cases[] = {
        {Write, None, true, Write, false},
        {Write, Read, false, Write, false},
        {Write, Read, false, Read, false},
        {Write, Modify, false, Modify, false},
        {Modify, Read, true, Write, false},
        {Modify, Read, true, Modify, false},
        {Modify, Modify, false, Read, true},
        {Read, Read, true, Modify, true},
        {Read, Read, true, Write, false, LockMode::FewTries},  // collects the reader's free bytes meanwhile
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theirs " << int(c.theirs) << ", read with " << int(c.readWith)
                                        << ", mine " << int(c.mine));
        TChildProcess other([&](const TProcessLink& test) {
            TDatabase database;
            const bool locked =
                OpenDatabaseFiles(database, path_) && LockRecord(database, Mapper::Misc, record, c.theirs);
            test.Signal();
            return locked && test.AwaitSignal();
        });
        ASSERT_TRUE(other.AwaitSignal());
        gLockMode = c.mode;

        const bool read = c.readWith == None || ReadRecord(database_, Mapper::Misc, record, c.readWith);
        EXPECT_EQ(read, c.readGivesData);
        EXPECT_EQ(LockRecord(database_, Mapper::Misc, record, c.mine), c.granted);
        EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, record), c.granted ? c.mine : None);
        UnlockRecordIfHeld(database_, Mapper::Misc, record);
        EXPECT_TRUE(gLockTable.Records().empty());

        other.Signal();
        EXPECT_TRUE(other.Succeeds());  // it held its lock to the end
        user_.boxes.clear();
    }
}

TEST_F(Workstations, AReadThatWaitsSeesWhatTheWriterLeft)
{
    // A read in the ordinary mode is granted once the other workstation lets go, and not before.
    const RecordId record = Add(Pattern(40));
    TChildProcess writer([&](const TProcessLink& test) {
        TDatabase database;
        const bool locked =
            OpenDatabaseFiles(database, path_) && LockRecord(database, Mapper::Misc, record, LockType::Write);
        test.Signal();
        std::this_thread::sleep_for(300ms);
        return locked && WriteRecord(database, record, kScratch, Pattern(60, 2)) &&
               UnlockRecord(database, Mapper::Misc, record) && test.AwaitSignal();
    });
    ASSERT_TRUE(writer.AwaitSignal());
    EXPECT_EQ(ReadMisc(record), Pattern(60, 2));
    EXPECT_TRUE(LockRecord(database_, Mapper::Misc, record, LockType::Write));
    EXPECT_TRUE(UnlockRecord(database_, Mapper::Misc, record));
    writer.Signal();
    EXPECT_TRUE(writer.Succeeds());
}

}  // namespace
}  // namespace qv
