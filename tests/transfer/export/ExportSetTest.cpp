/*
 * Checks which entries BuildExportSet puts into a run's export set, for the selection, the search
 * and the whole database. Entries are added under a clock that is set back and forth, which gives
 * them known modification days; dates and series then place them on either side of the limits. A
 * test sets the run's choice and limits, builds the set and compares its record numbers. The
 * second fixture repeats this with entries of another member, where viewing rights and message
 * recipients decide. Several tests also check that building leaves shared state, such as the
 * selection and the repeat table, as it was.
 */
#include "entries/selection/EntrySelection.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "transfer/TransferPrompts.h"
#include "transfer/export/ExportRun.h"
#include "transfer/exportfile/ExportWriter.h"

namespace qv {
namespace {

using enum EntryType;
using testing::UnorderedElementsAreArray;

// All dates lie in 2031. The minute counts from midnight, so 600 is 10:00 and 720 is noon.
constexpr PackedDateTime Day(int month, int day, int minute = 0)
{
    return {2031, month, day, minute};
}

/// Entries modified on different days, some of them dated, one of them a weekly series.
class ExportSetTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        session_.services.views = &views_;
        const auto made = [](PackedDateTime modified, EntryType type, std::string_view text,
                             const EntryEdit& edit) {
            // A new entry takes its modification stamp from the clock, so the clock is set before
            // the entry is added.
            SetNow(modified);
            const RecordId record = AddEntry(type, text, edit);
            EXPECT_NE(record, 0) << text;
            return record;
        };
        const auto on = [](PackedDateTime date) {
            // The date is captured by copy, because this edit runs after on() has returned and its
            // parameter is gone.
            return [=](EntryBuffers& e) { e.header.mainDate = date; };
        };
        // The one entry modified before the 10th of January, which a limit of that day leaves out.
        oldDated_ = made(Day(1, 5, 600), Schedule, "Old, dated early", on(Day(1, 20, 600)));
        // Sits on both edges: modified in the first minute of the 10th of January, and dated the
        // 31st, the last day before a limit of the 1st of February.
        newDated_ = made(Day(1, 10, 0), Schedule, "New, dated early", on(Day(1, 31, 900)));
        // Dated on the limit itself. "Before the 1st of February" must leave it out.
        newLate_ = made(Day(1, 12, 600), Schedule, "New, dated late", on(Day(2, 1, 600)));
        // Has no date to compare, so a limit on the date leaves it out while one on the
        // modification day lets it pass.
        newUndated_ = made(Day(1, 15, 600), Note, "New, undated", {});
        // Wednesdays from the 22nd of January: two before February.
        weekly_ = made(Day(1, 11, 600), Schedule, "Weekly", [](EntryBuffers& e) {
            e.header.mainDate = Day(1, 22, 600);
            e.recurrence = {{RecurrenceKind::Weekly, 0, 1 << 3}, Day(1, 22), Day(3, 26)};
        });
        // The same pattern, but its first occurrence is the 5th of February, so none comes before
        // the limit.
        lateWeekly_ = made(Day(1, 11, 700), Schedule, "Weekly, later", [](EntryBuffers& e) {
            e.header.mainDate = Day(2, 5, 600);
            e.recurrence = {{RecurrenceKind::Weekly, 0, 1 << 3}, Day(2, 5), Day(3, 26)};
        });
        // Back to the common test time, so that the tests do not run under the last entry's stamp.
        SetNow(kTestNow);
    }

    // Builds a fresh set for the whole search with the given limits; an absent limit lets
    // everything through. The run is given no search of its own, and the global one must still be
    // null after the build.
    std::vector<int> Built(std::optional<PackedDateTime> since, std::optional<PackedDateTime> before)
    {
        TExportRun run(session_, progress_);
        run.TakeSearch(nullptr);
        run.which = ExportChoice::AllInSearch;
        run.modifiedSince = since;
        run.datedBefore = before;
        EXPECT_TRUE(BuildExportSet(run, gSelection));
        EXPECT_EQ(gCurrentSearch, nullptr);
        return run.exportSet.Elements();
    }

    // The set's elements are plain ints, so the record numbers are converted for the comparison.
    static std::vector<int> Of(std::initializer_list<RecordId> records)
    {
        return {records.begin(), records.end()};
    }

    TViews views_;
    TTransferProgress progress_;
    RecordId oldDated_ = 0, newDated_ = 0, newLate_ = 0, newUndated_ = 0, weekly_ = 0, lateWeekly_ = 0;
};

TEST_F(ExportSetTest, NarrowsTheSearchByTheDayModifiedAndTheDayDated)
{
    // With both limits an entry must pass both. oldDated_ fails the first; newLate_, newUndated_
    // and lateWeekly_ fail the second; newDated_ and weekly_ remain. In the last row the latest
    // change, on the 15th of January, is too early, and an empty set still counts as a successful
    // build.
    const struct {
        std::optional<PackedDateTime> since, before;
        std::vector<int> expected;
    } cases[] = {
        {{}, {}, Of({oldDated_, newDated_, newLate_, newUndated_, weekly_, lateWeekly_})},
        // The day counts, not the time: modified at midnight of the 10th is "since the 10th, noon".
        {Day(1, 10, 720), {}, Of({newDated_, newLate_, newUndated_, weekly_, lateWeekly_})},
        {{}, Day(2, 1), Of({oldDated_, newDated_, weekly_})},
        {Day(1, 10), Day(2, 1), Of({newDated_, weekly_})},
        {Day(2, 1), {}, {}},
    };
    for (const auto& [since, before, expected] : cases) {
        SCOPED_TRACE(testing::Message() << (since ? since->Day() : 0) << " " << (before ? before->Day() : 0));
        EXPECT_THAT(Built(since, before), UnorderedElementsAreArray(expected));
    }
}

TEST_F(ExportSetTest, TakesTheSelectionOrAllThatTheMemberMayView)
{
    gSelection.Toggle({.record = newLate_, .type = Schedule}, Anchor::Move);
    // The run's choice is left as constructed, which means the selected entries.
    TExportRun run(session_, progress_);
    ASSERT_TRUE(BuildExportSet(run, gSelection));
    EXPECT_THAT(run.exportSet.Elements(), UnorderedElementsAreArray(Of({newLate_})));

    run.which = ExportChoice::All;
    ASSERT_TRUE(BuildExportSet(run, gSelection));
    EXPECT_THAT(run.exportSet.Elements(), UnorderedElementsAreArray(Of({oldDated_, newDated_, newLate_,
                                                                        newUndated_, weekly_, lateWeekly_})));
    // Taking everything reads past the selection without altering it.
    EXPECT_EQ(gSelection.Count(), 1);
}

/// The views keep their own positions of the repeat table, under their stamps. The export neither needs the
/// keys at any place nor moves them: a series is judged by its occurrences wherever a view left its key.
TEST_F(ExportSetTest, JudgesASeriesByItsOccurrencesAndLeavesTheRepeatTableWhereItStood)
{
    TRepeatTable& table = session_.repeatTable;
    // Places the table at the 1st of March, well after both January occurrences of weekly_. Its
    // key there can then not be what lets it pass the limit of the 1st of February.
    ASSERT_TRUE(table.RefreshRepeatTable(Day(3, 1)));
    SavedTableState before;
    table.SaveRepeatTableState(before);

    TExportRun run(session_, progress_);
    run.TakeSearch(nullptr);
    run.which = ExportChoice::AllInSearch;
    run.datedBefore = Day(2, 1);
    ASSERT_TRUE(BuildExportSet(run, gSelection));
    // Occurrences on the 22nd and 29th of January bring it in, though the series runs on until the
    // 26th of March.
    EXPECT_TRUE(run.exportSet.Has(static_cast<int>(weekly_)));
    EXPECT_FALSE(run.exportSet.Has(static_cast<int>(lateWeekly_)));
    const auto file = gFileTable.Open(Path("OUT.EXP"), OpenMode::CreateOrEmpty);
    ASSERT_TRUE(file);
    // The writer reads series too, so it runs before the second snapshot and is held to the same
    // rule.
    EXPECT_EQ(WriteExportFile(run, *file), RunOutcome::Completed);
    EXPECT_TRUE(gFileTable.Close(*file));

    SavedTableState after;
    table.SaveRepeatTableState(after);
    // An unchanged counter tells the views that their saved positions still hold. Order, dates and
    // cursor are compared as well, in case something moved without being counted.
    EXPECT_EQ(after.changeCounter, before.changeCounter);
    EXPECT_EQ(after.order, before.order);
    EXPECT_EQ(after.dates, before.dates);
    EXPECT_EQ(after.cursor.position, before.cursor.position);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

/// Entries of Bob's that Ann may view or not, and messages between the members.
class ExportSetRights : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        session_.services.views = &views_;
        ASSERT_TRUE(station_.OpenAs("BOB"));
        hidden_ = AddEntry(EntryType::Note, "Bob's own");
        shown_ = AddEntry(EntryType::Note, "Bob's, for all",
                          [](EntryBuffers& e) { e.header.rights.Set(Right::EveryoneViews); });
        toAnn_ = AddEntry(EntryType::Message, "For Ann",
                          [](EntryBuffers& e) { e.whoCat.recipients.members.Add(kAnn); });
        // Ann may view this message but is not among its recipients. It separates the right to
        // view from the way messages are listed.
        toCy_ = AddEntry(EntryType::Message, "For Cy", [](EntryBuffers& e) {
            e.whoCat.recipients.members.Add(kCy);
            e.header.rights.Set(Right::EveryoneViews);
        });
        ASSERT_TRUE(station_.OpenAs("ANN"));
        ASSERT_TRUE(hidden_ && shown_ && toAnn_ && toCy_);
        // The rights test means nothing unless Ann is really shut out from this entry, so the
        // setup confirms it.
        ASSERT_FALSE(ReadEntry(hidden_).CanView());
    }

    TViews views_;
    TTransferProgress progress_;
    RecordId hidden_ = 0, shown_ = 0, toAnn_ = 0, toCy_ = 0;
};

TEST_F(ExportSetRights, NoChoiceTakesWhatTheMemberMayNotView)
{
    TEntrySelection selection;
    for (const RecordId record : {hidden_, shown_}) {
        // hidden_ is put into the selection on purpose: being selected must not get an entry past
        // the rights check.
        selection.Toggle({.record = record, .type = EntryType::Note}, Anchor::Move);
    }
    for (const ExportChoice which : {ExportChoice::Selected, ExportChoice::AllInSearch, ExportChoice::All}) {
        SCOPED_TRACE(static_cast<int>(which));
        TExportRun run(session_, progress_);
        run.TakeSearch(nullptr);
        run.which = which;
        ASSERT_TRUE(BuildExportSet(run, selection));
        EXPECT_FALSE(run.exportSet.Has(static_cast<int>(hidden_)));
        EXPECT_TRUE(run.exportSet.Has(static_cast<int>(shown_)));
    }
    // The hidden entry is left out of the set but stays selected.
    EXPECT_EQ(selection.Count(), 2);
}

TEST_F(ExportSetRights, TheSearchTakesTheMessagesAsTheGlobalListShowsThem)
{
    TExportRun run(session_, progress_);
    run.TakeSearch(nullptr);
    run.which = ExportChoice::AllInSearch;
    ASSERT_TRUE(BuildExportSet(run, gSelection));
    std::vector<RecordId> accepted;
    for (const RecordId record : {toAnn_, toCy_}) {
        TEntry entry = ReadEntry(record);
        // An entry goes through two stages: it must be in the set, and Accepts must then agree
        // once the entry itself has been read. The test asks for both together and so does not
        // depend on which stage turns toCy_ away.
        if (run.exportSet.Has(static_cast<int>(record)) && run.Accepts(entry)) {
            accepted.push_back(record);
        }
    }
    EXPECT_THAT(accepted, testing::ElementsAre(toAnn_));
}

}  // namespace
}  // namespace qv
