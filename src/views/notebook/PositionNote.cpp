/*
 * Moves a note by giving it the list-order key of the place it should go to and saving it.
 * PositionNote calls MoveNote, which locks and checks the note, gets the key from WantedKey and
 * saves the entry. The steps share the global ErrorCode, which PositionNote clears before it
 * reports a failure. NoteDropPlace only translates a drop into a NotePlace and reads no storage.
 */
#include "views/notebook/PositionNote.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/save/SaveEntry.h"
#include "entries/selection/BatchReport.h"
#include "storage/Error.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/storfmgr/RecordLocks.h"
#include "views/pane/EntryBox.h"

#include <algorithm>
#include <optional>

namespace qv {
namespace {

using ListOrderKey = std::array<std::uint8_t, 8>;

constexpr char kAction[] = "Position";
constexpr char kRight[] = "Modify";

/// The list-order key of the notebook's last note; all zero when there is none. Nothing when the index
/// could not be read.
std::optional<ListOrderKey> LastNoteKey(TDatabaseSession& session)
{
    const TIndexLock lock(session.keyIndex, IndexKind::ListOrder, LockType::Read);
    if (!lock)
        return std::nullopt;
    TEntry last(session);
    // A key of all 0xFF bytes sorts after any other, so reading back from it finds the last note.
    IndexKey beyondAll;
    beyondAll.fill(0xFF);
    if (last.ReadLast(beyondAll, ReadMode::Header))
        return last.Header().note.listOrder;
    // An unsuccessful read with either of these codes means that there is no note, not that
    // reading failed. Other codes stay set and give no key.
    if (ErrorCode == Error::DatabaseEmpty || ErrorCode == Error::None) {
        ErrorCode = Error::None;
        return ListOrderKey{};
    }
    return std::nullopt;
}

/// The key that the saved note takes to ask for its place.
std::optional<ListOrderKey> WantedKey(TDatabaseSession& session, NotePlace place)
{
    switch (place.kind) {
    case NotePlace::Kind::Top:
        // All zero is the lowest key there can be, so it asks for the beginning of the list.
        return ListOrderKey{};
    case NotePlace::Kind::Bottom:
        return LastNoteKey(session);
    case NotePlace::Kind::After: {
        TEntry other(session);
        if (!other.Read(place.after, ReadMode::Header, LockType::None))
            return std::nullopt;
        return other.Header().note.listOrder;
    }
    }
    return std::nullopt;
}

bool MoveNote(TDatabaseSession& session, RecordId record, NotePlace place)
{
    TEntry note(session);
    if (!note.ReadUnlessLocked(record))
        return false;
    note.SaveOriginal();
    // The key is looked up only for a modifiable Note; a wrong type, a missing right and an
    // unreadable neighbour all take the same exit below.
    const auto wanted =
        note.Type() == EntryType::Note && note.CanModify() ? WantedKey(session, place) : std::nullopt;
    if (!wanted) {
        // This path never reaches SaveEntry, so it has to release the note's lock itself.
        UnlockRecordIfHeld(session.engine, Mapper::Entry, record);
        return false;
    }
    note.Header().note.listOrder = *wanted;
    note.changeFlags = ChangeFlags{ChangedListOrder};
    // Saving releases the modify lock, whatever happens.
    return SaveEntry(note).has_value();
}

}  // namespace

bool PositionNote(TDatabaseSession& session, RecordId note, NotePlace place)
{
    const bool moved = MoveNote(session, note, place);
    ErrorCode = Error::None;
    if (!moved)
        ReportBatchFailures(kAction, 1, kRight);
    return moved;
}

NotePlace NoteDropPlace(const std::vector<TEntryBox>& boxes, std::size_t droppedOn,
                        const IndexKey& draggedKey, bool atStart)
{
    if (droppedOn >= boxes.size() || boxes[droppedOn].IsEmpty())
        return NotePlace::Bottom();
    if (atStart && droppedOn == 0)
        return NotePlace::Top();
    // With keys 10, 20, 30, 40 in boxes 0 to 3, dragging 40 onto box 1 moves up (20 < 40) and goes
    // after box 0; dragging 10 onto box 2 moves down and goes after box 2.
    const bool movesUp = boxes[droppedOn].key < draggedKey;
    const TEntryBox& reference = movesUp && droppedOn > 0 ? boxes[droppedOn - 1] : boxes[droppedOn];
    return NotePlace::After(reference.record);
}

}  // namespace qv
