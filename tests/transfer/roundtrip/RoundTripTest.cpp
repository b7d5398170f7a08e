#include "RandomDatabase.h"
#include "entries/Entry.h"
#include "entries/format/DurationText.h"
#include "entries/people/Descriptions.h"
#include "entries/recurrence/Series.h"
#include "platform/Paths.h"
#include "storage/Layout.h"
#include "storage/Text.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"
#include "transfer/TransferPrompts.h"
#include "transfer/ascii/AsciiTransfer.h"
#include "transfer/export/ExportRun.h"
#include "transfer/exportfile/ExportFileLayout.h"
#include "transfer/exportfile/ExportWriter.h"
#include "transfer/ilink/IntelliLinkTransfer.h"
#include "transfer/import/OwnImport.h"

#include <algorithm>
#include <map>
#include <optional>

// Random databases go out in each form and come back into an empty database, and every entry must come back
// as far as the form carries it. What each form carries, by the rows of kCarried below:
//
//   row             own file     ASCII (built-in orders / every field)         intermediate file
//   presence        all          all; R-Urezu as Task                          not R-Urezu, not Message
//   main date       all bits     date (two-digit year); time of Schedule;      date; time of a Schedule that
//                                a Message's date sent                         spans no days
//   alarm           all bits     its time                                      its time
//   advance notice  all bits     count and unit                                as a distance in days
//   end             end word     same-day end time; span in days               the same
//   task            all          finished, date finished, priority             priority No and Lo both 99
//   stopwatch       all          start; elapsed time as its text               -
//   address         all          the strings, no E-Mail in the built-in        the strings and numbers
//                                order; first name and state cut; numbers
//   text            all          quotes as apostrophes, controls as blanks     cut at 27,999
//   names           all; none:   one assignee and one category of the entry's  the same
//                   the default
//                   assignment
//   people          owner,       a Message's sender and addressee              -
//                   rights and
//                   the members
//                   in each set
//   recurrence      all          -                                             the days, but those of a
//                                                                              quarterly series on a weekday
//                                                                              after the fifth week, nor its
//                                                                              main date
//   the rest        all but the database id, the links and word lists of the indexer, the repeat slot, the
//                   import's flag bits and a note's place in the notebook
//   the lists       with all names: every name, description, resource mark and group membership
namespace qv {
namespace {

using testing::IsEmpty;

enum class Form : std::uint8_t { Own, Ascii, AsciiEveryField, ILink };

/// ANN, BOB and CY, in both databases.
constexpr MemberNumber kMembers[] = {2, 3, 4};

const char* NameOf(Form form)
{
    switch (form) {
    case Form::Own:
        return "own file";
    case Form::Ascii:
        return "ASCII";
    case Form::AsciiEveryField:
        return "ASCII with every field";
    case Form::ILink:
        return "intermediate file";
    }
    return "";
}

bool IsAscii(Form form)
{
    return form == Form::Ascii || form == Form::AsciiEveryField;
}

/// An entry as it was read from its database, with what it means there.
struct Seen {
    EntryBuffers entry;
    std::vector<std::string> assignees;  ///< list and name of each item
    std::vector<std::string> categories;
    std::string occurrences;        ///< the days of its series, for a while from its first one
    std::string defaultAssignment;  ///< of the member at work, which an entry without assignees gets
};

std::string DateText(PackedDateTime date)
{
    if (!date.IsDated())
        return "undated";
    return Printf("%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
}

/// A date with two digits of the year, 1980 to 2079, as delimited text carries it.
std::string AsciiDateText(PackedDateTime date)
{
    if (!date.IsDated())
        return DateText(date);
    const int year = date.Year() % 100;
    return DateText(PackedDateTime(year < 80 ? 2000 + year : 1900 + year, date.Month(), date.Day()));
}

std::string MinuteText(int minute)
{
    return minute == kNoTime ? "no time" : std::to_string(minute);
}

std::string Hex(ByteView bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes)
        text += Printf("%02X", byte);
    return text;
}

std::vector<std::string> NamesOf(TDatabaseSession& session, const WhoCatBitmap& items, WhoCatKindMask kinds)
{
    std::vector<std::string> names;
    for (const exportfile::ListPlace& place : exportfile::kLists) {
        if (!kinds.Has(place.kind))
            continue;
        for (int number = 0; number < static_cast<int>(place.capacity); ++number) {
            const WhoCatItem item{place.kind, number};
            if (WhoCatTestBit(items, item))
                names.push_back(std::to_string(static_cast<int>(place.kind)) + ":" +
                                std::string(session.lists.Name(item)));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string OccurrencesOf(TDatabaseSession& session, const TEntry& entry)
{
    const RecurrenceInfo& recurrence = entry.buffers.recurrence;
    if (!recurrence.IsSeries() || entry.IsMultiDay())
        return {};
    const auto series = session.repeatTable.ReadSeries(entry.SeriesOf());
    if (!series)
        return "unreadable";
    std::string days;
    PackedDateTime day = recurrence.first.DateOnly();
    for (int i = 0; i < 800 && day <= recurrence.last; ++i, (void)DateAdd(day, 1, DateUnit::Days)) {
        if (series->OccursOn(day))
            days += " " + DateText(day);
    }
    return days;
}

/// Every name of the lists, with its description, resource mark and the names that its groups give it.
std::vector<std::string> ListsOf(TDatabaseSession& session)
{
    EXPECT_TRUE(WhoCatLoadLists(session, kAllKinds, LockType::None));
    std::vector<std::string> lines;
    for (const exportfile::ListPlace& place : exportfile::kLists) {
        const WhoCatList& list = session.lists[place.kind];
        const TResourceFlags* resources = session.lists.Resources(place.kind);
        for (int number = 0; number < static_cast<int>(place.capacity); ++number) {
            if (!list.Exists(number))
                continue;
            const WhoCatItem item{place.kind, number};
            std::string line = std::to_string(static_cast<int>(place.kind)) + ":" +
                               std::string(list.Name(number)) + " [" +
                               ReadDescription(session.engine, list, number).value_or("unreadable") + "]";
            if (resources && resources->Has(number))
                line += " resource";
            for (const std::string& partner :
                 NamesOf(session, session.lists.WhoCatGetMembership(item), kAllKinds))
                line += " " + partner;
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

/// Every entry of the open database, by its tag.
std::map<std::string, Seen> SeeAll(TDatabaseSession& session)
{
    EXPECT_TRUE(WhoCatLoadLists(session, kAllKinds, LockType::None));
    WhoCatBitmap own;
    WhoCatSetBit(own, {WhoCatKind::SharedAssigneeNames, MemberBit(gMemberNumber)});
    const std::string defaultAssignment = NamesOf(session, own, kAssigneeKinds).at(0);
    std::map<std::string, Seen> all;
    for (const auto& [record, stored] : ReadAllStoredEntries(session.engine)) {
        const TEntry entry = ReadEntry(record);
        EXPECT_EQ(entry.recordId, record);
        Seen seen{entry.buffers, NamesOf(session, entry.buffers.whoCat.items, kAssigneeKinds),
                  NamesOf(session, entry.buffers.whoCat.items, kCategoryKinds), OccurrencesOf(session, entry),
                  defaultAssignment};
        const std::string tag = TagOf(entry.buffers.text);
        EXPECT_FALSE(tag.empty()) << entry.buffers.text.substr(0, 40);
        EXPECT_FALSE(all.contains(tag)) << tag;
        all[tag] = std::move(seen);
    }
    return all;
}

// The rows of what the forms carry. Each gives its text of an entry for a form, or nothing when the form
// does not carry it; the same text must come back.

using Carried = std::optional<std::string>;

EntryType TypeIn(const Seen& seen, Form form)
{
    const EntryType type = seen.entry.header.Type();
    return IsAscii(form) && type == EntryType::RUrezu ? EntryType::Task : type;
}

bool IsMultiDay(const Seen& seen)
{
    return seen.entry.header.IsMultiDay() && seen.entry.recurrence.IsSeries();
}

/// Whether the intermediate file can carry the series. Its block has five week flags, and a quarterly series
/// on a weekday of a later week comes back as one on the last week.
bool ILinkCarriesSeries(const Seen& seen)
{
    const RecurrencePattern& pattern = seen.entry.recurrence.pattern;
    return !(seen.entry.recurrence.IsSeries() && pattern.Kind() == RecurrenceKind::Quarterly &&
             pattern.Selector() != 0 && pattern.Value() > 5 && pattern.Value() != RecurrencePattern::kLast);
}

Carried TypeRow(const Seen& seen, Form form)
{
    return std::to_string(static_cast<int>(TypeIn(seen, form)));
}

Carried MainDateRow(const Seen& seen, Form form)
{
    const EntryHeader& header = seen.entry.header;
    if (form == Form::Own)
        return std::to_string(header.mainDate.Bits());
    if (IsAscii(form) && header.Type() == EntryType::Message)
        return AsciiDateText(header.created);
    if (form == Form::ILink && !ILinkCarriesSeries(seen))
        return std::nullopt;
    std::string text = IsAscii(form) ? AsciiDateText(header.mainDate) : DateText(header.mainDate);
    const bool timed = header.Type() == EntryType::Schedule && !(form == Form::ILink && IsMultiDay(seen));
    if (timed)
        text += " at " + MinuteText(header.mainDate.Minute());
    return text;
}

Carried AlarmRow(const Seen& seen, Form form)
{
    const EntryHeader& header = seen.entry.header;
    if (form == Form::Own)
        return std::to_string(header.alarm.Bits());
    if (header.Type() == EntryType::Message)
        return std::nullopt;
    // The date part of the alarm field is the entry's first day, from which a rebuild dates a multi-day
    // entry.
    const std::string firstDay = IsMultiDay(seen) ? " on " + DateText(header.alarm) : "";
    if (!header.HasAlarm() || !header.mainDate.IsDated())
        return "none" + firstDay;
    return MinuteText(header.alarm.Minute()) + firstDay;
}

Carried AdvanceNoticeRow(const Seen& seen, Form form)
{
    const EntryHeader& header = seen.entry.header;
    const AdvanceNotice notice = header.advanceNotice;
    if (form == Form::Own)
        return std::to_string(notice.Bits());
    if (header.Type() == EntryType::Message)
        return std::nullopt;
    if (notice.Count() == 0 || !header.mainDate.IsDated())
        return "none";
    if (IsAscii(form))
        return std::to_string(notice.Count()) + " of " + std::to_string(static_cast<int>(notice.Unit()));
    PackedDateTime from = header.mainDate.DateOnly();
    (void)DateSubtract(from, notice.Count(), notice.Unit());
    return std::to_string(GetDayNumber(header.mainDate.DateOnly()) - GetDayNumber(from)) + " days";
}

Carried EndRow(const Seen& seen, Form form)
{
    const EntryHeader& header = seen.entry.header;
    if (header.Type() != EntryType::Schedule)
        return std::nullopt;
    if (form == Form::Own)
        return std::to_string(header.schedule.end);
    if (IsMultiDay(seen))
        return std::to_string(header.schedule.Length()) + " days";
    if (!header.schedule.HasEnd() || header.mainDate.Minute() == kNoTime)
        return "none";
    return "at " + std::to_string(header.EndMinute());
}

Carried TaskRow(const Seen& seen, Form form)
{
    const EntryHeader& header = seen.entry.header;
    if (TypeIn(seen, form) != EntryType::Task && header.Type() != EntryType::RUrezu)
        return std::nullopt;
    std::uint8_t priority = header.task.priority;
    if (form == Form::ILink)
        priority = priority == kHighPriority ? 1 : std::min<std::uint8_t>(priority, 99);
    const std::string finished = header.IsFinished() ? "finished " + DateText(header.task.finished) : "open";
    return finished + ", priority " + std::to_string(priority);
}

Carried StopwatchRow(const Seen& seen, Form form)
{
    const EntryHeader& header = seen.entry.header;
    if (form == Form::ILink || TypeIn(seen, form) != EntryType::Task)
        return std::nullopt;
    const TaskFields& task = header.task;
    if (form == Form::Own)
        return std::to_string(task.stopwatchStart.Bits()) + " " + std::to_string(task.stopwatchTenths) + " " +
               std::to_string(header.typeByte.Has(TypeFlag::StopwatchStopped));
    if (!task.stopwatchStart.IsDated())
        return "none";
    // The elapsed time goes as its text, in hundredths of an hour or a day.
    return DateText(task.stopwatchStart) + " at " + MinuteText(task.stopwatchStart.Minute()) + ", " +
           FormatElapsedTime(task.stopwatchStart, task.stopwatchTenths,
                             header.typeByte.Has(TypeFlag::StopwatchStopped));
}

std::string NameText(const std::string& name)
{
    return name == EmptyNameMarker ? std::string() : name;
}

Carried AddressRow(const Seen& seen, Form form)
{
    if (seen.entry.header.Type() != EntryType::Address)
        return std::nullopt;
    Address address = seen.entry.address;
    if (IsAscii(form)) {
        // The importer cuts the first name and the state to what is left beside the last name and the city.
        const std::size_t last = NameText(address.last).size();
        if (address.HasFirst())
            address.first = address.first.substr(0, 40 - std::min<std::size_t>(40, last));
        address.state = address.state.substr(0, 25 - std::min<std::size_t>(25, address.city.size()));
        if (form == Form::Ascii)
            address.email.clear();
        for (const AddressField& field : kAddressFields) {
            std::string& value = address.*field.member;
            std::replace(value.begin(), value.end(), '"', '\'');
        }
    }
    std::string text;
    for (const AddressField& field : kAddressFields) {
        const std::string& value = address.*field.member;
        text += "[" + (form == Form::Own ? value : NameText(value)) + "]";
    }
    for (const Phone& phone : address.phones)
        text += "[" + phone.number + (form == Form::Own ? "/" + std::to_string(phone.dialCode) : "") + "]";
    return text;
}

Carried TextRow(const Seen& seen, Form form)
{
    std::string text = seen.entry.text;
    if (form == Form::Own)
        return text;
    if (IsAscii(form)) {
        for (char& c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"')
                c = '\'';
            else if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F)
                c = ' ';
        }
        return text.substr(0, 64'087);
    }
    text = text.substr(0, 27'999);
    std::replace(text.begin(), text.end(), '\x7F', ' ');
    return text;
}

Carried NamesRow(const Seen& seen, Form form)
{
    if (form != Form::Own)
        return std::nullopt;  // see OneOfEach
    // An entry without assignees gets the member's default assignment, the member's own name here.
    std::string text;
    for (const std::string& name :
         seen.assignees.empty() ? std::vector<std::string>{seen.defaultAssignment} : seen.assignees)
        text += name + ",";
    text += " /";
    for (const std::string& name : seen.categories)
        text += " " + name;
    return text;
}

/// The numbers of the database's members in a set. The shared assignees who are no members, such as a room,
/// have bits in the rights sets too, which mean nothing in another database, and the import drops them.
std::string MembersText(const MemberSet& set)
{
    std::string text = "{";
    for (const MemberNumber member : kMembers) {
        if (set.Has(member))
            text += std::to_string(member) + " ";
    }
    return text + "}";
}

std::string AudienceText(const Audience& audience)
{
    return MembersText(audience.members) + Hex(audience.groups.bytes);
}

/// Sharing with one member is no sharing: the import clears the shared rights of an entry whose rights sets
/// name at most one member.
std::uint16_t SharingRights(const EntryBuffers& entry)
{
    std::uint16_t rights = entry.header.rights.Bits() & 0x1F;  // the bits below the owner
    const auto isShared = [](const Audience& audience) {
        int members = 0;
        for (const MemberNumber member : kMembers)
            members += audience.members.Has(member) ? 1 : 0;
        return members > 1 || !audience.groups.IsEmpty();
    };
    constexpr auto kViewShared = static_cast<std::uint16_t>(Right::ViewShared);
    constexpr auto kModifyShared = static_cast<std::uint16_t>(Right::ModifyShared);
    if (!isShared(entry.whoCat.viewers))
        rights &= static_cast<std::uint16_t>(~(kViewShared | kModifyShared));
    if (!isShared(entry.whoCat.modifiers))
        rights &= static_cast<std::uint16_t>(~kModifyShared);
    return rights;
}

Carried PeopleRow(const Seen& seen, Form form)
{
    const EntryBuffers& entry = seen.entry;
    const EntryWhoCatBlock& people = entry.whoCat;
    if (form == Form::Own)
        return "owner " + std::to_string(entry.header.Owner()) + " rights " +
               std::to_string(SharingRights(entry)) + " viewers " + AudienceText(people.viewers) +
               " modifiers " + AudienceText(people.modifiers) + " recipients " +
               AudienceText(people.recipients) + " read " + MembersText(people.read) + " kept " +
               MembersText(people.kept) + " declined " + MembersText(people.declined);
    if (!IsAscii(form) || entry.header.Type() != EntryType::Message)
        return std::nullopt;
    return "from " + std::to_string(entry.header.Owner()) + " to " + MembersText(people.recipients.members);
}

Carried RecurrenceRow(const Seen& seen, Form form)
{
    const RecurrenceInfo& recurrence = seen.entry.recurrence;
    if (IsAscii(form) || IsMultiDay(seen) || (form == Form::ILink && !ILinkCarriesSeries(seen)))
        return std::nullopt;
    if (!recurrence.IsSeries())
        return "none";
    std::string text =
        DateText(recurrence.first) + " to " + DateText(recurrence.last) + ":" + seen.occurrences;
    if (form == Form::Own)
        text += " pattern " + Hex(Encode(recurrence.pattern));
    return text;
}

/// The header without what an import changes by design.
Carried RestRow(const Seen& seen, Form form)
{
    if (form != Form::Own)
        return std::nullopt;
    EntryHeader header = seen.entry.header;
    header.queueNext = header.queuePrev = 0;
    header.databaseId = 0;
    header.oldWordList = header.newWordList = 0;
    header.repeatSlot = 0;
    header.whoCatSize = 0;
    header.rights = {};  // the people row compares them
    header.typeByte = Flags<TypeFlag>::FromBits(header.typeByte.Bits() & ~0x20);
    header.flagByte = Flags<EntryFlag>::FromBits(header.flagByte.Bits() & ~0x20);
    if (header.Type() == EntryType::Note)
        header.note.listOrder = {};
    return Hex(Encode(header));
}

struct CarriedRow {
    const char* name;
    Carried (*carried)(const Seen&, Form);
};

constexpr CarriedRow kCarried[] = {
    {"type", TypeRow},
    {"main date", MainDateRow},
    {"alarm", AlarmRow},
    {"advance notice", AdvanceNoticeRow},
    {"end", EndRow},
    {"task", TaskRow},
    {"stopwatch", StopwatchRow},
    {"address", AddressRow},
    {"text", TextRow},
    {"names", NamesRow},
    {"people", PeopleRow},
    {"recurrence", RecurrenceRow},
    {"the rest", RestRow},
};

/// The forms other than our own carry one name of each class: one of the entry's, when it has any.
std::optional<std::string> OneOfEach(const Seen& before, const Seen& after)
{
    const bool message = before.entry.header.Type() == EntryType::Message;
    if (!message && !before.assignees.empty() &&
        (after.assignees.size() != 1 || std::find(before.assignees.begin(), before.assignees.end(),
                                                  after.assignees[0]) == before.assignees.end()))
        return "assignees";
    const bool categoryOk =
        before.categories.empty()
            ? after.categories.empty()
            : after.categories.size() == 1 && std::find(before.categories.begin(), before.categories.end(),
                                                        after.categories[0]) != before.categories.end();
    if (!categoryOk)
        return "categories";
    return std::nullopt;
}

bool Travels(const Seen& seen, Form form)
{
    const EntryType type = seen.entry.header.Type();
    return form != Form::ILink || (type != EntryType::RUrezu && type != EntryType::Message);
}

/// The two texts around the place where they part, which is all that a long one needs to show.
std::string Parting(const std::string& expected, const std::string& got)
{
    const std::size_t at =
        std::mismatch(expected.begin(), expected.end(), got.begin(), got.end()).first - expected.begin();
    const std::size_t from = at > 24 ? at - 24 : 0;
    return "at " + std::to_string(at) + ": " + expected.substr(from, 60) + " came back as " +
           got.substr(from, 60);
}

/// What did not come back.
std::vector<std::string> Differences(const std::map<std::string, Seen>& before,
                                     const std::map<std::string, Seen>& after, Form form)
{
    std::vector<std::string> differences;
    for (const auto& [tag, was] : before) {
        const auto found = after.find(tag);
        if (!Travels(was, form)) {
            if (found != after.end())
                differences.push_back(tag + " came back, which the form does not carry");
            continue;
        }
        if (found == after.end()) {
            differences.push_back(tag + " is missing");
            continue;
        }
        const Seen& is = found->second;
        for (const CarriedRow& row : kCarried) {
            const Carried expected = row.carried(was, form);
            const Carried got = row.carried(is, form);
            if (expected && expected != got)
                differences.push_back(tag + " " + row.name + " " +
                                      Parting(*expected, got.value_or("nothing")));
        }
        if (form != Form::Own) {
            if (const auto names = OneOfEach(was, is))
                differences.push_back(tag + " " + *names + " came back wrong");
        }
    }
    for (const auto& [tag, is] : after) {
        if (!before.contains(tag))
            differences.push_back(tag + " came from nowhere");
    }
    return differences;
}

/// Every field that a type has, in the rows of the built-in orders, with the Task row for R-Urezu.
FieldOrders EveryFieldOrders()
{
    FieldOrders orders = DefaultAsciiOrders();
    FieldList& address = orders[static_cast<std::size_t>(EntryType::Address)];
    const auto end = std::find(address.begin(), address.end(), EntryFieldCode::None);
    *end = EntryFieldCode::EmailAddress;
    orders[static_cast<std::size_t>(EntryType::RUrezu)] = orders[static_cast<std::size_t>(EntryType::Task)];
    return orders;
}

constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4, 5, 20310312};
constexpr int kEntriesPerDatabase = 48;
constexpr std::string_view kFileApplication = "Intermediate File";

class RoundTrip : public TSandbox {
protected:
    void Open(const std::string& name, bool network)
    {
        station_.reset();
        const std::string directory = Path(name);
        ASSERT_TRUE(MakeDirectories(directory));
        station_.emplace(directory);
        if (network)
            ASSERT_TRUE(station_->CreateNetwork({"ANN", "BOB", "CY"}));
        else
            ASSERT_TRUE(station_->CreateSingleUser());
        gDatabase.services.views = &views_;
        SetNow(kTestNow);
    }

    /// Exports a random database in the form, imports the file into an empty one and gives what did not
    /// come back.
    std::vector<std::string> Travel(std::uint32_t seed, Form form, bool network)
    {
        const std::string round =
            std::to_string(seed) + "-" + std::to_string(static_cast<int>(form)) + (network ? "N" : "S");
        Open("FROM" + round + "/", network);
        AddRandomNames(gDatabase);
        EXPECT_TRUE(FillRandomDatabase(seed, kEntriesPerDatabase));
        const std::map<std::string, Seen> before = SeeAll(gDatabase);
        const std::vector<std::string> listsBefore = ListsOf(gDatabase);
        const std::string file = Path("OUT" + round +
                                      (form == Form::Own ? ".EXP"
                                       : IsAscii(form)   ? ".ASC"
                                                         : ""));
        Export(form, file);

        Open("TO" + round + "/", network);
        if (form != Form::Own)
            AddRandomNames(gDatabase);  // the other forms find names, and never add them
        Import(form, file);
        EXPECT_THAT(user_.TakeTexts(), IsEmpty()) << NameOf(form);
        EXPECT_TRUE(CheckConsistency(gDatabase)) << NameOf(form);
        if (form == Form::Own) {
            EXPECT_EQ(ListsOf(gDatabase), listsBefore);
        }
        return Differences(before, SeeAll(gDatabase), form);
    }

    void Export(Form form, const std::string& path)
    {
        TExportRun run(gDatabase, progress_);
        run.which = ExportChoice::All;
        for (const auto& [record, entry] : ReadAllStoredEntries(gDatabase.engine))
            run.exportSet.Add(static_cast<int>(record));
        run.allNames = form == Form::Own;
        if (form == Form::AsciiEveryField)
            run.asciiOrders = EveryFieldOrders();
        if (form == Form::ILink) {
            SetFiles(path);
            EXPECT_TRUE(RunILinkExport(run, *translator_, prompts_, target_));
            return;
        }
        const auto file = gFileTable.Open(path, OpenMode::CreateOrEmpty);
        ASSERT_TRUE(file);
        const RunOutcome outcome = form == Form::Own ? WriteExportFile(run, *file) : ExportAscii(run, *file);
        EXPECT_EQ(outcome, RunOutcome::Completed) << NameOf(form);
        EXPECT_TRUE(gFileTable.Close(*file));
    }

    void Import(Form form, const std::string& path)
    {
        if (form == Form::ILink) {
            SetFiles(path);
            EXPECT_TRUE(RunILinkImport(gDatabase, progress_, prompts_, *translator_, target_));
            return;
        }
        const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
        ASSERT_TRUE(file);
        if (form == Form::Own) {
            TOwnImport run(gDatabase, prompts_, progress_);
            EXPECT_TRUE(run.ImportExportFile(*file));
        } else {
            AsciiImportOptions options;
            if (form == Form::AsciiEveryField)
                options.orders = EveryFieldOrders();
            EXPECT_TRUE(ImportAscii(gDatabase, progress_, *file, path, options));
            EXPECT_FALSE(FileExists(AsciiLogPath(path).value_or(path))) << "no line was rejected";
        }
        gFileTable.Close(*file);
    }

    void SetFiles(const std::string& path)
    {
        if (!translator_) {
            ASSERT_EQ(TTranslator::StartUp(std::string(), translator_), 0);
            std::vector<ILinkAppNode> applications;
            ASSERT_EQ(translator_->GetAppList(applications), 0);
            const auto found = std::find_if(applications.begin(), applications.end(),
                                            [](const ILinkAppNode& a) { return a.name == kFileApplication; });
            ASSERT_NE(found, applications.end());
            target_.application = *found;
        }
        for (std::size_t kind = 0; kind < kILinkKinds.size(); ++kind)
            target_.files[kind] = path + "." + std::to_string(kind);
    }

    /// In network databases, and with one seed in single-user ones.
    void Check(Form form)
    {
        for (const std::uint32_t seed : kSeeds) {
            for (const bool network : {true, false}) {
                if (!network && seed != kSeeds[0])
                    continue;
                SCOPED_TRACE("seed " + std::to_string(seed) + (network ? "" : ", single-user"));
                EXPECT_THAT(Travel(seed, form, network), IsEmpty()) << NameOf(form);
            }
        }
    }

    std::optional<TWorkstation> station_;
    TViews views_;
    TTransferProgress progress_;
    TTransferPrompts prompts_;
    std::unique_ptr<TTranslator> translator_;
    ILinkTarget target_;
};

TEST_F(RoundTrip, OurOwnFileCarriesEverything)
{
    Check(Form::Own);
}

TEST_F(RoundTrip, AsciiCarriesTheFieldsOfItsOrders)
{
    Check(Form::Ascii);
    Check(Form::AsciiEveryField);
}

TEST_F(RoundTrip, TheIntermediateFileCarriesItsFieldsAndSeries)
{
    Check(Form::ILink);
}

}  // namespace
}  // namespace qv
