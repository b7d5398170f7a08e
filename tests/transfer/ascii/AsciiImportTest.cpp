/*
 * Runs ASCII text through the import and checks its results: the entries stored, the log left
 * beside the file and the messages shown to the user. The fixture's Import writes the text to a
 * file, imports it and returns the new records and the log, while user_.TakeTexts hands over the
 * messages. Some tests put other session or global values in place, or inject write faults, which
 * must be cleared before later writes. The last test feeds the import with the output of Export.
 */
#include "AsciiFixture.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "storage/Scoped.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"
#include "support/Consistency.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class AsciiImportTest : public AsciiTransferTest {
protected:
    void SetUp() override
    {
        AsciiTransferTest::SetUp();
        // Discards messages left from building the database, so that a later TakeTexts holds just
        // what the test itself caused.
        user_.TakeTexts();
    }

    // One log record is a CR LF, the report, another CR LF and the raw input line. That line
    // brings its own break, so none is added after it.
    static std::string Logged(std::string_view report, std::string_view line)
    {
        return "\r\n" + std::string(report) + "\r\n" + std::string(line);
    }
};

TEST_F(AsciiImportTest, LogsEachRejectedLineWithItsReasonAndImportsTheRest)
{
    const std::string emptyDate = "\"Schedule\",\"\",\"\",\"000d\",\"09:00\",\"\",\"Empty date\",\"\",\"\"\n";
    const std::string unquoted = "Schedule,03/04/94\n";
    const std::string note = "\"Note\",\"\",\"\",\"000d\",\"A note\",\"\",\"\"\n";
    const std::string memo = "  \"Memo\",\"x\"\n";
    // The clock stands at 12 March 2031, so a task finished on 1 April lies in the future and is
    // refused.
    const std::string lateFinish =
        "\"Task\",\"\",\"\",\"000d\",\"04/01/31\",\"\",\"\",\"\",\"\",\"Late\",\"\",\"\"\n";
    const std::string stranger = "\"Message\",\"03/01/31\",\"ANN\",\"Hi\",\"Nobody\",\"\"\n";
    const std::string twoLines = "\"Note\",\"\",\"\",\"000d\",\"two\nlines\",\"\",\"\"\n";
    const std::string longSpan = "\"Schedule\",\"01/01/1900\",\"\",\"000d\",\"\",\"12/31/2099\",\"Ages\"\n";
    const std::string noStartTime =
        "\"Task\",\"\",\"\",\"000d\",\"\",\"\",\"\",\"03/01/31\",\"\",\"Clock\"\n";
    const std::string person = "\"People\",\"\",\"\",\"000d\",\"Smith\"";

    const Imported imported = Import(emptyDate + unquoted + note + memo + lateFinish + stranger + twoLines +
                                     longSpan + noStartTime + person);
    EXPECT_TRUE(imported.ok);
    EXPECT_THAT(imported.entries, SizeIs(3));
    // The log copies memo without its two leading blanks, hence substr(2).
    EXPECT_EQ(imported.log, Logged("Line 1: Required value missing or empty in field Date", emptyDate) +
                                Logged("Line 2: Invalid file format or garbage in file.", unquoted) +
                                Logged("Line 4: Entry type missing.", memo.substr(2)) +
                                Logged("Line 5: Value out of range in field Date Finished", lateFinish) +
                                Logged("Line 6: Can't find match for value in field Addressee", stranger) +
                                Logged("Line 9: Value out of range in field End Time", longSpan) +
                                Logged("Line 10: Value out of range in field Start Time", noStartTime));
    EXPECT_THAT(
        user_.TakeTexts(),
        ElementsAre("Errors were encountered in your ascii file.  A listing of the errors may be found "
                    "in:\n\n" +
                    Path("IN.LOG")));
}

TEST_F(AsciiImportTest, GoesOnAfterARejectedLineWhateverEndsTheLines)
{
    const auto note = [](std::string_view text) {
        return "\"Note\",\"\",\"\",\"000d\",\"" + std::string(text) + "\",\"\",\"\"";
    };
    const std::string noText = note("");
    const std::string lateFinish =
        "\"Task\",\"\",\"\",\"000d\",\"04/01/31\",\"\",\"\",\"\",\"\",\"Late\",\"\",\"\"";
    const std::string stranger = "\"Message\",\"03/01/31\",\"ANN\",\"Hi\",\"Nobody\",\"\"";
    const std::string memo = "\"Memo\",\"x\"";
    for (const std::string end : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const Imported imported =
            Import(note("one") + end + noText + end + note("two") + end + lateFinish + end + note("three") +
                   end + stranger + end + note("four") + end + memo + end + note("five") + end);
        EXPECT_TRUE(imported.ok);
        std::vector<std::string> texts;
        for (const RecordId record : imported.entries)
            texts.push_back(ReadEntry(record).buffers.text);
        EXPECT_THAT(texts, ElementsAre("one", "two", "three", "four", "five"));
        // The breaks that the log adds are CR LF in each pass, while the copied line keeps the
        // break of the input. The passes share one log name, so this also fails if lines of the
        // previous pass stay in the file.
        EXPECT_EQ(imported.log,
                  Logged("Line 2: Required value missing or empty in field Text", noText + end) +
                      Logged("Line 4: Value out of range in field Date Finished", lateFinish + end) +
                      Logged("Line 6: Can't find match for value in field Addressee", stranger + end) +
                      Logged("Line 8: Entry type missing.", memo + end));
    }
}

TEST_F(AsciiImportTest, StoresEachFieldWhereTheEntryKeepsIt)
{
    // Lines that end in a lone CR, and one that starts with blanks.
    const std::string text(kMaxTextLength + 10, 't');
    // Some values here are shortened or replaced, and the import takes them without a log. Entries
    // come back in file order, so imported.entries[n] belongs to line n + 1.
    const Imported imported = Import(
        "\"Schedule\",\"03/04/94\",\"08:45\",\"002d\",\"09:05\",\"10:30\",\"Budget\",\"BOB\",\"Work\"\r"
        "   \"Schedule\",\"03/20/31\",\"\",\"000d\",\"\",\"03/22/31\",\"Fair\",\"Nobody\",\"\"\r"
        "\"Schedule\",\"03/20/31\",\"\",\"000d\",\"10:00\",\"03/20/31\",\"One day\"\r"
        "\"Task\",\"03/15/31\",\"\",\"000d\",\"\",\"A1\",\"\",\"03/10/31\",\"08:00\",\"Running\",\"\",\"\"\r"
        "\"Task\",\"03/15/31\",\"\",\"000d\",\"03/11/31\",\"\",\"1.50H\",\"03/10/31\",\"08:00\",\"Done\"\r"
        "\"E-Mail\",\"\",\"\",\"000d\",\"\",\"Jo\",\"Mr\",\"\",\"Acme\",\"\",\"\",\"Washington\",\"DC and "
        "more "
        "text\",\"\",\"\",\"555\"\r"
        "\"Note\",\"\",\"\",\"000d\",\"" +
        text + "\"\r");
    ASSERT_TRUE(imported.ok);
    EXPECT_EQ(imported.log, std::nullopt);
    ASSERT_THAT(imported.entries, SizeIs(7));

    const TEntry meeting = ReadEntry(imported.entries[0]);
    const EntryHeader& header = meeting.Header();
    // The two-digit year 94 is read as 1994, whereas 31 means 2031.
    EXPECT_EQ(header.mainDate, PackedDateTime(1994, 3, 4, 9 * 60 + 5));
    EXPECT_EQ(header.alarm, PackedDateTime(1994, 3, 4, 8 * 60 + 45));
    EXPECT_EQ(header.advanceNotice, AdvanceNotice(2, DateUnit::Days));
    // The end is kept as a length: 10:30 is minute 630 and 09:05 is minute 545, which leaves 85.
    EXPECT_EQ(header.schedule.end, ScheduleFields::EndAfter(85));
    EXPECT_EQ(meeting.buffers.text, "Budget");
    EXPECT_EQ(meeting.buffers.whoCat.items.assignees, AssigneeSet{.sharedNames = MemberSet::Of({kBob})});
    EXPECT_EQ(meeting.buffers.whoCat.viewers.members, MemberSet::Of({kAnn, kBob}));
    EXPECT_TRUE(WhoCatTestBit(meeting.buffers.whoCat.items, work_));

    // The first day is also in the alarm field, from which a rebuild dates the entry.
    const TEntry fair = ReadEntry(imported.entries[1]);
    EXPECT_TRUE(fair.IsMultiDay());
    // 22 March is two days after the first day, and the field holds twice that, 4.
    EXPECT_EQ(fair.Header().schedule.end, 2 * 2);
    EXPECT_EQ(fair.FirstOccurrence().DateOnly(), March(20));
    EXPECT_EQ(fair.LastOccurrence().DateOnly(), March(22));
    EXPECT_EQ(fair.Header().alarm, March(20, kNoTime));
    // No member is called Nobody. A schedule then falls back on the default assignment, while the
    // same name as a message's addressee gets the line rejected.
    EXPECT_EQ(fair.buffers.whoCat.items.assignees, session_.member.defaultAssignment.assignees);

    const TEntry oneDay = ReadEntry(imported.entries[2]);
    // An end date equal to the start date adds no days, so the entry gets neither an end nor a
    // repeat slot.
    EXPECT_EQ(oneDay.Header().schedule.end, ScheduleFields::kNoEnd);
    EXPECT_FALSE(oneDay.Header().HasRepeatSlot());

    // The stopwatch of an unfinished task runs from its start; a finished one shows what was imported.
    const TEntry running = ReadEntry(imported.entries[3]);
    EXPECT_EQ(running.Header().task.priority, 11);
    EXPECT_EQ(running.Header().task.stopwatchStart, March(10, 8 * 60));
    // From 10 March 08:00 to the test's clock, 12 March 09:00, is 2 * 24 + 1 = 49 hours. An hour
    // counts 600 tenths of a minute, which gives 29400.
    EXPECT_EQ(running.Header().task.stopwatchTenths, (2 * 24 + 1) * 600);
    EXPECT_FALSE(running.Header().typeByte.Has(TypeFlag::StopwatchStopped));
    EXPECT_FALSE(running.Header().IsFinished());
    const TEntry done = ReadEntry(imported.entries[4]);
    EXPECT_TRUE(done.Header().IsFinished());
    EXPECT_EQ(done.Header().task.finished, March(11, kFinishedMinute));
    EXPECT_TRUE(done.Header().typeByte.Has(TypeFlag::StopwatchStopped));
    // 1.50H is one and a half hours, and 1.5 * 600 = 900.
    EXPECT_EQ(done.Header().task.stopwatchTenths, 900);
    EXPECT_EQ(done.Header().task.priority, kNoPriority);

    // City and state share their room.
    const Address& address = ReadEntry(imported.entries[5]).buffers.address;
    EXPECT_EQ(address.last, EmptyNameMarker);
    EXPECT_EQ(address.first, "Jo");
    EXPECT_EQ(address.salutation, "Mr");
    EXPECT_EQ(address.organization, "Acme");
    EXPECT_EQ(address.city, "Washington");
    // Washington takes 10 characters and 15 of the state's 16 are kept, 25 together, so the final
    // t is lost.
    EXPECT_EQ(address.state, "DC and more tex");
    EXPECT_EQ(address.phones[0].number, "555");

    EXPECT_EQ(ReadEntry(imported.entries[6]).buffers.text, text.substr(0, kMaxTextLength));
}

// Values carried over between lines would give an entry the alarm, assignee or phone number of the
// one before it. The same plain lines are therefore imported behind full lines and again on their
// own, and both results have to match.
TEST_F(AsciiImportTest, EachLineStartsFromAFreshEntry)
{
    // Lines that set every field they can, each followed by one of the same type that sets next to nothing.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"\"Schedule\",\"03/04/31\",\"08:45\",\"002d\",\"09:05\",\"10:30\",\"Budget\",\"BOB\",\"Work\"\n",
         "\"Schedule\",\"03/20/31\",\"\",\"000d\",\"\",\"\",\"Plain\",\"\",\"\"\n"},
        {"\"Task\",\"03/15/31\",\"07:00\",\"001d\",\"03/11/31\",\"A1\",\"1.50H\",\"03/10/31\",\"08:00\","
         "\"Done\",\"CY\",\"Home\"\n",
         "\"Task\",\"\",\"\",\"000d\",\"\",\"\",\"\",\"\",\"\",\"Open\",\"\",\"\"\n"},
        {"\"People\",\"03/06/31\",\"10:00\",\"001d\",\"Doe\",\"Jo\",\"Ms\",\"Buyer\",\"Acme\",\"1 Main St\","
         "\"Floor 2\",\"Paris\",\"IDF\",\"75001\",\"France\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"Met\","
         "\"BOB\",\"Work\"\n",
         "\"People\",\"\",\"\",\"000d\",\"Roe\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
         "\"\",\"\",\"\",\"\",\"Plain\",\"\",\"\"\n"},
    };
    std::string interleaved;
    std::string plainOnly;
    for (const auto& [full, plain] : pairs) {
        interleaved += full + plain;
        plainOnly += plain;
    }
    const Imported mixed = Import(interleaved);
    const Imported alone = Import(plainOnly);
    ASSERT_EQ(mixed.log, std::nullopt);
    ASSERT_EQ(alone.log, std::nullopt);
    ASSERT_THAT(mixed.entries, SizeIs(2 * pairs.size()));
    ASSERT_THAT(alone.entries, SizeIs(pairs.size()));

    // All but what makes each saved entry one of its own, and its place among the addresses saved before.
    const auto content = [this](RecordId record) {
        EntryBuffers entry = ReadEntry(record).buffers;
        EntryHeader& header = entry.header;
        header.queueNext = header.queuePrev = 0;
        header.creationStamp = 0;
        header.originRecord = 0;
        header.oldWordList = header.newWordList = 0;
        header.address.personOrder = header.address.organizationOrder = header.address.zipOrder = 0;
        return entry;
    };
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        // Full and plain lines alternate, so plain line n is entry 2 * n + 1 of the mixed run and
        // entry n of the other. This relies on records being handed out in file order.
        const EntryBuffers after = content(mixed.entries[2 * n + 1]);
        const EntryBuffers own = content(alone.entries[n]);
        SCOPED_TRACE(pairs[n].second);
        // If the full and the plain header were equal, the comparisons below would hold even with
        // fields carried over.
        ASSERT_NE(content(mixed.entries[2 * n]).header, own.header);
        EXPECT_EQ(after.header, own.header);
        EXPECT_EQ(after.whoCat, own.whoCat);
        EXPECT_EQ(after.address, own.address);
        EXPECT_EQ(after.text, own.text);
    }
}

// BOB becomes the owner although ANN runs the import. The second line names a category as its
// sender, which matches no member, so that line is rejected and one entry remains.
TEST_F(AsciiImportTest, TakesAMessageFromItsSenderToItsAddressee)
{
    const Imported imported = Import("\"Message\",\"03/01/31\",\"BOB\",\"Hello\",\"CY\",\"Work\"\n"
                                     "\"Message\",\"03/01/31\",\"Work\",\"Hello\",\"CY\",\"\"\n");
    ASSERT_THAT(imported.entries, SizeIs(1));
    const TEntry message = ReadEntry(imported.entries[0]);
    const EntryWhoCatBlock& whoCat = message.buffers.whoCat;
    EXPECT_EQ(message.Header().Owner(), kBob);
    EXPECT_EQ(message.Header().created, March(1));
    EXPECT_EQ(whoCat.recipients.members, MemberSet::Of({kCy}));
    // Saving adds the owner to those who may see and change it.
    EXPECT_EQ(whoCat.viewers.members, MemberSet::Of({kBob, kCy}));
    EXPECT_EQ(whoCat.modifiers.members, MemberSet::Of({kBob, kCy}));
    EXPECT_TRUE(message.Header().rights.Has(Right::ViewShared) &&
                message.Header().rights.Has(Right::ModifyShared));
    // The addressee of a message goes into recipients, so no assignee is set, not even the default
    // that a schedule would get.
    EXPECT_TRUE(whoCat.items.assignees.IsEmpty());
    EXPECT_THAT(imported.log,
                testing::Optional(HasSubstr("Line 2: Can't find match for value in field From")));
}

// With mixed off the first field does not choose the type: the line says Note, but its other
// fields follow the schedule order and it is stored as a schedule.
TEST_F(AsciiImportTest, TakesTheTypeOfTheDialogWhenTheFileHoldsOneType)
{
    const Imported imported =
        Import("\"Note\",\"03/04/94\",\"\",\"000d\",\"09:05\",\"\",\"Meeting\",\"\",\"\"\n", OnlySchedule());
    ASSERT_THAT(imported.entries, SizeIs(1));
    EXPECT_EQ(ReadEntry(imported.entries[0]).Type(), EntryType::Schedule);
}

// The extension starts at the last dot of the file name. A dot in a directory, as in
// /da.ta/people, or at the start of the name, as in .asc, does not count, and .LOG is appended. A
// name that already ends in .LOG, in upper or lower case, yields no path, because the log would
// overwrite its own input.
TEST_F(AsciiImportTest, NamesItsLogAfterTheFileAndNeverAfterTheFileItself)
{
    const struct {
        std::string path;
        std::optional<std::string> log;
    } cases[] = {
        {"/data/PEOPLE.ASC", "/data/PEOPLE.LOG"},
        {"/data/people", "/data/people.LOG"},
        {"/da.ta/people", "/da.ta/people.LOG"},
        {"/data/a.b.c", "/data/a.b.LOG"},
        {"/data/.asc", "/data/.asc.LOG"},
        {"/data/X.LOG", std::nullopt},
        {"/data/x.log", std::nullopt},
    };
    for (const auto& [path, log] : cases)
        EXPECT_EQ(AsciiLogPath(path), log) << path;
}

TEST_F(AsciiImportTest, LeavesNoLogWithoutErrorsAndEndsAtTheFirstErrorWithoutOne)
{
    const std::string good = "\"Note\",\"\",\"\",\"000d\",\"Fine\",\"\",\"\"\n";
    const std::string bad = "\"Note\",\"\",\"\",\"000d\",\"\",\"\",\"\"\n";
    Imported imported = Import(good);
    EXPECT_TRUE(imported.ok);
    EXPECT_EQ(imported.log, std::nullopt);
    EXPECT_FALSE(FileExists(Path("IN.LOG")));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    // NOTES.LOG gets no log path, so the first error ends the run: the first note is stored, the
    // second line fails and the third, good in itself, is not imported.
    const std::string notes = good + bad + good;
    imported = Import(notes, {}, "NOTES.LOG");
    EXPECT_FALSE(imported.ok);
    EXPECT_THAT(imported.entries, SizeIs(1));
    EXPECT_EQ(AsText(ReadFile(Path("NOTES.LOG"))), notes);
    EXPECT_THAT(
        user_.TakeTexts(),
        ElementsAre(
            "Unable to open log file, logging of errors disabled.",
            "Line 2: Required value missing or empty in field Text\n\nASCII Import will be terminated."));
}

TEST_F(AsciiImportTest, AddsNothingForAUserWhoMayNotChangeEntries)
{
    // The Public user of a database that keeps non-members out.
    const TScopedValue publicUser(gUserNumber, kPublicSlot);
    // The options are changed in a copy, which then stands in for the session's own during this
    // test, so the database's real setting is not edited in place.
    auto options = session_.header.options;
    options.Set(DatabaseOption::NonMembersModify, false);
    const TScopedValue closed(session_.header.options, options);

    const Imported imported = Import("\"Note\",\"\",\"\",\"000d\",\"Fine\",\"\",\"\"\n");
    EXPECT_FALSE(imported.ok);
    EXPECT_THAT(imported.entries, IsEmpty());
    // The run is refused as a whole, with one message, so there is no rejected line to log.
    EXPECT_EQ(imported.log, std::nullopt);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("You may not add entries")));
}

TEST_F(AsciiImportTest, StopsAfterTheCurrentLineOnEscAndStillTellsOfTheLog)
{
    struct TStopAtTheSecondLine : TTransferProgress {
        int pumps = 0;
        // True asks the import to stop. It comes at the second line, which is still stored, while
        // the third is left out.
        bool Pump() override { return ++pumps == 2; }
    } stopping;
    const std::string bad = "\"Note\",\"\",\"\",\"000d\",\"\",\"\",\"\"\n";
    const std::string good = "\"Note\",\"\",\"\",\"000d\",\"Fine\",\"\",\"\"\n";
    // The fixture's Import passes progress_, so this test opens and closes the file itself to hand
    // over its own progress object.
    const std::string path = Path("IN.ASC");
    WriteFile(path, AsBytes(bad + good + good));
    const std::size_t before = ReadAllStoredEntries(session_.engine).size();
    const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(file);
    // A stop by the user counts as success, unlike an error that ends the run.
    EXPECT_TRUE(ImportAscii(session_, stopping, *file, path, {}));
    gFileTable.Close(*file);
    EXPECT_EQ(ReadAllStoredEntries(session_.engine).size(), before + 1);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Errors were encountered in your ascii file.")));
}

TEST_F(AsciiImportTest, AnnouncesTheLoggedLinesWhenASaveFails)
{
    const std::string bad = "\"Note\",\"\",\"\",\"000d\",\"\",\"\",\"\"\n";
    const std::string good = "\"Note\",\"\",\"\",\"000d\",\"Fine\",\"\",\"\"\n";
    // The log takes the first two writes, the save the third.
    InjectWriteFault(3, WriteFault::DiskFull);
    const Imported imported = Import(bad + good + good);
    ClearWriteFault();
    EXPECT_FALSE(imported.ok);
    EXPECT_THAT(imported.entries, IsEmpty());
    EXPECT_EQ(imported.log, Logged("Line 1: Required value missing or empty in field Text", bad));
    const std::vector<std::string> texts = user_.TakeTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_THAT(texts.back(), HasSubstr("Errors were encountered in your ascii file."));

    // A log that cannot be written ends the run as having none does.
    InjectWriteFault(1, WriteFault::DiskFull);
    // The bad line stands first, so when its log record cannot be written the run ends with
    // nothing stored. The user is told the reason in the same words as for a file without a log
    // path.
    const Imported unlogged = Import(bad + good);
    ClearWriteFault();
    EXPECT_FALSE(unlogged.ok);
    EXPECT_THAT(unlogged.entries, IsEmpty());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Disk full"),
                                               "Line 1: Required value missing or empty in field Text\n\n"
                                               "ASCII Import will be terminated."));
}

TEST_F(AsciiImportTest, FlushesAndRefreshesTheViewsABatchOfLinesAtATime)
{
    // Counts the times that the views are told of new entries.
    struct TCountingViews : TViews {
        int depth = 0;
        int refreshes = 0;
        void BeginEntryBatch() override { ++depth; }
        // Batches may nest, so a refresh counts when the outermost one closes and depth is back at
        // zero.
        void EndEntryBatch() override { refreshes += --depth == 0 ? 1 : 0; }
    } views;
    const TScopedValue watched(session_.services.views, &views);
    // With an interval of zero no refresh is put off for coming too soon after the last, which
    // keeps the count independent of the machine's speed.
    const TScopedValue everyBatch(TViewBatch::gViewRefreshInterval, std::chrono::milliseconds(0));

    // 200 lines make three full batches of 64 and a rest of 8, hence three refreshes on the way
    // and one at the end.
    std::string lines;
    for (int n = 0; n < 200; ++n)
        lines += "\"Note\",\"\",\"\",\"000d\",\"Note " + std::to_string(n) + "\",\"\",\"\"\n";
    const long before = CountFileActivity().flushes;
    const Imported imported = Import(lines);
    EXPECT_THAT(imported.entries, SizeIs(200));
    // Allows twelve flushes for each of the four batches, 48 in total, far fewer than one for each
    // of the 200 lines.
    EXPECT_LE(CountFileActivity().flushes - before, 4 * 12) << CountFileActivity().flushes - before;
    // After each batch of 64 lines (when enough time has passed, here always), and when the run ends.
    EXPECT_EQ(views.refreshes, 4);
    EXPECT_EQ(views.depth, 0);
}

// Originals and imported entries lie in the same database and are paired by index, which needs the
// export to write the records in the order given and the import to store them in that order. Where
// the file holds less than the entry, the original gets a matching value or the comparison is
// narrowed.
TEST_F(AsciiImportTest, ReadsBackWhatTheExportWrote)
{
    // The returned edit outlives this call, so it keeps the item by value.
    const auto inCategory = [](WhoCatItem item) {
        return [item](EntryBuffers& entry) { WhoCatSetBit(entry.whoCat.items, item); };
    };
    const std::vector<RecordId> originals = {
        AddEntry(
            EntryType::Schedule, "Budget\n\tfigures",
            On({1994, 3, 4, 9 * 60 + 5}) + WithAlarm(8 * 60 + 45) + inCategory(work_) +
                [](EntryBuffers& entry) {
                    entry.header.alarm = {1994, 3, 4, 8 * 60 + 45};
                    entry.header.advanceNotice = {2, DateUnit::Days};
                    entry.header.schedule.end = ScheduleFields::EndAfter(85);
                }),
        AddEntry(
            EntryType::Schedule, "Fair",
            inCategory(home_) +
                [](EntryBuffers& entry) {
                    RecurrencePattern pattern = RecurrencePattern::Daily();
                    pattern.SetPriority(0xFF);
                    // Set up in the form in which the import stores such a line: no time, the
                    // first day in the alarm field too, and an end of twice the two days after the
                    // first.
                    entry.header.mainDate = March(20, kNoTime);
                    entry.header.alarm = March(20, kNoTime);
                    entry.header.schedule.end = 2 * 2;
                    entry.recurrence = {pattern, March(20), March(22)};
                }),
        AddEntry(EntryType::Task, "Report",
                 [](EntryBuffers& entry) {
                     EntryHeader& header = entry.header;
                     header.typeByte.Set({TypeFlag::Finished, TypeFlag::StopwatchStopped});
                     // The file gives a finish date without a time and the import fills in
                     // kFinishedMinute, so another minute would not come back.
                     header.task.finished = March(10, kFinishedMinute);
                     header.task.priority = 11;
                     header.task.stopwatchStart = March(3, 8 * 60);
                     header.task.stopwatchTenths = 900;
                 }),
        AddEntry(EntryType::Address, "Met at the fair",
                 [](EntryBuffers& entry) {
                     Address& address = entry.address;
                     address = {.last = "Doe",
                                .first = "Jo",
                                .salutation = "Ms",
                                .organization = "Acme",
                                .title = "Buyer",
                                .line1 = "1 Main St",
                                .line2 = "Floor 2",
                                .city = "Paris",
                                .state = "IDF",
                                .zip = "75001",
                                .country = "France"};
                     for (std::size_t n = 0; n < address.phones.size(); ++n)
                         address.phones[n].number = "555-000" + std::to_string(n);
                 }),
        AddEntry(EntryType::Note, "A \"quoted\" word"),
        AddEntry(EntryType::Message, "Hello", SentTo({kBob})),
    };

    const Imported imported = Import(Export(originals));
    EXPECT_EQ(imported.log, std::nullopt);
    ASSERT_EQ(imported.entries.size(), originals.size());
    for (std::size_t n = 0; n < originals.size(); ++n) {
        const TEntry was = ReadEntry(originals[n]);
        const TEntry is = ReadEntry(imported.entries[n]);
        const EntryHeader& a = was.Header();
        const EntryHeader& b = is.Header();
        SCOPED_TRACE(was.buffers.text);
        EXPECT_EQ(b.Type(), a.Type());
        EXPECT_EQ(b.mainDate, a.mainDate);
        // Here the minute alone has to match; the alarm's date is compared further down, for
        // schedules.
        EXPECT_EQ(b.alarm.Minute(), a.alarm.Minute());
        EXPECT_EQ(b.advanceNotice, a.advanceNotice);
        EXPECT_EQ(is.FirstOccurrence(), was.FirstOccurrence());
        EXPECT_EQ(is.LastOccurrence(), was.LastOccurrence());
        EXPECT_EQ(is.buffers.whoCat.items, was.buffers.whoCat.items);
        EXPECT_EQ(is.buffers.address, was.buffers.address);
        if (a.Type() == EntryType::Schedule) {
            EXPECT_EQ(b.schedule, a.schedule);
            EXPECT_EQ(b.alarm, a.alarm);
        } else if (a.Type() == EntryType::Task) {
            EXPECT_EQ(b.task, a.task);
        }
        if (a.Type() == EntryType::Message) {
            // The file carries a message's date without its time, so the time of day is left out.
            EXPECT_EQ(b.created.DateOnly(), a.created.DateOnly());
            EXPECT_EQ(b.Owner(), a.Owner());
            EXPECT_EQ(is.buffers.whoCat.recipients, was.buffers.whoCat.recipients);
        }
    }
    // Quotes become apostrophes on the way out.
    EXPECT_EQ(ReadEntry(imported.entries[4]).buffers.text, "A 'quoted' word");
    // A line break and a tab inside the quotes belong to the text and come back unchanged.
    EXPECT_EQ(ReadEntry(imported.entries[0]).buffers.text, "Budget\n\tfigures");
}

}  // namespace
}  // namespace qv
