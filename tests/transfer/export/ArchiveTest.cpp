/*
 * Checks which entries disappear after an export that is meant to move them out of the database.
 * The fixture stores four entries; a test puts them in a run's export set, may write the archive
 * file, and then calls DeleteExportedEntries on the same run. The run links the two steps: it
 * carries the outcome of the writing and the entries written with their modification stamps. The
 * write therefore comes first and the file is closed before anything is deleted. What survives is
 * read back from the database, and teardown checks that no lock is left.
 */
#include "transfer/export/Archive.h"

#include "entries/selection/EntrySelection.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "storage/LockTable.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "transfer/TransferPrompts.h"
#include "transfer/exportfile/ExportWriter.h"

namespace qv {
namespace {

using enum EntryType;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

/// Stops at the first chance.
class TStoppingProgress : public TTransferProgress {
public:
    // Returning true asks the run to stop, which it reports as RunOutcome::Stopped.
    bool Pump() override { return true; }
};

/// An active view whose filter shuts one entry out.
class TFilteringViews : public TViews {
public:
    // There has to be an active view for its filter to count when entries are deleted.
    std::optional<ActiveView> Active() const override { return ActiveView{}; }
    bool IncludesEntry(TEntry& entry) override { return entry.recordId != hidden; }

    // Stays 0 until a test names an entry; stored entries have nonzero numbers, so 0 hides none of
    // them.
    RecordId hidden = 0;
};

class ArchiveTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        session_.services.views = &views_;
        plain_ = AddEntry(Note, "Minutes");
        changed_ = AddEntry(Task, "Report");
        // A true series, daily from the 10th to the 20th. Deleting the record would take all its
        // occurrences, not just one.
        series_ = AddEntry(Schedule, "Gym", [](EntryBuffers& e) {
            e.header.mainDate = {2031, 3, 10, 600};
            e.recurrence = {RecurrencePattern::Daily(), {2031, 3, 10}, {2031, 3, 20}};
        });
        // No repeat pattern here, just a span from the 10th to the 12th. Such an entry is still
        // kept in the repeat table, so the deletion passes over it as it does over a series.
        multiDay_ = AddEntry(Schedule, "Trip", [](EntryBuffers& e) {
            e.header.mainDate = {2031, 3, 10, 600};
            e.header.schedule.end = 4;
            e.recurrence = {.first = {2031, 3, 10}, .last = {2031, 3, 12}};
        });
        ASSERT_TRUE(plain_ && changed_ && series_ && multiDay_);
        // The tests below expect multiDay_ to stay. That rests on its having a repeat slot, so the
        // setup confirms it.
        ASSERT_TRUE(ReadEntry(multiDay_).Header().HasRepeatSlot());
    }

    void TearDown() override { EXPECT_THAT(gLockTable.Records(), IsEmpty()); }

    FileHandle CreateArchive()
    {
        const auto file = gFileTable.Open(Path("ARCHIVE.ARC"), OpenMode::CreateOrEmpty);
        EXPECT_TRUE(file);
        return file.value_or(FileHandle::Closed);
    }

    /// Writes the set into the file, as the Archive type does, closes it and deletes what it should.
    RunOutcome Archive(TExportRun& run, FileHandle file)
    {
        // The outcome returned here can be dropped because the run keeps it as exportOutcome, and
        // the deletion gets the same run.
        WriteExportFile(run, file);
        gFileTable.Close(file);
        return DeleteExportedEntries(run, gSelection, true);
    }

    // Goes through the records in a fixed order, so that tests can list the survivors with
    // ElementsAre.
    std::vector<RecordId> Remaining() const
    {
        std::vector<RecordId> remaining;
        for (const RecordId record : {plain_, changed_, series_, multiDay_}) {
            // A deleted entry reads back with record number 0.
            if (ReadEntry(record).recordId != 0) {
                remaining.push_back(record);
            }
        }
        return remaining;
    }

    void TakeAll(TExportRun& run) const
    {
        for (const RecordId record : {plain_, changed_, series_, multiDay_}) {
            run.exportSet.Add(static_cast<int>(record));
        }
    }

    TViews views_;
    TTransferProgress progress_;
    RecordId plain_ = 0, changed_ = 0, series_ = 0, multiDay_ = 0;
};

TEST_F(ArchiveTest, DeletesOnlyTheSingleEntriesWrittenAndUnchangedSince)
{
    TExportRun run(session_, progress_);
    TakeAll(run);
    const FileHandle file = CreateArchive();
    ASSERT_EQ(WriteExportFile(run, file), RunOutcome::Completed);
    ASSERT_TRUE(gFileTable.Close(file));
    // Five minutes later, so that the change stamps changed_ with another time than the one noted
    // when it was written.
    SetNow(kTestNow.WithMinute(kTestNow.Minute() + 5));
    ASSERT_TRUE(ChangeEntry(changed_, [](EntryBuffers& e) { e.text = "Report, revised"; }));
    // The selected entry is one that survives. An empty selection afterwards thus comes from a
    // reset and not from the entry's removal.
    gSelection.Toggle({.record = changed_, .type = Task}, Anchor::Move);

    // With true, an entry goes if it was written and its stamp still matches. plain_ is the one
    // single entry for which both hold.
    EXPECT_EQ(DeleteExportedEntries(run, gSelection, true), RunOutcome::Completed);
    EXPECT_THAT(Remaining(), ElementsAre(changed_, series_, multiDay_));
    // What stays is no longer selected either: the views start afresh.
    EXPECT_EQ(gSelection.Count(), 0);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(ArchiveTest, DeleteOnlyTakesTheWholeSetButNoSeries)
{
    TExportRun run(session_, progress_);
    TakeAll(run);
    // With false, the set alone decides. Nothing has been written in this run, yet both single
    // entries go.
    EXPECT_EQ(DeleteExportedEntries(run, gSelection, false), RunOutcome::Completed);
    EXPECT_THAT(Remaining(), ElementsAre(series_, multiDay_));
    EXPECT_FALSE(FileExists(Path("ARCHIVE.ARC")));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(ArchiveTest, LeavesWhatTheActiveViewHidesOrTheMemberMayNotDelete)
{
    TFilteringViews views;
    views.hidden = plain_;
    session_.services.views = &views;
    // Bob has to be the open member while the entry is added, to become its owner. Ann is then
    // opened again, since the export runs as her.
    const RecordId bobs = [&] {
        EXPECT_TRUE(station_.OpenAs("BOB"));
        const RecordId record = AddEntry(Note, "Bob's, for all to see", [](EntryBuffers& e) {
            e.header.rights.Set(Right::EveryoneViews);
            e.header.rights.Set(Right::EveryoneModifies);
        });
        EXPECT_TRUE(station_.OpenAs("ANN"));
        return record;
    }();
    ASSERT_TRUE(bobs);
    // Ann may modify Bob's entry, so its survival shows that the right to modify does not include
    // the right to delete.
    ASSERT_TRUE(ReadEntry(bobs).CanModify());

    TExportRun run(session_, progress_);
    TakeAll(run);
    run.exportSet.Add(static_cast<int>(bobs));
    EXPECT_EQ(DeleteExportedEntries(run, gSelection, false), RunOutcome::Completed);
    EXPECT_THAT(Remaining(), ElementsAre(plain_, series_, multiDay_));
    EXPECT_NE(ReadEntry(bobs).recordId, 0u);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(ArchiveTest, StoppedOrFailingAtAnyWriteDeletesNothing)
{
    const std::vector<RecordId> all{plain_, changed_, series_, multiDay_};
    {
        TStoppingProgress stopping;
        TExportRun run(session_, stopping);
        TakeAll(run);
        EXPECT_EQ(Archive(run, CreateArchive()), RunOutcome::Stopped);
        EXPECT_THAT(Remaining(), UnorderedElementsAreArray(all));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::ArchiveNothingDeleted)));
    }
    // Fails the first write, then the second, and so on, with a new run and an emptied file each
    // time. The rounds can share the fixture's entries because a failed export deletes none of
    // them.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        TExportRun run(session_, progress_);
        TakeAll(run);
        const FileHandle file = CreateArchive();
        // Armed after the file is created, so that nth counts from the writer's own first write.
        InjectWriteFault(nth, WriteFault::FailOnce);
        const RunOutcome outcome = Archive(run, file);
        // Tells whether the nth write was reached at all. If not, nth has passed the last write
        // and the search is over.
        const bool struck = ClearWriteFault();
        // The error code is global; the injected failure must not carry over into the next round.
        ErrorCode = Error::None;
        if (!struck) {
            EXPECT_EQ(outcome, RunOutcome::Completed);
            EXPECT_THAT(Remaining(), ElementsAre(series_, multiDay_));
            EXPECT_GT(nth,
                      15);  // every write of the file has failed once: 8 tables, 4 frames, names, header, end
            break;
        }
        // Entries may be gone from here on, so a further round would no longer start with all
        // four.
        if (run.exportOutcome == RunOutcome::Completed) {
            break;  // the file was whole: the fault met a deletion, which undoes itself
        }
        EXPECT_EQ(outcome, RunOutcome::Failed);
        EXPECT_THAT(Remaining(), UnorderedElementsAreArray(all));
        EXPECT_THAT(user_.TakeTexts(), testing::Contains(LoadString(StringId::ArchiveNothingDeleted)));
    }
}

}  // namespace
}  // namespace qv
