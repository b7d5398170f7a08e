/*
 * Runs the ASCII export on entries made in a test database and compares the lines it writes,
 * quoted and separated by commas, with literal text. Most tests go through the fixture's Export;
 * those that need a search, a chosen scope or a progress object that stops build a TExportRun
 * themselves, and one formats a record without any file. The entry edits set only the fields that
 * a test is about, and the remaining columns show the fixture's defaults. The last tests cover
 * runs that stop early, miss an entry or fail while writing.
 */
#include "AsciiFixture.h"
#include "platform/Faults.h"
#include "storage/Scoped.h"
#include "storage/userdef/Preferences.h"
#include "transfer/ascii/AsciiRecord.h"
#include "transfer/export/ExportRun.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class AsciiExportTest : public AsciiTransferTest {
protected:
    // The item is captured by value, so the returned edit stays valid after this call. Edits can
    // be joined with + and handed to AddEntry as one.
    EntryEdit InCategory(WhoCatItem item)
    {
        return [item](EntryBuffers& entry) { WhoCatSetBit(entry.whoCat.items, item); };
    }

    // The end is given as a length: 09:05 plus 85 minutes is the 10:30 expected in the exported
    // line.
    RecordId AddMeeting()
    {
        return AddEntry(
            EntryType::Schedule, "Budget",
            On({1994, 3, 4, 9 * 60 + 5}) + InCategory(work_) +
                [](EntryBuffers& entry) { entry.header.schedule.end = ScheduleFields::EndAfter(85); });
    }
};

TEST_F(AsciiExportTest, WritesTheBuiltInScheduleLineInTheUsersDateOrder)
{
    const RecordId meeting = AddMeeting();
    EXPECT_EQ(Export({meeting}),
              "\"Schedule\",\"03/04/94\",\"\",\"000d\",\"09:05\",\"10:30\",\"Budget\",\"ANN\","
              "\"Work\"\n");

    // The meeting is on 4 March, so day and month differ and swapping them is visible: 03/04/94
    // becomes 04/03/94.
    const TScopedValue options(gDisplayOptions, Flags<DisplayOption>(DisplayOption::DayBeforeMonth));
    EXPECT_THAT(Export({meeting}), HasSubstr("\"04/03/94\""));
}

TEST_F(AsciiExportTest, WritesEachTypeInItsOwnRow)
{
    const RecordId task = AddEntry(EntryType::Task, "Report", [](EntryBuffers& entry) {
        EntryHeader& header = entry.header;
        header.typeByte.Set({TypeFlag::Finished, TypeFlag::StopwatchStopped});
        // The finishing date fills the fifth column, 03/10/31, while the second keeps the task's
        // own date, 03/12/31.
        header.task.finished = March(10, kFinishedMinute);
        header.task.priority = 11;
        header.task.stopwatchStart = March(3, 8 * 60);
        // 900 tenths of a minute are 90 minutes, written as 1.50H. The timer below has no time
        // recorded and gives 0M.
        header.task.stopwatchTenths = 900;
    });
    // With the default orders this type is written as a Task row too, with its start date and time
    // in the stopwatch columns.
    const RecordId timer = AddEntry(EntryType::RUrezu, "Timer");
    const RecordId address = AddEntry(EntryType::Address, "", [](EntryBuffers& entry) {
        entry.address.first = "Jo";
        entry.address.organization = "Acme";
        entry.address.city = "Paris";
        // Only the second phone is filled. Unused fields are still written as empty quotes, so the
        // number stays in its own column.
        entry.address.phones[1].number = "555-1234";
    });
    // A double quote would end the field early, so it is written as a single one; the carriage
    // return becomes a space and the line feed stays. The record therefore spans two lines of the
    // file.
    const RecordId note = AddEntry(EntryType::Note, "Say \"hi\"\r\nnow", InCategory(home_));
    const RecordId message = AddEntry(EntryType::Message, "Hello", SentTo({kBob}));
    const RecordId days = AddEntry(EntryType::Schedule, "Fair", [](EntryBuffers& entry) {
        RecurrencePattern pattern = RecurrencePattern::Daily();
        pattern.SetPriority(0xFF);
        // Without a time the start column is empty, and the end column holds the last day of the
        // recurrence, 03/22/31, instead of a clock time.
        entry.header.mainDate = March(20, kNoTime);
        entry.header.schedule.end = 2 * 2;
        entry.recurrence = {pattern, March(20), March(22)};
    });

    EXPECT_EQ(
        Export({task, timer, address, note, message, days}),
        "\"Task\",\"03/12/31\",\"\",\"000d\",\"03/10/31\",\"A1\",\"1.50H\",\"03/03/31\",\"08:00\",\"Report\","
        "\"ANN\",\"None\"\n"
        "\"Task\",\"\",\"\",\"000d\",\"\",\"No\",\"0M\",\"03/12/31\",\"09:00\",\"Timer\",\"ANN\",\"None\"\n"
        "\"Address\",\"\",\"\",\"000d\",\"\",\"Jo\",\"\",\"\",\"Acme\",\"\",\"\",\"Paris\",\"\",\"\",\"\","
        "\"\","
        "\"555-1234\",\"\",\"\",\"\",\"\",\"\",\"ANN\",\"None\"\n"
        "\"Note\",\"\",\"\",\"000d\",\"Say 'hi' \nnow\",\"ANN\",\"Home\"\n"
        "\"Message\",\"03/12/31\",\"ANN\",\"Hello\",\"BOB\",\"None\"\n"
        "\"Schedule\",\"03/20/31\",\"\",\"000d\",\"\",\"03/22/31\",\"Fair\",\"ANN\",\"None\"\n");
}

TEST_F(AsciiExportTest, TakesARUrezuRowOnceItHoldsFieldsAndSkipsAnEmptyRow)
{
    const RecordId timer = AddEntry(EntryType::RUrezu, "Timer");
    const RecordId note = AddEntry(EntryType::Note, "Plain");
    FieldOrders orders = DefaultAsciiOrders();
    using F = EntryFieldCode;
    // Five codes give only three values: type, start date and text. The two that yield nothing for
    // this entry are left out altogether, not written as empty quotes.
    orders[static_cast<std::size_t>(EntryType::RUrezu)] = {F::Type, F::FromTo, F::StartDate, F::Name,
                                                           F::Text};
    // An entry whose type has no fields adds nothing to the file, not even a blank line.
    orders[static_cast<std::size_t>(EntryType::Note)] = EmptyFieldList();
    // The list above names slots 0 to 4; the rest are set to None explicitly so that the row ends
    // there.
    for (std::size_t slot = 5; slot < kEntryFields; ++slot)
        orders[static_cast<std::size_t>(EntryType::RUrezu)][slot] = F::None;

    EXPECT_EQ(Export({timer, note}, orders), "\"Task\",\"03/12/31\",\"Timer\"\n");
}

TEST_F(AsciiExportTest, NamesOnlyWhatTheSearchSelectsOnAllInSearch)
{
    const RecordId shared = AddEntry(EntryType::Note, "Shared", [this](EntryBuffers& entry) {
        entry.whoCat.items.assignees.sharedNames = MemberSet::Of({kAnn, kBob});
        WhoCatSetBit(entry.whoCat.items, work_);
        WhoCatSetBit(entry.whoCat.items, home_);
    });
    // This run is never exported. It holds the search criteria, and the scope below points into
    // it, so it must outlive that scope.
    TExportRun run(session_, progress_);
    run.exportSet.Add(static_cast<int>(shared));
    WhoCatCriteria& criteria = run.search.criteria.whoCat;
    criteria.assignees = {.isExplicit = true, .selection = {.sharedNames = MemberSet::Of({kBob})}};
    criteria.categories.isExplicit = true;
    WhoCatBitmap categories;
    WhoCatSetBit(categories, work_);
    criteria.categories.selection = categories.categories;

    const TEntry entry = ReadEntry(shared);
    const AsciiNameScope everything{};
    const AsciiNameScope searched{.search = &criteria, .ownersAssigneesAndCategories = true};
    FieldOrders orders = EmptyFieldOrders();
    orders[static_cast<std::size_t>(EntryType::Note)][0] = EntryFieldCode::Assignee;
    orders[static_cast<std::size_t>(EntryType::Note)][1] = EntryFieldCode::Category;
    // The note has two assignees and two categories, but each column names one. Without a search
    // these are ANN and Home; the search selects neither, so the next line must switch to BOB and
    // Work.
    EXPECT_EQ(FormatAsciiRecord(entry, orders, everything), "\"ANN\",\"Home\"\n");
    EXPECT_EQ(FormatAsciiRecord(entry, orders, searched), "\"BOB\",\"Work\"\n");
}

TEST_F(AsciiExportTest, NamesTheSearchedAddresseesWheneverTheSearchChoosesItsAssignees)
{
    const RecordId message =
        AddEntry(EntryType::Message, "Hello", SentTo({kBob, kCy}) + InCategory(work_) + InCategory(home_));
    FieldOrders orders = EmptyFieldOrders();
    orders[static_cast<std::size_t>(EntryType::Message)][0] = EntryFieldCode::Addressee;
    orders[static_cast<std::size_t>(EntryType::Message)][1] = EntryFieldCode::Category;
    // Exports the same message with the same category search each time; only whether the assignees
    // are explicitly chosen changes. Both calls use OUT.ASC, which CreateOrEmpty clears, so the
    // second result holds nothing of the first.
    const auto exported = [&](bool explicitAssignees) {
        TExportRun run(session_, progress_);
        // Selected, not All in Search: this is why Home is still written although the search asks
        // for Work.
        run.which = ExportChoice::Selected;
        run.exportSet.Add(static_cast<int>(message));
        run.asciiOrders = orders;
        WhoCatCriteria& criteria = run.search.criteria.whoCat;
        criteria.assignees = {.isExplicit = explicitAssignees,
                              .selection = {.sharedNames = MemberSet::Of({kCy})}};
        WhoCatBitmap categories;
        WhoCatSetBit(categories, work_);
        criteria.categories = {.isExplicit = true, .selection = categories.categories};
        const auto file = gFileTable.Open(Path("OUT.ASC"), OpenMode::CreateOrEmpty);
        EXPECT_TRUE(file);
        EXPECT_EQ(ExportAscii(run, *file), RunOutcome::Completed);
        // The file is closed before it is read back, since the table still holds it open until
        // then.
        gFileTable.Close(*file);
        return std::string(AsText(ReadFile(Path("OUT.ASC"))));
    };
    // The categories are narrowed only on All in Search; the addressees by any search of its own.
    EXPECT_EQ(exported(false), "\"BOB\",\"Home\"\n");
    EXPECT_EQ(exported(true), "\"CY\",\"Home\"\n");
}

TEST_F(AsciiExportTest, EndsWithTheLastWholeLineOnEsc)
{
    struct TStopAtOnce : TTransferProgress {
        // Asks to stop at the first call, yet the run must still finish the line it is on.
        bool Pump() override { return true; }
    } stopping;
    const RecordId meeting = AddMeeting();
    const RecordId note = AddEntry(EntryType::Note, "Plain");
    const std::string line = Export({meeting});

    TExportRun run(session_, stopping);
    run.exportSet.Add(static_cast<int>(meeting));
    run.exportSet.Add(static_cast<int>(note));
    const auto file = gFileTable.Open(Path("OUT.ASC"), OpenMode::CreateOrEmpty);
    ASSERT_TRUE(file);
    EXPECT_EQ(ExportAscii(run, *file), RunOutcome::Stopped);
    gFileTable.Close(*file);
    EXPECT_EQ(AsText(ReadFile(Path("OUT.ASC"))), line);
    // The count covers the one line that was written, not the two entries that were asked for.
    EXPECT_EQ(run.written, 1u);
}

TEST_F(AsciiExportTest, SaysWhatIsMissingFromTheFile)
{
    const RecordId meeting = AddMeeting();
    const RecordId note = AddEntry(EntryType::Note, "Plain");
    // No entry has this number, so reading it fails; the run goes on and still counts as
    // completed.
    const RecordId missing = 60000;
    const std::string line = Export({meeting});
    // Drops whatever the export above reported, so that the checks below see only their own
    // messages.
    user_.TakeTexts();

    RunOutcome outcome{};
    EXPECT_EQ(Export({meeting, missing}, DefaultAsciiOrders(), &outcome), line);
    EXPECT_EQ(outcome, RunOutcome::Completed);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("1 entries could not be read")));

    // Emptying the file is the first write, the first line the second.
    InjectWriteFault(3, WriteFault::DiskFull);
    // The third write is the note's line. The meeting's line, already written, stays in the file,
    // and the message counts it as the first 1 entries.
    EXPECT_EQ(Export({meeting, note}, DefaultAsciiOrders(), &outcome), line);
    // Cleared straight after the export, so that the fault cannot reach later writes.
    ClearWriteFault();
    EXPECT_EQ(outcome, RunOutcome::Failed);
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre(HasSubstr("Disk full"), HasSubstr("only the first 1 entries")));
}

}  // namespace
}  // namespace qv
