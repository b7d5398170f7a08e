/*
 * Gives the ASCII transfer tests a prepared network database and helpers that turn entries into
 * file text and file text into entries. Export and Import both work through real files in the
 * test's directory, so the text that one returns can be handed to the other. SetUp has to run
 * first, as it fixes the clock and adds the two categories.
 */
#include "AsciiFixture.h"

#include "platform/Paths.h"
#include "search/whocat/FindOrAdd.h"
#include "support/Consistency.h"
#include "transfer/export/ExportRun.h"

namespace qv {

void AsciiTransferTest::SetUp()
{
    TNetworkDatabaseTest::SetUp();
    SetNow(kTestNow);
    work_ = AddItem(WhoCatKind::SharedCategoryNames, "Work");
    home_ = AddItem(WhoCatKind::SharedCategoryNames, "Home");
}

WhoCatItem AsciiTransferTest::AddItem(WhoCatKind kind, std::string name)
{
    const WhoCatResult added =
        WhoCatFindOrAdd(session_, {.kind = kind, .name = std::move(name), .skipRights = true});
    EXPECT_EQ(added.outcome, AddOutcome::Added);
    return added.item;
}

std::string AsciiTransferTest::Export(const std::vector<RecordId>& records, const FieldOrders& orders,
                                      RunOutcome* outcome)
{
    TExportRun run(session_, progress_);
    for (const RecordId record : records)
        run.exportSet.Add(static_cast<int>(record));
    run.asciiOrders = orders;
    const auto file = gFileTable.Open(Path("OUT.ASC"), OpenMode::CreateOrEmpty);
    EXPECT_TRUE(file);
    const RunOutcome ended = ExportAscii(run, *file);
    if (outcome)
        *outcome = ended;
    gFileTable.Close(*file);
    return std::string(AsText(ReadFile(Path("OUT.ASC"))));
}

AsciiTransferTest::Imported
AsciiTransferTest::Import(std::string_view content, const AsciiImportOptions& options, std::string_view name)
{
    const std::string path = Path(name);
    WriteFile(path, AsBytes(content));
    // The import hands back no records, so the new ones are those absent from this snapshot, which
    // has to be taken before ImportAscii runs.
    const auto before = ReadAllStoredEntries(session_.engine);
    const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
    EXPECT_TRUE(file);

    Imported imported;
    imported.ok = ImportAscii(session_, progress_, *file, path, options);
    gFileTable.Close(*file);
    for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
        if (!before.contains(record))
            imported.entries.push_back(record);
    // Without a log path, or without a file there, log stays empty, which tells a missing log from
    // an empty one.
    if (const auto log = AsciiLogPath(path); log && FileExists(*log))
        imported.log = std::string(AsText(ReadFile(*log)));
    return imported;
}

AsciiImportOptions AsciiTransferTest::OnlySchedule()
{
    return {.mixed = false, .type = EntryType::Schedule};
}

}  // namespace qv
