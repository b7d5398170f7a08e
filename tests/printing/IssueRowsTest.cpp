/*
 * Follows what a PrintJob carries from one part of printing to the next. The first fixture saves a
 * changed job for each report kind and reads it into a fresh one, then lays out pages with sizes
 * outside the list. The second prints an address list repeatedly from one job, switching between
 * all entries and a selection, to show what one run leaves for the next. Both work on the open
 * database that their base classes provide.
 */
#include "entries/kinds/EntryFields.h"
#include "printing/PrintJob.h"
#include "printing/labels/ReportFixture.h"
#include "printing/list/ListReportPrinter.h"
#include "printing/options/PrintOptions.h"
#include "printing/settings/ReportSettings.h"
#include "support/OpenDatabase.h"
#include "support/printing/OfficePrinter.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>

// Behaviour that crosses the printers, the options and the saved settings: what one of them leaves in the job
// and another takes from it.

namespace qv::test {
namespace {

using enum EntryFieldCode;

/// The settings of a job that a kind may keep, one line each, so that a difference names its setting.
std::string Settings(const PrintJob& job, std::initializer_list<std::string_view> keys)
{
    std::ostringstream out;
    // Only the groups that are asked for are written, so a setting that a kind does not keep
    // cannot make the comparison fail.
    const auto has = [&](std::string_view key) { return std::ranges::find(keys, key) != keys.end(); };
    if (has("common")) {
        // The -1 in the last place marks a printer without a device mode, which keeps a lost mode
        // apart from one whose source is 0.
        out << "font " << job.font.face << ',' << job.font.weight << ',' << job.font.italic << ','
            << job.font.points << "\npage size " << job.pageSize << "\ntitle " << job.title << "\nprinter "
            << job.printer.device << ',' << job.printer.port << ','
            << (job.printer.mode ? job.printer.mode->defaultSource : -1) << '\n';
    }
    if (has("calendar")) {
        out << "days " << job.days << "\ntypes " << static_cast<int>(job.search.criteria.types)
            << "\noverflow " << job.overflowPages << "\nweek per page " << job.oneWeekPerPage << '\n';
    }
    if (has("amount"))
        out << "amount " << static_cast<int>(job.amountOfText) << '\n';
    if (has("sort"))
        out << "sort " << static_cast<int>(job.sortBy) << '\n';
    if (has("names"))
        out << "names " << job.nameAndOrganization << '\n';
    if (has("phones"))
        out << "phones " << job.phoneNumbers << '\n';
    if (has("envelope")) {
        out << "omit " << job.omitReturnAddress << "\nfeeder " << job.useEnvelopeFeeder << "\nreturn "
            << job.returnAddress << '\n';
    }
    if (has("margins")) {
        out << "margins " << job.margins.top << ',' << job.margins.left << ',' << job.margins.right << ','
            << job.margins.bottom << '\n';
    }
    if (has("headers")) {
        out << "title just " << static_cast<int>(job.titleJustification) << "\nheader " << job.header << ','
            << static_cast<int>(job.headerJustification) << "\nfooter " << job.footer << ','
            << static_cast<int>(job.footerJustification) << '\n';
    }
    if (has("include"))
        out << "include " << static_cast<int>(job.include) << '\n';
    if (has("columns")) {
        out << "columns";
        // Empty slots are left out, but the order of the others shows. The cast is needed because
        // a uint8_t would be written as a character.
        for (const std::uint8_t column : job.columns)
            if (column != kNoColumn)
                out << ' ' << static_cast<int>(column);
        out << '\n';
    }
    if (has("program")) {
        out << "program " << job.wordProcessor.name << '|' << job.wordProcessor.path << '|'
            << job.wordProcessor.options << '|' << job.wordProcessor.macro << '\n';
    }
    return out.str();
}

// Sets what the key "common" writes out. Most rows of the table begin with it and then change what
// is special to their kind.
void ChangeCommon(PrintJob& job)
{
    job.font = {.face = "Liberation Sans", .weight = 700, .italic = true, .points = 11};
    job.pageSize = 3;
    job.title = "Spring";
    job.printer = {.device = "Office Laser", .port = "usb://office", .mode = DeviceMode{.defaultSource = 4}};
}

void ChangeList(PrintJob& job)
{
    ChangeCommon(job);
    // Replaces the size that ChangeCommon has just set, so this must come after that call.
    job.pageSize = 5;
    // Four different values, so that two margins exchanged in saving or reading would show.
    job.margins = {.top = 100, .left = 300, .right = 200, .bottom = 400};
    job.titleJustification = Justification::Right;
    job.header = "Page # of [Date]";
    job.headerJustification = Justification::Centred;
    job.footer = "[Time]";
    job.footerJustification = Justification::Left;
    job.amountOfText = AmountOfText::FullOnePerPage;
    // The defaults, last first: the order is part of what is kept.
    const auto end = std::find(job.columns.begin(), job.columns.end(), kNoColumn);
    // Turns round only the part before the first empty slot, so the empty ones stay at the end: 1,
    // 2, 3, none becomes 3, 2, 1, none.
    std::reverse(job.columns.begin(), end);
}

class SavedReportSettings : public TOpenDatabaseTest {
protected:
    // Handed to ReadReportSettings, which gets the saved printer and the available ones from
    // different places.
    TOfficePrinter printers_;
};

// Every kind keeps what its options page shows: each setting, changed from the kind's default, comes back as
// it was saved.
TEST_F(SavedReportSettings, EveryKindReadsBackEachSettingItSaved)
{
    using enum ReportKind;
    // Each row names a kind, the change to its defaults, and the groups of settings compared after
    // the round trip. A new setting needs both a change and a key, for without the key its loss
    // goes unnoticed. The key lists do not own their strings, but their elements live as long as
    // this table.
    const struct {
        ReportKind kind;
        std::function<void(PrintJob&)> change;
        std::initializer_list<std::string_view> keys;
    } cases[] = {
        {Daily, ChangeCommon, {"common"}},
        {Weekly,
         [](PrintJob& job) {
             ChangeCommon(job);
             job.days = 6;
             // as the dialog leaves it with Tasks and Notes ticked
             job.search.criteria.types =
                 kAllTypes & ~MaskOf(EntryType::Schedule) & ~MaskOf(EntryType::Address);
             job.overflowPages = true;
             job.oneWeekPerPage = false;
         },
         {"common", "calendar"}},
        {Monthly,
         [](PrintJob& job) {
             ChangeCommon(job);
             job.days = 5;
             // Leaves out a different set of types than the weekly row, so that the two kinds are
             // not tested with the same mask.
             job.search.criteria.types = kAllTypes & ~MaskOf(EntryType::Task) & ~MaskOf(EntryType::Note) &
                                         ~MaskOf(EntryType::Address);
             job.overflowPages = true;
         },
         {"common", "calendar"}},
        {AddressBook,
         [](PrintJob& job) {
             ChangeCommon(job);
             job.sortBy = SortBy::ZipCode;
             job.amountOfText = AmountOfText::Full;
         },
         {"common", "sort", "amount"}},
        {PhoneBook,
         [](PrintJob& job) {
             ChangeCommon(job);
             job.sortBy = SortBy::Organization;
             job.nameAndOrganization = nameorg::kOrganization;
             job.phoneNumbers = 4;
         },
         {"common", "sort", "names", "phones"}},
        {Labels,
         [](PrintJob& job) {
             ChangeCommon(job);
             job.pageSize = 0;  // no predefined forms here: Custom
             job.sortBy = SortBy::ZipCode;
             job.nameAndOrganization = nameorg::kName;
             // All four margins are compared, so the two zeros must come back as well.
             job.margins = {.top = 100, .left = 50, .right = 0, .bottom = 0};
         },
         {"common", "sort", "names", "margins"}},
        {Envelopes,
         [](PrintJob& job) {
             ChangeCommon(job);
             job.pageSize = 20;  // Envelope #10, a paper-size code
             job.sortBy = SortBy::Organization;
             job.nameAndOrganization = nameorg::kName;
             job.omitReturnAddress = false;
             job.useEnvelopeFeeder = true;
             // The line break is part of the value and must survive being saved.
             job.returnAddress = "Ann Example\r\n12 High Street";
         },
         {"common", "sort", "names", "envelope"}},
        {RotaryCards,
         [](PrintJob& job) {
             ChangeCommon(job);
             job.pageSize = 0;
             job.sortBy = SortBy::ZipCode;
             job.nameAndOrganization = nameorg::kName;
             job.margins = {.top = 120, .left = 80, .right = 0, .bottom = 0};
         },
         {"common", "sort", "names", "margins"}},
        {ScheduleList, ChangeList, {"common", "margins", "headers", "amount", "columns"}},
        {TaskList,
         [](PrintJob& job) {
             ChangeList(job);
             job.include = include::kFinished;
         },
         {"common", "margins", "headers", "amount", "columns", "include"}},
        {NotesList,
         [](PrintJob& job) {
             ChangeList(job);
             job.sortBy = SortBy::DateDue;
         },
         {"common", "margins", "headers", "amount", "columns", "sort"}},
        {AddressList,
         [](PrintJob& job) {
             ChangeList(job);
             job.sortBy = SortBy::ZipCode;
         },
         {"common", "margins", "headers", "amount", "columns", "sort"}},
        {MessagesList,
         [](PrintJob& job) {
             ChangeList(job);
             job.include = include::kHistory;
         },
         {"common", "margins", "headers", "amount", "columns", "include"}},
        {GlobalList,
         [](PrintJob& job) {
             ChangeList(job);
             job.sortBy = SortBy::DateDue;
         },
         {"common", "margins", "headers", "amount", "columns", "sort"}},
        {MailMerge,
         [](PrintJob& job) {
             // Changes more than is compared: the amount of text and the columns are not among
             // this kind's keys, so nothing is claimed about them.
             ChangeList(job);
             job.sortBy = SortBy::ZipCode;
         },
         {"common", "margins", "headers", "sort"}},
        {WordProcessorMerge,
         [](PrintJob& job) {
             // The blanks in the path and the options check that neither value is cut or split on
             // its way through the store. This row leaves the common settings alone and does not
             // compare them.
             job.wordProcessor = {.name = "WRITER",
                                  .path = "/opt/word tools/writer",
                                  .options = "-n --quiet",
                                  .macro = "/M pQVWRMM.DOT"};
             job.sortBy = SortBy::ZipCode;
         },
         {"program", "sort"}},
    };
    for (const auto& [kind, change, keys] : cases) {
        const std::string name(ReportKindName(kind));
        PrintJob saved(gDatabase);
        // The defaults come first, so that the change starts from what the kind itself would have
        // and the text taken next can serve as the measure.
        ApplyReportDefaults(saved, kind);
        const std::string defaults = Settings(saved, keys);
        change(saved);
        // A row that changed nothing would pass even if nothing had been saved. Since this is an
        // assertion, a failure here ends the test and leaves the later kinds untried.
        ASSERT_NE(Settings(saved, keys), defaults) << name << ": the row changes nothing";
        ASSERT_TRUE(WriteReportSettings(saved, kind)) << name;

        // A new job, so that a value can agree only by having been read back, not by being still
        // in memory.
        PrintJob read(gDatabase);
        ReadReportSettings(read, kind, printers_);
        EXPECT_EQ(Settings(read, keys), Settings(saved, keys)) << name;
        // The error code is global and would otherwise carry a failure into the next row
        // unnoticed.
        EXPECT_EQ(ErrorCode, Error::None) << name;
    }
}

// What the printer itself does with a stored page size outside the list, whatever path it came by.
TEST_F(SavedReportSettings, APageSizeOutOfRangeIsLaidOutAsFull)
{
    TTestPrintDevice device;
    // Builds a new job and printer for each size, so that no measure is left over from the size
    // before. The mapping is reset before the page is measured, and a failure of the first step
    // skips the second.
    const auto layout = [&](int pageSize) {
        PrintJob job(gDatabase);
        job.kind = ReportKind::Daily;
        job.pageSize = pageSize;
        job.severalPerSheet = true;
        TReportPrinter printer(job, device, PrintMode::Print);
        EXPECT_TRUE(printer.ResetMapping() && printer.MeasurePage()) << pageSize;
        return std::vector<int>{printer.pageWidth,  printer.pageHeight,  printer.bodyWidth,
                                printer.bodyHeight, printer.pagesAcross, printer.pagesDown};
    };
    const std::vector<int> full = layout(0);
    // If a listed size gave the same measures as the full page, the comparisons below would prove
    // nothing.
    ASSERT_NE(full, layout(static_cast<int>(PageSize::Pocket)));
    // The first value past the list, one far beyond it, and two below zero. The last is the
    // smallest int, which also catches a range check that negates its argument.
    for (const int outside : {kPageSizeCount, 99, -1, std::numeric_limits<int>::min()})
        EXPECT_EQ(layout(outside), full) << outside;
}

class PrintedSelection : public TAddressReportTest {
protected:
    // Prints the job as it stands and collects the names in the order of the sheets. Each call
    // makes a new printer, so whatever lasts from one call to the next is in the job or the
    // device. A name printed twice is returned twice.
    std::vector<std::string> PrintedNames()
    {
        TListReportPrinter printer(Job(), device_, PrintMode::Print);
        EXPECT_EQ(Run(printer), kRunDone);
        std::vector<std::string> names;
        for (const Sheet& sheet : printer.Output().fronts.Sheets())
            for (const std::string& word : WordsOf(sheet))
                if (word.find(", ") != std::string::npos)
                    names.push_back(word);
        return names;
    }
};

// "Selected" puts the selection in the search's place; back from the preview with "All applicable", the
// search is run again and every entry that passes it prints, not only the selection.
TEST_F(PrintedSelection, AllApplicableAfterTheSelectionPrintsEveryEntryAgain)
{
    AddAddress("Ann", "Adams");
    const RecordId bob = AddAddress("Bob", "Brown");
    AddAddress("Cid", "Cole");
    Job().kind = ReportKind::AddressList;
    // One name column, no entry text and no header, so that little else is printed and a header
    // with a comma in it cannot be taken for a name.
    Job().columns = NoColumns();
    Job().columns[0] = static_cast<std::uint8_t>(Name);
    Job().amountOfText = AmountOfText::None;
    Job().header.clear();

    // The first run also leaves the result of its search in the job, which the selection then has
    // to replace.
    Job().which = WhichEntries::All;
    ASSERT_EQ(PrintedNames(), (std::vector<std::string>{"Adams, Ann", "Brown, Bob", "Cole, Cid"}));

    TEntryBitmap selection;
    selection.Add(static_cast<int>(bob));
    // Must come before the job is switched to Selected, as the printer finds the selection in the
    // job.
    TakeSelection(Job(), selection);
    Job().which = WhichEntries::Selected;
    EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"Brown, Bob"}));
    // The preview may lay its sheet out again and again; the selection stays what it prints.
    EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"Brown, Bob"}));

    // Only the choice is changed here; the selection is not removed by hand. A printer that reused
    // what the job still held would print Bob alone.
    Job().which = WhichEntries::All;
    EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"Adams, Ann", "Brown, Bob", "Cole, Cid"}));
}

}  // namespace
}  // namespace qv::test
