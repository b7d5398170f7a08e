/*
 * Lets views take turns with one shared set of key positions. A refresh loads the table, notes
 * date, direction and overdue setting in refresh_, moves the searched keys through PlaceKey or
 * AdvanceOccurrence, then sorts and rewinds the cursor. A single move changes the key's date first
 * and then sifts its slot to where the new rank belongs. A view that comes back hands in its
 * snapshot, which is taken back while the change counter still matches and is otherwise computed
 * afresh.
 */
#include "entries/recurrence/RepeatTable.h"
#include "storage/keyindex/SearchResult.h"

#include <algorithm>

// Moving keys from one occurrence to another, and keeping each view's positions.

namespace qv {

namespace {

Direction DirectionOf(Placement placement)
{
    return placement == Placement::OnOrBefore ? Direction::Backward : Direction::Forward;
}

}  // namespace

PackedDateTime TRepeatTable::StartingDate(const RepeatKey& key, PackedDateTime date, Overdue overdue)
{
    // With overdue entries listed, a forward search from MinDate lands on the first live
    // occurrence instead of the one nearest the date.
    return overdue == Overdue::Listed && key.Type() != EntryType::Schedule ? MinDate : date;
}

bool TRepeatTable::RefreshRepeatTable(PackedDateTime date, Placement placement, Overdue overdue,
                                      TypeMask types)
{
    if (!LoadRepeatTable())
        return false;
    refresh_ = {date, DirectionOf(placement), overdue};
    MoveSearchedKeys(types, [&](RepeatSlot slot) {
        PlaceKey(slot, StartingDate(store_.table.slots[slot], date, overdue), placement);
    });
    return true;
}

bool TRepeatTable::RefreshRepeatKeysOnDate(PackedDateTime date, Direction direction, TypeMask types)
{
    if (!LoadRepeatTable())
        return false;
    // Keys on the date move one occurrence on, so the refresh point becomes the day beside it: 5
    // June going forward is noted as 6 June. The overdue setting carries over from the last
    // refresh.
    refresh_ = {AddDays(date, StepOf(direction)), direction, refresh_.overdue};
    MoveSearchedKeys(types, [&](RepeatSlot slot) {
        if (CompareDates(store_.table.slots[slot].current, date) == 0)
            AdvanceOccurrence(slot, direction);
    });
    return true;
}

void TRepeatTable::MoveSearchedKeys(TypeMask types, const std::function<void(RepeatSlot)>& move)
{
    // The callback may change a key's date but not the order, which this loop is walking; sorting
    // waits until the loop is done. Without a current search no key moves, yet the table is still
    // sorted and rewound.
    for (const RepeatSlot slot : store_.table.order) {
        const RepeatKey& key = store_.table.slots[slot];
        if (gCurrentSearch != nullptr && IsVisible(key.entry) && (types & MaskOf(key.Type())) != 0)
            move(slot);
    }
    SortAndRewind(Direction::Forward);
}

void TRepeatTable::MoveRepeatKey(RepeatSlot slot, PackedDateTime date)
{
    const auto position = IndexOfRepeatKey(slot);
    if (!position)
        return;
    PlaceKey(slot, date, Placement::OnOrAfter);
    // The new date may lie on either side of the old one. At most one of the two sifts moves the
    // slot, and the second starts from the place that the first one gives.
    SiftRepeatKey(SiftRepeatKey(*position, Direction::Forward), Direction::Backward);
}

std::optional<int> TRepeatTable::IndexOfRepeatKey(RepeatSlot slot) const
{
    const auto& order = store_.table.order;
    const auto position = static_cast<int>(std::ranges::find(order, slot) - order.begin());
    return IsPosition(position) ? std::optional(position) : std::nullopt;
}

void TRepeatTable::PlaceKey(RepeatSlot slot, PackedDateTime date, Placement placement)
{
    PackedDateTime& current = store_.table.slots[slot].current;
    // The key keeps its own minute and takes the day from the date. OnTheDate leaves it there even
    // when the pattern has no occurrence on that day.
    current = std::clamp(date, MinDate, MaxDate).WithMinute(current.Minute());
    if (placement != Placement::OnTheDate)
        SeekOccurrence(slot, DirectionOf(placement), Bound::Inclusive);
}

void TRepeatTable::SeekOccurrence(RepeatSlot slot, Direction direction, Bound bound)
{
    RepeatKey& key = store_.table.slots[slot];
    const auto [date, found] =
        lists_[slot].SeekOccurrence(RuleOf(key.pattern), key.current, direction, bound);
    key.current = date;
    cursor_.found = found;
}

/// Whether the key has moved.
bool TRepeatTable::AdvanceOccurrence(RepeatSlot slot, Direction direction)
{
    const PackedDateTime before = store_.table.slots[slot].current;
    SeekOccurrence(slot, direction, Bound::Exclusive);
    return store_.table.slots[slot].current != before;
}

/// Moves one entry of the order along to its place, which it gives. The cursor stays with its key when that
/// is among those that make way.
int TRepeatTable::SiftRepeatKey(int position, Direction direction)
{
    auto& order = store_.table.order;
    const auto rankOf = [&](RepeatSlot slot) { return RankOf(store_.table.slots[slot]); };
    const auto entry = order.begin() + position;

    if (direction == Direction::Forward) {
        // With ranks 5 3 4 8 and position 0, the search ends at the 8, the rotation gives 3 4 5 8
        // and the place is 2. A cursor at 1 or 2 drops by one, because its key did. The search is
        // binary, so the other keys must already be sorted.
        const auto end = std::ranges::lower_bound(entry + 1, order.end(), rankOf(*entry), {}, rankOf);
        const auto place = static_cast<int>(std::rotate(entry, entry + 1, end) - order.begin());
        if (cursor_.position > position && cursor_.position <= place)
            --cursor_.position;
        return place;
    }
    // The mirror case: ranks 3 5 8 4 and position 3 become 3 4 5 8 with place 1, and a cursor at 1
    // or 2 goes up by one. Equal ranks are not passed in either direction.
    const auto first = std::ranges::upper_bound(order.begin(), entry, rankOf(*entry), {}, rankOf);
    std::rotate(first, entry, entry + 1);
    const auto place = static_cast<int>(first - order.begin());
    if (cursor_.position >= place && cursor_.position < position)
        ++cursor_.position;
    return place;
}

void TRepeatTable::SortAndRewind(Direction order)
{
    store_.table.SortRepeatTable();
    cursor_.order = order;
    // In an empty table a backward rewind gives -1, one place before the start.
    cursor_.position = order == Direction::Forward ? 0 : Count() - 1;
}

void TRepeatTable::SaveRepeatTableState(SavedTableState& state) const
{
    state.changeCounter = ChangeCounter();
    state.order = store_.table.order;
    state.dates.resize(store_.table.slots.size());
    // Free slots are saved too, so that a date's index is its slot number.
    std::ranges::transform(store_.table.slots, state.dates.begin(), &RepeatKey::current);
    state.cursor = cursor_;
    state.refresh = refresh_;
}

bool TRepeatTable::TakeBack(const SavedTableState& state)
{
    auto& slots = store_.table.slots;
    // A state that was never saved has no counter and so cannot match. The size is compared
    // because the loop below indexes the dates by slot. Both tests come before the first change,
    // so a refusal leaves the table as it was.
    if (state.changeCounter != ChangeCounter() || state.dates.size() != slots.size())
        return false;
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot].current = state.dates[slot];
    store_.table.order = state.order;
    cursor_ = state.cursor;
    refresh_ = state.refresh;
    return true;
}

std::optional<Restored> TRepeatTable::RestoreRepeatTableState(int stamp, const PanePage* page,
                                                              SavedTableState& state, PackedDateTime date,
                                                              Overdue overdue)
{
    if (stamp == 0)
        return Fail(Error::Internal);

    Restored restored = Restored::AsSaved;
    // When the stamp was the last one served, the positions in the table are used as they stand,
    // without loading or restoring.
    if (stamp != servedStamp_) {
        if (!LoadRepeatTable())
            return std::nullopt;
        if (!TakeBack(state)) {
            if (!RefreshRepeatTable(date, Placement::OnOrAfter, overdue))
                return std::nullopt;
            // The fresh positions replace the caller's snapshot, so that its next restore can take
            // them back instead of refreshing again.
            SaveRepeatTableState(state);
            restored = Restored::Recomputed;
        }
        // Set after success alone: a failed load or refresh keeps the old stamp, and the next call
        // tries again.
        servedStamp_ = stamp;
    }
    // Comes last because it reads the cursor's advancing flag and order, which the steps above may
    // have replaced.
    if (page != nullptr)
        SetRepeatDirection(*page);
    return restored;
}

}  // namespace qv
