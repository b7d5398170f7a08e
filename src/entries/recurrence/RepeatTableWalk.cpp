/*
 * Walks the sorted repeat keys like rows of an index, skipping those that do not match its kind or
 * are not visible. Next and Prev share FindRepeatKey, which stops on a key, and then step past it.
 * In an advancing walk RepeatCursorStep moves the key just read to its next occurrence and sifts
 * it, so that one key can come up several times. Merge keys are worked out without moving the
 * cursor.
 */
#include "entries/recurrence/RepeatTable.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/SearchResult.h"

#include <algorithm>

// After a read the cursor stands one place past the key that was read, in the direction of the walk.

namespace qv {

namespace {

bool IsListed(const RepeatKey& key, IndexKind index)
{
    return RepeatKeyMatchesKind(key, index) && IsVisible(key.entry);
}

}  // namespace

void TRepeatTable::RewindRepeatCursor(Direction direction)
{
    // Setting lastRead as well keeps TurnCursor from shifting the first read after a rewind in
    // that direction.
    cursor_.position = direction == Direction::Forward ? 0 : Count() - 1;
    (cursor_.advancing ? cursor_.order : cursor_.lastRead) = direction;
}

std::optional<IndexItem> TRepeatTable::FindRepeatKey(IndexKind index, Direction direction)
{
    if (!TraitsOf(index).hasOccurrences)
        return Fail(Error::RecordNotFound);
    for (; IsPosition(cursor_.position); cursor_.position += StepOf(direction)) {
        const RepeatKey& key = KeyAt(cursor_.position);
        if (IsListed(key, index))
            return IndexItem{key.entry, BuildSortKeyForRepeat(key, index)};
    }
    // A backward search that runs out ends at -1. It is put at 0 so that the caller's step leaves
    // it at -1.
    cursor_.position = std::max(cursor_.position, 0);
    return Fail(Error::RecordNotFound);
}

/// A walk that turns round goes on from the other side of the key that it read last.
void TRepeatTable::TurnCursor(Direction direction)
{
    // After key 4 is read forward the cursor is at 5; turning takes it to 3, so key 4 is not read
    // twice. An advancing walk does not turn.
    if (!cursor_.advancing && std::exchange(cursor_.lastRead, direction) != direction)
        cursor_.position += 2 * StepOf(direction);
}

std::optional<IndexItem> TRepeatTable::NextRepeatKey(IndexKind index)
{
    TurnCursor(Direction::Forward);
    // Keeps repeated reads at the end from drifting. With 5 keys a failed read leaves 6, which is
    // clamped to 5 and becomes 6 again; a turn then gives 4, the last key.
    cursor_.position = std::clamp(cursor_.position, 0, Count());
    const auto item = FindRepeatKey(index, Direction::Forward);
    ++cursor_.position;
    return item;
}

std::optional<IndexItem> TRepeatTable::PrevRepeatKey(IndexKind index)
{
    TurnCursor(Direction::Backward);
    if (cursor_.advancing)
        cursor_.position = std::min(cursor_.position, Count() - 1);
    // From -2 a turn forward arrives at 0, the first key.
    if (cursor_.position < 0 || Count() == 0)
        cursor_.position = -2;
    if (!IsPosition(cursor_.position))
        return Fail(Error::RecordNotFound);

    const auto item = FindRepeatKey(index, Direction::Backward);
    --cursor_.position;
    return item;
}

std::optional<IndexKey> TRepeatTable::FindMergeKey(IndexKind index, const IndexKey& occurrence) const
{
    for (int position = 0; position < Count(); ++position)
        if (IsListed(KeyAt(position), index) && BuildSortKeyForRepeat(KeyAt(position), index) == occurrence)
            return MergeKeyAt(position, index);
    return std::nullopt;
}

IndexKey TRepeatTable::MergeKeyOfLastRead(IndexKind index) const
{
    return MergeKeyAt(LastReadPosition(), index);
}

IndexKey TRepeatTable::MergeKeyAt(int position, IndexKind index) const
{
    IndexKey highest{};
    // Covers keys of the same day at or before the position and stops at the first of another day.
    // A position outside the table gives an empty key, since the range test comes first.
    for (int i = position; IsPosition(i) && CompareDates(KeyAt(i).current, KeyAt(position).current) == 0; --i)
        if (IsListed(KeyAt(i), index))
            highest = std::max(highest, BuildSortKeyForRepeat(KeyAt(i), index));
    return highest;
}

void TRepeatTable::RepeatCursorFixup()
{
    cursor_.position = LastReadPosition();
}

void TRepeatTable::RepeatCursorStep()
{
    if (cursor_.advancing)
        AdvanceRepeatKeyAt(LastReadPosition(), cursor_.order);
}

void TRepeatTable::AdvanceRepeatKeyAt(int position, Direction direction)
{
    if (!cursor_.advancing || !IsPosition(position)) {
        cursor_.found = false;
        return;
    }
    if (!AdvanceOccurrence(store_.table.order[position], direction))
        return;

    // When no key has passed the cursor, the one that was moved is still the next to be read.
    const int before = cursor_.position;
    // Say key 0 was read forward and the cursor is at 1. If the key sifts to place 2, the sift
    // itself brings the cursor to 0, where the next key now stands. If it stays at 0, the cursor
    // is set back to 0 below.
    SiftRepeatKey(position, direction);
    if (cursor_.position == before)
        cursor_.position -= StepOf(direction);
}

void TRepeatTable::AdvanceRepeatKeyBySlot(RepeatSlot slot, Direction search)
{
    const auto position = IndexOfRepeatKey(slot);
    // Keys behind the cursor are left alone: searching forward from 5, position 3 gives -2.
    if (!position || (*position - cursor_.position) * StepOf(search) < 0 || !cursor_.found)
        return;
    AdvanceRepeatKeyAt(*position, Opposite(search));
    cursor_.position -= StepOf(search);
}

void TRepeatTable::SetRepeatDirection(const PanePage& page)
{
    if (!cursor_.advancing || page.paging == cursor_.order)
        return;
    const bool forward = page.paging == Direction::Forward;
    const PackedDateTime day = GetKeyDay(page.index, forward ? page.last : page.first);
    // Leaving out the overdue setting puts it back to Skipped.
    refresh_ = {day, page.paging};
    // Unlike MoveSearchedKeys, this moves the whole order. An occurrence on the page's edge day
    // itself counts.
    for (const RepeatSlot slot : store_.table.order)
        PlaceKey(slot, day, forward ? Placement::OnOrAfter : Placement::OnOrBefore);
    SortAndRewind(page.paging);
}

}  // namespace qv
