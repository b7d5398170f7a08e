#pragma once

#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"

#include <cstdint>
#include <vector>

// Moving a note within the notebook: by Position Note, or by dragging it in the Notebook. Both give the note
// a new list-order key and save it; the entry save finds it a free place among its neighbours.

namespace qv {

class TDatabaseSession;
struct TEntryBox;

/// Where a note goes in the notebook.
struct NotePlace {
    enum class Kind : std::uint8_t {
        Top,
        Bottom,
        After,  ///< right after another note
    };

    Kind kind = Kind::Top;
    RecordId after = 0;  ///< the note it follows, for After

    static constexpr NotePlace Top() { return {Kind::Top, 0}; }
    static constexpr NotePlace Bottom() { return {Kind::Bottom, 0}; }
    static constexpr NotePlace After(RecordId note) { return {Kind::After, note}; }

    bool operator==(const NotePlace&) const = default;
};

/// Moves the note, which must be a Note that the user may modify and that nobody else has open: a note in
/// use elsewhere is not waited for. A failure changes nothing, holds no lock and is reported to the user
/// ("Unable to Position 1 entry(s) - entry in use, or no Modify rights."). ErrorCode is clear afterwards.
bool PositionNote(TDatabaseSession& session, RecordId note, NotePlace place);

/// Where a note dragged within the Notebook and dropped on boxes[droppedOn] goes. Moving up, it lands before
/// the box it is dropped on (after the box above that one); moving down, after it. On the first box shown
/// that means after that box, unless the list shows its beginning (`atStart`): then it goes to the top. An
/// empty box, below the last note, sends it to the bottom. `draggedKey` is the dragged note's list-order key
/// as its box holds it.
NotePlace NoteDropPlace(const std::vector<TEntryBox>& boxes, std::size_t droppedOn,
                        const IndexKey& draggedKey, bool atStart);

}  // namespace qv
