/*
 * Registers three comparisons: saving new entries against inserting them in SQLite, saving into a
 * large database against a small one, and reading pages of entries by date against an SQL query.
 * SaveSome drives both sides of the two save comparisons and takes the save step as a function.
 * Entries go through the one gDatabase, so the comparison with two databases reopens the right one
 * before each side.
 */
#include "Bench.h"
#include "LargeDatabase.h"
#include "entries/save/SaveEntry.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"

namespace qv {
namespace {

constexpr int kSavesPerRound = 10;

void SaveSome(TSampleEntries& samples, const std::function<void(TEntry&)>& save)
{
    TEntry entry(gDatabase);
    for (int i = 0; i < kSavesPerRound; ++i) {
        samples.Next(entry);
        save(entry);
    }
}

void Save(TEntry& entry)
{
    Require(SaveEntry(entry));
}

/// Flushed saves of new entries, against flushed inserts.
class TSaveBench : public TComparison {
public:
    void Ours() override { SaveSome(ours_, Save); }
    // std::ref makes every call run addToTwin_ itself, with its one prepared statement, instead of
    // a copy inside the std::function.
    void Reference() override { SaveSome(reference_, std::ref(addToTwin_)); }

private:
    TSampleDatabase database_;
    TTwinInsert addToTwin_{database_.Twin()};
    // Equal seeds give both sides the same sequence of entries; the cached sample was filled with
    // seed 1.
    TSampleEntries ours_{2};
    TSampleEntries reference_{2};
};

/// The same saves into a full database and into a small one.
class TSaveGrowthBench : public TComparison {
public:
    void BeforeOurs() override { large_.Open(); }
    void Ours() override { SaveSome(ours_, Save); }
    void BeforeReference() override { small_.Open(); }
    void Reference() override { SaveSome(reference_, Save); }

private:
    TSampleDatabase large_;
    TSampleDatabase small_{SampleDirectory(1000)};
    TSampleEntries ours_{2};
    TSampleEntries reference_{2};
};

/// All that a view does to fill a page at some date, the occurrences of series included.
class TPageBench : public TComparison {
public:
    void Ours() override
    {
        const TScopedValue search(gCurrentSearch, &everything_);
        TEntry entry(gDatabase);
        gDatabase.repeatTable.SetAdvancing(true);
        for (int page = 0; page < kPages; ++page) {
            Require(gDatabase.keyIndex.SwitchIndex({}, IndexKind::MainDate));
            Require(gDatabase.repeatTable.RefreshRepeatTable(DateOf(page)));
            // ReadFirst yields the first row, so the loop from 1 brings the page to 40 rows, as
            // many as the query's LIMIT.
            Require(entry.ReadFirst(MakeDayKey(DateOf(page)), ReadMode::ListLine));
            for (int row = 1; row < kRows; ++row)
                Require(entry.ReadNext(ReadMode::ListLine));
            Require(gDatabase.keyIndex.SwitchIndex(IndexKind::MainDate, {}));
        }
    }

    void Reference() override
    {
        for (int page = 0; page < kPages; ++page) {
            int rows = 0;
            for (select_.With(DateOf(page).Bits(), kRows); select_.Step(); ++rows)
                Require(select_.Number(2) != 0 && !select_.Text(5).empty());
            Require(rows == kRows);
        }
    }

private:
    static constexpr int kPages = 200;
    static constexpr int kRows = 40;

    static PackedDateTime DateOf(int page)
    {
        // Scatters the pages over the sample: page 1 starts at day 997, page 4 at 3988 % 3620 =
        // 368. The 30 days held back leave enough later entries for 40 rows, at some 16 a day.
        return AddDays(kTestNow, page * 997 % (kSampleDays - 30)).DateOnly();
    }

    TSampleDatabase database_;
    TStatement select_{database_.Twin(), "SELECT * FROM entries WHERE date >= ? ORDER BY date LIMIT ?"};
    SearchResult everything_{~TEntryBitmap{}};
};

const TBenchmark kSave = TBenchmark::Of<TSaveBench>("save", 2);
const TBenchmark kSaveGrowth = TBenchmark::Of<TSaveGrowthBench>("save-growth", 1.5);
const TBenchmark kPage = TBenchmark::Of<TPageBench>("page", 5);

}  // namespace
}  // namespace qv
