/*
 * Checks the stored results of a member's default search: how they take in entries that others
 * save, how they recover, and how rejected entries leave them. Ann's session runs in the test
 * process, while other users work in a child process or by reopening the station, and the two
 * sides meet in the database files. Clear and Recompute bring the stored sets up to date, with
 * usage counters telling whether anything has changed. The first gate is then read with InResult,
 * and both gates together with Shown.
 */
#include "search/filter/DefaultResults.h"

#include "SearchFixture.h"
#include "entries/sets/UsageCounts.h"
#include "platform/Faults.h"
#include "support/ChildProcess.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Ann searches for her own entries, and leaves the category Red out.
class DefaultResults : public TSearchTest {
protected:
    void SetUp() override
    {
        TSearchTest::SetUp();
        red_ = AddCategory("Red");
        blue_ = AddCategory("Blue");
        SetDefaultSearch(Selection({NameOf(kAnn), red_}));
        ASSERT_TRUE(search_.Clear());
    }

    // The work runs in its own process, so what it changes in memory stays there, and session_
    // learns of it through the files. The work reports by its return value, and false fails the
    // test here.
    void OnAnotherWorkstation(const char* user, const std::function<bool()>& work)
    {
        TChildProcess other([&] { return station_.OpenAs(user) && work(); });
        ASSERT_TRUE(other.Succeeds());
    }

    /// As that many saves would.
    bool CountUses(const std::vector<WhoCatItem>& items, int saves)
    {
        // Stops at the first save that fails, which leaves saves above zero and makes the result
        // false.
        while (saves > 0 && BumpWhoCatCounts(session_, Selection(items), false))
            --saves;
        return saves == 0;
    }

    // Recomputes without clearing, then returns what passes both gates.
    Records Recomputed()
    {
        EXPECT_TRUE(search_.Apply(ApplyKind::Recompute));
        return Shown(search_);
    }

    WhoCatItem red_;
    WhoCatItem blue_;
    TViewSearch search_{session_};
};

TEST_F(DefaultResults, GainWhatOthersAddEvenUnderACategoryThatIsNewToUs)
{
    OnAnotherWorkstation("BOB", [&] {
        // The notes get the numbers 1 to 4. Note 2 is left out for Red and note 3 for being Bob's
        // alone. Green is created in the other process, so the lists here do not know it when note
        // 4 is taken in.
        return AddNote({NameOf(kAnn)}) == 1 && AddNote({NameOf(kAnn), red_}) && AddNote({NameOf(kBob)}) &&
               AddNote({NameOf(kAnn), AddCategory("Green")});
    });
    ASSERT_TRUE(search_.Clear());
    EXPECT_THAT(InResult(search_), ElementsAre(1, 4));
    EXPECT_THAT(Shown(search_), ElementsAre(1, 4));

    // With nothing new there is nothing to write.
    InjectWriteFault(1, WriteFault::FailOnce);
    // The first write from here on would fail, so success shows that Clear wrote nothing.
    EXPECT_TRUE(search_.Clear());
}

TEST_F(DefaultResults, GainWhatWasAddedWhileTheMemberWasAway)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId note = AddNote({NameOf(kAnn), blue_});
    ASSERT_TRUE(station_.OpenAs("ANN"));
    EXPECT_THAT(Recomputed(), ElementsAre(note));
}

TEST_F(DefaultResults, MissNothingWhenACounterComesFullCircle)
{
    // One note and 255 further uses make 256, which brings a one-byte counter back to the value
    // that was last seen. Comparing that counter alone would miss note 1.
    OnAnotherWorkstation("BOB", [&] { return AddNote({NameOf(kAnn)}) && CountUses({NameOf(kAnn)}, 255); });
    EXPECT_THAT(Recomputed(), ElementsAre(1));

    // Here it is Ann's own saves that take it round.
    OnAnotherWorkstation("BOB", [&] { return AddNote({NameOf(kAnn)}) != 0; });
    // Bob's one save and these 255 again add up to 256, this time mostly through Ann's session.
    ASSERT_TRUE(CountUses({NameOf(kAnn), blue_}, 255));
    EXPECT_THAT(Recomputed(), ElementsAre(1, 2));
}

TEST_F(DefaultResults, MissNothingWhenTheChangeCountsAreEqualByChance)
{
    // One use is counted here. Bob then replaces the counters with fresh ones and saves one note,
    // so both histories contain a single save although the counters are not the same ones.
    ASSERT_TRUE(CountUses({NameOf(kAnn)}, 1));
    OnAnotherWorkstation("BOB", [&] {
        return SaveUsageCounters(session_.engine, misc::kUsageCounters, UsageCounters::Fresh()) &&
               AddNote({NameOf(kAnn), blue_});
    });
    EXPECT_THAT(Recomputed(), ElementsAre(1));
}

TEST_F(DefaultResults, GainTheEntriesOfAGroupThatTheMemberJoins)
{
    const WhoCatItem sales = AddItem(WhoCatKind::SharedAssigneeGroups, "Sales");
    OnAnotherWorkstation("BOB", [&] { return AddNote({sales}) != 0; });
    EXPECT_THAT(Recomputed(), IsEmpty());

    OnAnotherWorkstation("Supervisor",
                         [&] { return WhoCatSetMembership(session_, sales, Selection({NameOf(kAnn)})); });
    // The membership was changed in another process, so the lists must be read again before Ann
    // counts as one of Sales.
    ASSERT_TRUE(WhoCatLoadLists(session_, kSharedKinds, LockType::Read));
    EXPECT_THAT(Recomputed(), ElementsAre(1));
}

TEST_F(DefaultResults, LeaveTheFilterToDecideWhileTheyCannotBeWrittenAndRecoverFromDamage)
{
    OnAnotherWorkstation("BOB", [&] { return AddNote({NameOf(kAnn)}) && AddNote({NameOf(kAnn), red_}); });
    InjectWriteFault(1, WriteFault::FailOnce);
    EXPECT_FALSE(search_.Clear());
    // Note 2 is Red. It stays hidden although the stored result could not be updated, because the
    // filter checks the entry itself.
    EXPECT_THAT(Shown(search_), ElementsAre(1));

    // Replaces the stored category result with bytes that are not a usable set. Opening again and
    // clearing must build it anew, and then the first gate alone leaves out note 2.
    ASSERT_TRUE(WriteRecord(session_.engine, session_.member.defaultCategoryResult,
                            RecordTypeCode::EntryBitmap, Bytes{0xFF, 0xAF, 1}));
    ASSERT_TRUE(station_.OpenAs("ANN"));
    ASSERT_TRUE(search_.Clear());
    EXPECT_THAT(InResult(search_), ElementsAre(1));
}

TEST_F(DefaultResults, LoseWhatAPaneHasRejectedUnlessItBelongsThere)
{
    const RecordId bobs = AddNote({NameOf(kBob)});
    const RecordId red = AddNote({NameOf(kAnn), red_});
    const RecordId rightful = AddNote({NameOf(kAnn)});
    TRejectedQueue& queue = search_.filter.rejected;
    // Shows a page of entries with the queue open, then hands the rejections over to the stored
    // default results. The rightful entry is queued by hand as if a pane had rejected it, and must
    // survive because it does match the default search.
    const auto fillPage = [&](const WhoCatCriteria& criteria) {
        EXPECT_TRUE(search_.Clear());
        queue.Open();
        Shown(search_);
        queue.QueueViewedEntry(rightful, Rejection::Categories);
        EXPECT_TRUE(queue.ClearViewedMarks(session_, criteria));
        EXPECT_TRUE(search_.Clear());
        return InResult(search_);
    };

    WhoCatCriteria criteria;
    // A rejection by an explicit choice says nothing about the default search, so with both parts
    // explicit no entry is removed. With default assignees Bob's note goes, and with default
    // categories the red one follows.
    criteria.assignees.isExplicit = criteria.categories.isExplicit = true;
    EXPECT_THAT(fillPage(criteria), ElementsAre(bobs, red, rightful));
    criteria.assignees.isExplicit = false;
    EXPECT_THAT(fillPage(criteria), ElementsAre(red, rightful));
    EXPECT_THAT(fillPage({}), ElementsAre(rightful));

    // The queue was closed by the call before, so a second one without Open is an internal error.
    EXPECT_FALSE(queue.ClearViewedMarks(session_, {}));
    EXPECT_EQ(ErrorCode, Error::Internal);
}

TEST_F(DefaultResults, AreToldOfEachReasonWhileTheQueueIsOpenAndHasRoom)
{
    const TEntry entry = ReadEntry(AddNote({NameOf(kBob), red_}));
    const TRejectedQueue& queue = search_.filter.rejected;
    // Before Open, the filter rejects the entry but notes no reason.
    EXPECT_FALSE(search_.filter.Accept(entry));
    EXPECT_THAT(queue.Entries(), IsEmpty());

    search_.filter.rejected.Open();
    // The note is also of an unwanted type. Both other reasons must be queued all the same, and
    // the entry loses its bit in the view's own result.
    search_.criteria.types = MaskOf(EntryType::Task);
    search_.result.Add(1);
    search_.filter.Accept(entry);
    EXPECT_FALSE(search_.result.Has(1));
    EXPECT_THAT(queue.Entries(),
                ElementsAre(RejectedEntry{1, Rejection::Assignees}, RejectedEntry{1, Rejection::Categories}));
    for (int i = 0; i < 10; ++i)
        search_.filter.Accept(entry);
    // Eleven calls with two reasons each would make 22 entries, but the queue stops at 20.
    EXPECT_EQ(queue.Entries().size(), 20U);
}

}  // namespace
}  // namespace qv
