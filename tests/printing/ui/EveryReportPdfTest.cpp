#include "entries/DatabaseSession.h"
#include "platform/Paths.h"
#include "printing/PrintJob.h"
#include "printing/options/PrintOptions.h"
#include "printing/settings/LabelForms.h"
#include "printing/settings/ReportSettings.h"
#include "printing/ui/PdfText.h"
#include "printing/ui/PrintFixture.h"
#include "printing/ui/PrintRun.h"
#include "printing/ui/QtPrintDevice.h"
#include "resources/PredefinedForms.h"
#include "storage/BitSet.h"
#include "storage/settings/Profile.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Every report kind printed to a real PDF file from one sample database, as a member who may not view all of
// it, and read back with poppler: the entries that the report should hold appear in its order, every word
// lies inside the page's margins, and nothing of the other member's private entries appears anywhere.
//
// When QV_KEEP_PRINTS names a directory, each PDF is kept there with its pages rendered as pictures, for a
// look at how the reports come out.

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr int kAnn = 2;
constexpr int kBob = 3;

/// The printer's paper-size code of a #10 envelope.
constexpr int kEnvelope10 = 20;

/// Letter, 8.5 x 11 in.
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;

/// Words that only Ann's private entries hold.
const std::vector<std::string> kPrivateWords{"Confidential", "Zebulon", "Quartermain", "Diary", "Secret"};

EntryEdit Public(bool everyoneViews = true)
{
    return [everyoneViews](EntryBuffers& entry) {
        entry.header.rights.Set(Right::EveryoneViews, everyoneViews);
        entry.header.rights.Clear({Right::EveryoneModifies, Right::ViewShared, Right::ModifyShared});
    };
}

EntryEdit Finished(PackedDateTime when)
{
    return [when](EntryBuffers& entry) {
        entry.header.typeByte.Set(TypeFlag::Finished);
        entry.header.task.finished = when;
    };
}

EntryEdit WithAddress(const std::function<void(Address&)>& fill)
{
    return [fill](EntryBuffers& entry) {
        entry.address = EmptyAddress();
        fill(entry.address);
    };
}

/// Tenths of a millimetre to points.
constexpr double FromTenths(int tenths)
{
    return tenths * 72.0 / 254.0;
}

/// The margins of a page, in points from its edges.
struct Frame {
    double left, top, right, bottom;
};

/// The words that lie outside the frame by more than half a millimetre, with their boxes.
std::vector<std::string> WordsOutside(const std::vector<PdfPage>& pages, const Frame& frame)
{
    constexpr double kTolerance = 1.4;
    std::vector<std::string> outside;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const PdfPage& page = pages[n];
        for (const PdfWord& word : page.words) {
            if (word.xMin < frame.left - kTolerance || word.yMin < frame.top - kTolerance ||
                word.xMax > page.width - frame.right + kTolerance ||
                word.yMax > page.height - frame.bottom + kTolerance)
                outside.push_back("page " + std::to_string(n + 1) + " '" + word.text + "' " +
                                  std::to_string(word.xMin) + "," + std::to_string(word.yMin) + "-" +
                                  std::to_string(word.xMax) + "," + std::to_string(word.yMax));
        }
    }
    return outside;
}

/// The pairs of words that cover each other by more than a fifth of the smaller one: text printed over text.
std::vector<std::string> OverlappingWords(const std::vector<PdfPage>& pages)
{
    std::vector<std::string> overlapping;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const std::vector<PdfWord>& words = pages[n].words;
        for (std::size_t i = 0; i < words.size(); ++i) {
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                const PdfWord& a = words[i];
                const PdfWord& b = words[j];
                const double width = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                const double height = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                if (width <= 0 || height <= 0)
                    continue;
                const double smaller =
                    std::min((a.xMax - a.xMin) * (a.yMax - a.yMin), (b.xMax - b.xMin) * (b.yMax - b.yMin));
                if (width * height > smaller / 5)
                    overlapping.push_back("page " + std::to_string(n + 1) + " '" + a.text + "' over '" +
                                          b.text + "'");
            }
        }
    }
    return overlapping;
}

/// Whether the first words that start with `left` and `right` share a line of a page.
bool OnOneLine(const std::vector<PdfPage>& pages, const std::string& left, const std::string& right)
{
    for (const PdfPage& page : pages) {
        const PdfWord* first = page.Find(left);
        const PdfWord* second = page.Find(right);
        if (first != nullptr && second != nullptr)
            return std::abs((first->yMin + first->yMax) - (second->yMin + second->yMax)) / 2 < 2;
    }
    return false;
}

std::string AllText(const std::vector<PdfPage>& pages)
{
    std::string text;
    for (const PdfPage& page : pages)
        text += page.Text() + "\n";
    return text;
}

class EveryReportPdf : public TSandbox {
protected:
    void SetUp() override
    {
        station_.emplace(directory_);
        ASSERT_TRUE(station_->CreateNetwork({"ANN", "BOB"}));
        WriteInstalledForms();
        AddSampleEntries();
        ASSERT_TRUE(station_->OpenAs("BOB"));
        gDatabase.mailMergeNote = letter_;
    }

    void TearDown() override
    {
        job_.reset();
        station_.reset();
    }

    /// The forms that the installer writes into the program's settings file.
    static void WriteInstalledForms()
    {
        TProfile shared = TProfile::OpenProgramProfile();
        const struct {
            const char* section;
            std::span<const std::string_view> forms;
        } kinds[] = {{"LABELS", PredefinedLabelForms()}, {"ROTARY CARDS", PredefinedCardForms()}};
        for (const auto& [section, forms] : kinds) {
            shared.SetSection(section);
            for (std::size_t n = 0; n < forms.size(); ++n) {
                const std::string key = (n < 9 ? "FORM0" : "FORM") + std::to_string(n + 1);
                ASSERT_TRUE(shared.WriteString(key, std::string(forms[n])));
            }
        }
    }

    /// Ann's entries, in the week and month of kTestNow (Wednesday 12 March 2031): those that everyone may
    /// view, and her private ones. She sends Bob a message.
    void AddSampleEntries()
    {
        const auto add = [this](EntryType type, std::string_view text, const EntryEdit& edit) {
            const RecordId record = AddEntry(type, text, edit);
            EXPECT_NE(record, 0U) << text;
            everyEntry_.Add(static_cast<int>(record));
            return record;
        };
        using enum EntryType;
        add(Schedule, "Budget review", On(March(12, 10 * 60)) + Lasting(60) + Public());
        add(Schedule, "Company picnic", On(March(14, kNoTime)) + Public());
        add(Schedule, "Dentist appointment", On(March(10, 15 * 60)) + Lasting(30) + Public());
        add(Schedule, "Quarterly planning", On(March(25, 9 * 60)) + Lasting(120) + Public());
        add(Schedule, "Confidential merger talks", On(March(12, 14 * 60)) + Lasting(60) + Public(false));

        add(Task, "Order printer paper", On(March(12, kNoTime)) + Public());
        add(Task, "File expense claims", On(March(11, kNoTime)) + Finished(March(11, 16 * 60)) + Public());
        add(Task, "Renew library card", On(March(20, kNoTime)) + Public());
        add(Task, "Secret raise request", On(March(12, kNoTime)) + Public(false));

        letter_ = add(Note,
                      "Spring letter\r\nDear [First Name] [Last Name],\r\nWelcome to the [Organization] "
                      "lunch.\r\nYours, Bob",
                      On(March(12, kNoTime)) + Public());
        add(Note, "Minutes of the board meeting", On(March(11, kNoTime)) + Public());
        add(Note, "Diary of a tired manager", On(March(12, kNoTime)) + Public(false));

        add(Address, "", WithAddress([](qv::Address& a) {
                             a.first = "Alice";
                             a.last = "Abbott";
                             a.organization = "Abbott Industries";
                             a.line1 = "12 Elm Street";
                             a.city = "Springfield";
                             a.state = "IL";
                             a.zip = "62701";
                             a.phones[0].number = "555-0101";
                             a.phones[1].number = "555-0102";
                         }) + Public());
        add(Address, "", WithAddress([](qv::Address& a) {
                             a.salutation = "Mr.";
                             a.first = "Bruno";
                             a.last = "Castell";
                             a.title = "Director";
                             a.organization = "Castell Shipping";
                             a.line1 = "Harbour House";
                             a.line2 = "4 Quay Road";
                             a.city = "Portland";
                             a.state = "ME";
                             a.zip = "04101";
                             a.country = "USA";
                             a.phones[0].number = "555-0201";
                             a.phones[2].number = "555-0203";
                             a.phones[3].number = "555-0204";
                         }) + Public());
        add(Address, "", WithAddress([](qv::Address& a) {
                             a.organization = "Delta Logistics";
                             a.line1 = "9 Dock Lane";
                             a.city = "Boston";
                             a.state = "MA";
                             a.zip = "02110";
                             a.phones[0].number = "555-0301";
                         }) + Public());
        add(Address, "", WithAddress([](qv::Address& a) {
                             a.first = "Zebulon";
                             a.last = "Quartermain";
                             a.organization = "Secret Society";
                             a.phones[0].number = "555-0999";
                         }) + Public(false));

        add(Message, "Please review the draft contract", On(March(12, 8 * 60)) + SentTo({kBob}) + Public());
        add(Message, "Secret note to myself", On(March(12, 8 * 60)) + SentTo({kAnn}) + Public(false));
    }

    /// A job of the kind as the Printing Options dialog leaves it for the user's settings (he has none, so
    /// the kind's defaults) on the Full page size, to print to a PDF file on Letter paper.
    PrintJob& MakeJob(ReportKind kind)
    {
        job_.reset();
        job_.emplace(gDatabase);
        PrintJob& job = *job_;
        ReadReportSettings(job, kind, WorkstationPrinters());
        job.kind = kind;
        job.which = WhichEntries::All;
        job.from = job.to = kTestNow.DateOnly();
        job.severalPerSheet = true;
        job.paperSource = kPrinterDefaultSource;
        if (UsesPlainPageSizes(kind))
            ApplyPlainPageSize(job, static_cast<int>(PageSize::Full));
        job.searchStale = true;
        job.printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
        return job;
    }

    /// Prints the job into `name`.pdf through the print run, as the Print dialog's PDF printer would.
    std::string Print(PrintJob& job, const std::string& name)
    {
        const std::string file = Path(name + ".pdf");
        TTestPrompts prompts;
        prompts.answer.printer = job.printer;
        prompts.answer.outputFile = file;
        EXPECT_EQ(PrintReport(job, prompts), PrintOutcome::Printed) << name;
        Keep(file, name);
        return file;
    }

    static void Keep(const std::string& file, const std::string& name)
    {
        const char* keep = std::getenv("QV_KEEP_PRINTS");
        if (keep == nullptr || *keep == '\0' || !std::filesystem::exists(file))
            return;
        const std::string directory = std::string(keep) + "/";
        std::filesystem::create_directories(directory);
        std::filesystem::copy_file(file, directory + name + ".pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(RenderPdfPages(file, directory, name, 60)) << name;
    }

    std::optional<TWorkstation> station_;
    std::optional<PrintJob> job_;
    RecordId letter_ = 0;
    TEntryBitmap everyEntry_;  ///< Ann's private entries among them
};

// Each kind on the Full page size of Letter paper, envelopes on a #10 envelope, each inside the margins of
// its own page model (in tenths of a millimetre there).
TEST_F(EveryReportPdf, EachReportPrintsItsEntriesInOrderInsideTheMargins)
{
    using enum ReportKind;
    /// The Daily planner's sides keep 12 mm; its heading lies above the body, its title below.
    constexpr Frame kDailyPage{FromTenths(120), 18, FromTenths(120), 18};
    /// The calendars: 12 mm on the left, 12.7 mm above, 9.5 mm on the right, 12 mm less the top below.
    constexpr Frame kCalendarPage{FromTenths(120), FromTenths(127), FromTenths(95), FromTenths(113)};
    /// The address and phone books: 12 mm at the sides, 18.5 mm above and 6 mm below.
    constexpr Frame kBookPage{FromTenths(120), FromTenths(185), FromTenths(120), FromTenths(60)};
    /// An envelope's address lies well inside it.
    constexpr Frame kAnyPage{18, 18, 18, 18};
    /// The lists keep the job's margins, a quarter of an inch at the sides and half an inch above and below,
    /// but for the footer in the line below the body.
    constexpr Frame kListPage{18, 36, 18, 24};
    const struct {
        ReportKind kind;
        std::optional<std::uint8_t> include;  ///< as the list's choice on the Printing Options dialog sets it
        std::vector<std::vector<std::string>> inOrder;  ///< words of the report's entries, in the order read
        std::vector<std::pair<std::string, std::string>> sameLine;  ///< words printed on one line
        std::vector<std::string> absent;  ///< words of entries that the report leaves out
        Frame frame;
    } cases[] = {
        // The Schedule column on the left, To Do on the right.
        {Daily,
         {},
         {{"Schedule", "10AM", "Budget", "11AM"}, {"To Do", "Order", "Spring"}},
         {{"10:00am-11:00am", "Budget"}},
         {"picnic", "Dentist", "Quarterly", "expense", "library"},
         kDailyPage},
        {Weekly,
         {},
         {{"Dentist", "expense", "Order", "Budget", "picnic"}},
         {},
         {"Quarterly", "library"},
         kCalendarPage},
        {Monthly, {}, {{"Dentist", "Budget", "picnic", "library", "Quarterly"}}, {}, {}, kCalendarPage},
        {AddressBook,
         {},
         {{"Abbott,", "Industries", "555-0101", "555-0102", "Castell,", "Director", "Harbour", "Quay",
           "Portland,", "USA", "555-0201", "555-0203", "555-0204", "Delta", "555-0301"}},
         {},
         {},
         kBookPage},
        {PhoneBook,
         {},
         {{"Abbott,", "Castell,", "Delta"}, {"555-0101", "555-0102", "555-0201", "555-0301"}},
         {{"Abbott,", "555-0101"}, {"Castell,", "555-0201"}, {"Delta", "555-0301"}},
         {},
         kBookPage},
        {Envelopes, {}, {{"Alice", "Bruno", "Delta"}}, {}, {}, kAnyPage},
        {ScheduleList,
         include::kSchedule,
         {{"Dentist", "Budget", "picnic", "Quarterly"}},
         {{"Mon-Mar", "3:00pm"}, {"Mon-Mar", "3:30pm"}},
         {"paper"},
         kListPage},
        {TaskList, include::kUnfinished, {{"paper", "library"}}, {}, {"expense", "Budget"}, kListPage},
        {NotesList, include::kNotes, {{"Minutes", "Spring"}}, {}, {"Budget"}, kListPage},
        // Its phone numbers: AddressListPrintsTheNamesAndEveryPhoneNumberOnEachPageSize, below.
        {AddressList,
         include::kAddresses,
         {{"Abbott,", "Industries", "Castell,", "Director", "USA", "Delta"}},
         {},
         {"Budget"},
         kListPage},
        {MessagesList, include::kUnread, {{"contract"}}, {}, {"Budget"}, kListPage},
        // Every entry; with one time of change for all, their order is the index's.
        {GlobalList,
         include::kEverything,
         {{"Budget"},
          {"picnic"},
          {"Dentist"},
          {"Quarterly"},
          {"paper"},
          {"expense"},
          {"library"},
          {"Minutes"},
          {"Spring"},
          {"Abbott"},
          {"Castell"},
          {"Delta"},
          {"contract"}},
         {},
         {},
         kListPage},
    };
    for (const auto& [kind, include, inOrder, sameLine, absent, frame] : cases) {
        const std::string name(ReportKindName(kind));
        SCOPED_TRACE(name);
        PrintJob& job = MakeJob(kind);
        if (include)
            job.include = *include;
        if (kind == Envelopes)
            job.pageSize = kEnvelope10;
        const std::vector<PdfPage> pages = ReadPdfWords(Print(job, name));
        ASSERT_FALSE(pages.empty());
        const std::string text = AllText(pages);
        for (const std::vector<std::string>& chain : inOrder)
            EXPECT_EQ(FirstOutOfOrder(text, chain), std::nullopt) << text;
        for (const auto& [left, right] : sameLine)
            EXPECT_TRUE(OnOneLine(pages, left, right)) << left << " / " << right << "\n" << text;
        for (const std::string& word : absent)
            EXPECT_THAT(text, Not(HasSubstr(word)));
        for (const std::string& word : kPrivateWords)
            EXPECT_THAT(text, Not(HasSubstr(word)));
        EXPECT_THAT(WordsOutside(pages, frame), IsEmpty());
        EXPECT_THAT(OverlappingWords(pages), IsEmpty());
        EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    }
}

// The smaller page sizes, several to a sheet of Letter paper or one to a pre-cut sheet, with the point size
// that choosing them gives the font. Nothing is printed over anything else, and every word keeps 1/8 in
// from the paper's edges.
TEST_F(EveryReportPdf, EachPlainReportPrintsOnEverySmallerPageSize)
{
    using enum ReportKind;
    const struct {
        ReportKind kind;
        std::optional<std::uint8_t> include;
        std::vector<std::string> inOrder;
    } cases[] = {
        {Daily, {}, {"Budget"}},
        {Weekly, {}, {"Dentist", "Budget"}},
        {Monthly, {}, {"Dentist", "Quarterly"}},
        {AddressBook, {}, {"Abbott,", "Castell,", "Delta"}},
        {PhoneBook, {}, {"Abbott,", "Castell,", "Delta"}},
        {ScheduleList, include::kSchedule, {"Dentist", "Budget", "picnic", "Quarterly"}},
        {TaskList, include::kUnfinished, {"paper", "library"}},
        {NotesList, include::kNotes, {"Minutes", "Spring"}},
        {MessagesList, include::kUnread, {"contract"}},
        {GlobalList, include::kEverything, {"contract"}},
    };
    // The pre-cut sizes are fed on paper of their own size, which the printer takes for Letter.
    constexpr PageSize kSmallerSizes[] = {PageSize::Medium, PageSize::MediumPreCut, PageSize::Small,
                                          PageSize::SmallPreCut, PageSize::Pocket};
    constexpr Frame kEighthOfAnInch{9, 9, 9, 9};
    for (const auto& [kind, include, inOrder] : cases) {
        for (const PageSize size : kSmallerSizes) {
            const std::string name =
                std::string(ReportKindName(kind)) + " " + std::to_string(static_cast<int>(size));
            SCOPED_TRACE(name);
            PrintJob& job = MakeJob(kind);
            if (include)
                job.include = *include;
            ApplyPlainPageSize(job, static_cast<int>(size));
            job.font.points = DefaultPoints(kind, static_cast<int>(size));
            // A calendar's cells on the smaller sizes hold few entries or none; the overflow pages list
            // them all.
            job.overflowPages = true;
            const std::vector<PdfPage> pages = ReadPdfWords(Print(job, name));
            ASSERT_FALSE(pages.empty());
            const std::string text = AllText(pages);
            EXPECT_EQ(FirstOutOfOrder(text, inOrder), std::nullopt) << text;
            for (const std::string& word : kPrivateWords)
                EXPECT_THAT(text, Not(HasSubstr(word)));
            EXPECT_NEAR(pages.front().width + pages.front().height, kLetterWidth + kLetterHeight, 1.5);
            EXPECT_THAT(WordsOutside(pages, kEighthOfAnInch), IsEmpty());
            EXPECT_THAT(OverlappingWords(pages), IsEmpty());
            EXPECT_THAT(user_.TakeTexts(), IsEmpty());
        }
    }
}

// Weeks of five days leave the weekend out; weeks of six share one column between Saturday, in its upper
// half, and Sunday, in its lower half.
TEST_F(EveryReportPdf, CalendarsOfFiveAndSixDaysShareOrLeaveOutTheWeekend)
{
    using enum ReportKind;
    const struct {
        ReportKind kind;
        int days;
        std::vector<std::string> headings;
        std::vector<std::string> absent;
    } cases[] = {
        {Weekly,
         5,
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"},
         {"Saturday", "Sunday", "Sat/Sun"}},
        {Weekly,
         6,
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Sat/Sun"},
         {"Saturday", "Sunday"}},
        {Monthly,
         5,
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"},
         {"Saturday", "Sunday", "Sat/Sun"}},
        {Monthly,
         6,
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Sat/Sun"},
         {"Saturday", "Sunday"}},
    };
    for (const auto& [kind, days, headings, absent] : cases) {
        const std::string name = std::string(ReportKindName(kind)) + " of " + std::to_string(days) + " days";
        SCOPED_TRACE(name);
        PrintJob& job = MakeJob(kind);
        job.days = days;
        const std::vector<PdfPage> pages = ReadPdfWords(Print(job, name));
        ASSERT_FALSE(pages.empty());
        const std::string text = AllText(pages);
        EXPECT_EQ(FirstOutOfOrder(text, headings), std::nullopt) << text;
        for (const std::string& word : absent)
            EXPECT_THAT(text, Not(HasSubstr(word)));
        EXPECT_THAT(text, HasSubstr("Budget"));
        EXPECT_THAT(text, HasSubstr("picnic"));
        EXPECT_THAT(OverlappingWords(pages), IsEmpty());
    }
}

// Small pages, three across a landscape sheet, on both sides into one file: the fronts' sheet first, then
// the backs', where each page's column is mirrored so that it lies behind the page before it. The list keeps
// a quarter of an inch on either side, so the backs need no shift.
TEST_F(EveryReportPdf, DoubleSidedSmallPagesPutEachBackBehindItsFront)
{
    PrintJob& job = MakeJob(ReportKind::ScheduleList);
    job.include = include::kSchedule;
    job.amountOfText = AmountOfText::FullOnePerPage;
    ApplyPlainPageSize(job, static_cast<int>(PageSize::Small));
    job.doubleSided = true;
    const std::string file = Path("both sides.pdf");
    TTestPrompts prompts;
    prompts.answer.printer = job.printer;
    prompts.answer.doubleSided = true;
    prompts.answer.outputFile = file;
    ASSERT_EQ(PrintReport(job, prompts), PrintOutcome::Printed);
    Keep(file, "both sides");

    const std::vector<PdfPage> sheets = ReadPdfWords(file);
    ASSERT_EQ(sheets.size(), 2U);
    const struct {
        const char* word;
        std::size_t sheet;
        int column;
    } pages[] = {{"Dentist", 0, 0}, {"Budget", 1, 2}, {"Company", 0, 1}, {"Quarterly", 1, 1}};
    for (const auto& [word, sheet, column] : pages) {
        const PdfWord* found = sheets[sheet].Find(word);
        ASSERT_NE(found, nullptr) << word << "\n" << sheets[sheet].Text();
        EXPECT_LT(std::abs(Millimetres(found->xMin - FromTenths(column * 930) - Points(250))), 0.5)
            << word << " x " << found->xMin;
    }
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("turn the stack over")));
}

// A selection may still hold entries that the member can no longer view; they never print.
TEST_F(EveryReportPdf, TheSelectionPrintsNothingThatTheMemberMayNotView)
{
    using enum ReportKind;
    const struct {
        ReportKind kind;
        std::vector<std::string> printed;
    } cases[] = {
        {Daily, {"Budget", "Order"}},
        {AddressBook, {"Abbott,", "Castell,", "Delta"}},
        {GlobalList, {"Budget", "contract", "Delta"}},
    };
    for (const auto& [kind, printed] : cases) {
        const std::string name = std::string(ReportKindName(kind)) + " selected";
        SCOPED_TRACE(name);
        PrintJob& job = MakeJob(kind);
        job.include = include::kEverything;
        job.which = WhichEntries::Selected;
        TakeSelection(job, everyEntry_);
        const std::string text = AllText(ReadPdfWords(Print(job, name)));
        for (const std::string& word : printed)
            EXPECT_THAT(text, HasSubstr(word));
        for (const std::string& word : kPrivateWords)
            EXPECT_THAT(text, Not(HasSubstr(word)));
    }
}

// The words that Bob's reports must not hold are printable: Ann's own Global List has them all.
TEST_F(EveryReportPdf, TheOwnerOfThePrivateEntriesSeesThemPrinted)
{
    ASSERT_TRUE(station_->OpenAs("ANN"));
    PrintJob& job = MakeJob(ReportKind::GlobalList);
    job.include = include::kEverything;
    const std::string text = AllText(ReadPdfWords(Print(job, "Global List of Ann")));
    for (const std::string& word : kPrivateWords)
        EXPECT_THAT(text, HasSubstr(word));
}

// The list's own columns (Assignee, Name and Address, Date, Phone, Category) fit across a Full page, and its
// name and address column across the smaller ones; every phone number goes beside the address lines, one to
// a line, until both are used up.
TEST_F(EveryReportPdf, AddressListPrintsTheNamesAndEveryPhoneNumberOnEachPageSize)
{
    const struct {
        PageSize size;
        std::vector<std::string> inOrder;
    } cases[] = {
        {PageSize::Full,
         {"Abbott,", "555-0101", "555-0102", "Castell,", "555-0201", "555-0203", "555-0204", "Delta",
          "555-0301"}},
        {PageSize::Medium, {"Abbott,", "Castell,", "Delta"}},
        {PageSize::Small, {"Abbott,", "Castell,", "Delta"}},
        {PageSize::Pocket, {"Abbott,", "Castell,", "Delta"}},
    };
    for (const auto& [size, inOrder] : cases) {
        const std::string name = "Address List " + std::to_string(static_cast<int>(size));
        SCOPED_TRACE(name);
        PrintJob& job = MakeJob(ReportKind::AddressList);
        job.include = include::kAddresses;
        ApplyPlainPageSize(job, static_cast<int>(size));
        job.font.points = DefaultPoints(ReportKind::AddressList, static_cast<int>(size));
        const std::vector<PdfPage> pages = ReadPdfWords(Print(job, name));
        const std::string text = AllText(pages);
        EXPECT_EQ(FirstOutOfOrder(text, inOrder), std::nullopt) << text;
        if (size == PageSize::Full) {
            EXPECT_TRUE(OnOneLine(pages, "Abbott,", "555-0101")) << text;
            EXPECT_TRUE(OnOneLine(pages, "Castell,", "555-0201")) << text;
        }
    }
}

// A #10 envelope, 9.5 x 4.125 in, is 2413 x 1048 tenths of a millimetre with its long side across. Its
// margins are 64; the address starts at x = (64 + 2349 - 508) / 2 = 952 and 524 down, about 25 mm left of
// the middle, and the return address in the top-left corner.
TEST_F(EveryReportPdf, EnvelopesArePrintedOnTheirOwnPaperOnePerAddress)
{
    PrintJob& job = MakeJob(ReportKind::Envelopes);
    job.pageSize = kEnvelope10;
    job.omitReturnAddress = false;
    job.returnAddress = "Bob Baker\r\n1 Main Street\r\nSpringfield, IL 62704";
    const std::vector<PdfPage> pages = ReadPdfWords(Print(job, "Envelope 10"));
    ASSERT_EQ(pages.size(), 3U);
    const char* const firstWords[] = {"Alice", "Mr.", "Delta"};
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const PdfPage& page = pages[n];
        EXPECT_NEAR(page.width, 684, 1);
        EXPECT_NEAR(page.height, 297, 1);
        EXPECT_THAT(page.Text(), testing::StartsWith("Bob Baker 1 Main Street Springfield, IL 62704"));
        const PdfWord* sender = page.Find("Bob");
        const PdfWord* address = page.Find(firstWords[n]);
        ASSERT_TRUE(sender && address) << page.Text();
        EXPECT_LT(std::abs(Millimetres(sender->xMin - FromTenths(64))), 0.5) << n;
        EXPECT_LT(std::abs(Millimetres(sender->yMin - FromTenths(64))), 0.5) << n;
        EXPECT_LT(std::abs(Millimetres(address->xMin - FromTenths(952))), 0.5) << n;
        EXPECT_LT(std::abs(Millimetres(address->yMin - FromTenths(524))), 0.5) << n;
    }
    EXPECT_THAT(pages[0].Text(),
                HasSubstr("Alice Abbott Abbott Industries 12 Elm Street Springfield, IL 62701"));
    EXPECT_THAT(pages[1].Text(),
                HasSubstr("Mr. Bruno Castell Director Castell Shipping Harbour House 4 Quay Road "
                          "Portland, ME 04101 USA"));
    EXPECT_THAT(pages[2].Text(), HasSubstr("Delta Logistics 9 Dock Lane Boston, MA 02110"));
}

// The first of the installed label forms: a Letter sheet of 3 x 10 labels of 1 x 2-5/8 in, its first column
// 3/16 in and its first row 1/2 in from the paper's edges, columns 2-3/4 in and rows 1 in apart. The sheet
// is partly used: printing starts at its second label.
TEST_F(EveryReportPdf, LabelsStartAtTheCornersThatTheFormMeasures)
{
    PrintJob& job = MakeJob(ReportKind::Labels);
    ASSERT_EQ(PredefinedFormNames(ReportKind::Labels).front(), "1 x 2-5/8 in; 3 x 10 (Letter)");
    job.pageSize = 0;
    ASSERT_TRUE(ReadFormIntoLayout(job, ReportKind::Labels, 0, false, 2, 1));
    ASSERT_TRUE(job.form);
    EXPECT_EQ(job.form->data.leftMargin, 250);
    EXPECT_EQ(job.form->data.topMargin, 250);

    const std::vector<PdfPage> pages = ReadPdfWords(Print(job, "Labels"));
    ASSERT_EQ(pages.size(), 1U);
    const PdfPage& sheet = pages.front();
    EXPECT_NEAR(sheet.width, kLetterWidth, 1);
    EXPECT_NEAR(sheet.height, kLetterHeight, 1);
    const struct {
        const char* word;
        int column, row;
    } cells[] = {{"Alice", 1, 0}, {"Mr.", 2, 0}, {"Delta", 0, 1}};
    for (const auto& [word, column, row] : cells) {
        const PdfWord* found = sheet.Find(word);
        ASSERT_NE(found, nullptr) << word << "\n" << sheet.Text();
        const double x = Points(188 + column * 2750 + 250);
        const double y = Points(500 + row * 1000 + 250);
        EXPECT_LT(std::abs(Millimetres(found->xMin - x)), 0.5)
            << word << " x " << found->xMin << " not " << x;
        EXPECT_LT(std::abs(Millimetres(found->yMin - y)), 0.5)
            << word << " y " << found->yMin << " not " << y;
    }
    // Each address stays inside its label.
    for (const PdfWord& word : sheet.words) {
        const double column = std::floor((word.xMin - Points(188)) / Points(2750));
        const double row = std::floor((word.yMin - Points(500)) / Points(1000));
        EXPECT_LE(word.xMax, Points(188 + 2625) + column * Points(2750) + 1) << word.text;
        EXPECT_LE(word.yMax, Points(500 + 1000) + row * Points(1000) + 1) << word.text;
    }
    for (const std::string& word : kPrivateWords)
        EXPECT_THAT(sheet.Text(), Not(HasSubstr(word)));
}

// Continuous labels of 15/16 x 3-1/2 in, an inch apart, one across: the stored left margin is the form's
// width x 100 / its pitch, 0.1 in; the top has none. Letter paper is eleven inches long, so that each page
// holds eleven labels and the twelfth starts the next page at its top.
TEST_F(EveryReportPdf, ContinuousLabelsFollowThePaperFromPageToPage)
{
    for (int n = 1; n <= 12; ++n) {
        const std::string last = "Kent" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        ASSERT_NE(
            AddEntry(EntryType::Address, "", WithAddress([&](qv::Address& a) { a.last = last; }) + Public()),
            0U);
    }
    PrintJob& job = MakeJob(ReportKind::Labels);
    const std::vector<std::string> forms = PredefinedFormNames(ReportKind::Labels);
    const auto continuous = std::find(forms.begin(), forms.end(), "Continuous 15/16 x 3-1/2 in");
    ASSERT_NE(continuous, forms.end());
    const int index = static_cast<int>(continuous - forms.begin());
    job.pageSize = index;
    ASSERT_TRUE(ReadFormIntoLayout(job, ReportKind::Labels, index, false, 1, 1));
    ASSERT_TRUE(job.form && job.form->continuous);

    const std::vector<PdfPage> pages = ReadPdfWords(Print(job, "Continuous labels"));
    ASSERT_EQ(pages.size(), 2U);
    const struct {
        const char* word;
        int page, row;
    } labels[] = {{"Alice", 0, 0},   {"Mr.", 0, 1},    {"Delta", 0, 2}, {"Kent01", 0, 3},
                  {"Kent08", 0, 10}, {"Kent09", 1, 0}, {"Kent12", 1, 3}};
    for (const auto& [word, page, row] : labels) {
        const PdfWord* found = pages[static_cast<std::size_t>(page)].Find(word);
        ASSERT_NE(found, nullptr) << word << "\n" << pages[static_cast<std::size_t>(page)].Text();
        EXPECT_LT(std::abs(Millimetres(found->xMin - Points(100 + 250))), 0.5)
            << word << " x " << found->xMin;
        EXPECT_LT(std::abs(Millimetres(found->yMin - Points(row * 1000 + 250))), 0.5)
            << word << " y " << found->yMin;
    }
}

// A Letter sheet of rotary cards, 2-1/6 x 4 in, two across and four down.
TEST_F(EveryReportPdf, RotaryCardsPrintEachAddressWithItsPhonesOnItsCard)
{
    PrintJob& job = MakeJob(ReportKind::RotaryCards);
    const std::vector<std::string> forms = PredefinedFormNames(ReportKind::RotaryCards);
    ASSERT_GE(forms.size(), 3U);
    ASSERT_EQ(forms[2], "Rotary 2-1/6 x 4 in; 2 x 4 (Letter)");
    job.pageSize = 2;
    ASSERT_TRUE(ReadFormIntoLayout(job, ReportKind::RotaryCards, 2, false, 1, 1));

    const std::vector<PdfPage> pages = ReadPdfWords(Print(job, "Rotary Cards"));
    ASSERT_EQ(pages.size(), 1U);
    const std::string text = pages.front().Text();
    EXPECT_EQ(FirstOutOfOrder(text, {"Abbott", "555-0101", "Castell", "555-0201"}), std::nullopt) << text;
    EXPECT_THAT(text, HasSubstr("Delta"));
    const struct {
        const char* word;
        int column, row;
    } cells[] = {{"Alice", 0, 0}, {"Mr.", 1, 0}, {"Delta", 0, 1}};
    for (const auto& [word, column, row] : cells) {
        const PdfWord* found = pages.front().Find(word);
        ASSERT_NE(found, nullptr) << word;
        EXPECT_LT(std::abs(Millimetres(found->xMin - Points(250 + column * 4000 + 250))), 0.5) << word;
        EXPECT_LT(std::abs(Millimetres(found->yMin - Points(1167 + row * 2167 + 250))), 0.5) << word;
    }
    for (const std::string& word : kPrivateWords)
        EXPECT_THAT(text, Not(HasSubstr(word)));
}

TEST_F(EveryReportPdf, FormLettersPrintOneLetterForEachAddressWithTheCodesReplaced)
{
    PrintJob& job = MakeJob(ReportKind::MailMerge);
    job.include = include::kAddresses;
    const std::vector<PdfPage> pages = ReadPdfWords(Print(job, "Mailmerge"));
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_THAT(pages[0].Text(),
                HasSubstr("Dear Alice Abbott, Welcome to the Abbott Industries lunch. Yours, Bob"));
    EXPECT_THAT(pages[1].Text(),
                HasSubstr("Dear Bruno Castell, Welcome to the Castell Shipping lunch. Yours, Bob"));
    EXPECT_THAT(pages[2].Text(), HasSubstr("Welcome to the Delta Logistics lunch. Yours, Bob"));
    for (const PdfPage& page : pages) {
        EXPECT_THAT(page.Text(), Not(HasSubstr("[")));
        EXPECT_THAT(page.Text(), Not(HasSubstr("Spring letter")));
    }
    for (const std::string& word : kPrivateWords)
        EXPECT_THAT(AllText(pages), Not(HasSubstr(word)));
    EXPECT_THAT(WordsOutside(pages, {18, 36, 18, 24}), IsEmpty());
}

TEST_F(EveryReportPdf, TheWordProcessorMergeWritesTheDataFileAndStartsTheProgram)
{
    const std::string folder = Path("word processor/");
    std::filesystem::create_directories(folder);
    const std::string recorded = folder + "arguments.txt";
    const std::string program = folder + "merge";
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << recorded
               << ".part\"\nmv \"" << recorded << ".part\" \"" << recorded << "\"\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    PrintJob& job = MakeJob(ReportKind::WordProcessorMerge);
    job.wordProcessor.path = program;
    job.wordProcessor.options = "-n";
    job.wordProcessor.macro = "/M pQVMSWMM.DOT";
    TTestPrompts prompts;
    ASSERT_EQ(PrintReport(job, prompts), PrintOutcome::Printed);
    EXPECT_EQ(prompts.printDialogs, 0);

    const Bytes data = ReadFile(Path("address.dat"));
    EXPECT_EQ(
        std::string(data.begin(), data.end()),
        "\"\",\"Alice\",\"Abbott\",\"\",\"Abbott Industries\",\"12 Elm Street\",\"\",\"Springfield\",\"IL\","
        "\"62701\",\"\",\"\",\"555-0101\",\"555-0102\"\n"
        "\"Mr.\",\"Bruno\",\"Castell\",\"Director\",\"Castell Shipping\",\"Harbour House\",\"4 Quay Road\","
        "\"Portland\",\"ME\",\"04101\",\"USA\",\"\",\"555-0201\",\"\"\n"
        "\"\",\"\",\"\",\"\",\"Delta Logistics\",\"9 Dock Lane\",\"\",\"Boston\",\"MA\",\"02110\",\"\",\"\","
        "\"555-0301\",\"\"\n");

    std::vector<std::string> arguments;
    for (int waited = 0; waited < 400 && !std::filesystem::exists(recorded); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream file(recorded);
    for (std::string line; std::getline(file, line);)
        arguments.push_back(line);
    EXPECT_THAT(arguments, ElementsAre("-n", "/M", directory_ + "QVMSWMM.DOT"));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

}  // namespace
}  // namespace qv::test
