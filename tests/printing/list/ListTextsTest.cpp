/*
 * Checks the text functions behind the list reports without a database or a printer: the codes in
 * headers and footers, the codes in form letters, and the table of report columns. Most tests walk
 * a table of cases, each giving an input and the exact text expected, so a new rule is best added
 * as a new case.
 */
#include "entries/Address.h"
#include "entries/EntryBuffers.h"
#include "printing/list/ListReportPrinter.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// The time is counted in minutes from midnight: 14 * 60 + 5 = 845, printed as 2:05pm.
constexpr PackedDateTime kAfternoon{2031, 3, 12, 14 * 60 + 5};

// Each kind of code is replaced once, wherever it stands, and a second one stays as typed: "[Date]
// # #" on page 3 ends in "3 #". Case matters, so "[date]" is plain text.
TEST(ExpandHeaderCodes, ReplacesTheFirstOfEachCodeOnly)
{
    const struct {
        const char* text;
        int page;
        const char* expected;
    } cases[] = {
        {"[Date] [Time]", 1, "Wed-Mar 12,2031 2:05pm"},
        {"Page #", 12, "Page 12"},
        {"[Date] # #", 3, "Wed-Mar 12,2031 3 #"},
        {"[Time] [Time] [Date] [Date]", 1, "2:05pm [Time] Wed-Mar 12,2031 [Date]"},
        {"[date] [TIME] #", 4, "[date] [TIME] 4"},
        {"No codes", 9, "No codes"},
        {"", 1, ""},
    };
    for (const auto& [text, page, expected] : cases)
        EXPECT_EQ(ExpandHeaderCodes(text, page, kAfternoon), expected) << text;
}

TEST(ExpandHeaderCodes, ExpandsOnlyTheFirstSixtyCharacters)
{
    // The 58 dashes, the # and the blank after it make sixty characters. The rest, "and #", is
    // dropped rather than copied unexpanded.
    const std::string header = std::string(58, '-') + "# and #";
    EXPECT_EQ(ExpandHeaderCodes(header, 7, kAfternoon), std::string(58, '-') + "7 ");
}

// An empty first or last name leaves the field as EmptyAddress made it. No second address line is
// set, which the cases with an empty [Address2] rely on.
Address Person(std::string_view first, std::string_view last)
{
    Address address = EmptyAddress();
    if (!first.empty())
        address.first = first;
    if (!last.empty())
        address.last = last;
    address.salutation = "Mr.";
    address.title = "Manager";
    address.organization = "Acme";
    address.line1 = "1 Main St";
    address.city = "Springfield";
    address.state = "IL";
    address.zip = "62701";
    address.country = "USA";
    address.email = "john@acme.example";
    return address;
}

TEST(PrintFormLetter, ReplacesTheCodesOfTheAddress)
{
    const Address john = Person("John Q.", "Smith");
    const Address unnamed = Person("", "Smith");
    Address organization = Person("Ann", "Lee");
    // The value itself looks like a code. It must come out unchanged, so scanning has to go on
    // behind an inserted value and not at its start.
    organization.organization = "[Last Name] Brothers";
    const struct {
        const char* name;
        const char* note;
        Address address;
        const char* expected;
    } cases[] = {
        {"a single line is printed as it is", "Dear [First Name]", john, "Dear [First Name]"},
        {"the first line is the note's title", "Title\nBody", john, "Body"},
        {"every field",
         "T\n[Mr/Ms] [Last Name], [Title]\n[Organization]\n[Address1]\n[City], [State] [Zip "
         "Code]\n[Country]\n"
         "[E-Mail Address]",
         john, "Mr. Smith, Manager\nAcme\n1 Main St\nSpringfield, IL 62701\nUSA\njohn@acme.example"},
        {"codes are found without regard to case", "T\n[LAST NAME] [city]", john, "Smith Springfield"},
        {"a first name alone loses its initial", "T\nDear [First Name],", john, "Dear John,"},
        {"an initial without a period", "T\nDear [First Name],", Person("John Q", "Smith"), "Dear John,"},
        {"a first name before the last name keeps it", "T\n[First Name] [Last Name]", john, "John Q. Smith"},
        {"two words are no initial", "T\n[First Name]!", Person("Mary Ann", "Smith"), "Mary Ann!"},
        {"a short name is no initial", "T\n[First Name]!", Person("Jo", "Smith"), "Jo!"},
        {"an empty code goes with the blank after it", "T\nDear [First Name] [Last Name]", unnamed,
         "Dear Smith"},
        {"a line holding only an empty code goes", "T\n[Address1]\n[Address2]\n[City]", john,
         "1 Main St\nSpringfield"},
        {"the blanks before a lone code stay", "T\nA\n  [Address2]  \nB", john, "A\n  B"},
        {"a lone code on the last line", "T\nA\n[Address2]", john, "A\n"},
        {"an empty code beside text leaves the line", "T\nTo: [Address2]\nB", john, "To: \nB"},
        {"an unknown code stays", "T\n[Salary] [Last Name]", john, "[Salary] Smith"},
        {"an inserted value is not scanned", "T\n[Organization]", organization, "[Last Name] Brothers"},
        {"an open bracket at the end", "T\nA [", john, "A ["},
    };
    // A value brings its surroundings with it. An empty code takes the blank after it, so "Dear
    // [First Name] [Last Name]" gives "Dear Smith" with one blank. Alone on its line it also takes
    // the line break, while blanks in front of it stay. A first name drops a final one-letter
    // word, with or without a period, unless the last name follows.
    for (const auto& [name, note, address, expected] : cases)
        EXPECT_EQ(PrintFormLetter(note, address), expected) << name;
}

TEST(PrintFormLetter, KeepsTheCodeWhenTheLetterWouldGrowTooLong)
{
    Address address = Person("Ann", "Lee");
    address.organization = std::string(40, 'O');
    // [Organization] has 14 characters and [Last Name] 11, so the body is 25 short of the limit.
    // Putting in 40 characters for 14 adds 26, one too many, and the code stays. The next code
    // still gets replaced, since "Lee" makes the letter shorter.
    const std::string body = std::string(kMaxTextLength - 50, 'x') + "[Organization][Last Name]";
    const std::string letter = PrintFormLetter("T\n" + body, address);
    EXPECT_EQ(letter, std::string(kMaxTextLength - 50, 'x') + "[Organization]Lee");
}

TEST(ReportColumns, TitlesWidthsAndOffers)
{
    const struct {
        std::uint8_t id;
        const char* title;
        int characters;
    } printable[] = {
        {1, "Date", 21},         {2, "Alarm Time", 10},      {3, "Advance Notice", 14}, {5, "End Time", 12},
        {8, "Elapsed Time", 12}, {22, "E-Mail Address", 40}, {29, "From/To", 12},       {35, "Name", 40},
        {36, "Address", 40},     {37, "Phone", 20},
    };
    // These are the characters of the text alone; the printed column is wider.
    for (const auto& [id, title, characters] : printable) {
        const auto column = ReportColumnOf(id);
        ASSERT_TRUE(column) << int{id};
        EXPECT_EQ(column->title, title);
        EXPECT_EQ(column->characters, characters) << title;
    }
    // Id 34 gives no column, although the address list below offers it: a field can be chosen
    // without having a column of its own.
    for (const std::uint8_t id : {0, 11, 30, 34, 38, 200})
        EXPECT_FALSE(ReportColumnOf(static_cast<std::uint8_t>(id))) << id;

    const auto offered = [](ReportKind kind) {
        std::vector<int> ids;
        const ColumnList columns = AvailableColumns(kind);
        // In this list a field's place is its id, and places not offered hold kNoColumn. That
        // differs from a job's columns, where the place gives the order.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] != kNoColumn) {
                EXPECT_EQ(columns[i], i);
                ids.push_back(columns[i]);
            }
        }
        return ids;
    };
    EXPECT_EQ(offered(ReportKind::ScheduleList), (std::vector<int>{1, 2, 3, 4, 5, 32, 33}));
    EXPECT_EQ(offered(ReportKind::TaskList), (std::vector<int>{1, 2, 3, 6, 7, 8, 9, 10, 32, 33}));
    EXPECT_EQ(offered(ReportKind::AddressList), (std::vector<int>{1, 2, 3, 22, 32, 33, 34, 35, 36, 37}));
    EXPECT_EQ(offered(ReportKind::NotesList), (std::vector<int>{1, 2, 3, 32, 33}));
    EXPECT_EQ(offered(ReportKind::GlobalList), (std::vector<int>{1, 2, 3, 32, 33}));
    EXPECT_EQ(offered(ReportKind::MessagesList), (std::vector<int>{1, 29, 32, 33}));
    // Letters and the daily page have no columns to choose, so every place is kNoColumn.
    EXPECT_TRUE(offered(ReportKind::MailMerge).empty());
    EXPECT_TRUE(offered(ReportKind::Daily).empty());
}

}  // namespace
}  // namespace qv::test
