/*
 * Finds a free even position for a note's ListOrder key, starting from the position that its
 * header holds on entry. A seek shows what stands at or above that position, and the answer is
 * taken from the gap there. Other notes are moved, through FindRun and SpreadRun, only when a note
 * at the wanted position has no gap behind it. Those moves go into the undo log, which the caller
 * must roll back after a failure.
 */
#include "entries/keys/ListOrder.h"

#include "entries/DatabaseSession.h"
#include "entries/keys/Renumbering.h"
#include "storage/keyindex/KeyEncoders.h"

#include <algorithm>

namespace qv {
namespace {

using Position = std::uint64_t;

/// Positions are even: the lowest bit of a key says that the note has a date.
constexpr Position kUnit = 2;
constexpr Position kMaxPosition = ~Position{1};

constexpr Position kWidestStep = Position{1} << 43;
constexpr Position kStepBehindLast = 16;

constexpr int kMovingUpLocation = 2961;
constexpr int kMovingDownLocation = 2861;

constexpr Position Even(Position position)
{
    return position & kMaxPosition;
}

Position PositionOf(const IndexKey& key)
{
    return Even(GetKeyNumber<Position>(key, 0));
}

Position Halfway(Position low, Position high)
{
    // Halving the difference and not the sum keeps large positions from overflowing. 100 and 104
    // give 102, but 100 and 102 give 100 itself, which is no free place.
    return low + Even((high - low) / 2);
}

/// A gap is used from its top, in steps that leave room for many more notes above and between.
Position Below(Position next, Position wanted)
{
    const Position gap = next - wanted;
    for (const Position step : {kWidestStep, Position{1} << 23, Position{1} << 11})
        if (gap > 2 * step)
            return next - step;
    // With wanted 0 and next 100 the note gets 50. With next 2 the half rounds to 0, and the
    // wanted position, which nobody holds, is used itself.
    const Position half = Even(gap / 2);
    return half > 0 ? next - half : wanted;
}

Position StepFor(Position room, const Run& run)
{
    const std::size_t count = run.members.size();
    // The room is halved once for each member: 98 and two members give 24. Shifting by 64 or more
    // would be undefined, hence the limit.
    return std::max(kUnit, count < 64 ? Even(room >> count) : 0);
}

Numbering ListNumbering(int location)
{
    return {IndexKind::ListOrder, kUnit, PositionOf,
            [](EntryHeader& header, Position position) { header.note.SetPosition(position); }, location};
}

/// Makes room behind a note whose successor, if it has one, follows at once, and gives a position there.
std::optional<Position> RenumberListOrder(TDatabaseSession& session, const IndexItem& note,
                                          const std::optional<IndexItem>& successor, TUndoLog& undo)
{
    const Position position = PositionOf(note.key);
    if (successor) {
        const Numbering up = ListNumbering(kMovingUpLocation);
        const auto run = FindRun(session.keyIndex, up, successor->key, Towards::Higher);
        if (!run)
            return std::nullopt;
        if (run->beyond || run->last < kMaxPosition - kUnit) {
            const Position top = run->beyond ? *run->beyond - kUnit : kMaxPosition;
            // For a note at 100, followed by 102, 104 and then 200, the step is 24: 104 goes to
            // 176 and 102 to 152, which leaves 126 for the new note.
            const auto moved =
                SpreadRun(session, up, *run, run->beyond.value_or(top), StepFor(top - position, *run), undo);
            return moved ? std::optional(Halfway(position, *moved)) : std::nullopt;
        }
    }

    // There is no room above, so the note and those before it move down.
    const Numbering down = ListNumbering(kMovingDownLocation);
    const auto run = FindRun(session.keyIndex, down, note.key, Towards::Lower);
    if (!run)
        return std::nullopt;
    const Position bottom = run->beyond.value_or(0);
    const auto moved = SpreadRun(session, down, *run, bottom, StepFor(position - bottom, *run), undo);
    // If the note moved down by only 2, halfway is its own new position, so the next one up is
    // taken.
    return moved ? std::optional(std::max(Halfway(*moved, position), *moved + kUnit)) : std::nullopt;
}

std::optional<Position> FindFreePosition(TDatabaseSession& session, Position wanted, TUndoLog& undo)
{
    TKeyIndex& keys = session.keyIndex;
    IndexKey key{};
    // The date bit stays 0 here, so the seek finds a note at this position whether it is dated or
    // not.
    PutKeyNumber(key, 0, wanted);
    std::optional<IndexItem> found;
    if (!keys.Select(IndexKind::ListOrder) || !SeekKey(keys, key, found))
        return std::nullopt;
    if (!found)
        return wanted != 0 ? wanted : kMaxPosition - kWidestStep;
    if (PositionOf(found->key) > wanted)
        return Below(PositionOf(found->key), wanted);

    std::optional<IndexItem> next;
    if (!StepKey(keys, Towards::Higher, next))
        return std::nullopt;
    if (!next && wanted < kMaxPosition)
        return wanted + std::min(kStepBehindLast, kMaxPosition - wanted);
    if (next && PositionOf(next->key) > wanted + kUnit)
        return Halfway(wanted, PositionOf(next->key));
    return RenumberListOrder(session, *found, next, undo);
}

}  // namespace

bool MakeListOrderKey(TDatabaseSession& session, EntryBuffers& note, TUndoLog& undo)
{
    EntryHeader& header = note.header;
    const auto position = FindFreePosition(session, header.note.Position(), undo);
    if (!position)
        return false;
    header.note.SetPosition(*position);
    header.note.SetDated(header.hasRepeatKey != 0 || header.mainDate.IsDated());
    return true;
}

}  // namespace qv
