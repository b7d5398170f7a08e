/*
 * Finds the Schedule entries that share an assignee with a given entry and collide with it in
 * time. FindConflicts turns away entries that cannot collide, widens the assignees and has the
 * candidates picked by them. TConflictSearch then makes two walks, first through the date index
 * and then through the repeat table, with different tests for a single entry and for a series. An
 * empty optional means that the check failed, an empty list that it found no conflict.
 */
#include "editing/conflicts/ConflictCheck.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/people/WhoCatLists.h"
#include "search/filter/ItemSets.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/userdef/Preferences.h"

namespace qv {
namespace {

/// What the tests need of one Schedule entry.
struct Timing {
    int start = kNoTime;
    std::uint16_t end = 0;  ///< the end word

    bool HasTime() const { return start != kNoTime; }
    // An odd end word means that the entry ends on its own day, an even one from 2 up that it runs
    // over several days. Zero is neither, so the two tests are not opposites.
    bool EndsSameDay() const { return end % 2 == 1; }
    bool IsMultiDay() const { return end % 2 == 0 && end >= 2; }
};

Timing TimingOf(const EntryHeader& header)
{
    return {header.mainDate.Minute(), header.schedule.end};
}

/// The index keys of Schedule entries carry the minute plus one, and 0 for no time.
int StartOfKey(const IndexKey& key)
{
    const int minute = GetKeyDate(key).Minute();
    return minute == 0 ? kNoTime : minute - 1;
}

// Puts the earlier start first, because TimesOverlap looks only at the end of the first one. On
// equal starts the flag says whose end counts, and callers rely on this to know when they need the
// candidate's end at all.
bool OverlapsInOrder(const Timing& a, const Timing& b, bool aFirstOnTies)
{
    if (a.start < b.start || (a.start == b.start && aFirstOnTies))
        return TimesOverlap(a.start, a.end, b.start);
    return TimesOverlap(b.start, b.end, a.start);
}

bool OverlapsByDate(PackedDateTime firstA, PackedDateTime lastA, PackedDateTime firstB, PackedDateTime lastB)
{
    // Both ends belong to their ranges, so a range that ends on the 5th overlaps one that starts
    // on the 5th.
    return CompareDates(firstA, lastB) <= 0 && CompareDates(firstB, lastA) <= 0;
}

/// One run of the check. The walks go through the Schedule entries' date index and through the repeat
/// table, and pass over everything that is not a candidate.
class TConflictSearch {
public:
    // The members are initialised in the order of their declaration, so session_ has to stay
    // declared before reader_, which is built from it. Candidates are read into reader_, apart
    // from the entry under test.
    TConflictSearch(TEntry& entry, TEntryBitmap candidates, RecordId splitFrom)
        : entry_(entry), splitFrom_(splitFrom), session_(entry.Session()), candidates_(std::move(candidates)),
          reader_(session_, ViewType::None), ours_(TimingOf(entry.Header()))
    {
    }

    std::optional<std::vector<RecordId>> Run()
    {
        // The batch stays in scope through both walks and has to hold before either begins.
        const TOccurrenceBatch batch(session_.repeatTable);
        if (!batch)
            return std::nullopt;
        if (entry_.buffers.recurrence.IsSeries()) {
            if (!WalkIndexForSeries())
                return std::nullopt;
            WalkRepeatTableForSeries();
        } else {
            if (!WalkIndexForSingle())
                return std::nullopt;
            WalkRepeatTableForSingle();
        }
        std::vector<RecordId> found;
        for (const int record : found_.Elements())
            found.push_back(record);
        return found;
    }

private:
    bool IsCandidate(RecordId record) const
    {
        // The entry itself and the one it is split from are no conflicts. The range tests come
        // before Has, so the bitmap is asked only about numbers within its capacity.
        return record != entry_.recordId && record != splitFrom_ && record > 0 &&
               record < TEntryBitmap::kCapacity && candidates_.Has(record);
    }

    // The hits go into a bitmap, so an entry met several times, or in both walks, is reported
    // once.
    void Found(RecordId record) { found_.Add(record); }

    /// The candidate's header, or nothing when it cannot be read; the error goes with it.
    std::optional<EntryHeader> ReadCandidate(RecordId record)
    {
        // An unreadable candidate is passed over and does not fail the whole check.
        const TKeepError keep;
        if (!reader_.Read(record, ReadMode::Header, LockType::None))
            return std::nullopt;
        return reader_.Header();
    }

    /// Walks the timed keys of the Schedule entries from the day on, until `visit` says stop.
    template <class Visit>
    bool WalkIndex(PackedDateTime from, Visit visit)
    {
        TKeyIndex& keys = session_.keyIndex;
        // The current index is noted before the walk turns to the schedule dates, so that the
        // caller's position in another index kind can be selected again afterwards.
        const auto previous = keys.CurrentIndex();
        const TIndexLock lock(keys, IndexKind::ScheduleDate, LockType::Read);
        if (!lock)
            return false;
        bool stopped = false;
        for (auto item = keys.Find(MakeDayKey(from), Skip::Nothing); item && !stopped;
             item = keys.Next(Skip::Nothing))
            stopped = !visit(*item);
        // A walk that the visitor stopped has succeeded. Otherwise the keys ran out, and
        // ClearEndOfIndex decides whether that counts as success.
        const bool walked = stopped || ClearEndOfIndex();
        if (previous && previous != IndexKind::ScheduleDate) {
            const TKeepError keep;
            (void)keys.Select(*previous);
        }
        return walked;
    }

    template <class Visit>
    void WalkRepeatTable(Visit visit)
    {
        const TRepeatTable& table = session_.repeatTable;
        for (int position = 0; position < table.Count(); ++position) {
            const auto series = table.GetSeriesAt(position);
            if (!series || series->key.Type() != EntryType::Schedule)
                continue;
            const RecordId record = series->key.entry;
            // Type and candidacy are tested first, so that headers are read only for entries that
            // can matter.
            if (!IsCandidate(record))
                continue;
            if (const auto header = ReadCandidate(record))
                visit(record, *series, TimingOf(*header));
        }
    }

    // An entry of one day.

    bool WalkIndexForSingle()
    {
        const PackedDateTime day = entry_.Header().mainDate;
        return WalkIndex(day, [&](const IndexItem& item) {
            // The keys come in date order, so the first one of a later day ends the walk.
            if (CompareDates(GetKeyDate(item.key), day) > 0)
                return false;
            const int start = StartOfKey(item.key);
            if (!ours_.HasTime() || start == kNoTime || !IsCandidate(item.entry))
                return true;
            Timing theirs{start, 0};
            // Only a candidate that starts earlier needs its end, and so its header. If it starts
            // with ours or later, our own end decides and the 0 in theirs is never looked at.
            if (start < ours_.start) {
                const auto header = ReadCandidate(item.entry);
                if (!header)
                    return true;
                theirs.end = header->schedule.end;
            }
            if (OverlapsInOrder(ours_, theirs, true))
                Found(item.entry);
            return true;
        });
    }

    void WalkRepeatTableForSingle()
    {
        const PackedDateTime day = entry_.Header().mainDate.DateOnly();
        WalkRepeatTable([&](RecordId record, const Series& series, const Timing& theirs) {
            // An entry of several days conflicts by its dates alone; no times are compared.
            if (theirs.IsMultiDay()) {
                if (OverlapsByDate(day, day, series.FirstOccurrence(), series.LastOccurrence()))
                    Found(record);
                return;
            }
            if (!ours_.HasTime() || !theirs.HasTime())
                return;
            // The search gives the first occurrence on or after the day, which may be a later one.
            // Asked for the 10th, a series that next falls on the 12th is no conflict.
            const auto occurrence = series.FindOccurrence(day, Direction::Forward, Bound::Inclusive);
            if (occurrence && CompareDates(*occurrence, day) == 0 && OverlapsInOrder(ours_, theirs, true))
                Found(record);
        });
    }

    // A series, or an entry of several days.

    RecurrencePattern OurPattern() const
    {
        // An entry that does not end on its own day is treated as a daily one, so that each day of
        // its range counts.
        return ours_.EndsSameDay() ? entry_.buffers.recurrence.pattern : RecurrencePattern::Daily();
    }

    bool WalkIndexForSeries()
    {
        const RecurrenceInfo& series = entry_.buffers.recurrence;
        const PackedDateTime first = series.first.DateOnly();
        const PackedDateTime last = series.last.IsDated() ? series.last : MaxDate;
        // This walk leaves out days before today, even if the series began earlier. A series
        // without a last date runs to MaxDate.
        const PackedDateTime from = std::max(first, gNow.DateOnly());
        const RecurrenceRule rule = session_.repeatTable.RuleOf(OurPattern());
        return WalkIndex(from, [&](const IndexItem& item) {
            const PackedDateTime date = GetKeyDate(item.key).DateOnly();
            if (CompareDates(date, last) > 0)
                return false;
            const int start = StartOfKey(item.key);
            if (start == kNoTime || !IsCandidate(item.entry))
                return true;
            // For an entry of several days a timed key within the range is enough, whatever its
            // hour.
            if (ours_.IsMultiDay()) {
                Found(item.entry);
                return true;
            }
            if (!ours_.HasTime() || !IsOccurrenceDate(rule, date))
                return true;
            Timing theirs{start, 0};
            // Equal starts are included here, unlike in the walk for a single entry, because the
            // call below puts the candidate first on ties. Without its real end, the 0 would make
            // each tie an overlap.
            if (start <= ours_.start) {
                const auto header = ReadCandidate(item.entry);
                if (!header)
                    return true;
                theirs.end = header->schedule.end;
            }
            if (OverlapsInOrder(ours_, theirs, false))
                Found(item.entry);
            return true;
        });
    }

    void WalkRepeatTableForSeries()
    {
        const RecurrenceInfo& info = entry_.buffers.recurrence;
        const PackedDateTime first = info.first.DateOnly();
        const PackedDateTime last = info.last.IsDated() ? info.last : MaxDate;
        const RecurrencePattern pattern = OurPattern();
        WalkRepeatTable([&](RecordId record, const Series& series, const Timing& theirs) {
            // Ranges that do not touch are ruled out first, before patterns or occurrences are
            // looked at.
            if (!OverlapsByDate(first, last, series.FirstOccurrence(), series.LastOccurrence()))
                return;
            if (ours_.EndsSameDay()) {
                // Two series are compared by their patterns; no common date within the two ranges
                // is searched for.
                if (!PatternsMayMeet(pattern, series.key.pattern, session_.header.quarterStart, gNow.Year()))
                    return;
                // The patterns decide; the times are compared where the candidate's key stands now.
                if (theirs.IsMultiDay() ||
                    (theirs.HasTime() && ours_.HasTime() && OverlapsInOrder(ours_, theirs, false)))
                    Found(record);
                return;
            }
            if (theirs.IsMultiDay()) {
                Found(record);
                return;
            }
            if (!theirs.HasTime())
                return;
            // Overlapping ranges are not enough against a series of single days, as its
            // occurrences may fall around ours. If we run from the 3rd to the 5th and it falls on
            // the 1st and 8th, the search gives the 8th, which is too late.
            const auto occurrence = series.FindOccurrence(first, Direction::Forward, Bound::Inclusive);
            if (occurrence && CompareDates(*occurrence, last) <= 0)
                Found(record);
        });
    }

    TEntry& entry_;
    RecordId splitFrom_;
    TDatabaseSession& session_;
    TEntryBitmap candidates_;
    TEntry reader_;
    Timing ours_;
    TEntryBitmap found_;
};

void AddMembership(const TWhoCatLists& lists, AssigneeSet& widened, WhoCatKind kind, const auto& section)
{
    for (const int number : section.Elements())
        widened = widened | lists.WhoCatGetMembership({kind, number}).assignees;
}

}  // namespace

// The tests of type and timing match those in FindConflicts, but the display option is looked at
// only here. An entry without a time still qualifies if it does not end on its own day, since it
// can collide by date.
bool WantsConflictCheck(const TEntry& entry)
{
    if (!gDisplayOptions.Has(DisplayOption::FindConflicts) || entry.Type() != EntryType::Schedule)
        return false;
    const Timing timing = TimingOf(entry.Header());
    return timing.HasTime() || !timing.EndsSameDay();
}

AssigneeSet WidenedAssignees(const TWhoCatLists& lists, const AssigneeSet& assignees)
{
    // One step only, and from the entry's own items: a group found through a name brings no names.
    AssigneeSet widened = assignees;
    // Each call reads a section of the original set and adds to the widened one, so the order of
    // the four calls does not matter.
    AddMembership(lists, widened, WhoCatKind::PersonalAssigneeNames, assignees.personalNames);
    AddMembership(lists, widened, WhoCatKind::SharedAssigneeNames, assignees.sharedNames);
    AddMembership(lists, widened, WhoCatKind::PersonalAssigneeGroups, assignees.personalGroups);
    AddMembership(lists, widened, WhoCatKind::SharedAssigneeGroups, assignees.sharedGroups);
    return widened;
}

// The second start must not lie before the first. Half the end word is the duration in minutes
// plus one: 123 gives 61, so an entry from minute 540 is busy up to 599, and one that starts at
// 600 does not overlap. A half of 0 counts the starting minute alone as busy, while a half of 1
// leaves no busy minute.
bool TimesOverlap(int firstStart, std::uint16_t firstEnd, int secondStart)
{
    const int length = firstEnd / 2;
    const int lastBusy = length == 0 ? firstStart : firstStart + length - 2;
    return secondStart <= lastBusy;
}

std::optional<std::vector<RecordId>> FindConflicts(TEntry& entry, RecordId splitFrom)
{
    if (entry.Type() != EntryType::Schedule)
        return std::vector<RecordId>{};
    const Timing timing = TimingOf(entry.Header());
    if (!timing.HasTime() && timing.EndsSameDay())
        return std::vector<RecordId>{};

    TDatabaseSession& session = entry.Session();
    // One shared assignee is enough to make an entry a candidate.
    const Criterion<AssigneeSet> criterion{
        .isExplicit = true,
        .combine = SetOperator::AnyOf,
        .selection = WidenedAssignees(session.lists, entry.buffers.whoCat.items.assignees),
    };
    auto candidates = ApplyWho(session, criterion);
    if (!candidates)
        return std::nullopt;
    return TConflictSearch(entry, std::move(*candidates), splitFrom).Run();
}

}  // namespace qv
