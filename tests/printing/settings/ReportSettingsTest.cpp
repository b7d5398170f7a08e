/*
 * Checks how the settings of each kind of report are kept in the user's settings file and what
 * takes their place when they are absent or unreadable. Tests go one of two ways. Either Given
 * writes a file by hand and Read turns it into a job, or a job from Defaults is changed, saved
 * with WriteReportSettings, inspected as text through Stored and read again. What a missing key
 * means depends on whether its section exists: without a section the kind's defaults apply, while
 * inside one a missing key often means off, empty or none.
 */
#include "printing/settings/ReportSettings.h"

#include "entries/kinds/EntryFields.h"
#include "storage/settings/UserProfileFile.h"
#include "support/OpenDatabase.h"
#include "support/printing/OfficePrinter.h"

#include <filesystem>

namespace qv {
namespace {

using enum EntryFieldCode;

// Keeps the order of the arguments, which is the order of the columns. Slots that are not used
// stay as NoColumns() fills them, so a list compares equal to one read from a file only if it ends
// at the same place.
ColumnList Columns(std::initializer_list<EntryFieldCode> fields)
{
    ColumnList columns = NoColumns();
    std::size_t next = 0;
    for (const EntryFieldCode field : fields)
        columns[next++] = static_cast<std::uint8_t>(field);
    return columns;
}

// Takes two types away instead of adding two up. The bits of types that have no checkbox stay set,
// just as CalendarTypeMask leaves them.
constexpr TypeMask kTasksAndNotes = kAllTypes & ~MaskOf(EntryType::Schedule) & ~MaskOf(EntryType::Address);

class ReportSettings : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first; the path of the settings file is asked for after that.
        TOpenDatabaseTest::SetUp();
        path_ = TUserProfileFile().FileName();
        // Stops here when there is no path, since every test below would otherwise write to or
        // read from nowhere.
        ASSERT_FALSE(path_.empty());
    }

    /// The user's settings file holds exactly this.
    void Given(const std::string& text)
    {
        // Replaces the whole file, so nothing from an earlier case remains.
        WriteFile(path_, AsBytes(text));
        // So that the change shows however coarse the file system's clock is.
        std::filesystem::last_write_time(path_, std::filesystem::last_write_time(path_) - ++age_);
    }

    // Looks at the raw text in the file without going through ReadReportSettings, so that an error
    // made alike in writing and reading cannot hide.
    std::string Stored(std::string_view section, std::string_view key) const
    {
        TProfile profile(path_);
        profile.SetSection(section);
        std::string value;
        return profile.ReadString(key, value) ? value : "<missing>";
    }

    std::unique_ptr<PrintJob> Read(ReportKind kind)
    {
        auto job = std::make_unique<PrintJob>(gDatabase);
        // An error is set beforehand, so that None afterwards shows that reading clears it and
        // that missing keys do not count as errors.
        ErrorCode = Error::FileNotFound;
        ReadReportSettings(*job, kind, printers_);
        EXPECT_EQ(ErrorCode, Error::None);
        return job;
    }

    // The starting point of the saving tests: a job as it is before any settings are read, of
    // which a test changes what it needs.
    std::unique_ptr<PrintJob> Defaults(ReportKind kind)
    {
        auto job = std::make_unique<PrintJob>(gDatabase);
        ApplyReportDefaults(*job, kind);
        return job;
    }

    std::string path_;
    test::TOfficePrinter printers_;
    // Grows by a second with each Given, so that the file's times differ between quick writes.
    std::chrono::seconds age_{0};
};

// The settings file has no section for these kinds here, so each value comes from the defaults of
// its kind.
TEST_F(ReportSettings, AKindWithoutASectionGetsItsDefaults)
{
    const auto weekly = Read(ReportKind::Weekly);
    EXPECT_EQ(weekly->font, (PrintFont{.face = "Times New Roman", .points = 6}));
    EXPECT_EQ(weekly->days, 7);
    EXPECT_TRUE(weekly->oneWeekPerPage);
    EXPECT_FALSE(weekly->overflowPages);
    EXPECT_EQ(weekly->search.criteria.types, kAllTypes);

    const auto schedule = Read(ReportKind::ScheduleList);
    EXPECT_EQ(schedule->columns, Columns({Assignee, Date, BeginTime, EndTime, Category}));
    EXPECT_EQ(schedule->header, "[Date] [Time]");
    EXPECT_EQ(schedule->footer, "Page #");
    EXPECT_EQ(schedule->margins, (PrintMargins{500, 250, 250, 500}));
    EXPECT_EQ(schedule->amountOfText, AmountOfText::Limited);
    EXPECT_EQ(Read(ReportKind::AddressList)->columns,
              Columns({Assignee, Name, Address, Date, Phone, Category, Text}));
    EXPECT_EQ(Read(ReportKind::NotesList)->amountOfText, AmountOfText::TextOnly);

    const auto labels = Read(ReportKind::Labels);
    EXPECT_EQ(labels->margins, (PrintMargins{250, 250, 0, 0}));
    EXPECT_EQ(labels->nameAndOrganization, nameorg::kBoth);
    EXPECT_TRUE(Read(ReportKind::Envelopes)->omitReturnAddress);

    const auto letters = Read(ReportKind::MailMerge);
    // The merge kinds print letters and so start without the "[Date] [Time]" and "Page #" of the
    // lists.
    EXPECT_TRUE(letters->header.empty());
    EXPECT_TRUE(letters->footer.empty());
    EXPECT_EQ(Read(ReportKind::WordProcessorMerge)->wordProcessor.macro, "/M pQVMSWMM.DOT");
}

TEST_F(ReportSettings, SavedSettingsReadBackAsTheyWere)
{
    const auto weekly = Defaults(ReportKind::Weekly);
    weekly->search.criteria.types = kTasksAndNotes;  // as the dialog leaves it with only Tasks and Notes
    weekly->days = 5;
    weekly->overflowPages = true;
    weekly->oneWeekPerPage = false;
    weekly->font = {.face = "Liberation Serif", .weight = 700, .italic = true, .points = 9};
    weekly->title = "Week";
    // Of the device mode, the paper source is the part that gets a key of its own.
    weekly->printer = {
        .device = "Office Laser", .port = "usb://office", .mode = DeviceMode{.defaultSource = 4}};
    ASSERT_TRUE(WriteReportSettings(*weekly, ReportKind::Weekly));
    // Saved as one letter for each type, although the mask also holds bits for types without a
    // checkbox.
    EXPECT_EQ(Stored("RPT:Weekly", "Types"), "TN");
    EXPECT_EQ(Stored("RPT:Weekly", "FONT"), "Liberation Serif,700,Y,9");
    EXPECT_EQ(Stored("RPT:Weekly", "Printer"), "Office Laser,usb://office");
    EXPECT_EQ(Stored("RPT:Weekly", "Paper Source"), "4");

    const auto read = Read(ReportKind::Weekly);
    EXPECT_EQ(read->search.criteria.types, kTasksAndNotes);
    EXPECT_EQ(read->days, 5);
    EXPECT_TRUE(read->overflowPages);
    EXPECT_FALSE(read->oneWeekPerPage);
    EXPECT_EQ(read->font, weekly->font);
    EXPECT_EQ(read->title, "Week");
    EXPECT_EQ(read->printer.device, "Office Laser");
    // Must hold before the mode is dereferenced below. The saved paper source is what gives the
    // job a mode.
    ASSERT_TRUE(read->printer.mode);
    EXPECT_EQ(read->printer.mode->defaultSource, 4);
    EXPECT_EQ(read->printer.mode->paperSize, 9);  // the rest is the printer's own

    const auto tasks = Defaults(ReportKind::TaskList);
    // Thousandths become inches with three decimals, so 50 is stored as 0.050 and 1250 as 1.250. A
    // margin of 0 must come back as 0 too.
    tasks->margins = {.top = 50, .left = 1000, .right = 0, .bottom = 1250};
    // Text is put in on purpose: saving accepts it, and reading drops it.
    tasks->columns = Columns({Priority, Text, Assignee});
    tasks->include = include::kFinished;
    tasks->headerJustification = Justification::Centred;
    tasks->amountOfText = AmountOfText::FullOnePerPage;
    ASSERT_TRUE(WriteReportSettings(*tasks, ReportKind::TaskList));
    // Stored top, left, right, bottom.
    EXPECT_EQ(Stored("RPT:Task List", "Margins"), "0.050,1.000,0.000,1.250");
    EXPECT_EQ(Stored("RPT:Task List", "Include"), "Finished");
    const auto readTasks = Read(ReportKind::TaskList);
    EXPECT_EQ(readTasks->margins, tasks->margins);
    EXPECT_EQ(readTasks->include, include::kFinished);
    EXPECT_EQ(readTasks->headerJustification, Justification::Centred);
    EXPECT_EQ(readTasks->amountOfText, AmountOfText::FullOnePerPage);
    // A Task List offers no Text column, so it is not read back.
    EXPECT_EQ(readTasks->columns, Columns({Priority, Assignee}));
}

// The file has no key for organizations alone. "Include Org" just tells both from one, and for
// FALSE the sort order decides which: sorted by organization it reads back as kOrganization,
// sorted by name as kName.
TEST_F(ReportSettings, APhoneBookOfOrganizationsAloneStaysOne)
{
    // Print Both Name && Organization off, sorted by organization.
    const struct {
        SortBy sort;
        int nameAndOrganization;
        const char* stored;
    } cases[] = {
        {SortBy::Organization, nameorg::kOrganization, "FALSE"},
        {SortBy::Name, nameorg::kName, "FALSE"},
        {SortBy::Organization, nameorg::kBoth, "TRUE"},
    };
    for (const auto& [sort, nameAndOrganization, stored] : cases) {
        const auto book = Defaults(ReportKind::PhoneBook);
        book->sortBy = sort;
        book->nameAndOrganization = nameAndOrganization;
        book->phoneNumbers = 3;
        ASSERT_TRUE(WriteReportSettings(*book, ReportKind::PhoneBook));
        EXPECT_EQ(Stored("RPT:Phone Book", "Include Org"), stored) << nameAndOrganization;
        const auto read = Read(ReportKind::PhoneBook);
        EXPECT_EQ(read->nameAndOrganization, nameAndOrganization);
        EXPECT_EQ(read->sortBy, sort);
        EXPECT_EQ(read->phoneNumbers, 3);
    }
}

TEST_F(ReportSettings, TheReturnAddressIsSavedInItsOwnLinesAlsoWhileItIsOmitted)
{
    // Five old lines against a new address of three. If RA4 and RA5 were left in place, "four" and
    // "five" would be read back as part of the new address.
    Given("[Return Address]\nRA1=one\nRA2=two\nRA3=three\nRA4=four\nRA5=five\n");
    // The second round saves the address while it is omitted: the text must survive, so that it is
    // there when the user wants it again.
    for (const bool omitted : {false, true}) {
        const auto envelopes = Defaults(ReportKind::Envelopes);
        envelopes->returnAddress = "Ann Example\r\n12 High Street\r\nSpringfield, IL";
        envelopes->omitReturnAddress = omitted;
        ASSERT_TRUE(WriteReportSettings(*envelopes, ReportKind::Envelopes));
        // The address is split at its line ends, and the third line goes to RA3. Reading joins the
        // lines with the same "\r\n".
        EXPECT_EQ(Stored("Return Address", "RA3"), "Springfield, IL");
        EXPECT_EQ(Stored("Return Address", "RA4"), "<missing>");
        EXPECT_EQ(Stored("Return Address", "RA5"), "<missing>");
        const auto read = Read(ReportKind::Envelopes);
        EXPECT_EQ(read->returnAddress, envelopes->returnAddress);
        EXPECT_EQ(read->omitReturnAddress, omitted);
    }
}

// Each row is a settings file, the kind to read from it and a check of the job. A value that can't
// be used costs just its own setting, but a damaged FONT or Margins resets the whole kind.
TEST_F(ReportSettings, MissingAndUnreadableKeysFollowTheirRules)
{
    const struct {
        const char* section;
        ReportKind kind;
        std::function<void(const PrintJob&)> check;
    } cases[] = {
        {"[RPT:Weekly]\nFONT=Arial,400,N,8\nTypes=xyz\nDays=4\n", ReportKind::Weekly,
         [](const PrintJob& job) {
             // None of the letters names a type, so every type is printed rather than nothing.
             EXPECT_EQ(job.search.criteria.types, kAllTypes);
             // Days=4 is not accepted for a Weekly calendar, so the default of 7 stays; 5 is
             // accepted, as the test of saved settings shows.
             EXPECT_EQ(job.days, 7);
             // Without any section the same setting is true.
             EXPECT_FALSE(job.oneWeekPerPage);  // missing from a section that is there
         }},
        {"[RPT:Monthly]\nFONT=Arial,400,N,8\nTypes=an\nDays=6\n", ReportKind::Monthly,
         [](const PrintJob& job) {
             // Lower-case letters count as well: "an" keeps addresses and notes and takes schedule
             // entries and tasks out.
             EXPECT_EQ(job.search.criteria.types,
                       kAllTypes & ~MaskOf(EntryType::Schedule) & ~MaskOf(EntryType::Task));
             EXPECT_EQ(job.days, 6);
         }},
        // No "Columns" prints none.
        {"[RPT:Schedule List]\nFONT=Arial,400,N,8\nMargins=0.5,0.5,0.5,0.5\n", ReportKind::ScheduleList,
         [](const PrintJob& job) {
             EXPECT_EQ(job.columns, NoColumns());
             EXPECT_EQ(job.headerJustification, Justification::Left);
             // The default header "[Date] [Time]" applies when the section is absent, not when
             // just the key is.
             EXPECT_TRUE(job.header.empty());
         }},
        // A short FONT resets every setting of the kind.
        {"[RPT:Schedule List]\nFONT=Arial,400,N\nTitle=Mine\nMargins=1,1,1,1\nColumns=Date\n",
         ReportKind::ScheduleList,
         [](const PrintJob& job) {
             EXPECT_EQ(job.font, PrintFont{});
             // The title and the margins were readable, yet they go along with the font.
             EXPECT_TRUE(job.title.empty());
             EXPECT_EQ(job.margins, PrintMargins{});
             // The kind's default columns, not the single Date that the file asks for.
             EXPECT_EQ(job.columns, Columns({Assignee, Date, BeginTime, EndTime, Category}));
         }},
        // So do short margins, and a font of no size.
        {"[RPT:Global List]\nFONT=Arial,400,N,9\nTitle=Mine\nMargins=1,1,1\n", ReportKind::GlobalList,
         [](const PrintJob& job) {
             EXPECT_EQ(job.font, PrintFont{});
             EXPECT_EQ(job.columns, Columns({Assignee, Date, Category}));
         }},
        {"[RPT:Daily]\nFONT=Arial,400,N,0\nTitle=Mine\n", ReportKind::Daily,
         [](const PrintJob& job) { EXPECT_TRUE(job.title.empty()); }},
        // Columns by name in any case; a column that the list does not offer, or no column at all, is
        // skipped.
        {"[RPT:Address List]\nFONT=Arial,400,N,9\nMargins=1,1,1,1\nColumns=phone,Bogus,Priority,NAME\n",
         ReportKind::AddressList,
         [](const PrintJob& job) {
             // The order is that of the file: phone first, then name.
             EXPECT_EQ(job.columns, Columns({Phone, Name}));
         }},
        // A page size out of range is the first.
        {"[RPT:Daily]\nPage Size=7\nFONT=Arial,400,N,9\n", ReportKind::Daily,
         [](const PrintJob& job) { EXPECT_EQ(job.pageSize, 0); }},
        {"[RPT:Daily]\nPage Size=-2\nFONT=Arial,400,N,9\n", ReportKind::Daily,
         [](const PrintJob& job) { EXPECT_EQ(job.pageSize, 0); }},
        {"[RPT:Daily]\nPage Size=5\nFONT=Arial,400,N,9\n", ReportKind::Daily,
         [](const PrintJob& job) { EXPECT_EQ(job.pageSize, 5); }},
        // Labels: no predefined forms, so only "Custom" (0) is there.
        {"[RPT:Labels]\nPage Size=3\nFONT=Arial,400,N,9\nMargins=0.1,0.1,0,0\n", ReportKind::Labels,
         [](const PrintJob& job) { EXPECT_EQ(job.pageSize, 0); }},
        // A printer that this workstation does not have leaves the default one.
        {"[RPT:Daily]\nPrinter=Gone,LPT1:\nPaper Source=4\nFONT=Arial,400,N,9\n", ReportKind::Daily,
         [](const PrintJob& job) { EXPECT_TRUE(job.printer.IsDefault()); }},
        {"[RPT:Daily]\nPrinter=Office Laser\nFONT=Arial,400,N,9\n", ReportKind::Daily,
         [](const PrintJob& job) {
             // The file names just the device; the port is filled in from the printer that was
             // found.
             EXPECT_EQ(job.printer.port, "usb://office");
             // There is no "Paper Source" in the section, so the job gets no device mode of its
             // own.
             EXPECT_FALSE(job.printer.mode);
         }},
        {"[RPT:Task List]\nFONT=Arial,400,N,9\nMargins=1,1,1,1\nInclude=whatever\nAmount of Text=9\n",
         ReportKind::TaskList,
         [](const PrintJob& job) {
             // Both values are unknown to a Task List, and each falls back separately while the
             // rest of the section stands.
             EXPECT_EQ(job.include, include::kUnfinished);
             EXPECT_EQ(job.amountOfText, AmountOfText::Limited);
         }},
        {"[RPT:Messages List]\nFONT=Arial,400,N,9\nMargins=1,1,1,1\nInclude=outgoing\n",
         ReportKind::MessagesList, [](const PrintJob& job) { EXPECT_EQ(job.include, include::kOutgoing); }},
        {"[RPT:Notes List]\nFONT=Arial,400,N,9\nMargins=1,1,1,1\nSort By=Organization\n",
         ReportKind::NotesList,
         [](const PrintJob& job) {
             EXPECT_EQ(job.sortBy, SortBy::Name);  // the Notes List knows only the date due
             EXPECT_EQ(job.amountOfText, AmountOfText::TextOnly);
         }},
        // Without "Sort By", names and organizations both, whatever "Include Org" says.
        {"[RPT:Phone Book]\nFONT=Arial,400,N,9\nInclude Org=FALSE\n", ReportKind::PhoneBook,
         [](const PrintJob& job) {
             EXPECT_EQ(job.sortBy, SortBy::Name);
             // FALSE alone would not say whether names or organizations are meant, so without a
             // sort order both are printed.
             EXPECT_EQ(job.nameAndOrganization, nameorg::kBoth);
         }},
        {"[RPT:Labels]\nFONT=Arial,400,N,9\nMargins=0.1,0.1,0,0\nSort By=Zip Code\nInclude Org=FALSE\n",
         ReportKind::Labels,
         [](const PrintJob& job) {
             EXPECT_EQ(job.sortBy, SortBy::ZipCode);
             // With a sort order given, FALSE counts. As the order is not by organization, names
             // remain.
             EXPECT_EQ(job.nameAndOrganization, nameorg::kName);
         }},
        {"[RPT:XWP MailMerge]\nName=Writer\nPath=/usr/bin/lowriter\n", ReportKind::WordProcessorMerge,
         [](const PrintJob& job) { EXPECT_EQ(job.wordProcessor.name, "WORD"); }},
    };
    for (const auto& [section, kind, check] : cases) {
        Given(section);
        SCOPED_TRACE(section);
        // The job lives until the end of this statement, so the check can use the reference but
        // must not keep it.
        check(*Read(kind));
    }
}

TEST_F(ReportSettings, AFailedWriteIsReported)
{
    // Not even root can write a directory as a file.
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);
    EXPECT_FALSE(WriteReportSettings(*Defaults(ReportKind::Daily), ReportKind::Daily));
    // Exactly one message is expected, so the user is told once and not again for each key that
    // fails.
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre(testing::HasSubstr("could not be saved")));
}

}  // namespace
}  // namespace qv
