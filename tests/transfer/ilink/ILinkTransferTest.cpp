#include "entries/Now.h"
#include "entries/save/AdvanceRecurrence.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "search/whocat/FindOrAdd.h"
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

#include <algorithm>
#include <optional>

namespace qv {
namespace {

using testing::HasSubstr;

constexpr std::string_view kFileApplication = "Intermediate File";
constexpr RecordId kHighestRecord = 200;

/// Everything of an entry that an intermediate file carries, as text.
std::string Carried(const TEntry& entry)
{
    const EntryType type = entry.Type();
    std::string carried = std::string(TypeSectionName(type)) + ":";
    const FieldList row = DefaultILinkOrders()[static_cast<std::size_t>(type)];
    for (std::size_t slot = 0; slot < ILinkFieldCount(type); ++slot)
        carried += " [" + ILinkFieldText(entry.Session(), entry.buffers, row[slot]) + "]";
    if (const auto block = MakeRecurrenceBlock(entry.buffers, entry.Session().header.quarterStart / 100, 0)) {
        carried += " repeat";
        for (const std::uint16_t word : block->words)
            carried += " " + std::to_string(word);
    }
    if (entry.buffers.recurrence.IsSeries() && !entry.IsMultiDay()) {
        if (const auto series = entry.Session().repeatTable.ReadSeries(entry.SeriesOf())) {
            carried += " except";
            for (const std::int32_t day : series->ExportExclusions())
                carried += " " + std::to_string(day);
        }
    }
    return carried;
}

std::vector<RecordId> AllEntries()
{
    std::vector<RecordId> records;
    for (RecordId record = 0; record <= kHighestRecord; ++record) {
        TEntry entry(gDatabase);
        if (entry.Read(record, ReadMode::Full, LockType::None))
            records.push_back(record);
        ErrorCode = Error::None;
    }
    return records;
}

std::vector<std::string> CarriedEntries()
{
    std::vector<std::string> all;
    for (const RecordId record : AllEntries())
        all.push_back(Carried(ReadEntry(record)));
    std::sort(all.begin(), all.end());
    return all;
}

class ILinkTransfer : public TSandbox {
protected:
    void SetUp() override
    {
        ASSERT_EQ(TTranslator::StartUp(std::string(), translator_), 0);
        std::vector<IlxApplication> applications;
        ASSERT_EQ(translator_->GetAppList(applications), 0);
        const auto file = std::find_if(applications.begin(), applications.end(),
                                       [](const IlxApplication& a) { return a.name == kFileApplication; });
        ASSERT_NE(file, applications.end());
        target_.application = *file;
        for (std::size_t kind = 0; kind < kILinkKinds.size(); ++kind)
            target_.files[kind] = Path("KIND" + std::to_string(kind) + ".ILF");
    }

    void Open(std::string_view name)
    {
        station_.reset();
        const std::string directory = Path(name);
        ASSERT_TRUE(MakeDirectories(directory));
        station_.emplace(directory);
        ASSERT_TRUE(station_->CreateSingleUser());
        gDatabase.services.views = &views_;
        const WhoCatResult work =
            WhoCatFindOrAdd(gDatabase, {.kind = WhoCatKind::SharedCategoryNames, .name = "Work"});
        ASSERT_TRUE(work.HasItem());
        work_ = work.item;
    }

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
    ILinkTarget target_;
    std::optional<TWorkstation> station_;
    TViews views_;
    TTransferProgress progress_;
    TTransferPrompts prompts_;
    WhoCatItem work_;
};

TEST_F(ILinkTransfer, EntriesComeBackAsTheFileCarriesThem)
{
    Open("FROM/");
    const PackedDateTime march14{2031, 3, 14, 9 * 60 + 5};
    const RecordId meeting = AddEntry(EntryType::Schedule, "Meeting", [&](EntryBuffers& e) {
        e.header.mainDate = march14;
        e.header.schedule.end = ScheduleFields::EndAfter(85);
        e.header.alarm = march14.WithMinute(8 * 60 + 50);
        e.header.advanceNotice = {2, DateUnit::Weeks};
        WhoCatSetBit(e.whoCat.items, work_);
    });
    const RecordId trip = AddEntry(EntryType::Schedule, "Trip", [](EntryBuffers& e) {
        RecurrencePattern pattern = RecurrencePattern::Daily();
        pattern.SetPriority(0xFF);
        pattern.SetType(EntryType::Schedule);
        e.recurrence = {pattern, PackedDateTime(2031, 3, 17), PackedDateTime(2031, 3, 19)};
        e.header.mainDate = PackedDateTime(2031, 3, 17, kNoTime);
        e.header.schedule.end = 4;
        e.header.alarm = PackedDateTime(2031, 3, 17, 8 * 60);
    });
    const RecordId mondays = AddEntry(EntryType::Schedule, "Mondays", [](EntryBuffers& e) {
        e.recurrence = {RecurrencePattern(RecurrenceKind::Weekly, 0, 1 << 1), PackedDateTime(2031, 3, 3),
                        PackedDateTime(2031, 6, 30)};
        e.header.mainDate = PackedDateTime(2031, 3, 3, 10 * 60);
    });
    const RecordId fortnightly = AddEntry(EntryType::Schedule, "Every other Thursday", [](EntryBuffers& e) {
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
        TEntry series = ReadEntry(mondays);
        ASSERT_TRUE(AdvanceRecurrence(series, PackedDateTime(2031, 3, 17, 10 * 60)));
    }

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
        const TEntry entry = ReadEntry(record);
        if (entry.buffers.text == "Trip") {
            EXPECT_TRUE(entry.IsMultiDay());
            EXPECT_EQ(entry.Header().schedule.end, 4);
            EXPECT_EQ(entry.Header().alarm, PackedDateTime(2031, 3, 17, 8 * 60));
        } else if (entry.buffers.text == "Some day") {
            EXPECT_FALSE(entry.Header().mainDate.IsDated());
        } else if (entry.buffers.text == "Mondays") {
            const auto series = gDatabase.repeatTable.ReadSeries(entry.SeriesOf());
            ASSERT_TRUE(series);
            EXPECT_FALSE(series->OccursOn(PackedDateTime(2031, 3, 17)));
            EXPECT_TRUE(series->OccursOn(PackedDateTime(2031, 3, 24)));
        } else if (entry.buffers.text == "Meeting") {
            EXPECT_TRUE(WhoCatTestBit(entry.buffers.whoCat.items, work_));
        }
    }
}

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
        target_ = all;
        target_.application.kinds = kinds;
        if (emptyFile)
            target_.files[2].clear();
        EXPECT_TRUE(Export(records)) << name;
        EXPECT_FALSE(FileExists(all.files[2])) << name;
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
    const auto exportWith = [&](TCountingProgress& progress) {
        TExportRun run(gDatabase, progress);
        run.which = ExportChoice::All;
        for (const RecordId record : records)
            run.exportSet.Add(static_cast<int>(record));
        return RunILinkExport(run, *translator_, prompts_, target_);
    };

    TCountingProgress whole;
    EXPECT_TRUE(exportWith(whole));
    EXPECT_EQ(whole.steps, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 3}, {2, 3}, {3, 3}}));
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

    Open("TO/");
    TCountingProgress importing;
    importing.stopAt = 1;
    EXPECT_FALSE(RunILinkImport(gDatabase, importing, prompts_, *translator_, target_));
    EXPECT_EQ(AllEntries().size(), 1U);
    EXPECT_TRUE(user_.TakeTexts().empty());
}

/// Writes an intermediate file as another application's translation would, with one section of the type.
void WriteSection(const std::string& path, EntryType type,
                  const std::vector<std::vector<std::pair<std::string, Bytes>>>& records,
                  std::size_t recordSize = 65535)
{
    IlifFile file;
    std::uint16_t sections = 1;
    ASSERT_EQ(ILIFOpen(file, 0, path, IlifMode::Create, sections), IlifStatus::Ok);
    const FieldList row = DefaultILinkOrders()[static_cast<std::size_t>(type)];
    const std::size_t count = ILinkFieldCount(type);
    IlifSection* section =
        ILIFAddSection(file, TypeSectionName(type), static_cast<std::uint16_t>(count + 2), 1, 2);
    ASSERT_NE(section, nullptr);
    for (std::size_t slot = 0; slot < count; ++slot)
        ASSERT_EQ(ILIFDefineField(file, *section, FieldName(row[slot]), 0, IlifFieldKind::Text),
                  IlifStatus::Ok);
    for (const std::string_view name : {kRepBasicField, kRepExclField})
        ASSERT_EQ(ILIFDefineField(file, *section, name, 0, IlifFieldKind::Binary), IlifStatus::Ok);
    for (const auto& fields : records) {
        Bytes record(recordSize);
        ASSERT_EQ(ILIFInitRecord(file, *section, record), IlifStatus::Ok);
        for (const auto& [name, value] : fields)
            ASSERT_EQ(ILIFSetField(file, *section, record, name, value), IlifStatus::Ok) << name;
        ASSERT_EQ(ILIFWriteRecord(file, *section, record), IlifStatus::Ok);
    }
    ASSERT_EQ(ILIFCloseSection(file, *section), IlifStatus::Ok);
    ASSERT_EQ(ILIFClose(file), IlifStatus::Ok);
}

Bytes TextValue(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

TEST_F(ILinkTransfer, ImportTakesWhatItCanOfAForeignFile)
{
    Open("TO/");
    RecurrenceBlock everyThirdWeek;
    everyThirdWeek.words[RecurrenceBlock::kPattern] = 2;
    everyThirdWeek.words[RecurrenceBlock::kInterval] = 3;
    everyThirdWeek.words[RecurrenceBlock::kWeekday] = 2;
    everyThirdWeek.SetLong(RecurrenceBlock::kFirst, DaysSince1900(PackedDateTime(2031, 3, 3)));
    everyThirdWeek.SetLong(RecurrenceBlock::kLast, DaysSince1900(PackedDateTime(2031, 6, 30)));
    WriteSection(target_.files[0], EntryType::Schedule,
                 {{{"Date", TextValue("20311340")},
                   {"Begin Time", TextValue("2500")},
                   {"Text", TextValue("Bad date")},
                   {std::string(kRepBasicField), everyThirdWeek.Pack()}}});
    const std::string longText(40000, 'x');
    WriteSection(target_.files[2], EntryType::Note,
                 {{{"Text", TextValue(longText)}, {"Category", TextValue("WORK")}}});
    WriteSection(target_.files[1], EntryType::Task, {});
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

TEST_F(ILinkTransfer, ARecordTooLargeToReadEndsTheKindWithItsStatus)
{
    Open("TO/");
    WriteSection(target_.files[2], EntryType::Note,
                 {{{"Text", TextValue("First")}},
                  {{"Text", TextValue(std::string(70000, 'x'))}},
                  {{"Text", TextValue("Third")}}},
                 80000);
    for (const std::size_t other : {0, 1, 3})
        target_.files[other].clear();
    EXPECT_FALSE(Import());
    const std::vector<std::string> texts = user_.TakeTexts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_THAT(texts[0], HasSubstr("Note entries.\nNot all entries were transferred.\n\n(ILIF: 3112)"));
    const std::vector<RecordId> records = AllEntries();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(ReadEntry(records[0]).buffers.text, "First");
}

TEST_F(ILinkTransfer, AFailedWriteOfTheIntermediateFileSaysSo)
{
    Open("FROM/");
    ASSERT_NE(AddEntry(EntryType::Schedule, "Meeting"), 0U);
    ASSERT_NE(AddEntry(EntryType::Task, "Task"), 0U);
    const std::vector<RecordId> records = AllEntries();
    for (const int nth : {1, 2, 3, 4}) {
        InjectWriteFault(nth, WriteFault::DiskFull);
        EXPECT_FALSE(Export(records)) << nth;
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
    EXPECT_FALSE(Export(AllEntries()));
    EXPECT_FALSE(Import());
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("This version of ILX does not support Quorvane",
                                                        "This version of ILX does not support Quorvane"));
    EXPECT_FALSE(FileExists(target_.files[2]));
}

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
    ReportTransferError(StatusSource::Translator, 0, EntryType::Task);
    ReportTransferError(StatusSource::Translator, ilx::kSilent, EntryType::Task);
    EXPECT_TRUE(user.TakeTexts().empty());
    ReportTransferError(StatusSource::IntermediateFile, 3118, EntryType::Task);
    ReportTransferError(StatusSource::Translator, 7, EntryType::Address);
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
