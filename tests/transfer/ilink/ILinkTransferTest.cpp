/*
 * Tests the transfer of calendar entries out to intermediate files and back, with real databases
 * in a sandbox directory. A test opens a database, adds entries or writes a source file by hand,
 * runs the export or import, and then looks at the files, the entries and the texts shown to the
 * user. The helpers work on the global gDatabase, so what they read depends on which database was
 * opened last. The target's files lie outside the database directories, so one database can export
 * and the next import the same files.
 */
#include "SectionFile.h"
#include "entries/Now.h"
#include "entries/save/AdvanceRecurrence.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/Records.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"
#include "support/Entries.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"
#include "transfer/FieldOrders.h"
#include "transfer/TransferPrompts.h"
#include "transfer/export/ExportRun.h"
#include "transfer/ilif/IntelliLinkFile.h"
#include "transfer/ilink/ILinkFields.h"
#include "transfer/ilink/IntelliLinkTransfer.h"
#include "transfer/ilink/RecurrenceBlock.h"
#include "transfer/ilink/TemporaryFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace qv {
namespace {

using testing::HasSubstr;

// SetUp looks this name up in the translator's list by exact comparison, and no test of the
// fixture runs if it is not there.
constexpr std::string_view kFileApplication = "Intermediate File";
// Upper bound, itself included, of the scan in AllEntries. An entry with a higher number would go
// unseen, so a test that adds many entries has to raise it.
constexpr RecordId kHighestRecord = 200;

/// Everything of an entry that an intermediate file carries, as text.
std::string Carried(const TEntry& entry)
{
    // The record number is left out on purpose: an imported entry may get another one, and the
    // texts of two databases must still compare equal.
    const EntryType type = entry.Type();
    std::string carried = std::string(TypeSectionName(type)) + ":";
    const FieldList row = DefaultILinkOrders()[static_cast<std::size_t>(type)];
    for (std::size_t slot = 0; slot < ILinkFieldCount(type); ++slot)
        carried += " [" + ILinkFieldText(entry.Session(), entry.buffers, row[slot]) + "]";
    // Only an entry that yields a block gets the "repeat" part, so gaining or losing a recurrence
    // on the way changes the text.
    if (const auto block = MakeRecurrenceBlock(entry.buffers, entry.Session().header.quarterStart / 100, 0)) {
        carried += " repeat";
        for (const std::uint16_t word : block->words)
            carried += " " + std::to_string(word);
    }
    // Exclusions are kept in the session's repeat table and not in the entry, so they need a
    // lookup of their own. A multi-day entry is passed over, although it too has a recurrence.
    if (entry.buffers.recurrence.IsSeries() && !entry.IsMultiDay()) {
        if (const auto series = entry.Session().repeatTable.ReadSeries(entry.SeriesOf())) {
            carried += " except";
            for (const std::int32_t day : series->ExportExclusions())
                carried += " " + std::to_string(day);
        }
    }
    return carried;
}

// Finds the entries by trying each number from 0 to kHighestRecord, so the result is in record
// order, not in the order of dates or names.
std::vector<RecordId> AllEntries()
{
    std::vector<RecordId> records;
    for (RecordId record = 0; record <= kHighestRecord; ++record) {
        TEntry entry(gDatabase);
        if (entry.Read(record, ReadMode::Full, LockType::None))
            records.push_back(record);
        // Most numbers have no entry and their read fails. The global error is cleared after each
        // try so that an expected miss does not look like a failure to the code that runs next.
        ErrorCode = Error::None;
    }
    return records;
}

// Sorted by text, because record order may differ between the exporting and the importing
// database. Duplicates stay, so an entry that arrives twice is noticed.
std::vector<std::string> CarriedEntries()
{
    std::vector<std::string> all;
    for (const RecordId record : AllEntries())
        all.push_back(Carried(ReadEntry(record)));
    std::sort(all.begin(), all.end());
    return all;
}

/// A weekly series on Mondays from 3 March to 30 June 2031, at ten.
RecordId AddMondays()
{
    // The weekday mask has a bit for each day with Sunday as bit 0, so 1 << 1 is Monday. 3 March
    // 2031 is a Monday and so the first occurrence; ten o'clock is minute 600.
    return AddEntry(EntryType::Schedule, "Mondays", [](EntryBuffers& e) {
        e.recurrence = {RecurrencePattern(RecurrenceKind::Weekly, 0, 1 << 1), PackedDateTime(2031, 3, 3),
                        PackedDateTime(2031, 6, 30)};
        e.header.mainDate = PackedDateTime(2031, 3, 3, 10 * 60);
    });
}

// SetUp prepares the translator and the target but no database, so each test calls Open before it
// touches entries. The target outlives a further Open, which is what lets a test export from one
// database and import into another.
class ILinkTransfer : public TSandbox {
protected:
    void SetUp() override
    {
        ASSERT_EQ(TTranslator::StartUp(std::string(), translator_), 0);
        std::vector<ILinkAppNode> applications;
        ASSERT_EQ(translator_->GetAppList(applications), 0);
        // The whole node is copied into the target, as the tests change its name or its kinds and
        // leave the translator's own list alone.
        const auto file = std::find_if(applications.begin(), applications.end(),
                                       [](const ILinkAppNode& a) { return a.name == kFileApplication; });
        ASSERT_NE(file, applications.end());
        target_.application = *file;
        for (std::size_t kind = 0; kind < kILinkKinds.size(); ++kind)
            target_.files[kind] = Path("KIND" + std::to_string(kind) + ".ILF");
    }

    // Makes a fresh single-user database the current one. A second call in a test leaves the
    // entries of the first database behind; what was needed from them must have been read before.
    void Open(std::string_view name)
    {
        // The earlier workstation ends before anything of the new one is made, so the two never
        // exist side by side.
        station_.reset();
        const std::string directory = Path(name);
        ASSERT_TRUE(MakeDirectories(directory));
        station_.emplace(directory);
        ASSERT_TRUE(station_->CreateSingleUser());
        gDatabase.services.views = &views_;
        // The category is made in each database, since work_ is an item of the current one. An
        // import then has a "Work" to match the file's category name with.
        const WhoCatResult work =
            WhoCatFindOrAdd(gDatabase, {.kind = WhoCatKind::SharedCategoryNames, .name = "Work"});
        ASSERT_TRUE(work.HasItem());
        work_ = work.item;
    }

    // Exports just the given records. They go into a set, so the order of the vector has no say in
    // the order of the file.
    bool Export(const std::vector<RecordId>& records)
    {
        TExportRun run(gDatabase, progress_);
        run.which = ExportChoice::All;
        for (const RecordId record : records)
            run.exportSet.Add(static_cast<int>(record));
        return RunILinkExport(run, *translator_, prompts_, target_);
    }

    bool Import() { return RunILinkImport(gDatabase, progress_, prompts_, *translator_, target_); }

    std::unique_ptr<TTranslator> translator_;
    // One path for each kind: 0 is Schedule, 1 Task, 2 Note and 3 Address. An empty path leaves
    // the kind out, whereas a path without a file is an error on import.
    ILinkTarget target_;
    // Optional, so that Open can end one workstation and start another within a test.
    std::optional<TWorkstation> station_;
    TViews views_;
    TTransferProgress progress_;
    TTransferPrompts prompts_;
    // Valid only for the database of the latest Open.
    WhoCatItem work_;
};

// The full round trip: the entries are chosen so that the dates, alarms, categories, recurrences,
// exclusions and address fields all have to pass through the files.
TEST_F(ILinkTransfer, EntriesComeBackAsTheFileCarriesThem)
{
    Open("FROM/");
    const PackedDateTime march14{2031, 3, 14, 9 * 60 + 5};
    const RecordId meeting = AddEntry(EntryType::Schedule, "Meeting", [&](EntryBuffers& e) {
        e.header.mainDate = march14;
        // The meeting runs 85 minutes from 9:05, so until 10:30, and its alarm at 8:50 comes 15
        // minutes before the start.
        e.header.schedule.end = ScheduleFields::EndAfter(85);
        e.header.alarm = march14.WithMinute(8 * 60 + 50);
        e.header.advanceNotice = {2, DateUnit::Weeks};
        WhoCatSetBit(e.whoCat.items, work_);
    });
    // A span of days is held as a daily recurrence over its first and last day. For the three days
    // from 17 to 19 March the end field is 4, one more than the number of days.
    const RecordId trip = AddEntry(EntryType::Schedule, "Trip", [](EntryBuffers& e) {
        RecurrencePattern pattern = RecurrencePattern::Daily();
        pattern.SetPriority(0xFF);
        pattern.SetType(EntryType::Schedule);
        e.recurrence = {pattern, PackedDateTime(2031, 3, 17), PackedDateTime(2031, 3, 19)};
        e.header.mainDate = PackedDateTime(2031, 3, 17, kNoTime);
        e.header.schedule.end = 4;
        e.header.alarm = PackedDateTime(2031, 3, 17, 8 * 60);
    });
    const RecordId mondays = AddMondays();
    const RecordId fortnightly = AddEntry(EntryType::Schedule, "Every other Thursday", [](EntryBuffers& e) {
        // The second argument tells odd weeks from even ones. It is worked out from the first
        // date, because with the wrong parity 6 March itself would not be an occurrence.
        e.recurrence = {RecurrencePattern(RecurrenceKind::BiWeekly,
                                          IsOddWeek(PackedDateTime(2031, 3, 6)) ? 1 : 0, 1 << 4),
                        PackedDateTime(2031, 3, 6), MaxDate};
        e.header.mainDate = PackedDateTime(2031, 3, 6, 14 * 60);
    });
    const RecordId undatedTask = AddEntry(EntryType::Task, "Some day", [](EntryBuffers& e) {
        e.header.mainDate = PackedDateTime().WithMinute(kNoTime);
        e.header.task.priority = 5;
    });
    const RecordId doneTask = AddEntry(EntryType::Task, "Done", [](EntryBuffers& e) {
        e.header.mainDate = PackedDateTime(2031, 3, 1, kNoTime);
        e.header.typeByte.Set(TypeFlag::Finished);
        e.header.task.finished = PackedDateTime(2031, 3, 10, kFinishedMinute);
        e.header.task.priority = 99;
    });
    const RecordId note = AddEntry(EntryType::Note, "A note\r\nof two lines");
    const RecordId address = AddEntry(EntryType::Address, "", [](EntryBuffers& e) {
        e.address.last = "Smith";
        e.address.first = "Ann";
        e.address.organization = "Smith & Co";
        e.address.line1 = "1 High Street";
        e.address.city = "Springfield";
        e.address.zip = "12345";
        e.address.email = "ann@example.org";
        e.address.phones[0].number = "555 0100";
        e.address.phones[2].number = "555 0199";
    });
    for (const RecordId record : {meeting, trip, mondays, fortnightly, undatedTask, doneTask, note, address})
        ASSERT_NE(record, 0U);
    {
        // Takes 17 March, the third Monday, out of the series, so that there is an exclusion for
        // the files to carry. The inner scope ends the entry before the database is read for the
        // comparison.
        TEntry series = ReadEntry(mondays);
        ASSERT_TRUE(AdvanceRecurrence(series, PackedDateTime(2031, 3, 17, 10 * 60)));
    }

    // Must be read here, since after the next Open the same call would describe the other
    // database. The count of eight makes sure that no entry is absent from both sides of the
    // comparison.
    const std::vector<std::string> before = CarriedEntries();
    ASSERT_EQ(before.size(), 8U);
    ASSERT_TRUE(Export(AllEntries()));
    EXPECT_TRUE(user_.TakeTexts().empty());

    Open("TO/");
    ASSERT_TRUE(Import());
    EXPECT_TRUE(user_.TakeTexts().empty());
    EXPECT_EQ(CarriedEntries(), before);

    // What the comparison above would not show.
    for (const RecordId record : AllEntries()) {
        // Entries are told apart by their text, as record numbers need not survive the transfer.
        const TEntry entry = ReadEntry(record);
        if (entry.buffers.text == "Trip") {
            EXPECT_TRUE(entry.IsMultiDay());
            EXPECT_EQ(entry.Header().schedule.end, 4);
            EXPECT_EQ(entry.Header().alarm, PackedDateTime(2031, 3, 17, 8 * 60));
        } else if (entry.buffers.text == "Some day") {
            EXPECT_FALSE(entry.Header().mainDate.IsDated());
        } else if (entry.buffers.text == "Mondays") {
            // 17 March has to be gone and 24 March still there: the first alone would also hold
            // for a series that lost all its later dates.
            const auto series = gDatabase.repeatTable.ReadSeries(entry.SeriesOf());
            ASSERT_TRUE(series);
            EXPECT_FALSE(series->OccursOn(PackedDateTime(2031, 3, 17)));
            EXPECT_TRUE(series->OccursOn(PackedDateTime(2031, 3, 24)));
        } else if (entry.buffers.text == "Meeting") {
            EXPECT_TRUE(WhoCatTestBit(entry.buffers.whoCat.items, work_));
        }
    }
}

/// The fields of the kind's section in the file, and the values of one field in each of its records.
struct KindFile {
    std::vector<IlifFieldDescriptor> fields;
    std::vector<std::string> values;
};

// Uses EXPECT and ADD_FAILURE instead of ASSERT, because an ASSERT can only stand in a function
// that returns void. Without the section it records a failure and returns empty lists.
KindFile ReadKindFile(const std::string& path, EntryType type, std::string_view field)
{
    KindFile read;
    IlifFile file;
    std::uint16_t sections = 0;
    EXPECT_EQ(ILIFOpen(file, 0, path, IlifMode::Read, sections), IlifStatus::Ok);
    EXPECT_EQ(sections, 1);
    IlifSection* section = ILIFFindSection(file, TypeSectionName(type));
    if (section == nullptr) {
        ADD_FAILURE() << "no section " << TypeSectionName(type);
        return read;
    }
    read.fields = ILIFFields(*section);
    Bytes record(65535);
    // Limits the field a test may ask for to 256 bytes; a longer one does not fit this buffer.
    Bytes value(256);
    // The first status other than Ok ends the loop, be it the end of the section or an error, so a
    // read that breaks off shows as values lacking in the caller's comparison.
    while (ILIFReadRecord(file, *section, record) == IlifStatus::Ok) {
        std::size_t size = 0;
        EXPECT_EQ(ILIFGetField(file, *section, record, field, value, size), IlifStatus::Ok);
        read.values.emplace_back(AsText(ByteView(value).first(size)));
    }
    return read;
}

// The entries are added out of order on purpose. The series starts on 3 March, before both dated
// entries, and still comes last, which shows that its start date does not place it.
TEST_F(ILinkTransfer, AKindGoesOutInItsKeyOrderWithTheFieldsOfItsOrder)
{
    Open("FROM/");
    const RecordId late = AddEntry(EntryType::Schedule, "Late", [](EntryBuffers& e) {
        e.header.mainDate = PackedDateTime(2031, 3, 20, 9 * 60);
    });
    // A series has no key of the date index, and follows the entries that have.
    const RecordId series = AddMondays();
    const RecordId early = AddEntry(EntryType::Schedule, "Early", [](EntryBuffers& e) {
        e.header.mainDate = PackedDateTime(2031, 3, 10, 9 * 60);
    });
    const auto address = [](const char* last) {
        return AddEntry(EntryType::Address, "", [last](EntryBuffers& e) { e.address.last = last; });
    };
    const RecordId young = address("Young");
    const RecordId adams = address("Adams");
    for (const RecordId record : {late, series, early, young, adams})
        ASSERT_NE(record, 0U);
    ASSERT_TRUE(Export(AllEntries()));

    const KindFile schedule = ReadKindFile(target_.files[0], EntryType::Schedule, "Text");
    EXPECT_THAT(schedule.values, testing::ElementsAre("Early", "Late", "Mondays"));
    EXPECT_THAT(ReadKindFile(target_.files[3], EntryType::Address, "Last Name").values,
                testing::ElementsAre("Adams", "Young"));

    // The order's fields as texts of their sizes, then the two binary ones of any length.
    const FieldList row = DefaultILinkOrders()[static_cast<std::size_t>(EntryType::Schedule)];
    const std::size_t count = ILinkFieldCount(EntryType::Schedule);
    // The two extra fields are the basic recurrence and the exclusions. They are described with
    // size 0, which stands for any length.
    ASSERT_EQ(schedule.fields.size(), count + 2);
    for (std::size_t slot = 0; slot < count; ++slot) {
        const IlifFieldDescriptor& field = schedule.fields[slot];
        EXPECT_EQ(field.name, FieldNameOf(row[slot])) << slot;
        EXPECT_EQ(field.size, ILinkFieldSize(row[slot])) << slot;
        EXPECT_EQ(field.kind, IlifFieldKind::Text) << slot;
    }
    EXPECT_EQ(schedule.fields[count].name, kRepBasicField);
    EXPECT_EQ(schedule.fields[count + 1].name, kRepExclField);
    for (std::size_t slot = count; slot < count + 2; ++slot) {
        EXPECT_EQ(schedule.fields[slot].kind, IlifFieldKind::Binary);
        EXPECT_EQ(schedule.fields[slot].size, 0U);
    }
}

TEST_F(ILinkTransfer, AnEntryThatCannotBeReadIsMissingAndTheUserIsTold)
{
    Open("FROM/");
    const RecordId kept = AddEntry(EntryType::Note, "Kept");
    const RecordId damaged = AddEntry(EntryType::Note, "Damaged");
    ASSERT_TRUE(kept != 0 && damaged != 0);
    // A NUL inside the stored text: the header reads, the whole entry does not.
    const auto stored = ReadEntryRecord(gDatabase.engine, damaged, EntryExtent::Whole, LockType::None);
    ASSERT_TRUE(stored);
    Bytes text(stored->Text().begin(), stored->Text().end());
    // The third byte of the text becomes zero, while the fixed part is written back as it was.
    text[2] = 0;
    ASSERT_TRUE(WriteEntryRecord(gDatabase.engine, damaged, stored->FixedPart(), text));

    // An unreadable entry does not fail the export: the call still returns true, and the user
    // learns of the loss from the texts alone.
    EXPECT_TRUE(Export({kept, damaged}));
    // The damage is reported as it is met, and what it cost the export at the end.
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre(HasSubstr("Data integrity error"),
                                                        HasSubstr("1 entries could not be read")));
    EXPECT_THAT(ReadKindFile(target_.files[2], EntryType::Note, "Text").values, testing::ElementsAre("Kept"));
}

// Sends temporary files to a directory of the test's own, which must be empty after both a
// successful export and a failed import.
TEST_F(ILinkTransfer, LeavesNoIntermediateFileBehind)
{
    const std::string temporary = Path("TMP");
    ASSERT_TRUE(MakeDirectories(temporary));
    const char* before = std::getenv("TMPDIR");
    // Copied at once, because setenv may invalidate the memory that getenv points to. Afterwards
    // the old pointer serves only to tell a variable that was set from one that was not.
    const std::string kept = before != nullptr ? before : "";
    ASSERT_EQ(setenv("TMPDIR", temporary.c_str(), 1), 0);
    {
        // Proves that temporary files do follow TMPDIR. Otherwise the directory would be empty at
        // the end whatever the transfer left behind. The probe ends with this scope, before the
        // runs begin.
        const auto probe = TTemporaryFile::Create("ILX");
        ASSERT_TRUE(probe);
        EXPECT_TRUE(probe->Path().starts_with(temporary)) << probe->Path();
    }

    Open("FROM/");
    ASSERT_NE(AddEntry(EntryType::Note, "A note"), 0U);
    EXPECT_TRUE(Export(AllEntries()));
    // An import whose translation fails, for want of its source file.
    ASSERT_EQ(RemoveFile(target_.files[2]), FileError::None);
    Open("TO/");
    EXPECT_FALSE(Import());
    EXPECT_FALSE(user_.TakeTexts().empty());

    if (before != nullptr)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// Only the note's file may appear. An export does not create an empty file for a kind it has
// nothing for.
TEST_F(ILinkTransfer, AKindWithoutEntriesLeavesItsFileAlone)
{
    Open("FROM/");
    ASSERT_NE(AddEntry(EntryType::Note, "Only a note"), 0U);
    ASSERT_TRUE(Export(AllEntries()));
    EXPECT_FALSE(FileExists(target_.files[0]));
    EXPECT_FALSE(FileExists(target_.files[1]));
    EXPECT_TRUE(FileExists(target_.files[2]));
    EXPECT_FALSE(FileExists(target_.files[3]));
}

// Two ways to leave notes out: by the application's mask of kinds, where bit 2 (value 4) is Note
// just as in the index of files, and by an empty path. Neither counts as an error.
TEST_F(ILinkTransfer, KindsThatTheApplicationOrTheUserLeavesOutAreSkipped)
{
    Open("FROM/");
    ASSERT_NE(AddEntry(EntryType::Note, "A note"), 0U);
    const std::vector<RecordId> records = AllEntries();
    const ILinkTarget all = target_;
    const struct {
        const char* name;
        std::uint16_t kinds;
        bool emptyFile;
    } cases[] = {
        {"an application without notes", static_cast<std::uint16_t>(all.application.kinds & ~4), false},
        {"an empty file where the application has a default", all.application.kinds, true},
    };
    for (const auto& [name, kinds, emptyFile] : cases) {
        // Each case starts from the untouched target, so the mask of one case does not reach into
        // the next. The checks below use the path in all, as the one in target_ may have been
        // cleared.
        target_ = all;
        target_.application.kinds = kinds;
        if (emptyFile)
            target_.files[2].clear();
        EXPECT_TRUE(Export(records)) << name;
        EXPECT_FALSE(FileExists(all.files[2])) << name;
        // The import of the one kind is called directly. A whole import would first meet the
        // Schedule file, which was never written, and report that.
        EXPECT_EQ(ImportIntelliLink(gDatabase, progress_, prompts_, *translator_, target_, EntryType::Note),
                  0)
            << name;
        EXPECT_TRUE(user_.TakeTexts().empty()) << name;
    }
}

/// Counts what the thermometer is told, and stops the run at the Pump that the test chooses.
class TCountingProgress : public TTransferProgress {
public:
    void SetProgress(std::uint32_t done, std::uint32_t total) override { steps.emplace_back(done, total); }
    // Returning true stops the run. The count goes up before it is compared, so stopAt 1 stops at
    // the first call, and the default 0 never matches.
    bool Pump() override { return ++pumps == stopAt; }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> steps;
    int pumps = 0;
    int stopAt = 0;
};

TEST_F(ILinkTransfer, TheThermometerCountsAcrossTheKindsAndEscStopsTheRun)
{
    Open("FROM/");
    for (const EntryType type : {EntryType::Schedule, EntryType::Schedule, EntryType::Note})
        ASSERT_NE(AddEntry(type, "Entry"), 0U);
    const std::vector<RecordId> records = AllEntries();
    // Does what the fixture's Export does, but with a progress object of the test's choice.
    const auto exportWith = [&](TCountingProgress& progress) {
        TExportRun run(gDatabase, progress);
        run.which = ExportChoice::All;
        for (const RecordId record : records)
            run.exportSet.Add(static_cast<int>(record));
        return RunILinkExport(run, *translator_, prompts_, target_);
    };

    TCountingProgress whole;
    EXPECT_TRUE(exportWith(whole));
    // The total covers all kinds together: two schedule entries and one note give 1, 2 and 3 of 3,
    // with no restart at the note.
    EXPECT_EQ(whole.steps, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 3}, {2, 3}, {3, 3}}));
    // The files of the full run have to go, or the checks after the stopped run would find them
    // and prove nothing.
    ASSERT_TRUE(RemoveFile(target_.files[0]) == FileError::None &&
                RemoveFile(target_.files[2]) == FileError::None);

    // What went out before Esc reaches the target; the kinds after it do not start.
    TCountingProgress stopped;
    stopped.stopAt = 1;
    EXPECT_FALSE(exportWith(stopped));
    EXPECT_EQ(stopped.steps.size(), 1U);
    EXPECT_TRUE(FileExists(target_.files[0]));
    EXPECT_FALSE(FileExists(target_.files[2]));
    EXPECT_TRUE(user_.TakeTexts().empty());

    // Reads the file that the stopped export left. The import is stopped at its first Pump too,
    // and the entry added before that stays.
    Open("TO/");
    TCountingProgress importing;
    importing.stopAt = 1;
    EXPECT_FALSE(RunILinkImport(gDatabase, importing, prompts_, *translator_, target_));
    EXPECT_EQ(AllEntries().size(), 1U);
    EXPECT_TRUE(user_.TakeTexts().empty());
}

// Values that make no sense cost an entry only the field they stand in; the entry itself is still
// added.
TEST_F(ILinkTransfer, ImportTakesWhatItCanOfAForeignFile)
{
    Open("TO/");
    RecurrenceBlock everyThirdWeek;
    // Pattern 2 with interval 1 comes in as a weekly series in the next test. With interval 3 it
    // is not taken, and the entry arrives without a series.
    everyThirdWeek.words[RecurrenceBlock::kPattern] = 2;
    everyThirdWeek.words[RecurrenceBlock::kInterval] = 3;
    everyThirdWeek.words[RecurrenceBlock::kWeekday] = 2;
    everyThirdWeek.SetLong(RecurrenceBlock::kFirst, DaysSince1900(PackedDateTime(2031, 3, 3)));
    everyThirdWeek.SetLong(RecurrenceBlock::kLast, DaysSince1900(PackedDateTime(2031, 6, 30)));
    WriteILinkSection(target_.files[0], EntryType::Schedule,
                      {{{"Date", TextValue("20311340")},
                        {"Begin Time", TextValue("2500")},
                        {"Text", TextValue("Bad date")},
                        {std::string(kRepBasicField), everyThirdWeek.Pack()}}});
    const std::string longText(40000, 'x');
    // The category is matched without regard to case: "WORK" in the file sets the bit of the item
    // "Work".
    WriteILinkSection(target_.files[2], EntryType::Note,
                      {{{"Text", TextValue(longText)}, {"Category", TextValue("WORK")}}});
    // A section without records is a valid source that adds nothing. The address kind is left out
    // by its empty path, as a path without a file would fail the import.
    WriteILinkSection(target_.files[1], EntryType::Task, {});
    target_.files[3].clear();

    ASSERT_TRUE(Import());
    EXPECT_TRUE(user_.TakeTexts().empty());
    const std::vector<RecordId> records = AllEntries();
    ASSERT_EQ(records.size(), 2U);
    for (const RecordId record : records) {
        const TEntry entry = ReadEntry(record);
        if (entry.Type() == EntryType::Schedule) {
            EXPECT_EQ(entry.buffers.text, "Bad date");
            EXPECT_EQ(entry.Header().mainDate, gNow.WithMinute(kNoTime));
            EXPECT_FALSE(entry.buffers.recurrence.IsSeries());
        } else {
            EXPECT_EQ(entry.Type(), EntryType::Note);
            EXPECT_EQ(entry.buffers.text, longText);
            EXPECT_TRUE(WhoCatTestBit(entry.buffers.whoCat.items, work_));
        }
    }
}

TEST_F(ILinkTransfer, ForeignRecurrencesAndLongTextsAreKeptAsFarAsTheyAreSound)
{
    Open("TO/");
    const PackedDateTime march17{2031, 3, 17};
    // Starts from interval 1 and the range 17 March to 30 June 2031. The given pairs are written
    // last, so they can override any word.
    const auto block = [&](std::initializer_list<std::pair<std::size_t, int>> words) {
        RecurrenceBlock made;
        made.words[RecurrenceBlock::kInterval] = 1;
        made.SetLong(RecurrenceBlock::kFirst, DaysSince1900(march17));
        made.SetLong(RecurrenceBlock::kLast, DaysSince1900(PackedDateTime(2031, 6, 30)));
        for (const auto& [at, value] : words)
            made.words[at] = static_cast<std::uint16_t>(value);
        return made.Pack();
    };
    // A block that ends after the words it uses; the rest of the words are zero.
    Bytes shortBlock = block({{RecurrenceBlock::kPattern, 2}, {RecurrenceBlock::kWeekday, 2}});
    // Cuts the block after the word kWeek, at two bytes a word. The reader has to accept a block
    // shorter than its own and not read past its end.
    shortBlock.resize(2 * (RecurrenceBlock::kWeek + 1));
    // A pattern keeps seven bits of the day: 131 would be read as day 3.
    const auto quarterly = [&](int day) {
        const std::size_t months = RecurrenceBlock::kMonthFlags;
        // Flags 0, 3, 6 and 9 mark one month in three. Day 91 fits into seven bits, so it is
        // refused only if the day's range is checked, and not just its width.
        return block({{RecurrenceBlock::kPattern, 7},
                      {RecurrenceBlock::kDay, day},
                      {months, 1},
                      {months + 3, 1},
                      {months + 6, 1},
                      {months + 9, 1}});
    };
    const auto dated = [](const char* text, Bytes repeat) {
        return ILinkRecord{{"Date", TextValue("20310317")},
                           {"Text", TextValue(text)},
                           {std::string(kRepBasicField), std::move(repeat)}};
    };
    WriteILinkSection(
        target_.files[0], EntryType::Schedule,
        {dated("Three days", block({{RecurrenceBlock::kPattern, 0}, {RecurrenceBlock::kLength, 3}})),
         dated("Short block", shortBlock), dated("Day 131", quarterly(131)), dated("Day 91", quarterly(91))});
    // Longer than the field buffer: what fits is kept, up to the longest text an entry keeps.
    WriteILinkSection(target_.files[2], EntryType::Note,
                      {{{"Date", TextValue("20310320")}, {"Text", TextValue(std::string(65000, 'y'))}}});
    target_.files[1].clear();
    target_.files[3].clear();

    ASSERT_TRUE(Import());
    EXPECT_TRUE(user_.TakeTexts().empty());
    std::map<std::string, TEntry> imported;
    for (const RecordId record : AllEntries()) {
        TEntry entry = ReadEntry(record);
        // The conditional makes a copy of the text for the key, and the entry is moved only inside
        // emplace, so the key is intact. The note goes under a short name because its text is far
        // too long for one.
        imported.emplace(entry.Type() == EntryType::Note ? "Note" : entry.buffers.text, std::move(entry));
    }
    // emplace ignores a key it already has, so five keys mean that the four schedule texts and the
    // note are all there.
    ASSERT_EQ(imported.size(), 5U);
    // The alarm field carries the entry's first day, also without an alarm: a rebuild dates the entry by it.
    const auto alarmDay = [](const TEntry& entry) { return entry.Header().alarm.WithMinute(0); };

    const TEntry& span = imported.at("Three days");
    EXPECT_TRUE(span.IsMultiDay());
    // Length 3 in the block gives 4 in the end field, the same form as the Trip entry of the round
    // trip.
    EXPECT_EQ(span.Header().schedule.end, 4);
    EXPECT_FALSE(span.Header().HasAlarm());
    EXPECT_EQ(alarmDay(span), march17.WithMinute(0));

    const TEntry& weekly = imported.at("Short block");
    EXPECT_TRUE(weekly.buffers.recurrence.IsSeries());
    EXPECT_EQ(weekly.buffers.recurrence.pattern.Kind(), RecurrenceKind::Weekly);
    // The day is refused, not the entry: it comes in as a single one on its own date.
    for (const char* refused : {"Day 131", "Day 91"})
        EXPECT_FALSE(imported.at(refused).buffers.recurrence.IsSeries()) << refused;

    const TEntry& note = imported.at("Note");
    EXPECT_EQ(note.buffers.text, std::string(kMaxTextLength, 'y'));
    EXPECT_FALSE(note.Header().HasAlarm());
    EXPECT_EQ(alarmDay(note), PackedDateTime(2031, 3, 20, 0));
}

// The second text has 70,000 characters, more than a 16-bit length can count (65,535). The entry
// before it stays, and the one after it is not reached.
TEST_F(ILinkTransfer, ARecordTooLargeToReadEndsTheKindWithItsStatus)
{
    Open("TO/");
    WriteILinkSection(target_.files[2], EntryType::Note,
                      {{{"Text", TextValue("First")}},
                       {{"Text", TextValue(std::string(70000, 'x'))}},
                       {{"Text", TextValue("Third")}}},
                      80000);
    for (const std::size_t other : {0, 1, 3})
        target_.files[other].clear();
    EXPECT_FALSE(Import());
    const std::vector<std::string> texts = user_.TakeTexts();
    // One box only: the kind ends at the first bad record and is not reported again for the rest.
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_THAT(texts[0], HasSubstr("Note entries.\nNot all entries were transferred.\n\n(ILIF: 3112)"));
    const std::vector<RecordId> records = AllEntries();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(ReadEntry(records[0]).buffers.text, "First");
}

// Lets the first, second, third or fourth write fail in turn. Each time the single message names
// Schedule, so the run ends with that kind and does not go on to the task.
TEST_F(ILinkTransfer, AFailedWriteOfTheIntermediateFileSaysSo)
{
    Open("FROM/");
    ASSERT_NE(AddEntry(EntryType::Schedule, "Meeting"), 0U);
    ASSERT_NE(AddEntry(EntryType::Task, "Task"), 0U);
    const std::vector<RecordId> records = AllEntries();
    for (const int nth : {1, 2, 3, 4}) {
        InjectWriteFault(nth, WriteFault::DiskFull);
        EXPECT_FALSE(Export(records)) << nth;
        // Cleared before anything else happens, so that the fault cannot strike a write outside
        // the export.
        ClearWriteFault();
        const std::vector<std::string> texts = user_.TakeTexts();
        ASSERT_EQ(texts.size(), 1U) << nth;
        EXPECT_THAT(texts[0], HasSubstr("An error occurred while transferring Schedule entries.")) << nth;
        EXPECT_THAT(texts[0], HasSubstr("(ILIF: ")) << nth;
    }
}

TEST_F(ILinkTransfer, AnApplicationThatTheTranslatorDoesNotKnowIsRefused)
{
    Open("FROM/");
    ASSERT_NE(AddEntry(EntryType::Note, "A note"), 0U);
    target_.application.name = "Elsewhere";
    // The export writes nothing, so the import has no source either. That it gives the same
    // message shows that the application is refused before the lack of a file is noticed.
    EXPECT_FALSE(Export(AllEntries()));
    EXPECT_FALSE(Import());
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("This version of ILX does not support Quorvane",
                                                        "This version of ILX does not support Quorvane"));
    EXPECT_FALSE(FileExists(target_.files[2]));
}

TEST_F(ILinkTransfer, AUserWhoMayNotAddEntriesImportsNothing)
{
    Open("TO/");
    WriteILinkSection(target_.files[2], EntryType::Note, {{{"Text", TextValue("A note")}}});
    // The Public user of a network database that keeps non-members out.
    DatabaseHeader closed = gDatabase.header;
    // A changed copy of the real header, so that all but the two options stays as the database was
    // created.
    closed.options.Set(DatabaseOption::Network, true);
    closed.options.Set(DatabaseOption::NonMembersModify, false);
    const TScopedValue network(gDatabase.header, closed);
    const TScopedValue publicUser(gUserNumber, kPublicSlot);
    ASSERT_TRUE(gDatabase.header.IsNetworkDatabase());

    // The files of the other kinds do not exist, yet the only message is about the right to add
    // entries: that is settled before any source file is looked for.
    EXPECT_FALSE(Import());
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre(HasSubstr("You may not add entries")));
    EXPECT_TRUE(AllEntries().empty());
}

// With no source at all the import stops at the first kind, hence one message, for Schedule. The
// mark ILX shows that the status came from the translator; one from the intermediate file would
// say ILIF.
TEST_F(ILinkTransfer, AMissingSourceFileIsTheTranslatorsError)
{
    Open("TO/");
    EXPECT_FALSE(Import());
    const std::vector<std::string> texts = user_.TakeTexts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_THAT(texts[0], HasSubstr("Schedule entries.\nNot all entries were transferred.\n\n(ILX: "));
    EXPECT_TRUE(AllEntries().empty());
}

using ILinkReport = TSandbox;

TEST_F(ILinkReport, StatusesAndTheirBoxes)
{
    TRecordingMessenger& user = user_;
    // Status 0 and the silent status must show no box, so the texts are checked here, before the
    // calls that do show one.
    ReportTransferError(StatusSource::Translator, 0, EntryType::Task);
    ReportTransferError(StatusSource::Translator, ilx::kSilent, EntryType::Task);
    EXPECT_TRUE(user.TakeTexts().empty());
    // Lack of memory has a text of its own, without kind or status. Other statuses share one form
    // that names the kind, the source and the number.
    ReportTransferError(StatusSource::IntermediateFile, 3118, EntryType::Task);
    ReportTransferError(StatusSource::Translator, 7, EntryType::Address);
    // No name is put in for the kind Message, which is why the expected text has two spaces before
    // "entries".
    ReportTransferError(StatusSource::IntermediateFile, 3108, EntryType::Message);
    EXPECT_THAT(user.TakeTexts(),
                testing::ElementsAre("Not enough memory to perform operation.",
                                     "An error occurred while transferring Address entries.\nNot all entries "
                                     "were transferred.\n\n(ILX: 7)",
                                     "An error occurred while transferring  entries.\nNot all entries were "
                                     "transferred.\n\n(ILIF: 3108)"));
}

}  // namespace
}  // namespace qv
