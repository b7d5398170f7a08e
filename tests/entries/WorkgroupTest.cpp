/*
 * Lets four workstation processes work on one database at the same time and then compares what is
 * stored with what they believe they saved. A child runs random steps through TBusyMember, which
 * updates a model of its own entries along with the database, and writes that model to a text file
 * at the end. The parent starts the children together, waits for them, and merges their files into
 * one multiset of lines. The stored entries are turned into lines by the same function, so the two
 * sets can be compared directly before the indexes and files are checked.
 */
#include "entries/Now.h"
#include "entries/save/DeleteEntry.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Scoped.h"
#include "storage/Text.h"
#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"

#include <fstream>
#include <list>
#include <random>
#include <set>

namespace qv {
namespace {

using enum EntryType;

/// What a workstation expects of one of its entries.
struct Expected {
    EntryType type{};
    std::string text;
    bool recurs = false;
    bool finished = false;

    // The record number is left out, so entries are matched by content alone, and two with equal
    // content simply give the same line twice.
    std::string Line() const
    {
        return Printf("%s type %d recurs %d finished %d", text.c_str(), static_cast<int>(type), recurs,
                      finished);
    }
};

/// One member who works at random on his own entries, and looks at everyone's.
class TBusyMember {
public:
    explicit TBusyMember(unsigned seed) : random_(seed) {}

    // A failed step is reported with its number, choice and error code, and the remaining steps
    // still run.
    bool Work(int steps)
    {
        for (int step = 0; step < steps; ++step) {
            const unsigned choice = Below(10);
            if (!Do(choice))
                ADD_FAILURE() << "step " << step << ", choice " << choice << ": " << DescribeError(ErrorCode);
        }
        return true;
    }

    void WriteModel(const std::string& path) const
    {
        std::ofstream out(path);
        for (const auto& [record, expected] : own_)
            out << expected.Line() << '\n';
        for (const Expected& expected : splitOff_)
            out << expected.Line() << '\n';
    }

private:
    // Gives 0 to limit - 1, so limit must not be zero. Pick relies on this too: it may be called
    // only while own_ holds something, which Do sees to.
    unsigned Below(std::size_t limit) { return static_cast<unsigned>(random_() % limit); }
    auto Pick() { return std::next(own_.begin(), Below(own_.size())); }

    bool Do(unsigned choice)
    {
        using Self = TBusyMember;
        // The table needs ten places to match Below(10) in Work. Choices 0 to 3 add, 4 to 6
        // change, 7 finishes, 8 deletes and 9 looks, so the database grows by about three entries
        // in ten steps.
        constexpr bool (Self::*kMix[])() = {&Self::Add,    &Self::Add,    &Self::Add,    &Self::Add,
                                            &Self::Change, &Self::Change, &Self::Change, &Self::Finish,
                                            &Self::Delete, &Self::Look};
        // With no entries of its own, at the start or after the last was deleted, the member adds
        // one whatever the choice was, since the other steps may need something to pick.
        return own_.empty() ? Add() : (this->*kMix[choice])();
    }

    /// Few days, names and people, so that the workstations meet in the same pages and sets.
    void Scramble(EntryBuffers& entry, Expected& expected)
    {
        EntryHeader& header = entry.header;
        entry.text = expected.text = Printf("word%u other%u", Below(50), Below(5000));
        entry.whoCat.items.assignees.sharedNames = MemberSet::Of({2 + static_cast<int>(Below(3))});
        entry.whoCat.items.categories.sharedNames.Set(0, Below(2));
        if (header.Type() == Message)
            return;

        entry.whoCat.recipients.members.Set(2 + Below(3), Below(2));
        // Schedules start at minute 480, 540 or 600, that is 8:00, 9:00 or 10:00, on a day from
        // today to eight days ahead. Other types get minute 0.
        header.mainDate =
            AddDays(gNow, Below(9)).WithMinute(header.Type() == Schedule ? 480 + 60 * Below(3) : 0);
        header.advanceNotice = {static_cast<int>(Below(2)), DateUnit::Days};
        if (IsTask(header.Type()))
            header.task.priority = static_cast<std::uint8_t>(Below(4));
        if (header.Type() == EntryType::Address)
            entry.address = {.last = Printf("Smith%u", Below(30)),
                             .first = "Jo",
                             .email = Below(2) ? "jo@example.org" : ""};

        // A finished entry is never made recurring again. An unfinished one has a chance of one in
        // four, drawn anew at each change, so a change can also end a series; that is why the old
        // recurrence is cleared first.
        expected.recurs = !expected.finished && Below(4) == 0;
        entry.recurrence = {};
        // The weekday mask runs from 1 to 127, so at least one of its seven bits is set and the
        // series has a day to fall on.
        if (expected.recurs)
            entry.recurrence = {{RecurrenceKind::Weekly, 0, 1 + static_cast<int>(Below(127))},
                                header.mainDate.DateOnly(),
                                MaxDate};
    }

    /// A save gives up when it would have to renumber a neighbour that is being edited just then.
    static bool GaveWay() { return std::exchange(ErrorCode, Error::None) == Error::LockFailed; }

    bool Add()
    {
        Expected expected{static_cast<EntryType>(Below(6))};
        const RecordId record = AddEntry(expected.type, "", [&](auto& e) { Scramble(e, expected); });
        // A record number of 0 means that nothing was saved, and then the model stays as it is. If
        // a number already in own_ came back, emplace would refuse it and the step would fail.
        return record != 0 ? own_.emplace(record, expected).second : GaveWay();
    }

    bool Change()
    {
        auto& [record, expected] = *Pick();
        // Scramble writes into a copy, so when the save gives way the model still describes the
        // entry as it was stored before.
        Expected next = expected;
        if (!ChangeEntry(record, [&](auto& e) { Scramble(e, next); }))
            return GaveWay();
        expected = next;
        return true;
    }

    bool Finish()
    {
        auto& [record, expected] = *Pick();
        // These are passed over and count as a successful step.
        if (expected.type == Schedule || expected.type == Message || expected.finished)
            return true;
        TEntry entry(gDatabase);
        if (!entry.Read(record, ReadMode::Full, LockType::Modify) || !entry.Finish())
            return GaveWay();
        // Finishing a recurring task leaves the series as it was and stores the finished
        // occurrence as an entry of its own. For a series "word3 other7", own_ keeps recurs 1
        // finished 0, while splitOff_ gains the same text with recurs 0 finished 1. A later change
        // to the series does not touch that second line.
        if (IsTask(expected.type) && expected.recurs)
            splitOff_.push_back({expected.type, expected.text, false, true});
        else
            expected.finished = IsTask(expected.type);
        return true;
    }

    bool Delete()
    {
        // The number is copied out first, because erasing ends the life of the element it came
        // from. Unlike the saving steps, a removal is not excused by a lock failure.
        const RecordId record = Pick()->first;
        own_.erase(record);
        return RemoveEntry(record);
    }

    /// Fills a page as a view does, with the index locked while the entries are read.
    bool Look()
    {
        // A bitmap with its bits inverted from empty lets the entries of the other members through
        // as well.
        SearchResult everything{~TEntryBitmap{}};
        const TScopedValue search(gCurrentSearch, &everything);
        // Declared after the search, so the lock is given back before the old search pointer
        // returns.
        const TIndexLock lock(gDatabase.keyIndex, static_cast<IndexKind>(Below(kIndexCount)), LockType::Read);
        gDatabase.repeatTable.SetAdvancing(true);
        if (!lock || !gDatabase.repeatTable.RefreshRepeatTable(gNow))
            return false;
        TEntry entry(gDatabase);
        auto found = entry.ReadFirst({}, ReadMode::ListLine);
        for (int row = 0; found && row < 40; ++row)
            found = entry.ReadNext(ReadMode::ListLine);
        // GaveWay clears the lock failures it excuses, so those of earlier steps do not count
        // against this one.
        return ErrorCode == Error::None;
    }

    std::mt19937 random_;
    std::map<RecordId, Expected> own_;
    std::vector<Expected> splitOff_;  ///< the finished occurrences of recurring tasks
};

using Workgroup = TNetworkDatabaseTest;

TEST_F(Workgroup, EndsWithWhatEachMemberSavedAndWithAllIndexesAndSetsInAgreement)
{
    ASSERT_TRUE(
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedCategoryNames, .name = "Work"}).HasItem());
    // ANN appears twice, so two workstations work under one name at once. Their seeds differ, and
    // so do their steps.
    const std::string members[] = {"ANN", "BOB", "CY", "ANN"};
    // A list leaves its elements where they are when another is added, so a process object is not
    // moved while its child runs.
    std::list<TChildProcess> workstations;
    for (unsigned number = 0; number < std::size(members); ++number) {
        workstations.emplace_back([&] {
            TBusyMember member(number);
            // If the database cannot be opened, no step is run and the model file is written
            // empty.
            const bool worked = station_.OpenAs(members[number]) && member.Work(1200);
            member.WriteModel(Path("model" + std::to_string(number)));
            for (const MessageBox& box : user_.boxes)
                EXPECT_EQ(box.buttons, Buttons::YesNo) << box.text;
            return worked;
        });
    }
    // Waiting starts after the last child was launched, so that they overlap, and must end before
    // the model files are read.
    for (TChildProcess& workstation : workstations)
        ASSERT_TRUE(workstation.Succeeds());

    std::multiset<std::string> expected;
    for (unsigned number = 0; number < std::size(members); ++number) {
        std::ifstream model(Path("model" + std::to_string(number)));
        for (std::string line; std::getline(model, line);)
            expected.insert(line);
    }
    std::multiset<std::string> stored;
    for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
        stored.insert(
            Expected{entry.header.Type(), entry.text, entry.header.HasRepeatSlot(), entry.header.IsFinished()}
                .Line());
    // Keeps the comparison from passing on a nearly empty database. Of 4800 steps about 1920 add
    // and 480 delete, which leaves some 1440 entries before counting split-off tasks and saves
    // that gave way.
    EXPECT_GT(stored.size(), 1000U);
    EXPECT_THAT(stored, testing::ContainerEq(expected));
    EXPECT_TRUE(CheckConsistency(session_));
    EXPECT_TRUE(IsFileSetSound(session_.engine.path));
}

}  // namespace
}  // namespace qv
