/*
 * Runs TListReportPrinter over entries that each test stores first, then reads back the sheets it
 * drew: their texts, positions, fonts and clipping. The ListReport fixture keeps the last printer,
 * so a test sets up the Job, calls RunReport, and only then looks at Sheets(), AllWords() or the
 * printer's columns. The tests cover how columns are fitted to a page, where pages break, which
 * entries a date range takes, form letters, text-only output and cancelling. Positions are in
 * tenths of a millimetre, with y growing more negative down the sheet.
 */
#include "printing/list/ListReportPrinter.h"

#include "entries/kinds/EntryFields.h"
#include "printing/labels/ReportFixture.h"
#include "resources/Strings.h"

namespace qv::test {
namespace {

using testing::ElementsAre;

// Job().columns holds plain byte ids, so the enum value has to be cast before it is stored or
// compared.
constexpr std::uint8_t Column(EntryFieldCode field)
{
    return static_cast<std::uint8_t>(field);
}

/// Cancels at the first page end that it is shown.
class TCancelAfterFirstPage : public TPrintProgress {
public:
    void ShowPage(int page) override { pages.push_back(page); }
    // This counts on the printer calling ShowPage before it asks here. Once page 1 has been
    // recorded the answer stays true, so the run ends after one sheet.
    bool Cancelled() override { return !pages.empty(); }
    std::vector<int> pages;
};

// A test can run several reports in a row on the same entries and the same Job; settings carry
// over from run to run unless the test changes them.
class ListReport : public TAddressReportTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the clock is fixed. The fixed time must lie in
        // March 2031, because ADateRangeJudgesEachListByItsOwnDate expects an entry modified
        // "today" to fall into that month.
        TAddressReportTest::SetUp();
        SetNow(kTestNow);
    }

    void Columns(std::initializer_list<EntryFieldCode> fields)
    {
        // Clearing the list first matters when a test chooses columns again: a shorter choice
        // would otherwise keep the tail of the longer one. The fields then fill the places from
        // the front, and their order is the order chosen for the report.
        Job().columns = NoColumns();
        std::size_t place = 0;
        for (const EntryFieldCode field : fields)
            Job().columns[place++] = Column(field);
    }

    int RunReport(ReportKind kind, PrintMode mode = PrintMode::Print, TPrintProgress* progress = nullptr)
    {
        // The kind is written into the Job before the printer is built from it. All other Job
        // settings must be in place by then too.
        Job().kind = kind;
        // Emplacing destroys the printer of the previous run, so references taken from Sheets() or
        // Columns() before this call must not be used after it.
        printer_.emplace(Job(), device_, mode, progress);
        return Run(*printer_);
    }

    // Needs a printer, so RunReport has to come first; before that the optional is empty.
    const std::vector<Sheet>& Sheets() const { return printer_->Output().fronts.Sheets(); }

    /// Every text of every sheet, in the order drawn.
    std::vector<std::string> AllWords() const
    {
        // The strings are moved out of the temporary vector that WordsOf returns. It lives until
        // the inner loop ends, and the sheets themselves keep their texts.
        std::vector<std::string> words;
        for (const Sheet& sheet : Sheets())
            for (std::string& word : WordsOf(sheet))
                words.push_back(std::move(word));
        return words;
    }

    RecordId AddSchedule(PackedDateTime when, std::string_view text)
    {
        // Record id 0 means that the entry could not be added. The expectation below reports that
        // here, rather than leaving a puzzling gap in a later list of words.
        const RecordId record =
            AddEntry(EntryType::Schedule, text, [&](EntryBuffers& e) { e.header.mainDate = when; });
        EXPECT_NE(record, 0U);
        return record;
    }

    // Without a done time the task stays open. A finished task needs both the type flag and the
    // finished time: the flag makes it count as finished, and the time is the day that ranges and
    // sorting use.
    void AddTask(std::string_view text, PackedDateTime due, std::optional<PackedDateTime> done = {})
    {
        const RecordId record = AddEntry(EntryType::Task, text, [&](EntryBuffers& e) {
            e.header.mainDate = due;
            if (done) {
                e.header.typeByte.Set(TypeFlag::Finished);
                e.header.task.finished = *done;
            }
        });
        EXPECT_NE(record, 0U) << text;
    }

    // Kept after the run because the tests inspect the output and the fitted columns, which belong
    // to the printer.
    std::optional<TListReportPrinter> printer_;
};

// Phone slots 0, 1, 3 and 5 are filled and 2 and 4 are empty. The empty slots take no line, so the
// four numbers stand on consecutive lines beside the three lines of name and address, and the last
// number stands alone.
TEST_F(ListReport, AddressListPrintsTheBlockAndEveryPhoneNumberLineByLine)
{
    AddAddress("Ann", "Adams", [](Address& a) {
        a.line1 = "1 Main St";
        a.city = "Springfield";
        a.state = "IL";
        a.zip = "62701";
        a.phones[0].number = "555-1111";
        a.phones[1].number = "555-2222";
        a.phones[3].number = "555-4444";
        a.phones[5].number = "555-6666";
    });
    AddAddress("Bob", "Brown");
    Columns({EntryFieldCode::Name, EntryFieldCode::Address, EntryFieldCode::Phone});
    ASSERT_EQ(RunReport(ReportKind::AddressList), kRunDone);

    // A letter page in tenths of a millimetre, with the margins 127, 63, 63, 127 and characters 20 wide: the
    // Name column is 42 characters wide, and the gap puts the Phone column at the far end.
    ASSERT_EQ(printer_->Columns().size(), 2U);
    EXPECT_EQ(printer_->Columns()[0].x, 63);
    // A column takes its characters plus two, and 40 more. Name needs 42 * 20 + 40 = 880 and Phone
    // 22 * 20 + 40 = 480, together 1360. The body is 2033 wide, so the 673 left over goes between
    // them and Phone starts at 63 + 840 + 673 = 1576.
    EXPECT_EQ(printer_->Columns()[1].x, 63 + 840 + (2033 - 1360));
    const int name = 63;
    const int phone = printer_->Columns()[1].x;

    ASSERT_EQ(Sheets().size(), 1U);
    std::vector<std::tuple<std::string, int, int>> drawn;
    for (const draw::Text& text : TextsOf(Sheets()[0]))
        drawn.emplace_back(text.text, text.at.x, text.at.y);
    // Lines are 40 apart and the first row stands 50 below the titles. Adams ends with the phone
    // at -302, and Brown starts 80 further down at -382, which leaves one blank line between the
    // two addresses.
    EXPECT_THAT(drawn,
                ElementsAre(std::tuple{"Name/Address", name, -132}, std::tuple{"Phone", phone, -132},
                            std::tuple{"Adams, Ann", name, -182}, std::tuple{"555-1111 - Work", phone, -182},
                            std::tuple{"1 Main St", name, -222}, std::tuple{"555-2222 - FAX", phone, -222},
                            std::tuple{"Springfield, IL  62701", name, -262},
                            std::tuple{"555-4444 - Car", phone, -262}, std::tuple{"555-6666", phone, -302},
                            std::tuple{"Brown, Bob", name, -382}));

    // The row is bold, the lines under it are not.
    const auto fontBefore = [&](std::string_view word) {
        // A text that has no font gives -1, which makes the comparison fail with a readable number
        // instead of dereferencing an empty optional.
        const std::optional<PrintFont> font = FontOf(Sheets()[0], word);
        return font ? font->weight : -1;
    };
    EXPECT_EQ(fontBefore("Name/Address"), 700);
    EXPECT_EQ(fontBefore("Adams, Ann"), 700);
    EXPECT_EQ(fontBefore("555-1111 - Work"), 700);
    EXPECT_EQ(fontBefore("1 Main St"), Job().font.weight);
    EXPECT_EQ(fontBefore("555-2222 - FAX"), Job().font.weight);

    // A cell stops a character (20 wide) short of the next column, so that a long text never runs into it.
    for (const draw::Text& text : TextsOf(Sheets()[0])) {
        // The clip must exist before its edge is read. Name cells end at 1576 - 20 = 1556, and
        // Phone cells at the right edge of the body, 63 + 2033 = 2096.
        ASSERT_TRUE(text.clip) << text.text;
        EXPECT_EQ(text.clip->right, text.at.x == name ? phone - 20 : 63 + 2033) << text.text;
    }
}

// The Text field gives no column and no title; the text goes on lines of its own under the row.
// That is why Name is the only title expected here.
TEST_F(ListReport, AnAddressWithoutTextTakesNoLineUnderItsRow)
{
    AddAddress("Ann", "Adams");
    AddAddress("Bob", "Brown", {}, {}, "Call back");
    Columns({EntryFieldCode::Name, EntryFieldCode::Text});
    ASSERT_EQ(RunReport(ReportKind::AddressList), kRunDone);
    ASSERT_EQ(Sheets().size(), 1U);
    std::vector<std::pair<std::string, int>> drawn;
    for (const draw::Text& text : TextsOf(Sheets()[0]))
        drawn.emplace_back(text.text, text.at.y);
    // Each row is a line below what came before it; Ann's empty text adds none.
    EXPECT_THAT(drawn, ElementsAre(std::pair{"Name", -132}, std::pair{"Adams, Ann", -182},
                                   std::pair{"Brown, Bob", -262}, std::pair{"Call back", -302}));
}

// Address List's own columns on a Pocket page in 6 points, 12 to a character: Assignee and Date would fit
// beside each other, but the names come first, and nothing else fits beside them.
TEST_F(ListReport, TheNamesOfAnAddressListTakeTheirRoomFirst)
{
    // Seven fields are chosen, but Address shares the column of Name and Text has none, so at most
    // five columns can appear.
    AddAddress("Ann", "Adams", [](Address& a) { a.line1 = "1 Main St"; });
    Columns({EntryFieldCode::Assignee, EntryFieldCode::Name, EntryFieldCode::Address, EntryFieldCode::Date,
             EntryFieldCode::Phone, EntryFieldCode::Category, EntryFieldCode::Text});
    Job().pageSize = static_cast<int>(PageSize::Pocket);
    Job().font.points = 6;
    ASSERT_EQ(RunReport(ReportKind::AddressList), kRunDone);
    // At 12 to a character the name column needs 42 * 12 + 40 = 544 of the Pocket body's 593. The
    // 49 left hold no other column, although Assignee stands before Name in the choice.
    ASSERT_EQ(printer_->Columns().size(), 1U);
    EXPECT_EQ(printer_->Columns()[0].title, "Name/Address");
    EXPECT_THAT(AllWords(), ElementsAre("Name/Address", "Adams, Ann", "1 Main St"));

    // With room for all, they keep the order chosen.
    Job().pageSize = static_cast<int>(PageSize::Full);
    ASSERT_EQ(RunReport(ReportKind::AddressList), kRunDone);
    std::vector<std::string> titles;
    for (const auto& column : printer_->Columns())
        titles.push_back(column.title);
    // Name was placed first when room was shared out, yet it is printed second, so the order of
    // fitting does not change the order on the page.
    EXPECT_THAT(titles, ElementsAre("Assignee", "Name/Address", "Date", "Phone", "Category"));
}

TEST_F(ListReport, APageWithoutRoomForARowPrintsNothing)
{
    AddAddress("Ann", "Adams");
    Columns({EntryFieldCode::Name});
    // A body of 127 holds a line of the body font, but not the column titles and a row below them.
    Job().margins.top = 5000;
    // Margins are given in thousandths of an inch: 5000 is 1270 and 5500 is 1397 tenths of a
    // millimetre, and a letter page of 2794 less both leaves the 127.
    Job().margins.bottom = 5500;
    EXPECT_EQ(RunReport(ReportKind::AddressList), kRunCancelled);
    // The run ends as cancelled, not failed, after telling the user why. No sheet may be begun, or
    // an empty page would come out.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::ReportNoRoomForLine)));
    EXPECT_TRUE(Sheets().empty());
}

// In this list an address is one line with the first name in front, unlike the "Adams, Ann" of an
// address list. The number comes from slot 3, since the slots before it are empty.
TEST_F(ListReport, GlobalListShowsAnAddressInOneLine)
{
    AddAddress("Ann", "Adams", [](Address& a) {
        a.organization = "Acme";
        a.phones[3].number = "555-4444";
    });
    Columns({EntryFieldCode::Date});
    ASSERT_EQ(RunReport(ReportKind::GlobalList), kRunDone);
    EXPECT_THAT(AllWords(), testing::Contains("Ann Adams - Acme - 555-4444"));
}

TEST_F(ListReport, AColumnThatDoesNotFitLeavesTheReportButNotTheJob)
{
    AddSchedule({2031, 3, 12, 600}, "Meeting");
    Columns({EntryFieldCode::Date, EntryFieldCode::Category, EntryFieldCode::Text});
    // A copy taken before the run, to show that fitting the columns does not write back to the
    // Job.
    const ColumnList chosen = Job().columns;

    // A Pocket page's body of 593 takes the Date column (460 and its 40) but not Category (280) beside it.
    Job().pageSize = static_cast<int>(PageSize::Pocket);
    // A preview ends with kSheetFull even when a single entry is all there is to draw, so this
    // result does not mean that more pages follow.
    ASSERT_EQ(RunReport(ReportKind::ScheduleList, PrintMode::Preview), kSheetFull);
    ASSERT_EQ(printer_->Columns().size(), 1U);
    EXPECT_EQ(printer_->Columns()[0].id, Column(EntryFieldCode::Date));
    EXPECT_EQ(Job().columns, chosen);
    EXPECT_FALSE(FindText(Sheets()[0], "Category"));

    // The same Job on a larger page gets Category back. This would fail if the narrow run had
    // removed the column from the user's choice.
    Job().pageSize = static_cast<int>(PageSize::Full);
    ASSERT_EQ(RunReport(ReportKind::ScheduleList, PrintMode::Preview), kSheetFull);
    // Three fields were chosen but two columns are right, because Text has no column.
    ASSERT_EQ(printer_->Columns().size(), 2U);
    EXPECT_TRUE(FindText(Sheets()[0], "Category"));
    EXPECT_EQ(Job().columns, chosen);
}

TEST_F(ListReport, ScheduleListWithoutARangeEndsAMonthAfterTheFromDate)
{
    AddSchedule({2031, 1, 5, 600}, "Meet Z");
    AddSchedule({2031, 3, 12, 600}, "Meet A");
    AddSchedule({2031, 4, 1, 600}, "Meet B");
    AddSchedule({2031, 4, 12, 600}, "Meet C");
    AddSchedule({2031, 4, 13, 600}, "Meet D");
    Columns({EntryFieldCode::BeginTime});
    Job().from = {2031, 3, 12};
    Job().to = {2031, 3, 12};

    // Keeps the meeting texts and drops the column titles and the time cells, which AllWords
    // returns as well.
    const auto texts = [&] {
        std::vector<std::string> meetings;
        for (const std::string& word : AllWords())
            if (word.starts_with("Meet"))
                meetings.push_back(word);
        return meetings;
    };
    // Without a range the from date sets only the end: the January meeting is still listed. A
    // month after March 12 is April 12, and that day still counts, so Meet C is printed and Meet D
    // of April 13 is not.
    ASSERT_EQ(RunReport(ReportKind::ScheduleList), kRunDone);
    EXPECT_THAT(texts(), ElementsAre("Meet Z", "Meet A", "Meet B", "Meet C"));

    Job().which = WhichEntries::DateRange;
    Job().to = {2031, 4, 1};
    ASSERT_EQ(RunReport(ReportKind::ScheduleList), kRunDone);
    // With a range both ends bind and both days are included: Meet A falls on the first day and
    // Meet B on the last, while Meet Z is now too early.
    EXPECT_THAT(texts(), ElementsAre("Meet A", "Meet B"));
}

TEST_F(ListReport, ScheduleListPrintsEachOccurrenceOfASeries)
{
    // One stored entry stands for the whole series, running daily from March 13 to March 15, so
    // three rows must come from a single record.
    ASSERT_NE(AddEntry(EntryType::Schedule, "Daily standup",
                       [](EntryBuffers& e) {
                           e.header.mainDate = {2031, 3, 13, 540};
                           e.recurrence = {RecurrencePattern::Daily(), {2031, 3, 13}, {2031, 3, 15}};
                       }),
              0U);
    Columns({EntryFieldCode::Date});
    Job().from = {2031, 3, 12};
    ASSERT_EQ(RunReport(ReportKind::ScheduleList), kRunDone);
    // The search for "Mar 1" would also catch a row for March 12 or 16, so an occurrence outside
    // the series would show up in the comparison.
    std::vector<std::string> dates;
    for (const std::string& word : AllWords())
        if (word.find("Mar 1") != std::string::npos)
            dates.push_back(word);
    EXPECT_THAT(dates, ElementsAre("Thu-Mar 13", "Fri-Mar 14", "Sat-Mar 15"));
}

TEST_F(ListReport, BreaksThePageBeforeALineThatDoesNotFit)
{
    // Each address has three lines on the left, the name, street and city, and a phone in each of
    // the six slots. It therefore takes six lines, the last three with a phone alone.
    for (const char* last : {"Adams", "Baker", "Clark", "Dunn", "Evans"}) {
        AddAddress("Al", last, [](Address& a) {
            a.line1 = "1 Main St";
            a.city = "Springfield";
            for (std::size_t slot = 0; slot < a.phones.size(); ++slot)
                a.phones[slot].number = "555-000" + std::to_string(slot);
        });
    }
    Columns({EntryFieldCode::Name, EntryFieldCode::Address, EntryFieldCode::Phone});
    Job().header = "Page #";
    Job().footer = "End of #";
    // A body of 500: below the header and the titles, the first address of six lines and the second one's
    // row fit, but not all of its lines.
    Job().margins.top = 4000;
    // 4000 thousandths of an inch are 1016 tenths of a millimetre and 5032 are 1278, so 2794 -
    // 1016 - 1278 leaves 500.
    Job().margins.bottom = 5032;
    ASSERT_EQ(RunReport(ReportKind::AddressList), kRunDone);

    // The lower edge of the body, measured from the top of the sheet: the top margin of 1016 and
    // the body of 500, negative because y falls down the page.
    const int bottom = -(1016 + 500);
    ASSERT_GE(Sheets().size(), 3U);
    const std::vector<std::string> second = WordsOf(Sheets()[1]);
    ASSERT_GE(second.size(), 5U);
    // Words 0 to 2 are the header and the two titles, which are repeated on the new page. A phone
    // in word 3 means that the name, street and city of the second address were all printed on the
    // first sheet.
    EXPECT_THAT(second[3], testing::StartsWith("555-")) << "the second address goes on with its phones";
    int phones = 0;
    for (std::size_t page = 0; page < Sheets().size(); ++page) {
        const std::string number = std::to_string(page + 1);
        EXPECT_TRUE(FindText(Sheets()[page], "Page " + number)) << page;
        const auto footer = FindText(Sheets()[page], "End of " + number);
        ASSERT_TRUE(footer) << page;
        // The footer starts exactly at the lower edge of the body, which is why the loop below
        // leaves it out of the check.
        EXPECT_EQ(footer->at.y, bottom);
        for (const draw::Text& text : TextsOf(Sheets()[page])) {
            if (text.text.starts_with("End of"))
                continue;
            // A text's y is the top of its line, so the whole height of 40 has to fit above the
            // edge.
            EXPECT_GE(text.at.y - 40, bottom) << text.text << " on page " << page + 1;
            phones += text.text.starts_with("555-") ? 1 : 0;
        }
    }
    // Five addresses with six numbers each: a line lost or printed twice at a page break would
    // change the total of 30.
    EXPECT_EQ(phones, 5 * 6);

    // The preview draws the first sheet and stops.
    ASSERT_EQ(RunReport(ReportKind::AddressList, PrintMode::Preview), kSheetFull);
    EXPECT_EQ(Sheets().size(), 1U);
}

TEST_F(ListReport, FormLettersNeedTheMailMergeNote)
{
    const RecordId address = AddAddress("Ann", "Adams");
    // The note is added and then removed, which leaves an id that once was valid but can no longer
    // be read.
    const RecordId gone = AddEntry(EntryType::Note, "Gone\nDear [First Name]");
    ASSERT_TRUE(RemoveEntry(gone));
    const struct {
        const char* name;
        std::optional<RecordId> note;
        StringId message;
    } cases[] = {
        {"none chosen", std::nullopt, StringId::FormLetterNoNote},
        {"one that is gone", gone, StringId::FormLetterNoteUnreadable},
        {"an address is no note", address, StringId::FormLetterNoteUnreadable},
    };
    // The three cases differ in the message, but each one cancels the run before a sheet is begun.
    // ErrorCode must be clear afterwards, so that a failed read of the note does not look like an
    // error to later code.
    for (const auto& [name, note, message] : cases) {
        gDatabase.mailMergeNote = note;
        EXPECT_EQ(RunReport(ReportKind::MailMerge), kRunCancelled) << name;
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(message))) << name;
        EXPECT_TRUE(Sheets().empty()) << name;
        EXPECT_EQ(ErrorCode, Error::None) << name;
    }
}

TEST_F(ListReport, FormLettersPrintOneLetterForEachAddress)
{
    AddAddress("Bob", "Brown", [](Address& a) { a.line1 = "2 Oak Rd"; });
    AddAddress("Ann Q.", "Adams", [](Address& a) { a.line1 = "1 Main St"; });
    // The first line is the note's title and is not printed. Neither address has a second address
    // line, so the line of [Address2] vanishes from both letters.
    gDatabase.mailMergeNote =
        AddEntry(EntryType::Note, "Spring letter\n[First Name] [Last Name]\n[Address1]\n"
                                  "[Address2]\nDear [First Name],\nThank you.");
    ASSERT_NE(*gDatabase.mailMergeNote, 0U);
    Job().header = "Letter #";
    ASSERT_EQ(RunReport(ReportKind::MailMerge), kRunDone);
    ASSERT_EQ(Sheets().size(), 2U);
    // Adams comes before Brown although Bob was added first. The initial stays in "Ann Q. Adams",
    // where the last name follows, and goes in "Dear Ann,". The # of the header counts on from
    // letter to letter.
    EXPECT_THAT(WordsOf(Sheets()[0]),
                ElementsAre("Letter 1", "Ann Q. Adams", "1 Main St", "Dear Ann,", "Thank you."));
    EXPECT_THAT(WordsOf(Sheets()[1]),
                ElementsAre("Letter 2", "Bob Brown", "2 Oak Rd", "Dear Bob,", "Thank you."));
}

TEST_F(ListReport, TextOnlyPrintsOneEntryPerPageAndACancelStopsAtThePageEnd)
{
    for (const char* text : {"First note", "Second note", "Third note"})
        ASSERT_NE(AddEntry(EntryType::Note, text), 0U);
    // A Date column is chosen, yet each sheet must hold one word: text-only output prints neither
    // titles nor rows.
    Columns({EntryFieldCode::Date});
    Job().amountOfText = AmountOfText::TextOnly;
    ASSERT_EQ(RunReport(ReportKind::NotesList), kRunDone);
    ASSERT_EQ(Sheets().size(), 3U);
    EXPECT_TRUE(printer_->PrintsTextOnly());
    std::vector<std::string> notes;
    for (const Sheet& sheet : Sheets()) {
        ASSERT_EQ(WordsOf(sheet).size(), 1U);
        notes.push_back(WordsOf(sheet)[0]);
    }
    EXPECT_THAT(notes, testing::UnorderedElementsAre("First note", "Second note", "Third note"));

    // The cancel is noticed at the end of page 1. The sheet already drawn is kept, and the second
    // note is not begun.
    TCancelAfterFirstPage progress;
    EXPECT_EQ(RunReport(ReportKind::NotesList, PrintMode::Print, &progress), kRunCancelled);
    EXPECT_THAT(progress.pages, ElementsAre(1));
    EXPECT_EQ(Sheets().size(), 1U);
}

// Name, address and phones are all filled and chosen, so the single word expected shows that the
// text alone is printed and the row is left out.
TEST_F(ListReport, TextOnlyPrintsAnAddressListsTextsAlone)
{
    AddAddress(
        "Ann", "Adams",
        [](Address& a) {
            a.line1 = "1 Main St";
            a.phones[0].number = "555-1111";
            a.phones[1].number = "555-2222";
        },
        {}, "Call back");
    Columns({EntryFieldCode::Name, EntryFieldCode::Address, EntryFieldCode::Phone, EntryFieldCode::Text});
    Job().amountOfText = AmountOfText::TextOnly;
    ASSERT_EQ(RunReport(ReportKind::AddressList), kRunDone);
    EXPECT_THAT(AllWords(), ElementsAre("Call back"));
}

TEST_F(ListReport, ADateRangeJudgesEachListByItsOwnDate)
{
    // The main date lies before the range, but the change made below moves the modified date to
    // today, inside it. The two dates therefore give opposite answers for this entry.
    const RecordId early = AddSchedule({2031, 2, 1, 600}, "early");
    AddSchedule({2031, 3, 12, 600}, "inside");
    ASSERT_TRUE(ChangeEntry(early, [](EntryBuffers& e) { e.text = "early"; }));  // modified today
    Columns({EntryFieldCode::Date});
    Job().which = WhichEntries::DateRange;
    Job().from = {2031, 3, 1};
    Job().to = {2031, 3, 31};

    const auto printed = [&] {
        std::vector<std::string> texts;
        for (const std::string& word : AllWords())
            if (word == "early" || word == "inside")
                texts.push_back(word);
        return texts;
    };
    Job().sortBy = SortBy::DateDue;
    ASSERT_EQ(RunReport(ReportKind::GlobalList), kRunDone);
    // Sorted by due date, the range looks at the main date: February 1 is out and March 12 is in.
    EXPECT_THAT(printed(), ElementsAre("inside"));
    Job().sortBy = SortBy::Name;
    ASSERT_EQ(RunReport(ReportKind::GlobalList), kRunDone);
    // By the modified date, latest first: the early meeting was changed today, after the other was made.
    EXPECT_THAT(printed(), ElementsAre("early", "inside"));

    // A finished task stands under the day it was done; by the time of change it counts as every other entry.
    AddTask("done in February", {2031, 3, 5, kNoTime}, PackedDateTime{2031, 2, 20, kFinishedMinute});
    // The due dates mislead on purpose. The first task is due on March 5 but was done on February
    // 20, so the range leaves it out; this one is due in May but was done on March 3, so it is in.
    AddTask("done in March", {2031, 5, 5, kNoTime}, PackedDateTime{2031, 3, 3, kFinishedMinute});
    Job().searchStale = true;
    // Finished tasks are found by their "[X] " mark. The early meeting has none, so it is dropped
    // here even in the run where the report prints it.
    const auto tasks = [&] {
        std::vector<std::string> texts;
        for (const std::string& word : AllWords())
            if (word.starts_with("[X] ") || word == "inside")
                texts.push_back(word);
        return texts;
    };
    Job().sortBy = SortBy::DateDue;
    ASSERT_EQ(RunReport(ReportKind::GlobalList), kRunDone);
    // Due in May, the task done in March does not end the walk before the meeting after it.
    EXPECT_THAT(tasks(), ElementsAre("[X] done in March", "inside"));
    Job().sortBy = SortBy::Name;
    ASSERT_EQ(RunReport(ReportKind::GlobalList), kRunDone);
    // Judged by the time of change all of them count, the February task too. The order is left
    // open here.
    EXPECT_THAT(tasks(),
                testing::UnorderedElementsAre("[X] done in March", "[X] done in February", "inside"));
}

TEST_F(ListReport, TaskListPrintsOpenOrFinishedTasks)
{
    AddTask("open task", {2031, 3, 20, kNoTime});
    AddTask("done in February", {2031, 1, 10, kNoTime}, PackedDateTime{2031, 2, 10, kFinishedMinute});
    AddTask("done in March", {2031, 1, 20, kNoTime}, PackedDateTime{2031, 3, 10, kFinishedMinute});
    Columns({EntryFieldCode::Date, EntryFieldCode::Priority});

    // The words "task" and "done" occur in the texts of the tasks, so the date and priority cells
    // fall away.
    const auto printed = [&] {
        std::vector<std::string> tasks;
        for (const std::string& word : AllWords())
            if (word.find("task") != std::string::npos || word.find("done") != std::string::npos)
                tasks.push_back(word);
        return tasks;
    };
    // The include setting picks open or finished tasks; with kUnfinished the two that are done
    // stay out.
    Job().include = include::kUnfinished;
    ASSERT_EQ(RunReport(ReportKind::TaskList), kRunDone);
    EXPECT_THAT(printed(), ElementsAre("open task"));

    // Finished tasks are listed latest first, and a range judges them by the day they were done.
    Job().include = include::kFinished;
    ASSERT_EQ(RunReport(ReportKind::TaskList), kRunDone);
    // With limited text a row's line is as the views list it, with the mark of a finished task.
    EXPECT_THAT(printed(), ElementsAre("[X] done in March", "[X] done in February"));
    Job().which = WhichEntries::DateRange;
    Job().from = {2031, 3, 1};
    Job().to = {2031, 3, 31};
    ASSERT_EQ(RunReport(ReportKind::TaskList), kRunDone);
    // Both finished tasks were due in January. Only the one done on March 10 falls into March, so
    // the due date plays no part.
    EXPECT_THAT(printed(), ElementsAre("[X] done in March"));
}

}  // namespace
}  // namespace qv::test
