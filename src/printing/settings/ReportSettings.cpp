/*
 * Loads, defaults and saves the print settings of one report kind, which live in a profile section
 * named "RPT:" plus the kind's name. Reading fills a PrintJob through TSettingsReader; when the
 * section is missing, or its font, margins or word processor cannot be read, ApplyReportDefaults
 * fills the job instead. TSettingsWriter stores a job's keys and stops at the first failure.
 * Reader and writer both work on the profile's current section, so a step that moves to the return
 * address section must come last or move back. Reading ends with ErrorCode cleared, so a missing
 * key is not reported as an error.
 */
#include "printing/settings/ReportSettings.h"

#include "entries/kinds/EntryFields.h"
#include "printing/device/PrinterCatalogue.h"
#include "printing/list/ListColumns.h"
#include "printing/options/PrintOptions.h"
#include "printing/settings/LabelForms.h"
#include "printing/settings/Measures.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/settings/ValueText.h"

#include <algorithm>
#include <initializer_list>

namespace qv {
namespace {

constexpr std::string_view kReturnAddressSection = "Return Address";
constexpr std::size_t kMaxDeviceName = 100;
// Cuts the port name on reading and on writing alike.
constexpr std::size_t kMaxPort = 19;
constexpr std::size_t kMaxFaceName = 32;
constexpr std::string_view kDefaultPrinter = "Default";

/// Points that a report can print a line in; anything else in a stored font is no font.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 200;

// Indexed by SortBy: SortOfName casts a position to the enum and Sort() looks a name up by the
// enum's value, so the order here must stay that of SortBy. "Date Due" must also stay at 3, where
// the Notes and Global Lists start their search.
constexpr std::string_view kSortNames[] = {"Name", "Organization", "Zip Code", "Date Due"};

/// The entry types of the "Types" key, by their letters in written order.
struct TypeLetter {
    char letter;
    EntryType type;
};
// LettersOfTypes goes through the table in this order, so a mask with notes and schedules is
// stored as "SN".
constexpr TypeLetter kTypeLetters[] = {
    {'S', EntryType::Schedule},
    {'T', EntryType::Task},
    {'N', EntryType::Note},
    {'A', EntryType::Address},
};

/// The "Include" words of the Task List and the Messages List.
struct IncludeWord {
    std::string_view word;
    std::uint8_t include;
};
constexpr IncludeWord kTaskIncludes[] = {{"Finished", include::kFinished},
                                         {"Unfinished", include::kUnfinished}};
constexpr IncludeWord kMessageIncludes[] = {
    {"History", include::kHistory}, {"Outgoing", include::kOutgoing}, {"Unread", include::kUnread}};

/// The first letter of a word, in upper case; '\0' for none.
char FirstLetter(std::string_view word)
{
    word = TrimBlanks(word);
    return word.empty() ? '\0' : AsciiUpper(word.front());
}

bool IsOneOf(ReportKind kind, std::initializer_list<ReportKind> kinds)
{
    return std::ranges::find(kinds, kind) != kinds.end();
}

// Asked by the reader and by the writer of the lists. The section of a kind that is not named
// here, such as the Task List, leaves job.sortBy as it was.
bool HasSortBy(ReportKind kind)
{
    using enum ReportKind;
    return IsOneOf(kind, {AddressBook, PhoneBook, Labels, Envelopes, RotaryCards, NotesList, AddressList,
                          GlobalList, MailMerge, WordProcessorMerge});
}

bool HasIncludeOrg(ReportKind kind)
{
    using enum ReportKind;
    return IsOneOf(kind, {PhoneBook, Labels, Envelopes, RotaryCards});
}

// Read fails when a kind with margins has no whole "Margins" list, so a kind let in here whose
// section lacks one would get its defaults in place of its stored settings.
bool HasMargins(ReportKind kind)
{
    return IsFormKind(kind) || (IsListKind(kind) && kind != ReportKind::WordProcessorMerge);
}

bool HasAmountOfText(ReportKind kind)
{
    return kind == ReportKind::AddressBook || PrintsColumns(kind);
}

std::string SectionOf(ReportKind kind)
{
    return "RPT:" + std::string(ReportKindName(kind));
}

char JustificationLetter(Justification justification)
{
    // Left breaks out to the return below, which gives every path a result: a value outside the
    // enum is written as 'L' too.
    switch (justification) {
    case Justification::Right:
        return 'R';
    case Justification::Centred:
        return 'C';
    case Justification::Left:
        break;
    }
    return 'L';
}

/// "Sort By" as the kind knows it: the Notes and Global Lists sort by position or by the date due.
SortBy SortOfName(ReportKind kind, std::string_view name)
{
    // These two kinds start at entry 3, so only "Date Due" can match. A stored "Organization"
    // gives them SortBy::Name, just as an unknown word does for the other kinds.
    const bool dueOnly = kind == ReportKind::NotesList || kind == ReportKind::GlobalList;
    for (std::size_t i = dueOnly ? 3 : 0; i < std::size(kSortNames); ++i)
        if (FarStrCmpI(name, kSortNames[i]) == 0)
            return static_cast<SortBy>(i);
    return SortBy::Name;
}

// The table is passed as a reference to an array so that its length comes with it. A word that the
// table lacks gives `missing`, the caller's default.
template <std::size_t N>
std::uint8_t IncludeOfWord(const IncludeWord (&words)[N], std::string_view word, std::uint8_t missing)
{
    for (const IncludeWord& known : words)
        if (FarStrCmpI(word, known.word) == 0)
            return known.include;
    return missing;
}

// The value must equal an entry as a whole; its bits are not tested one by one. A value that
// combines flags is written as `other`, unless an entry has that very value.
template <std::size_t N>
std::string_view WordOfInclude(const IncludeWord (&words)[N], std::uint8_t include, std::string_view other)
{
    for (const IncludeWord& known : words)
        if (known.include == include)
            return known.word;
    return other;
}

/// The mask of the "Types" letters: all types but the four named ones that are not listed, so that types
/// that the report offers no box for stay in. No letter of the four gives all types.
TypeMask TypesOfLetters(std::string_view letters)
{
    // Starts full and takes bits away: "ST" clears Note and Address and leaves Schedule, Task and
    // the types without a letter. A text such as "X" clears all four, but `any` is then still
    // false, so the full mask is returned.
    TypeMask mask = kAllTypes;
    bool any = false;
    for (const TypeLetter& known : kTypeLetters) {
        const bool listed =
            std::ranges::any_of(letters, [&](char c) { return AsciiUpper(c) == known.letter; });
        any = any || listed;
        if (!listed)
            mask = static_cast<TypeMask>(mask & ~MaskOf(known.type));
    }
    return any ? mask : kAllTypes;
}

// Types without a letter leave no trace in the text; TypesOfLetters makes up for that by keeping
// them in whatever the letters say.
std::string LettersOfTypes(TypeMask mask)
{
    std::string letters;
    for (const TypeLetter& known : kTypeLetters)
        if ((mask & MaskOf(known.type)) != 0)
            letters += known.letter;
    return letters;
}

// Fills the columns from the front and leaves the rest as NoColumns() gave them. The transform
// checks no bounds, so `fields` must not be longer than the job's column array.
void SetColumns(PrintJob& job, std::initializer_list<EntryFieldCode> fields)
{
    job.columns = NoColumns();
    std::ranges::transform(fields, job.columns.begin(), ColumnId);
}

/// The word processor of the current section: its name, program and macro must all be there; options may be
/// missing, which leaves none.
std::optional<WordProcessor> ReadWordProcessorKeys(const TProfile& profile)
{
    // Used both for a whole report and by ReadSavedWordProcessor. The lengths passed along are the
    // limits of each text.
    WordProcessor program;
    if (!profile.ReadString("Name", program.name, WordProcessor::kNameLength) ||
        !profile.ReadString("Path", program.path, WordProcessor::kPathLength) ||
        !profile.ReadString("Macro", program.macro, WordProcessor::kMacroLength))
        return std::nullopt;
    profile.ReadString("Options", program.options, WordProcessor::kOptionsLength);
    return program;
}

/// Reads what the section holds for a kind over the job. Read is false when a list that must be whole (the
/// font, the margins, the word processor) is missing or short: the kind's defaults then stand in for
/// everything.
class TSettingsReader {
public:
    // The profile must already stand at the kind's section. Profile and job are held by reference
    // and must outlive the reader.
    TSettingsReader(TProfile& profile, PrintJob& job, ReportKind kind)
        : profile_(profile), job_(job), kind_(kind)
    {
    }

    bool Read(const TPrinterCatalogue& printers)
    {
        // The word processor merge keeps no printer, page size, font or title in its section;
        // Write leaves out the same keys for it.
        if (kind_ != ReportKind::WordProcessorMerge) {
            // The printer comes before the lists that can fail, so that ReadReportSettings can
            // keep it when the rest gives way to the defaults. A false result may leave the job
            // half filled, and the caller must then overwrite it.
            ReadPrinter(printers);
            ReadPageSize();
            if (!ReadFont())
                return false;
            ReadText("Title", job_.title, PrintJob::kTitleLength);
        }
        ReadKindKeys();
        if (HasMargins(kind_) && !ReadMargins())
            return false;
        if (HasHeaderAndFooter(kind_))
            ReadHeaders();
        // Must follow ReadKindKeys: for an Address Book without "Sort By" it replaces the amount
        // of text that was read there.
        ReadIncludeAndSort();
        if (kind_ == ReportKind::WordProcessorMerge && !ReadWordProcessor())
            return false;
        if (PrintsColumns(kind_))
            ReadColumns();
        return true;
    }

private:
    bool ReadBool(std::string_view key, bool missing) const
    {
        // Relies on the profile leaving `value` alone when the key is missing, so that `missing`
        // comes back.
        bool value = missing;
        profile_.ReadBool(key, value);
        return value;
    }

    std::optional<std::int32_t> ReadLong(std::string_view key) const
    {
        std::int32_t value = 0;
        if (!profile_.ReadLong(key, value))
            return std::nullopt;
        return value;
    }

    void ReadText(std::string_view key, std::string& value, std::size_t limit) const
    {
        // Cleared first, so that a missing key gives an empty text and not what the job held
        // before.
        value.clear();
        profile_.ReadString(key, value, limit);
    }

    std::vector<std::string> ReadItems(std::string_view key)
    {
        // An empty vector stands for a missing list as well as for one without items. ReadFont and
        // ReadMargins refuse it by its size, while ReadPrinter and ReadColumns take it as no
        // choice made.
        std::vector<std::string> items;
        if (!profile_.ReadList(key))
            return items;
        while (const std::optional<std::string> item = profile_.NextListItem())
            items.push_back(*item);
        return items;
    }

    void ReadPrinter(const TPrinterCatalogue& printers)
    {
        // On each early return the job keeps the printer it came with, which ReadReportSettings
        // has set to a plain PrinterChoice. That covers a missing list, the word "Default" and a
        // device that the catalogue does not find.
        const std::vector<std::string> items = ReadItems("Printer");
        if (items.empty() || FarStrCmpI(items[0], kDefaultPrinter) == 0)
            return;
        std::optional<PrinterChoice> printer = printers.Find(items[0].substr(0, kMaxDeviceName));
        if (!printer)
            return;
        if (items.size() > 1)
            printer->port = items[1].substr(0, kMaxPort);
        if (const std::optional<std::int32_t> source = ReadLong("Paper Source")) {
            // The printer's current mode is the base and only its paper source is replaced. The
            // port is set before this because the mode is asked for with the whole choice.
            DeviceMode mode = printers.CurrentMode(*printer);
            mode.defaultSource = *source;
            printer->mode = mode;
        }
        job_.printer = *printer;
    }

    /// A size that the kind has no such choice of counts as the first.
    void ReadPageSize()
    {
        const std::int32_t size = ReadLong("Page Size").value_or(0);
        int limit = kPageSizeCount - 1;
        // For a form kind the limit is the count itself, not one less: with n predefined forms, 0
        // to n - 1 name those and n is "Custom".
        if (IsFormKind(kind_))
            limit = PredefinedFormCount(kind_);  // the last is "Custom"
        else if (kind_ == ReportKind::Envelopes)
            limit = kMaxFormMeasure;  // a paper-size code, which the printer's list decides on
        job_.pageSize = size >= 0 && size <= limit ? size : 0;
    }

    bool ReadFont()
    {
        const std::vector<std::string> items = ReadItems("FONT");
        // The items are face, weight, italic and points, in the order in which WriteCommon lists
        // them. Further items are ignored.
        if (items.size() < 4)
            return false;
        const std::optional<int> weight = ParseCount(items[1]);
        const std::optional<int> points = ParseCount(items[3]);
        // A size of 0 or 201 points fails the font, and with it the whole section, while a weight
        // of 1200 is only brought down to 1000 below.
        if (!weight || !points || *points < kMinPoints || *points > kMaxPoints)
            return false;
        job_.font = {.face = items[0].substr(0, kMaxFaceName),
                     .weight = std::min(*weight, 1000),
                     .italic = FirstLetter(items[2]) == 'Y',
                     .points = *points};
        return true;
    }

    void ReadKindKeys()
    {
        if (IsCalendarKind(kind_)) {
            // A missing key and a value such as 4 both give 7 days; only 5 and 6 are taken
            // besides.
            const std::int32_t days = ReadLong("Days").value_or(7);
            job_.days = days == 5 || days == 6 ? days : 7;
            std::string letters;
            profile_.ReadString("Types", letters);
            job_.search.criteria.types = TypesOfLetters(letters);
            job_.overflowPages = ReadBool("Overflow", false);
            job_.oneWeekPerPage = ReadBool("One Week Per Page", false);
        }
        if (HasAmountOfText(kind_)) {
            // -1 lies outside both ranges below, so a missing key goes the way of a bad value. The
            // Address Book takes 0 to 2 and the other kinds 1 to 4: a stored 3 gives None for the
            // first and is kept for the others.
            const std::int32_t amount = ReadLong("Amount of Text").value_or(-1);
            if (kind_ == ReportKind::AddressBook)
                job_.amountOfText =
                    amount >= 0 && amount <= 2 ? static_cast<AmountOfText>(amount) : AmountOfText::None;
            else if (amount >= 1 && amount <= 4)
                job_.amountOfText = static_cast<AmountOfText>(amount);
            else
                job_.amountOfText =
                    kind_ == ReportKind::NotesList ? AmountOfText::TextOnly : AmountOfText::Limited;
        }
        if (kind_ == ReportKind::PhoneBook) {
            // A number above 6 is not brought down to 6 but counts as 0, which is also the kind's
            // default.
            const std::int32_t phones = ReadLong("Number of Phone Numbers").value_or(0);
            job_.phoneNumbers = phones >= 0 && phones <= 6 ? phones : 0;
        }
        if (kind_ == ReportKind::Envelopes) {
            job_.omitReturnAddress = ReadBool("Omit Return Address", false);
            job_.useEnvelopeFeeder = ReadBool("Use Env Feeder", false);
        }
    }

    bool ReadMargins()
    {
        const std::vector<std::string> items = ReadItems("Margins");
        if (items.size() < 4)
            return false;
        // Stored top, left, right, bottom; a value that cannot be read spoils the list.
        PrintMargins margins;
        // Follows the order in which Margins() writes the list, so the two must change together.
        // The values go into a local copy first: if the third item is bad, job_.margins is still
        // untouched.
        int* const places[] = {&margins.top, &margins.left, &margins.right, &margins.bottom};
        for (std::size_t i = 0; i < std::size(places); ++i) {
            const std::optional<int> value = ParseMeasure(items[i]);
            if (!value || *value > kMaxFormMeasure)
                return false;
            *places[i] = *value;
        }
        job_.margins = margins;
        return true;
    }

    Justification ReadJustification(std::string_view key) const
    {
        std::string value;
        profile_.ReadString(key, value);
        // Only the first letter decides, so "R" and "right" mean the same. An empty or unknown
        // text gives Left.
        switch (FirstLetter(value)) {
        case 'R':
            return Justification::Right;
        case 'C':
            return Justification::Centred;
        default:
            return Justification::Left;
        }
    }

    void ReadHeaders()
    {
        job_.titleJustification = ReadJustification("Title Just");
        job_.headerJustification = ReadJustification("Header Just");
        job_.footerJustification = ReadJustification("Footer Just");
        ReadText("Header", job_.header, PrintJob::kHeaderLength);
        ReadText("Footer", job_.footer, PrintJob::kHeaderLength);
    }

    void ReadIncludeAndSort()
    {
        std::string word;
        if (kind_ == ReportKind::TaskList) {
            profile_.ReadString("Include", word);
            job_.include = IncludeOfWord(kTaskIncludes, word, include::kUnfinished);
        } else if (kind_ == ReportKind::MessagesList) {
            profile_.ReadString("Include", word);
            job_.include = IncludeOfWord(kMessageIncludes, word, include::kUnread);
        }
        if (!HasSortBy(kind_))
            return;
        std::string sort;
        const bool sorted = profile_.ReadString("Sort By", sort);
        job_.sortBy = sorted ? SortOfName(kind_, TrimBlanks(sort)) : SortBy::Name;
        // Without a sort the kind's sort-page settings are its first ones: the Address Book prints no text,
        // and the others print names and organizations, whatever "Include Org" says.
        if (!sorted && kind_ == ReportKind::AddressBook)
            job_.amountOfText = AmountOfText::None;
        // `both` stays true unless a section with a sort says otherwise. With "Include Org" off
        // and a sort by organization, a phone book gets kOrganization but labels get kName.
        if (HasIncludeOrg(kind_)) {
            bool both = true;
            if (sorted)
                profile_.ReadBool("Include Org", both);
            // A phone book of organizations that leaves out the names prints the organizations alone.
            if (both)
                job_.nameAndOrganization = nameorg::kBoth;
            else if (kind_ == ReportKind::PhoneBook && job_.sortBy == SortBy::Organization)
                job_.nameAndOrganization = nameorg::kOrganization;
            else
                job_.nameAndOrganization = nameorg::kName;
        }
    }

    bool ReadWordProcessor()
    {
        std::optional<WordProcessor> program = ReadWordProcessorKeys(profile_);
        if (!program)
            return false;
        job_.wordProcessor = std::move(*program);
        return true;
    }

    void ReadColumns()
    {
        // A name that is unknown, or that the kind does not offer, is passed over without moving
        // `taken`, so the columns close up: a known, an unknown and a known name fill places 0 and
        // 1. Names beyond the size of the array are dropped, and a name listed twice takes two
        // places.
        job_.columns = NoColumns();
        const ColumnList available = AvailableColumns(kind_);
        std::size_t taken = 0;
        for (const std::string& name : ReadItems("Columns")) {
            const auto column = std::ranges::find_if(available, [&](std::uint8_t id) {
                // An empty slot of the available columns gets an empty name here and is then ruled
                // out, so that it cannot match an empty item of the stored list.
                const std::string known = id != kNoColumn ? FieldNameOf(static_cast<EntryFieldCode>(id)) : "";
                return !known.empty() && FarStrCmpI(known, TrimBlanks(name)) == 0;
            });
            if (column != available.end() && taken < job_.columns.size())
                job_.columns[taken++] = *column;
        }
    }

    TProfile& profile_;
    PrintJob& job_;
    ReportKind kind_;
};

void ReadReturnAddress(TProfile& profile, PrintJob& job)
{
    // Moves the profile to another section and leaves it there, so no key of the report may be
    // read after this.
    profile.SetSection(kReturnAddressSection);
    job.returnAddress.clear();
    for (int line = 1; line <= PrintJob::kReturnAddressLines; ++line) {
        std::string text;
        // The first missing line ends the address: with RA1, RA2 and RA4 stored, only the first
        // two are taken.
        if (!profile.ReadString("RA" + std::to_string(line), text, PrintJob::kReturnAddressLineLength))
            break;
        // The break goes before each line but the first, so the address does not end in one.
        if (line > 1)
            job.returnAddress += "\r\n";
        job.returnAddress += text;
    }
}

/// The lines of a return address, at most seven: a line ends at CR LF, and at a CR or LF alone, which a
/// settings file cannot hold either.
std::vector<std::string> ReturnAddressLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty() && lines.size() < PrintJob::kReturnAddressLines) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // CR LF counts as one end, so a text of two lines joined by it gives no empty line between
        // them, while two LFs in a row do. A CR as the very last character compares as a single
        // character and is stepped over by one.
        const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        text.remove_prefix(next);
    }
    return lines;
}

/// Writes the keys of a kind in their order; the first write that fails ends the writing.
class TSettingsWriter {
public:
    // The profile must already stand at the section of the kind, and the job must outlive the
    // writer, which only refers to it.
    TSettingsWriter(TProfile& profile, const PrintJob& job, ReportKind kind)
        : profile_(profile), job_(job), kind_(kind)
    {
    }

    bool Write()
    {
        // Each step after the common keys returns true at once for a kind that it does not
        // concern, so the chain goes on. Keys written before a failing one are not taken back.
        return (kind_ == ReportKind::WordProcessorMerge || WriteCommon()) && WriteCalendar() &&
               WriteBooks() && WriteEnvelope() && WriteForms() && WriteList() && WriteWordProcessor();
    }

private:
    /// A list is written whole, in place of the one before. One that fails to be written is gone.
    bool List(std::string_view key, const std::vector<std::string>& items)
    {
        profile_.DeleteKey(key);
        if (profile_.WriteList(key, items))
            return true;
        // Kept aside so that the deletion cannot replace the reason for the failed write, which is
        // what a caller finds in ErrorCode.
        const Error error = ErrorCode;
        profile_.DeleteKey(key);
        ErrorCode = error;
        return false;
    }

    bool Text(std::string_view key, std::string_view value) { return profile_.WriteString(key, value); }
    bool Long(std::string_view key, std::int32_t value) { return profile_.WriteLong(key, value); }
    bool Bool(std::string_view key, bool value) { return profile_.WriteBool(key, value); }
    bool Sort()
    {
        // The remainder keeps the lookup inside the array whatever sortBy holds: a value of 4
        // would give "Name".
        return Text("Sort By", kSortNames[static_cast<std::size_t>(job_.sortBy) % std::size(kSortNames)]);
    }

    bool WriteCommon()
    {
        const PrinterChoice& printer = job_.printer;
        const std::vector<std::string> printerItems =
            printer.IsDefault() ? std::vector<std::string>{std::string(kDefaultPrinter)}
                                : std::vector<std::string>{printer.device, printer.port.substr(0, kMaxPort)};
        const PrintFont& font = job_.font;
        // For the default printer the list is the single word "Default" and the source is 0.
        // ReadPrinter returns at that word, before it comes to the source.
        return List("Printer", printerItems) &&
               Long("Paper Source", !printer.IsDefault() && printer.mode ? printer.mode->defaultSource : 0) &&
               Long("Page Size", job_.pageSize) &&
               List("FONT", {font.face, std::to_string(font.weight), font.italic ? "Y" : "N",
                             std::to_string(font.points)}) &&
               Text("Title", job_.title);
    }

    bool WriteCalendar()
    {
        if (!IsCalendarKind(kind_))
            return true;
        return Long("Days", job_.days) && Text("Types", LettersOfTypes(job_.search.criteria.types)) &&
               Bool("Overflow", job_.overflowPages) && Bool("One Week Per Page", job_.oneWeekPerPage);
    }

    bool WriteBooks()
    {
        if (kind_ == ReportKind::AddressBook)
            return Sort() && Long("Amount of Text", static_cast<int>(job_.amountOfText));
        if (kind_ == ReportKind::PhoneBook)
            return Long("Number of Phone Numbers", job_.phoneNumbers) && SortAndOrganization();
        return true;
    }

    /// Names and organizations both only when both are asked for: a phone book of organizations alone is no
    /// phone book of both.
    bool SortAndOrganization()
    {
        return Sort() && Bool("Include Org", job_.nameAndOrganization == nameorg::kBoth);
    }

    bool WriteEnvelope()
    {
        if (kind_ != ReportKind::Envelopes)
            return true;
        if (!SortAndOrganization() || !Bool("Omit Return Address", job_.omitReturnAddress) ||
            !Bool("Use Env Feeder", job_.useEnvelopeFeeder))
            return false;
        // The address is kept even while it is left off the envelopes, for when it is wanted again.
        profile_.SetSection(kReturnAddressSection);
        const std::vector<std::string> lines = ReturnAddressLines(job_.returnAddress);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!Text("RA" + std::to_string(i + 1), lines[i]))
                return false;
        // A shorter address must not leave the end of a longer one behind: when three lines
        // replace five, RA4 and RA5 would otherwise be read back as part of the new address.
        for (std::size_t line = lines.size() + 1; line <= PrintJob::kReturnAddressLines; ++line)
            profile_.DeleteKey("RA" + std::to_string(line));
        // The later steps of Write use the current section, so the report's own is set again
        // before they run.
        profile_.SetSection(SectionOf(kind_));
        // The results of the deletions are not checked, and whatever they left in ErrorCode must
        // not pass for a failed save.
        ErrorCode = Error::None;
        return true;
    }

    bool Margins()
    {
        const PrintMargins& margins = job_.margins;
        return List("Margins", {FormatMeasure(margins.top), FormatMeasure(margins.left),
                                FormatMeasure(margins.right), FormatMeasure(margins.bottom)});
    }

    bool WriteForms()
    {
        if (!IsFormKind(kind_))
            return true;
        return SortAndOrganization() && Margins();
    }

    bool WriteList()
    {
        if (!HasHeaderAndFooter(kind_))
            return true;
        if (!Text("Title Just", std::string(1, JustificationLetter(job_.titleJustification))) ||
            !Text("Header", job_.header) ||
            !Text("Header Just", std::string(1, JustificationLetter(job_.headerJustification))) ||
            !Text("Footer", job_.footer) ||
            !Text("Footer Just", std::string(1, JustificationLetter(job_.footerJustification))))
            return false;
        if (kind_ != ReportKind::MailMerge && !Long("Amount of Text", static_cast<int>(job_.amountOfText)))
            return false;
        if (!Margins())
            return false;
        if (kind_ == ReportKind::TaskList &&
            !Text("Include", WordOfInclude(kTaskIncludes, job_.include, "Unfinished")))
            return false;
        if (kind_ == ReportKind::MessagesList &&
            !Text("Include", WordOfInclude(kMessageIncludes, job_.include, "Unread")))
            return false;
        if (HasSortBy(kind_) && !Sort())
            return false;
        // A kind that prints no columns is done at this point and counts as written.
        return !PrintsColumns(kind_) || List("Columns", ColumnNames());
    }

    std::vector<std::string> ColumnNames() const
    {
        // Columns are stored by field name, not by number, because ReadColumns looks them up by
        // name. Empty slots and ids without a name are left out, so the stored list has no gaps.
        std::vector<std::string> names;
        for (const std::uint8_t column : job_.columns)
            if (column != kNoColumn)
                if (std::string name = FieldNameOf(static_cast<EntryFieldCode>(column)); !name.empty())
                    names.push_back(std::move(name));
        return names;
    }

    bool WriteWordProcessor()
    {
        if (kind_ != ReportKind::WordProcessorMerge)
            return true;
        // Name, path and macro are the three keys that ReadWordProcessorKeys insists on; if one of
        // them is missing later, the whole section gives way to the defaults.
        const WordProcessor& program = job_.wordProcessor;
        return Text("Name", program.name) && Text("Path", program.path) && Text("Macro", program.macro) &&
               Text("Options", program.options) && Sort();
    }

    TProfile& profile_;
    const PrintJob& job_;
    ReportKind kind_;
};

}  // namespace

// Sets what the kinds have in common and then what is special to one. Fields that neither part
// sets, such as the printer, the return address or the days of a list, keep what the job held.
void ApplyReportDefaults(PrintJob& job, ReportKind kind)
{
    using enum ReportKind;
    using enum EntryFieldCode;
    job.columns = NoColumns();
    job.search.criteria.types = kAllTypes;
    job.font = PrintFont{};
    job.pageSize = 0;
    job.title.clear();
    job.header = kind == MailMerge ? "" : "[Date] [Time]";
    job.footer = kind == MailMerge ? "" : "Page #";
    job.titleJustification = Justification::Left;
    job.headerJustification = Justification::Right;
    job.footerJustification = Justification::Centred;
    job.margins = PrintMargins{};
    job.sortBy = SortBy::Name;

    // These cases come after the common values because some replace them, such as the font size of
    // the calendars and the margins of labels.
    switch (kind) {
    case Weekly:
    case Monthly:
        job.font.points = 6;
        job.days = 7;
        job.overflowPages = false;
        job.oneWeekPerPage = true;
        job.amountOfText = AmountOfText::None;
        break;
    case AddressBook:
        job.amountOfText = AmountOfText::None;
        break;
    case PhoneBook:
        job.phoneNumbers = 0;
        job.nameAndOrganization = nameorg::kBoth;
        break;
    case Labels:
    case RotaryCards:
        // A quarter of an inch at the top and left, and nothing at the right and bottom.
        job.margins = {.top = 250, .left = 250, .right = 0, .bottom = 0};
        job.nameAndOrganization = nameorg::kBoth;
        break;
    case Envelopes:
        job.nameAndOrganization = nameorg::kBoth;
        job.omitReturnAddress = true;
        job.useEnvelopeFeeder = false;
        break;
    case ScheduleList:
        SetColumns(job, {Assignee, Date, BeginTime, EndTime, Category});
        job.amountOfText = AmountOfText::Limited;
        break;
    case TaskList:
        SetColumns(job, {Assignee, Priority, Date, Category});
        job.amountOfText = AmountOfText::Limited;
        job.include = include::kUnfinished;
        break;
    case NotesList:
        SetColumns(job, {Assignee, Date, Category});
        job.amountOfText = AmountOfText::TextOnly;
        break;
    case AddressList:
        SetColumns(job, {Assignee, Name, Address, Date, Phone, Category, Text});
        job.amountOfText = AmountOfText::Limited;
        break;
    case MessagesList:
        SetColumns(job, {FromTo, Date, Category});
        job.amountOfText = AmountOfText::Limited;
        job.include = include::kUnread;
        break;
    case GlobalList:
        SetColumns(job, {Assignee, Date, Category});
        job.amountOfText = AmountOfText::Limited;
        break;
    case MailMerge:
        job.amountOfText = AmountOfText::Limited;
        break;
    case WordProcessorMerge:
        job.wordProcessor = BuiltInWordProcessor(0);
        break;
    // Daily has only the common defaults, so its font keeps the size that PrintFont starts with
    // and not the 6 points of the other two calendars.
    case Daily:
        break;
    }
}

void ReadReportSettings(PrintJob& job, ReportKind kind, const TPrinterCatalogue& printers)
{
    // The reader sets the printer only when it finds one and the types only for a calendar, so
    // both are reset here; otherwise those of an earlier report would stay in the job.
    job.printer = PrinterChoice{};
    job.search.criteria.types = kAllTypes;
    TUserProfileFile profile;
    if (!profile.OpenSection(SectionOf(kind))) {
        ApplyReportDefaults(job, kind);
        ErrorCode = Error::None;
        return;
    }
    TSettingsReader reader(profile, job, kind);
    // One spoiled list discards the whole section but for the printer: a font without its points
    // also costs the stored title, margins and sort.
    if (!reader.Read(printers)) {
        // What is left of the settings cannot be trusted to belong together.
        const PrinterChoice printer = job.printer;
        ApplyReportDefaults(job, kind);
        job.printer = printer;
    }
    // Comes after the reader has finished, since it takes the profile away from the report's
    // section. It runs after a failed read too, as the address has a section of its own.
    if (kind == ReportKind::Envelopes)
        ReadReturnAddress(profile, job);
    ErrorCode = Error::None;
}

std::optional<WordProcessor> ReadSavedWordProcessor()
{
    TUserProfileFile profile;
    std::optional<WordProcessor> program;
    // Needs no job and no defaults: a missing section, name, path or macro leaves `program` empty,
    // and the caller decides what to use instead.
    if (profile.OpenSection(SectionOf(ReportKind::WordProcessorMerge)))
        program = ReadWordProcessorKeys(profile);
    ErrorCode = Error::None;  // a missing key is no error
    return program;
}

bool WriteReportSettings(const PrintJob& job, ReportKind kind)
{
    TUserProfileFile profile;
    profile.SetSection(SectionOf(kind));
    // Without a file name there is nowhere to save to, and the writer is not started. Both
    // failures give the user the same warning.
    if (profile.FileName().empty() || !TSettingsWriter(profile, job, kind).Write()) {
        ShowMessageRes(StringId::ReportSettingsNotSaved, Severity::Warning);
        return false;
    }
    return true;
}

}  // namespace qv
