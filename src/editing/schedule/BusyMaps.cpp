/*
 * Turns the entries a source hands over day by day into quarter-hour maps of when each chosen
 * person is busy or booked twice, and joins the included people's busy maps into one union per day
 * row. Reset sizes the arrays for its people and rows, and the other methods index into that
 * layout. Gather moves the first day if the mode asks for it, decides which rows can be kept, then
 * clears and refills the others through GatherDay and UnionDay. The flag complete_ ties this
 * together: only while it is set may rows be shifted or unions rebuilt without reading entries
 * again.
 */
#include "editing/schedule/BusyMaps.h"

#include <algorithm>

namespace qv {

namespace {

const TDayMap kFreeDay{};

bool IsPersonal(const PersonRow& person)
{
    return person.kind == WhoCatKind::PersonalAssigneeNames;
}

}  // namespace

AssigneeSet AssigneesOf(const PersonRow& person)
{
    WhoCatBitmap only;
    WhoCatSetBit(only, {person.kind, person.item});
    return only.assignees;
}

std::vector<PersonRow> ChoosePeople(const AssigneeSet& selected, bool notOperator,
                                    const AssigneeSet& existing, std::span<const int> sharedOrder,
                                    std::span<const int> personalOrder)
{
    // The complement also sets bits for numbers that carry no name, so it is masked with the
    // existing ones: with 1 selected out of 1, 2 and 5, NOT chooses 2 and 5.
    const AssigneeSet chosen = notOperator ? ~selected & existing : selected;
    std::vector<PersonRow> people;
    for (const int item : sharedOrder)
        if (item >= 0 && chosen.sharedNames.Has(item))
            people.push_back({WhoCatKind::SharedAssigneeNames, item, true});
    for (const int item : personalOrder)
        if (item >= 0 && chosen.personalNames.Has(item))
            people.push_back({WhoCatKind::PersonalAssigneeNames, item, true});
    return people;
}

bool AssigneesConcern(const PersonRow& person, const AssigneeSet& assignees, bool ownedByCurrentMember,
                      const AssigneeSet& groupsOfPerson)
{
    if (IsPersonal(person))
        return ownedByCurrentMember && (assignees.personalNames.Has(person.item) ||
                                        assignees.personalGroups.Intersects(groupsOfPerson.personalGroups));
    return assignees.sharedNames.Has(person.item) ||
           assignees.sharedGroups.Intersects(groupsOfPerson.sharedGroups);
}

void TBusyMaps::SetFirstDay(PackedDateTime day)
{
    // Compared before firstDay_ is overwritten, and without minutes, so another time on the same
    // day keeps the gathered rows valid.
    if (day.DateOnly() != firstDay_)
        complete_ = false;
    firstDay_ = day.DateOnly();
}

void TBusyMaps::Reset(int rows, std::vector<PersonRow> people)
{
    // Gather clamps the page to between 1 and dayRows_, which needs an upper bound of at least 1.
    dayRows_ = std::max(rows, 1);
    people_ = std::move(people);
    for (PersonRow& person : people_)
        person.included = true;
    unions_.assign(static_cast<std::size_t>(dayRows_), TDayMap{});
    // One flat array, each person's rows side by side: with 3 people and 7 rows it holds 21 maps,
    // and person 2, row 3 is at 2 * 7 + 3 = 17.
    busy_.assign(people_.size() * static_cast<std::size_t>(dayRows_), TDayMap{});
    clash_.assign(busy_.size(), TDayMap{});
    complete_ = false;
}

const TDayMap& TBusyMaps::Union(int row) const
{
    return row >= 0 && row < dayRows_ ? unions_[static_cast<std::size_t>(row)] : kFreeDay;
}

const TDayMap& TBusyMaps::Busy(int person, int row) const
{
    return Valid(person, row) ? busy_[Index(person, row)] : kFreeDay;
}

const TDayMap& TBusyMaps::Clash(int person, int row) const
{
    return Valid(person, row) ? clash_[Index(person, row)] : kFreeDay;
}

void TBusyMaps::Include(int person, bool included)
{
    if (person < 0 || person >= PersonCount())
        return;
    people_[static_cast<std::size_t>(person)].included = included;
    // The unions come from the busy maps already held, so no source is needed and complete_ stays
    // as it was.
    for (int row = 0; row < dayRows_; ++row)
        UnionDay(row);
}

void TBusyMaps::UnionDay(int row)
{
    TDayMap& day = unions_[static_cast<std::size_t>(row)];
    // The union is rebuilt from nothing because OR-ing can only add slots; an excluded person's
    // time could not be taken out of it.
    day.Clear();
    for (int person = 0; person < PersonCount(); ++person)
        if (people_[static_cast<std::size_t>(person)].included)
            day |= busy_[Index(person, row)];
}

// Moving the rows by one day keeps what the other rows hold; the row that comes in is cleared and gathered.
void TBusyMaps::ShiftRows(int by)
{
    // Shifts one run of dayRows_ maps starting at base, looking only at the sign of by. Rows a b c
    // d become b c d and an empty one for a later day, or an empty one and a b c for an earlier
    // day; the second overlaps to the right and so must move backward.
    const auto shift = [&](std::vector<TDayMap>& maps, std::size_t base) {
        const auto begin = maps.begin() + static_cast<std::ptrdiff_t>(base);
        const auto end = begin + dayRows_;
        if (by > 0) {
            std::move(begin + 1, end, begin);
            *(end - 1) = TDayMap{};
        } else {
            std::move_backward(begin, end - 1, end);
            *begin = TDayMap{};
        }
    };
    // A single row has no neighbour to take over; its busy and clash maps are cleared by
    // GatherDay.
    if (dayRows_ < 2) {
        unions_.assign(unions_.size(), TDayMap{});
        return;
    }
    shift(unions_, 0);
    for (int person = 0; person < PersonCount(); ++person) {
        shift(busy_, Index(person, 0));
        shift(clash_, Index(person, 0));
    }
}

void TBusyMaps::GatherDay(int row, TBusyEntrySource& source)
{
    for (int person = 0; person < PersonCount(); ++person) {
        BusyAt(person, row).Clear();
        ClashAt(person, row).Clear();
    }
    while (const std::optional<BusyEntry> entry = source.Next()) {
        const SlotSpan span = EntrySlots(entry->startMinute, entry->durationMinutes, entry->multiDay);
        // 96 * 15 = 1440. This must come before the check for an empty span, which such an entry
        // also has, or DropUntimed would not be reached.
        if (!entry->multiDay && entry->startMinute >= kSlotsPerDay * kMinutesPerSlot) {
            source.DropUntimed();
            continue;
        }
        if (span.IsEmpty())
            continue;
        for (int person = 0; person < PersonCount(); ++person) {
            // Concerns speaks of the entry Next gave last, so every person is asked before the
            // loop fetches another.
            if (!source.Concerns(people_[static_cast<std::size_t>(person)]))
                continue;
            TDayMap& busy = BusyAt(person, row);
            TDayMap& clash = ClashAt(person, row);
            for (int slot = span.first; slot < span.last; ++slot) {
                // Tested before the slot is set, so only a second booking clashes: 9:00-10:00
                // takes slots 36-39, 9:30-10:30 takes 38-41, and 38 and 39 clash.
                if (busy.IsSet(slot))
                    clash.Set(slot);
                busy.Set(slot);
            }
        }
    }
}

bool TBusyMaps::Gather(RefreshMode mode, int shownRows, TBusyEntrySource& source)
{
    // With stale rows this mode falls through to the default case below and reads every row.
    if (mode == RefreshMode::UnionsOnly && complete_) {
        for (int row = 0; row < dayRows_; ++row)
            UnionDay(row);
        return true;
    }
    const int page = std::clamp(shownRows, 1, dayRows_);
    int from = 0;
    int to = dayRows_;
    switch (mode) {
    case RefreshMode::NextPage:
        DateAdd(firstDay_, page, DateUnit::Days);
        break;
    case RefreshMode::PreviousPage:
        DateSubtract(firstDay_, page, DateUnit::Days);
        break;
    case RefreshMode::DayLater:
    case RefreshMode::DayEarlier: {
        const bool later = mode == RefreshMode::DayLater;
        if (later)
            DateAdd(firstDay_, 1, DateUnit::Days);
        else
            DateSubtract(firstDay_, 1, DateUnit::Days);
        // Rows left stale by a stopped gathering must not be carried to other dates.
        if (complete_) {
            ShiftRows(later ? 1 : -1);
            // Only the row that came in is read: with 7 rows that is row 6 for a later day and row
            // 0 for an earlier one.
            from = later ? dayRows_ - 1 : 0;
            to = from + 1;
        }
        break;
    }
    default:
        break;
    }

    PackedDateTime day = firstDay_;
    DateAdd(day, from, DateUnit::Days);
    // Cleared before the source is used, since firstDay_ may already have moved and a failure
    // would leave rows that belong to other dates.
    complete_ = false;
    if (!source.Begin(day))
        return false;
    bool ok = true;
    int row = from;
    for (; row < to; ++row) {
        if (!source.SeekDay(day)) {
            ok = false;
            break;
        }
        GatherDay(row, source);
        UnionDay(row);
        ++gatheredRows_;
        DateAdd(day, 1, DateUnit::Days);
        // Asked only while rows remain, so a gathering that has read its last row still counts as
        // complete.
        if (row + 1 < to && source.ShouldYield()) {
            ++row;
            break;
        }
    }
    source.End();
    // An early stop returns true but leaves complete_ false, so a caller tells it from a finished
    // gathering by IsComplete.
    complete_ = ok && row == to;
    return ok;
}

}  // namespace qv
