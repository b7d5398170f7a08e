/*
 * Times the import and export of delimited text files. SampleLines makes the text in a cached
 * directory; Import feeds it to ImportAscii, while ReadValues has parsed the same file beforehand,
 * so that SQLite inserts the same values without parsing while the clock runs. The export is
 * compared with a SELECT whose rows are formatted here. The work goes through the globals
 * gDatabase and gFileTable, so a station or sample database must be set up before a timed step.
 */
#include "Bench.h"
#include "LargeDatabase.h"
#include "storage/FileTable.h"
#include "transfer/TransferPrompts.h"
#include "transfer/ascii/AsciiReader.h"
#include "transfer/ascii/AsciiRecord.h"
#include "transfer/ascii/AsciiText.h"
#include "transfer/ascii/AsciiTransfer.h"
#include "transfer/export/ExportRun.h"

#include <optional>

namespace qv {
namespace {

constexpr char kLinesName[] = "entries.asc";

/// A delimited text file of `count` sample entries in the built-in orders, made in a database of its own.
std::string SampleLines(int count)
{
    // The count is part of the cache's name, so 600 lines are kept as "ascii600", apart from the
    // large file. A change to the entries or to the built-in orders needs a new name, or the old
    // text is used again.
    return CachedDirectory(
               "ascii" + std::to_string(count),
               [count](const std::string& directory) {
                   std::string lines;
                   {
                       TWorkstation station(MakeScratchDirectory());
                       Require(station.CreateSingleUser());
                       TSampleEntries samples(3);
                       TEntry entry(gDatabase);
                       for (int i = 0; i < count; ++i) {
                           samples.Next(entry);
                           lines += FormatAsciiRecord(entry, DefaultAsciiOrders());
                       }
                   }
                   const auto file = gFileTable.Open(directory + kLinesName, OpenMode::CreateOrEmpty);
                   Require(file && gFileTable.Write(*file, 0, AsBytes(lines)) && gFileTable.Close(*file));
               }) +
           kLinesName;
}

/// The values of the lines' fields, as the reference inserts them.
struct LineValues {
    std::int64_t type = 0;
    std::int64_t date = 0;
    std::string text;
};

std::vector<LineValues> ReadValues(const std::string& path)
{
    const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
    Require(file);
    std::vector<LineValues> values;
    TAsciiReader reader(*file);
    while (reader.ReadAsciiRecord() == AsciiRead::Line) {
        const AsciiLine& line = reader.Line();
        const auto type = ParseAsciiTypeName(line.Field(0));
        const auto date = ParseAsciiDate(line.Field(1));
        // The first two fields are the type and the date whatever the type is; the text's place
        // depends on it, so a Task line gives field 9 and a Note line field 4.
        Require(type && date);
        // Where the built-in orders put the text.
        const std::size_t textSlot = *type == EntryType::Address ? 21
                                     : *type == EntryType::Task  ? 9
                                     : *type == EntryType::Note  ? 4
                                                                 : 6;
        // The text is copied, so the values outlive the reader and its current line.
        values.push_back(
            {static_cast<std::int64_t>(*type), date.value.Bits(), std::string(line.Field(textSlot))});
    }
    gFileTable.Close(*file);
    return values;
}

bool Import(const std::string& path)
{
    const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
    TTransferProgress progress;
    const bool imported = file && ImportAscii(gDatabase, progress, *file, path, {});
    // Close is called before "imported" is looked at, so a failed import still gives its file
    // back; when the file did not open, neither is tried.
    return file && gFileTable.Close(*file) && imported;
}

/// Every line of a large file into a new database, against SQLite inserting the same in one transaction.
class TImportBench : public TComparison {
public:
    void BeforeOurs() override
    {
        // The previous round's station ends before a new one starts in an empty directory, so the
        // import never meets entries from an earlier round.
        station_.reset();
        station_.emplace(MakeScratchDirectory());
        Require(station_->CreateSingleUser());
    }
    void Ours() override { Require(Import(lines_)); }

    void BeforeReference() override
    {
        // The statement belongs to the twin's connection and must go before it; the destructor
        // keeps the same order.
        statement_.reset();
        twin_.reset();
        twin_.emplace(MakeScratchDirectory() + "twin.sqlite");
        twin_->Execute("CREATE TABLE entries(id INTEGER PRIMARY KEY, type, date, created, modified, text);"
                       "CREATE INDEX by_date ON entries(date);"
                       "CREATE INDEX by_created ON entries(created);"
                       "CREATE INDEX by_modified ON entries(modified);");
        statement_.emplace(*twin_,
                           "INSERT INTO entries(type, date, created, modified, text) VALUES (?, ?, ?, ?, ?)");
    }
    void Reference() override
    {
        const std::int64_t now = GetPackedNow().Bits();
        // In one transaction SQLite commits once, not after each of the inserts.
        twin_->Execute("BEGIN");
        for (const LineValues& line : values_)
            statement_->With(line.type, line.date, now, now, line.text).Step();
        twin_->Execute("COMMIT");
    }

    int Rounds() const override { return 3; }

    ~TImportBench() override
    {
        statement_.reset();
        twin_.reset();
        station_.reset();
    }

private:
    std::string lines_ = SampleLines(kLargeEntryCount);
    // Read from lines_, which therefore has to be declared first.
    std::vector<LineValues> values_ = ReadValues(lines_);
    std::optional<TWorkstation> station_;
    std::optional<TSqlite> twin_;
    std::optional<TStatement> statement_;
};

/// The same lines into a database of 60,000 entries and into one of 6,000.
class TImportGrowthBench : public TComparison {
public:
    void BeforeOurs() override { large_.Open(); }
    // Both sides run the same import; they differ in the database that was opened just before. A
    // ratio of 1 would mean that its size makes no difference.
    void Ours() override { Require(Import(lines_)); }
    void BeforeReference() override { small_.Open(); }
    void Reference() override { Require(Import(lines_)); }

    int Rounds() const override { return 5; }

private:
    static constexpr int kLines = 600;

    std::string lines_ = SampleLines(kLines);
    TSampleDatabase large_;
    TSampleDatabase small_{SampleDirectory(kLargeEntryCount / 10)};
};

/// Every entry of a large database as lines, against SQLite reading every row and writing it out likewise.
class TExportBench : public TComparison {
public:
    TExportBench()
    {
        TEntry entry(gDatabase);
        // Tries each possible record number; a header that can be read puts its number in the set.
        // Misses are expected, so ErrorCode is cleared afterwards.
        for (int record = 0; record < TEntryBitmap::kCapacity; ++record)
            if (entry.Read(static_cast<RecordId>(record), ReadMode::Header, LockType::None))
                run_.exportSet.Add(record);
        ErrorCode = Error::None;
        run_.which = ExportChoice::All;
    }

    void Ours() override
    {
        const auto file = gFileTable.Open(directory_ + "ours.asc", OpenMode::CreateOrEmpty);
        Require(file && ExportAscii(run_, *file) == RunOutcome::Completed && gFileTable.Close(*file));
        Require(run_.written == run_.exportSet.Count());
    }

    void Reference() override
    {
        const auto file = gFileTable.Open(directory_ + "reference.asc", OpenMode::CreateOrEmpty);
        Require(file);
        std::int64_t offset = 0;
        std::string line;
        for (select_.With(); select_.Step();) {
            line.clear();
            AppendAsciiField(line, std::to_string(select_.Number(1)));
            AppendAsciiField(line, std::to_string(select_.Number(2)));
            AppendAsciiField(line, std::to_string(select_.Number(3)));
            AppendAsciiField(line, select_.Text(5));
            // The newline replaces the last character, which AppendAsciiField left behind the last
            // field, so the line does not grow.
            line.back() = '\n';
            Require(gFileTable.Write(*file, offset, AsBytes(line)));
            // Write takes an explicit position: after a first line of 40 bytes the next one goes
            // to 40.
            offset += static_cast<std::int64_t>(line.size());
        }
        Require(gFileTable.Close(*file));
    }

    int Rounds() const override { return 5; }

private:
    // select_ prepares its query on database_'s twin and run_ is given progress_, so the order of
    // these members matters.
    TSampleDatabase database_;
    std::string directory_ = MakeScratchDirectory();
    TTransferProgress progress_;
    TExportRun run_{gDatabase, progress_};
    TStatement select_{database_.Twin(), "SELECT * FROM entries"};
};

const TBenchmark kImport = TBenchmark::Of<TImportBench>("import", 50);
const TBenchmark kImportGrowth = TBenchmark::Of<TImportGrowthBench>("import-growth", 1.5);
const TBenchmark kExport = TBenchmark::Of<TExportBench>("export", 5);

}  // namespace
}  // namespace qv
