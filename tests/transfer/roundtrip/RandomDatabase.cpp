/*
 * Fills a database with names, groups and random entries for tests that need varied contents.
 * AddRandomNames comes first and works on the session it is given; FillRandomDatabase then draws
 * entries from a seed and stores them in gDatabase, assigning items that it finds by those names.
 * An entry's text opens with a tag such as "#12;" that TagOf reads back. The choices come from one
 * generator, so an added, removed or reordered draw changes what follows it.
 */
#include "RandomDatabase.h"

#include "entries/Entry.h"
#include "entries/save/AdvanceRecurrence.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "support/Entries.h"
#include "support/Workstation.h"

#include <optional>
#include <random>

namespace qv {
namespace {

struct NameOfList {
    WhoCatKind kind;
    const char* name;
    const char* description;
    const char* groupOf = nullptr;  ///< a group of the same class that holds the name
    bool isResource = false;
};

// A group has to stand before the names that belong to it, because AddRandomNames looks the group
// up as soon as it has added the name.
constexpr NameOfList kNames[] = {
    {WhoCatKind::PersonalAssigneeGroups, "Family", "Those at home"},
    {WhoCatKind::PersonalAssigneeNames, "Aunt May", "", "Family"},
    {WhoCatKind::PersonalAssigneeNames, "Doctor", "Dr. M\xFCller, \"Praxis\"", "Family"},
    {WhoCatKind::SharedAssigneeGroups, "Sales Team", "North and south"},
    {WhoCatKind::SharedAssigneeNames, "Room 101", "Second floor", "Sales Team", true},
    {WhoCatKind::SharedAssigneeNames, "Projector", "", nullptr, true},
    {WhoCatKind::PersonalCategoryGroups, "Leisure", ""},
    {WhoCatKind::PersonalCategoryNames, "Hobby", "Weekends", "Leisure"},
    {WhoCatKind::PersonalCategoryNames, "Caf\xE9", ""},
    {WhoCatKind::SharedCategoryGroups, "Business", "All that pays"},
    {WhoCatKind::SharedCategoryNames, "Work", "", "Business"},
    {WhoCatKind::SharedCategoryNames, "Travel", "Trips and fares", "Business"},
    {WhoCatKind::SharedCategoryNames, "Headquarters", "A name of all twelve characters"},
};

/// The members besides the first, as the tests make them.
constexpr MemberNumber kOtherMembers[] = {3, 4};

const std::string kWords[] = {"meeting", "call",     "\"quoted\"", "it's",        "caf\xE9",
                              "\x80 40", "na\xEFve", "tab\there",  "line\nbreak", "\xC4rger",
                              "\xDF",    "a,b",      "del\x7F"};

class TRandomEntries {
public:
    TRandomEntries(std::uint32_t seed) : random_(seed) {}

    // Stops at the first entry that cannot be stored and leaves the earlier ones in place.
    // network_ must be set before LoadItems, which asks for it. With fewer than eight entries not
    // every pattern is forced.
    bool Fill(int entries)
    {
        network_ = gDatabase.header.IsNetworkDatabase();
        LoadItems();
        // A series of each kind of pattern first, then whatever the seed gives.
        for (int n = 0; n < entries; ++n) {
            forcedPattern_ = n < kPatternKinds ? std::optional<int>(n) : std::nullopt;
            if (!AddOne(n))
                return false;
        }
        return true;
    }

private:
    // Gives 0 to bound - 1, so bound must be at least 1.
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    bool OneIn(int chances) { return Below(chances) == 0; }

    void LoadItems()
    {
        (void)WhoCatLoadLists(gDatabase, kAllKinds, LockType::None);
        for (const NameOfList& name : kNames) {
            if (const auto item = gDatabase.lists.Find(WhoCatKindMask(name.kind), name.name))
                items_.push_back(*item);
        }
        for (const MemberNumber member : kOtherMembers) {
            if (network_)
                items_.push_back({WhoCatKind::SharedAssigneeNames, member});
        }
    }

    /// Mostly within a few years of today, now and then from much earlier or later.
    PackedDateTime Day()
    {
        // One date in eight is drawn from 1960 to 2098, the others from 2029 to 2034.
        const bool far = OneIn(8);
        PackedDateTime date = far ? PackedDateTime(1960, 1, 1) : PackedDateTime(2029, 1, 1);
        (void)DateAdd(date, Below(far ? 139 * 365 : 6 * 365), DateUnit::Days);
        return date;
    }
    /// Not after the test's today.
    PackedDateTime PastDay()
    {
        PackedDateTime date = kTestNow.DateOnly();
        (void)DateAdd(date, -1 - Below(400), DateUnit::Days);
        return date;
    }
    // Steps of five minutes from 0:00 to 19:55, since 5 * 239 is 1195.
    int Minute() { return 5 * Below(20 * 12); }

    std::string Text(int n)
    {
        std::string text = "#" + std::to_string(n) + ";";
        // Now and then a long one, up to nearly the most that an entry holds.
        const int words = OneIn(12) ? 4000 + Below(6000) : Below(12);
        // Every ninth word starts a new line. The words average about five characters, so the
        // longest draw of 9999 words comes to some 61,000 characters with the separators.
        for (int i = 0; i < words; ++i)
            text += (i % 9 == 8 ? "\n" : " ") + kWords[static_cast<std::size_t>(Below(std::size(kWords)))];
        return text;
    }

    std::string Letters(std::size_t longest)
    {
        std::string word;
        const std::size_t length = OneIn(4) ? longest : static_cast<std::size_t>(Below(longest + 1));
        // Every seventh character is a space. Of the rest, one in thirty is a quote, a comma, a
        // tab or an ampersand, and one in nine of the others is a byte from 0xE0 to 0xFB.
        for (std::size_t i = 0; i < length; ++i)
            word += i % 7 == 6  ? ' '
                    : OneIn(30) ? "\",\t&"[Below(4)]
                                : static_cast<char>(OneIn(9) ? 0xE0 + Below(28) : 'a' + Below(26));
        return word;
    }

    void Assign(EntryBuffers& entry)
    {
        if (entry.header.Type() == EntryType::Message)
            return;
        // Up to three draws; a repeated item sets the same bit again. items_ must not be empty
        // here, as Below needs a bound of at least 1.
        for (int i = Below(4); i > 0; --i)
            WhoCatSetBit(entry.whoCat.items, items_[static_cast<std::size_t>(Below(items_.size()))]);
    }

    void Notices(EntryBuffers& entry)
    {
        // Needs the main date to be set already: the alarm takes its day from it, with a time of
        // its own.
        if (!entry.header.mainDate.IsDated())
            return;
        if (OneIn(2))
            entry.header.alarm = entry.header.mainDate.WithMinute(Minute());
        if (OneIn(2))
            entry.header.advanceNotice = {1 + Below(30), static_cast<DateUnit>(Below(4))};
    }

    RecurrencePattern Pattern(PackedDateTime first)
    {
        const int weekday = 1 + Below(7);
        const int which = OneIn(4) ? RecurrencePattern::kLast : 1 + Below(4);
        switch (forcedPattern_.value_or(Below(kPatternKinds))) {
        case 0:
            return {RecurrenceKind::Weekly, 0, 1 + Below(RecurrencePattern::kEveryWeekday)};
        case 1:
            // The parity comes from the first day, so that the series runs in the week it starts
            // in.
            return {RecurrenceKind::BiWeekly, IsOddWeek(first) ? 1 : 0,
                    1 + Below(RecurrencePattern::kEveryWeekday)};
        case 2:
            // Day 28 is the highest that every month has.
            return {RecurrenceKind::Monthly, 0, 1 + Below(28)};
        case 3:
            return {RecurrenceKind::Monthly, weekday, which};
        case 4:
            return {RecurrenceKind::Quarterly, 0, 1 + Below(28)};
        case 5:
            // A quarter has about 13 weeks, so a weekday can be counted up to 13 in it.
            return {RecurrenceKind::Quarterly, weekday, OneIn(3) ? which : 1 + Below(13)};
        case 6:
            return {RecurrenceKind::Yearly, 1 + Below(12), 1 + Below(28)};
        default:
            // The middle value packs which weekday of the month, 1 to 4, above the month: the
            // second one in March gives 2 * 16 + 3 = 35.
            return {RecurrenceKind::Yearly, (1 + Below(4)) * 16 + 1 + Below(12), weekday};
        }
    }

    /// A series from the entry's main date, which it keeps as its first day.
    void Recur(EntryBuffers& entry)
    {
        const PackedDateTime first = entry.header.mainDate.DateOnly();
        PackedDateTime last = first;
        (void)DateAdd(last, 90 + Below(600), DateUnit::Days);
        // A third of the series run to MaxDate, the others end 90 to 689 days after the first day.
        entry.recurrence = {Pattern(first), first, OneIn(3) ? MaxDate : last};
    }

    void Schedule(EntryBuffers& entry)
    {
        const PackedDateTime day = Day();
        entry.header.mainDate = day.WithMinute(OneIn(5) ? kNoTime : Minute());
        // Multi-day entries are ruled out while a pattern is forced, because both use the
        // recurrence field.
        if (!forcedPattern_ && OneIn(5)) {
            const int days = 1 + Below(6);
            PackedDateTime last = day;
            (void)DateAdd(last, days, DateUnit::Days);
            RecurrencePattern span = RecurrencePattern::Daily();
            span.SetPriority(kNoPriority);
            span.SetType(EntryType::Schedule);
            entry.recurrence = {span, day, last};
            // Twice the number of days, an even value: 3 days give 6. A length in minutes is
            // stored odd, as 90 minutes become 181.
            entry.header.schedule.end = static_cast<std::uint16_t>(2 * days);
        } else {
            const int begin = entry.header.mainDate.Minute();
            // At most 36 steps of five minutes, and no more than are left before midnight: a start
            // at 19:55 can last until 22:55.
            if (begin != kNoTime && OneIn(2))
                entry.header.schedule.end =
                    ScheduleFields::EndAfter(5 * (1 + Below(std::min(36, (kMinutesPerDay - begin) / 5))));
            if (forcedPattern_ || OneIn(3))
                Recur(entry);
        }
        // Must precede the step below, which keeps whatever minute the alarm has by now and puts
        // in the first day even if no alarm was drawn.
        Notices(entry);
        // As the entry dialog does: a multi-day entry's first day is the date part of its alarm field.
        if (entry.header.IsMultiDay())
            entry.header.alarm = day.WithMinute(entry.header.alarm.Minute());
    }

    void Task(EntryBuffers& entry)
    {
        constexpr std::uint8_t kPriorities[] = {kHighPriority, 1, 5, 9, 20, 37, kLowPriority, kNoPriority};
        const bool dated = !OneIn(3);
        entry.header.mainDate = dated ? Day().WithMinute(kNoTime) : PackedDateTime().WithMinute(kNoTime);
        entry.header.task.priority = kPriorities[Below(std::size(kPriorities))];
        if (OneIn(3)) {
            entry.header.typeByte.Set(TypeFlag::Finished);
            entry.header.task.finished = PastDay().WithMinute(kFinishedMinute);
        }
        // A series needs a first day, so an undated task gets none.
        if (dated && OneIn(5))
            Recur(entry);
        Notices(entry);
    }

    void RUrezu(EntryBuffers& entry)
    {
        // Everything a task may have applies here too. The stopwatch is added on top, its tenths
        // in multiples of ten up to 29990.
        Task(entry);
        entry.header.task.stopwatchStart = PastDay().WithMinute(Minute());
        entry.header.task.stopwatchTenths = 10 * Below(3000);
        if (OneIn(2))
            entry.header.typeByte.Set(TypeFlag::StopwatchStopped);
    }

    void AddressOf(EntryBuffers& entry)
    {
        Address& address = entry.address;
        for (const AddressField& field : kAddressFields)
            address.*field.member = Letters(field.maxLength);
        // Set after the loop, which would overwrite it. The else keeps this step from marking both
        // names of one address.
        if (OneIn(4))
            address.last = EmptyNameMarker;
        else if (OneIn(4))
            address.first = EmptyNameMarker;
        for (Phone& phone : address.phones) {
            phone.number =
                OneIn(3) ? "" : "555 " + std::to_string(1000 + Below(9000)) + (OneIn(3) ? ":Desk" : "");
            phone.dialCode = static_cast<std::int8_t>(Below(10) - 1);
        }
        if (OneIn(4)) {
            entry.header.mainDate = Day().WithMinute(kNoTime);
            Notices(entry);
        }
    }

    void Message(EntryBuffers& entry)
    {
        // The 2 must follow the number of elements in kOtherMembers.
        entry.whoCat.recipients.members = MemberSet::Of({kOtherMembers[Below(2)]});
    }

    bool AddOne(int n)
    {
        constexpr EntryType kTypes[] = {EntryType::Schedule, EntryType::Schedule, EntryType::Task,
                                        EntryType::RUrezu,   EntryType::Address,  EntryType::Note,
                                        EntryType::Message};
        EntryType type = forcedPattern_ ? EntryType::Schedule : kTypes[Below(std::size(kTypes))];
        if (type == EntryType::Message && !network_)
            type = EntryType::Note;  // messages go between members
        std::string text = Text(n);
        const RecordId record = AddEntry(type, text, [&](EntryBuffers& entry) {
            switch (type) {
            case EntryType::Schedule:
                Schedule(entry);
                break;
            case EntryType::Task:
                Task(entry);
                break;
            case EntryType::RUrezu:
                RUrezu(entry);
                break;
            case EntryType::Address:
                AddressOf(entry);
                break;
            case EntryType::Note:
                if (OneIn(2))
                    entry.header.mainDate = Day().WithMinute(kNoTime);
                Notices(entry);
                break;
            default:
                Message(entry);
                break;
            }
            Assign(entry);
        });
        if (record == 0)
            return false;
        return ExcludeSome(record);
    }

    /// Takes one or two of the first occurrences but the first out of a series.
    bool ExcludeSome(RecordId record)
    {
        TEntry entry = ReadEntry(record);
        // A multi-day entry also uses the recurrence field but has no occurrences to take out. One
        // series in three stays whole.
        if (!entry.buffers.recurrence.IsSeries() || entry.IsMultiDay() || OneIn(3))
            return true;
        const auto series = gDatabase.repeatTable.ReadSeries(entry.SeriesOf());
        if (!series)
            return false;
        PackedDateTime day = entry.buffers.recurrence.first;
        int seen = 0;
        // The day moves on before the test, so the first day itself is not considered. The next
        // occurrence is only counted; the second and third after it are reached at counts 2 and 3
        // and taken out. A weekly series from the 1st keeps the 8th and loses the 15th and 22nd.
        // One with fewer than two occurrences in these 400 days loses none.
        for (int i = 0; i < 400 && seen < 3; ++i) {
            (void)DateAdd(day, 1, DateUnit::Days);
            if (series->OccursOn(day) && ++seen >= 2) {
                // Read again for each removal, since the one before may have changed the stored
                // entry.
                TEntry current = ReadEntry(record);
                if (!AdvanceRecurrence(current, day.WithMinute(entry.Header().mainDate.Minute())))
                    return false;
            }
        }
        return true;
    }

    // Has to match the cases of Pattern, which are 0 to 6 and the default. Fill forces each number
    // once, given enough entries.
    static constexpr int kPatternKinds = 8;

    std::mt19937 random_;
    std::vector<WhoCatItem> items_;
    std::optional<int> forcedPattern_;
    bool network_ = true;
};

}  // namespace

void AddRandomNames(TDatabaseSession& session)
{
    for (const NameOfList& name : kNames) {
        const WhoCatResult added = WhoCatFindOrAdd(session, {.kind = name.kind,
                                                             .name = name.name,
                                                             .description = name.description,
                                                             .skipRights = true,
                                                             .isResource = name.isResource});
        if (!added.HasItem() || name.groupOf == nullptr)
            continue;
        (void)WhoCatLoadLists(session, kAllKinds, LockType::None);
        // The lists were reloaded just before, so that the lookup sees the group as it is stored
        // now. Personal and shared groups are both searched, within the name's own class.
        const WhoCatKindMask groups =
            (name.kind == WhoCatKind::PersonalAssigneeNames || name.kind == WhoCatKind::SharedAssigneeNames)
                ? WhoCatKindMask{WhoCatKind::PersonalAssigneeGroups, WhoCatKind::SharedAssigneeGroups}
                : WhoCatKindMask{WhoCatKind::PersonalCategoryGroups, WhoCatKind::SharedCategoryGroups};
        const auto group = session.lists.Find(groups, name.groupOf);
        if (!group)
            continue;
        // The membership is written back whole, so the present members are read first and one bit
        // is added. Family thus ends up with both Aunt May and Doctor.
        WhoCatBitmap partners = session.lists.WhoCatGetMembership(*group);
        WhoCatSetBit(partners, added.item);
        (void)WhoCatSetMembership(session, *group, partners);
    }
    // A member's name in a shared group, too.
    if (!session.header.IsNetworkDatabase())
        return;
    (void)WhoCatLoadLists(session, kAllKinds, LockType::None);
    if (const auto team =
            session.lists.Find(WhoCatKindMask(WhoCatKind::SharedAssigneeGroups), "Sales Team")) {
        WhoCatBitmap partners = session.lists.WhoCatGetMembership(*team);
        WhoCatSetBit(partners, {WhoCatKind::SharedAssigneeNames, kOtherMembers[0]});
        (void)WhoCatSetMembership(session, *team, partners);
    }
}

bool FillRandomDatabase(std::uint32_t seed, int entries)
{
    return TRandomEntries(seed).Fill(entries);
}

// The semicolon belongs to the tag, so "#1;" is not the start of "#12;". A text without a leading
// # or without a semicolon gives an empty string.
std::string TagOf(const std::string& text)
{
    if (text.empty() || text[0] != '#')
        return {};
    const auto end = text.find(';');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace qv
