/*
 * Covers the keys that decide where an entry is listed. The first two tests build keys from
 * entries in memory, checking which indexes take an entry and which bytes its key holds. The
 * Ordering tests save notes and addresses in an open database, because the numbers that order them
 * are settled during the save and may shift the neighbours. They then read the numbers back or
 * list an index, and several finish with a check that entries and indexes still agree.
 */
#include "entries/keys/EntryKeys.h"

#include "entries/Now.h"
#include "storage/Text.h"
#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <random>

namespace qv {
namespace {

using enum EntryType;
using testing::ElementsAre;

TEST(EntryKeys, LieInTheIndexesThatListTheEntry)
{
    constexpr PackedDateTime kDay{2031, 3, 12};
    constexpr AdvanceNotice kTwoDays{2, DateUnit::Days};
    // An entry is in an index when MakeEntryKey yields a key for it. The rows with hasRepeatKey
    // show what that flag takes away: a schedule with advance notice drops from 0, 1, 2, 3, 14 to
    // 1 and 14, and an address loses 0, 8 and 12.
    const struct {
        EntryType type;
        EntryBuffers entry;
        std::vector<int> indexes;
    } cases[] = {
        {Schedule, {{.mainDate = kDay}}, {0, 1, 2, 14}},
        {Schedule, {{.mainDate = kDay.WithMinute(kNoTime)}}, {0, 1, 2, 12, 14}},
        {Schedule, {{.mainDate = kDay, .advanceNotice = kTwoDays}}, {0, 1, 2, 3, 14}},
        {Schedule, {{.mainDate = kDay, .advanceNotice = kTwoDays, .hasRepeatKey = 1}}, {1, 14}},
        {Task, {}, {1, 10, 14}},
        {RUrezu, {{.mainDate = kDay}}, {0, 1, 10, 12, 14}},
        {Task, {{.typeByte = TypeFlag::Finished, .task = {.finished = kDay}}}, {0, 1, 11, 14}},
        {Note, {}, {1, 4, 14}},
        {Note, {{.mainDate = kDay}}, {0, 1, 4, 5, 12, 14}},
        {EntryType::Address, {{.mainDate = kDay}}, {0, 1, 6, 7, 8, 9, 12, 14}},
        {EntryType::Address, {{.mainDate = kDay, .hasRepeatKey = 1}}, {1, 6, 7, 9, 14}},
        {Message, {{.created = kDay}}, {0, 1, 14}},
        {Message, {{.created = kDay}, {.kept = MemberSet::Of({0})}}, {0, 1, 13, 14}},
    };
    // The row is copied so that SetType can complete the entry, whose type stands beside it in the
    // table.
    for (int row = 0; auto [type, entry, expected] : cases) {
        entry.header.SetType(type);
        std::vector<int> indexes;
        // Asks for the keys of all kinds, so a key too many fails the test just as a missing one
        // does.
        for (int index = 0; index < kIndexCount; ++index)
            if (MakeEntryKey(entry, static_cast<IndexKind>(index)))
                indexes.push_back(index);
        EXPECT_EQ(indexes, expected) << "row " << row;
        ++row;
    }
}

TEST(EntryKeys, HaveTheirStoredBytes)
{
    EntryBuffers entry{
        .header = {.creationStamp = 0x030405, .originRecord = 0x0102, .mainDate = {2031, 3, 12}},
        .address = EmptyAddress()};
    entry.header.SetType(EntryType::Address);
    entry.header.address = {.personOrder = 0x1122, .organizationOrder = 0x3344, .zipOrder = 0x5566};
    entry.address.organization = "Acme Ltd";

    // Numbers are stored high byte first, so that comparing keys byte by byte puts them in numeric
    // order.
    EXPECT_EQ(MakeEntryKey(entry, IndexKind::CreationStamp), (IndexKey{1, 2, 0, 3, 4, 5}));
    // With no personal name, the organization stands in, cut to five letters in upper case, but
    // the number that follows is still the person's, 0x1122.
    EXPECT_EQ(MakeEntryKey(entry, IndexKind::Person), (IndexKey{'A', 'C', 'M', 'E', ' ', 0x11, 0x22, 1}));
    // An empty zip begins with 0xFF and so sorts behind written ones.
    EXPECT_EQ(MakeEntryKey(entry, IndexKind::Zip), (IndexKey{0xFF, 0, 0, 0, 0, 0x55, 0x66, 1}));
    // Set only now, because a first name would have taken the organization's place in the Person
    // key above. Here it is filled up with zeros to five bytes.
    entry.address.first = "Bo";
    EXPECT_EQ(MakeEntryKey(entry, IndexKind::DayAndPerson),
              (IndexKey{0x7E, 0xF3, 0x60, 0, 'B', 'O', 0, 0, 0, 0x11, 0x22}));
    EXPECT_EQ(MakeEntryKey(entry, IndexKind::Organization),
              (IndexKey{'A', 'C', 'M', 'E', ' ', 0x33, 0x44, 1}));
}

class Ordering : public TOpenDatabaseTest {
protected:
    static std::uint64_t PositionOf(RecordId note) { return ReadEntry(note).Header().note.Position(); }
    static unsigned NumberOf(RecordId address) { return ReadEntry(address).Header().address.personOrder; }

    // The position is a request: 0 puts the note on top, and the position of another note puts it
    // right behind that one. The result is 0 when the save gives up.
    static RecordId AddNoteAt(std::uint64_t position)
    {
        return AddEntry(Note, "", [&](auto& e) { e.header.note.SetPosition(position); });
    }

    static RecordId AddPerson(const std::string& last, const std::string& first, const EntryEdit& edit = {})
    {
        return AddEntry(EntryType::Address, "", [&](auto& e) {
            e.address.last = last;
            e.address.first = first;
            // The default edit is empty, and calling an empty function would throw.
            if (edit)
                edit(e);
        });
    }

    std::vector<RecordId> Listed(IndexKind index)
    {
        std::vector<RecordId> records;
        for (const IndexItem& item : ListIndex(session_.keyIndex, index))
            records.push_back(item.entry);
        return records;
    }
};

TEST_F(Ordering, PutsNewNotesOnTopAndMovedOnesBehindTheirNeighbour)
{
    const RecordId first = AddNoteAt(0);
    const RecordId second = AddNoteAt(0);
    // Lower numbers stand nearer the top. The second note lies 0x0800'0000'0000 below the first,
    // which leaves wide gaps for later moves.
    EXPECT_EQ(PositionOf(first), 0xFFFF'F7FF'FFFF'FFFE);
    EXPECT_EQ(PositionOf(second), 0xFFFF'EFFF'FFFF'FFFE);

    // Asking for the position of the first note means "behind it", and the save turns that into a
    // number 16 higher.
    ASSERT_TRUE(ChangeEntry(
        second, [&](auto& e) { e.header.note.SetPosition(PositionOf(first)); }, ChangedListOrder));
    EXPECT_EQ(PositionOf(second), PositionOf(first) + 16);

    // Giving the note a date must not move it. The date shows merely in the lowest bit of the
    // eighth key byte.
    ASSERT_TRUE(ChangeEntry(first, [](auto& e) { e.header.mainDate = kTestNow; }));
    EXPECT_THAT(Listed(IndexKind::ListOrder), ElementsAre(first, second));
    EXPECT_EQ(ListIndex(session_.keyIndex, IndexKind::ListOrder).front().key[7] & 1, 1);
}

TEST_F(Ordering, MakesRoomAmongCrowdedNotesEvenAtTheEndOfTheNumbers)
{
    // Just 255 numbers lie above this start, so notes added at the end soon force earlier ones to
    // move.
    std::vector<RecordId> expected{AddNoteAt(0xFFFF'FFFF'FFFF'FF00)};
    std::mt19937 random(1);
    for (int i = 0; i < 150; ++i) {
        // Takes turns between behind the first, behind the last and behind a random note, 50 times
        // each. The vector gets the record at the same place, so it mirrors the order the index
        // should have.
        const std::size_t choices[] = {0, expected.size() - 1, random() % expected.size()};
        const std::size_t behind = choices[i % 3];
        expected.insert(expected.begin() + behind + 1, AddNoteAt(PositionOf(expected[behind])));
    }
    EXPECT_EQ(Listed(IndexKind::ListOrder), expected);
    EXPECT_TRUE(CheckConsistency(session_));
}

TEST_F(Ordering, NumbersLikeNamesByHalvingTheGap)
{
    // The numbers run between 0 and 0xFFFE. The first name gets the middle, 0x7FFF, and a later
    // one halves what is above: (0x7FFF + 0xFFFE) / 2 = 0xBFFE. Case is ignored, so the twin
    // counts as equal and takes the very next number, 0x8000. "Smith" needs a lower number because
    // the key holds five letters and cannot tell it from "Smithson".
    const RecordId middle = AddPerson("Smithson", "Mia");
    const RecordId later = AddPerson("SMITHSON", "zoe");
    const RecordId earlier = AddPerson("Smith", "Zoe");
    const RecordId twin = AddPerson("smithson", "MIA");
    EXPECT_THAT((std::vector{NumberOf(earlier), NumberOf(middle), NumberOf(twin), NumberOf(later)}),
                ElementsAre(0x3FFF, 0x7FFF, 0x8000, 0xBFFE));
}

TEST_F(Ordering, RenumbersCrowdedNamesWithTheirDayKeysAndSeries)
{
    // Rising, falling and equal names use up the numbers at the top, at the bottom and in the middle.
    std::multimap<std::string, RecordId> expected;
    // The 160 names share one last name, so the numbers alone put them in order. A multimap keeps
    // equal keys in the order they were added, which is also the order expected of the people
    // called "m".
    for (int i = 0; i < 40; ++i) {
        for (const std::string& first :
             {Printf("z%02d", i), Printf("a%02d", 99 - i), std::string("m"), Printf("m%02d", 99 - i)}) {
            expected.emplace(first, AddPerson("Smith", first, [&](auto& e) {
                                 // One third of the entries gets a day and another third a daily
                                 // series, so renumbering has to carry their other keys along.
                                 if (i % 3 == 1)
                                     e.header.mainDate = gNow.DateOnly();
                                 if (i % 3 == 2)
                                     e.recurrence = {RecurrencePattern::Daily(), gNow.DateOnly(), MaxDate};
                             }));
        }
    }
    std::vector<RecordId> records;
    for (const auto& [first, record] : expected)
        records.push_back(record);
    EXPECT_EQ(Listed(IndexKind::Person), records);
    EXPECT_TRUE(CheckConsistency(session_));
    // Renumbering has to go through without a message to the user.
    EXPECT_TRUE(user_.boxes.empty());
}

TEST_F(Ordering, GivesUpRatherThanWaitForANeighbourThatIsBeingEdited)
{
    const RecordId top = AddNoteAt(1000);
    const RecordId next = AddNoteAt(1002);
    TChildProcess editor([&](const TProcessLink& test) {
        const bool editing =
            station_.OpenAs("Public") && LockRecord(session_.engine, Mapper::Entry, next, LockType::Modify);
        // Sent even if the lock failed, so that the parent does not wait in vain; the failure then
        // shows in the child's result.
        test.Signal();
        return editing && test.AwaitSignal();
    });
    ASSERT_TRUE(editor.AwaitSignal());
    // Between 1000 and 1002 there is no room, so the second note would have to move, but the child
    // holds its lock.
    EXPECT_EQ(AddNoteAt(1000), 0);
    editor.Signal();
    // The child must have ended before the next attempt, which asks for the same place and now
    // succeeds.
    ASSERT_TRUE(editor.Succeeds());

    const RecordId between = AddNoteAt(1000);
    EXPECT_THAT(Listed(IndexKind::ListOrder), ElementsAre(top, between, next));
    EXPECT_TRUE(CheckConsistency(session_));
}

}  // namespace
}  // namespace qv
