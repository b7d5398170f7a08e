#pragma once

#include "printing/PrinterChoice.h"
#include "search/ViewSearch.h"
#include "storage/PackedDate.h"
#include "storage/userdef/UserParts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One print run as the Printing Options dialog leaves it: what to print, on what, and how. The Print command
// makes it, the dialog fills it, and the run or the preview that is given it reads it. Nothing of it is
// stored as it stands; the report settings keep what the user saves of it.
//
// Measures that users enter are thousandths of an inch; page geometry while printing is in tenths of a
// millimetre (TenthsOfMillimetre converts).

namespace qv {

class TDatabaseSession;

/// The report kinds, numbered as their settings sections and the Printing Options dialog know them.
enum class ReportKind : std::uint8_t {
    Daily,
    Weekly,
    Monthly,
    AddressBook,
    PhoneBook,
    Labels,
    Envelopes,
    RotaryCards,
    ScheduleList,
    TaskList,
    NotesList,
    AddressList,
    MessagesList,
    GlobalList,
    MailMerge,           ///< form letters, printed
    WordProcessorMerge,  ///< the data file for a word processor; never printed
};
inline constexpr int kReportKindCount = 16;

/// The kind's name after "RPT:" in the user's settings file: "Daily" ... "XWP MailMerge".
std::string_view ReportKindName(ReportKind kind);

/// The kinds 8 to 15, which the list printer serves.
constexpr bool IsListKind(ReportKind kind)
{
    return kind >= ReportKind::ScheduleList;
}
/// Labels and rotary cards, which print on a form.
constexpr bool IsFormKind(ReportKind kind)
{
    return kind == ReportKind::Labels || kind == ReportKind::RotaryCards;
}
/// Labels, cards and envelopes, whose page size is no PageSize but their form or their envelope.
constexpr bool HasOwnPaper(ReportKind kind)
{
    return IsFormKind(kind) || kind == ReportKind::Envelopes;
}

/// The page sizes that every kind but labels, cards and envelopes offers; the index is the stored one.
enum class PageSize : std::uint8_t { Full, Medium, MediumPreCut, Small, SmallPreCut, Pocket };
inline constexpr int kPageSizeCount = 6;

/// "Full", "Medium (5.5 x 8.5)", ...: the names that the Printing Options dialog shows.
std::string_view PageSizeName(PageSize size);

/// A stored or chosen page size index; one out of range counts as Full.
PageSize PageSizeOf(int index);

/// A width and a height, in tenths of a millimetre unless said otherwise.
struct PageExtent {
    int width = 0;
    int height = 0;
    bool operator==(const PageExtent&) const = default;
};

/// The logical page of a size, upright, in tenths of a millimetre: Medium 1397 x 2159, Small 930 x 1714,
/// Pocket 719 x 1270 (Small is 930 wide, not 952; Pocket 719, not 699). A Full page is the sheet, which only
/// the printer knows: 0 x 0 here, `physical` in the second form.
PageExtent LogicalPageOf(PageSize size);
PageExtent LogicalPageOf(PageSize size, PageExtent physical);

/// A page margin kept clear of the border that the printer cannot print on: `least`, or one more than the
/// border (`offset`) when that is larger.
constexpr int PastOffset(int least, int offset)
{
    return offset > least ? offset + 1 : least;
}

/// Small, its pre-cut form and Pocket: the sizes whose body is one column.
constexpr bool IsSmallPage(PageSize size)
{
    return size == PageSize::Small || size == PageSize::SmallPreCut || size == PageSize::Pocket;
}

enum class WhichEntries : std::uint8_t {
    All,            ///< that pass the search
    Selected,       ///< of the program's selection
    DateRange,      ///< that pass the search and lie between from and to
    AllApplicable,  ///< the dialog's start when nothing is selected; prints as All
};

enum class PrintAction : std::uint8_t { Print, Preview };

enum class Justification : std::uint8_t { Left, Right, Centred };

enum class SortBy : std::uint8_t { Name, Organization, ZipCode, DateDue };

/// How much of an entry's text a report prints. The Address Book knows None, Limited and All (= Full).
enum class AmountOfText : std::uint8_t { None, Limited, Full, FullOnePerPage, TextOnly };

/// Which entries of a list the options dialog asked for, in the job's include word.
namespace include {
inline constexpr std::uint8_t kSchedule = 1;
inline constexpr std::uint8_t kUnfinished = 2;
inline constexpr std::uint8_t kFinished = 4;
inline constexpr std::uint8_t kNotes = 8;
inline constexpr std::uint8_t kAddresses = 16;
inline constexpr std::uint8_t kUnread = 32;
inline constexpr std::uint8_t kHistory = 64;
inline constexpr std::uint8_t kOutgoing = 128;
inline constexpr std::uint8_t kEverything = 255;
}  // namespace include

/// Whether names, organizations or both are printed; labels, cards and envelopes print organizations when the
/// organization bit is set.
namespace nameorg {
inline constexpr int kName = 1;
inline constexpr int kOrganization = 2;
inline constexpr int kBoth = 3;
}  // namespace nameorg

/// The body font. Points, not a height: each device makes its own size of it.
struct PrintFont {
    std::string face = "Times New Roman";
    int weight = 0;  ///< 0 is the face's normal weight; 700 is bold
    bool italic = false;
    int points = 10;

    bool operator==(const PrintFont&) const = default;
};

/// Thousandths of an inch.
struct PrintMargins {
    int top = 500;
    int left = 250;
    int right = 250;
    int bottom = 500;

    bool operator==(const PrintMargins&) const = default;
};

/// A sheet of labels or cards as the job prints it: the user's stored layout and what only memory knows.
struct FormLayout {
    FormLayoutData data;
    bool cards = false;
    bool continuous = false;  ///< a continuous form, which has one column of pages and no page margins
};

/// The list columns in print order: entry field codes, kNoColumn in an empty place.
inline constexpr std::uint8_t kNoColumn = 38;
inline constexpr int kColumnPlaces = 38;
using ColumnList = std::array<std::uint8_t, kColumnPlaces>;

/// An empty list: every place holds kNoColumn.
ColumnList NoColumns();

/// The program that a word-processor merge starts.
struct WordProcessor {
    /// The longest of each text that the settings and the dialog take.
    static constexpr std::size_t kNameLength = 20;
    static constexpr std::size_t kPathLength = 75;
    static constexpr std::size_t kOptionsLength = 75;
    static constexpr std::size_t kMacroLength = 25;

    std::string name;
    std::string path;
    std::string options;
    std::string macro;
};

/// Thousandths of an inch to tenths of a millimetre, as every print measure is converted.
constexpr int TenthsOfMillimetre(int thousandths)
{
    return thousandths * 254 / 1000;
}
/// The other way, rounded down: tenths of a millimetre to thousandths of an inch.
constexpr int ThousandthsOfInch(int tenthsOfMillimetre)
{
    return tenthsOfMillimetre * 1000 / 254;
}

/// The same font in bold.
PrintFont Bold(PrintFont font);

class PrintJob {
public:
    explicit PrintJob(TDatabaseSession& session);
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    TDatabaseSession& Session() const { return *session_; }

    /// Whether it prints the program's selection rather than what passes the search.
    bool PrintsSelection() const { return which == WhichEntries::Selected; }
    bool PrintsDateRange() const { return which == WhichEntries::DateRange; }

    /// Set before the dialog is opened again from the preview, so that it keeps the values that it finds.
    bool optionsChosen = false;
    PrintAction action = PrintAction::Print;
    ReportKind kind = ReportKind::Daily;
    WhichEntries which = WhichEntries::All;
    PackedDateTime from;  ///< first day printed, or the start of the date range
    PackedDateTime to;    ///< last day
    /// The day from which the Daily, Weekly and Monthly reports start when they are not dated: the active
    /// view's when the Print command came, else none (today). Printing leaves it as it is.
    PackedDateTime startDay;

    /// A PageSize for most kinds; for labels and cards the index of the chosen form; for envelopes the
    /// printer's paper-size code.
    int pageSize = 0;
    int paperSource = kPrinterDefaultSource;  ///< envelopes: kManualFeed or kEnvelopeFeeder
    bool severalPerSheet = false;             ///< MeasurePage may put several pages on one sheet
    int paperLength = 0;                      ///< of a pre-cut size, in tenths of a millimetre
    int paperWidth = 0;
    std::uint8_t include = 0;  ///< of the include namespace

    PrintFont font;
    /// The longest title, and the longest header or footer.
    static constexpr std::size_t kTitleLength = 35;
    static constexpr std::size_t kHeaderLength = 60;
    std::string title;   ///< at most kTitleLength characters
    std::string header;  ///< at most kHeaderLength; the codes "[Date]", "[Time]" and "#"
    std::string footer;
    Justification titleJustification = Justification::Left;
    Justification headerJustification = Justification::Right;
    Justification footerJustification = Justification::Centred;

    int days = 7;  ///< weekdays per week on calendar reports: 5, 6 or 7
    AmountOfText amountOfText = AmountOfText::Limited;
    SortBy sortBy = SortBy::Name;
    int phoneNumbers = 0;  ///< Phone Book: 0 all, else 1-6
    int nameAndOrganization = nameorg::kBoth;

    /// The return address takes seven lines of 53 characters, and their line ends.
    static constexpr int kReturnAddressLines = 7;
    static constexpr std::size_t kReturnAddressLineLength = 53;
    static constexpr std::size_t kReturnAddressLength = kReturnAddressLines * (kReturnAddressLineLength + 2);
    std::string returnAddress;  ///< at most kReturnAddressLines lines with CR LF between them
    bool omitReturnAddress = true;
    bool useEnvelopeFeeder = false;
    bool oneWeekPerPage = true;
    bool overflowPages = false;

    PrintMargins margins;
    std::optional<FormLayout> form;  ///< labels and cards only

    TViewSearch search;
    bool searchStale = true;  ///< the search must be run again before printing

    ColumnList columns = NoColumns();

    bool doubleSided = false;
    int copies = 1;

    WordProcessor wordProcessor;

    /// The printer and its settings for this job. The report settings fill it; the run and the preview use
    /// it; the next job starts from the settings or the default printer again.
    PrinterChoice printer;

private:
    TDatabaseSession* session_;
};

}  // namespace qv
