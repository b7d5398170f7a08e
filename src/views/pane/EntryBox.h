#pragma once

#include "entries/kinds/FieldCode.h"
#include "storage/EntryType.h"
#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace qv {

class TViewWindow;

/// One cell of a box: where a field of the entry is drawn. An invalid colour means the window's own.
struct PaneItem {
    QRect rect;
    FieldCode field = 0;
    QColor background;
    QColor text;
    bool flowing = false;  ///< its left edge follows the end of the previous cell's painted text
};

/// The layout box of one entry in a pane: where it is, what it shows and how the user may treat it. The
/// row painters fill it when they paint a row from the database; the selection and printing copy it.
struct TEntryBox {
    // Bits of `flags`.
    static constexpr std::uint16_t kTypeMask = 0x0007;
    static constexpr std::uint16_t kMultiDay = 0x0008;
    static constexpr std::uint16_t kOccurrence = 0x0010;    ///< its key comes from the repeat table
    static constexpr std::uint16_t kContinuation = 0x0020;  ///< cut off by the bottom of its column
    static constexpr int kIndexShift = 6;                   ///< bits 6-15: the index of the key

    // Bits of `state`.
    static constexpr std::uint8_t kCanView = 0x01;
    static constexpr std::uint8_t kCanModify = 0x02;
    static constexpr std::uint8_t kFreeSlot = 0x04;  ///< a free time slot of a planner
    static constexpr std::uint8_t kFinished = 0x08;

    static constexpr int kNoTime = 2047;

    QRect rect;
    RecordId record = 0;  ///< 0: an empty box
    PackedDateTime dateTime;
    std::int16_t repeatSlot = -1;
    std::int16_t timeOfDay = kNoTime;
    std::uint16_t flags = 0;
    std::uint8_t state = 0;
    IndexKey key{};
    std::vector<PaneItem> items;

    bool IsEmpty() const { return record == 0; }
    EntryType Type() const { return static_cast<EntryType>(flags & kTypeMask); }
    bool IsOccurrence() const { return (flags & kOccurrence) != 0; }
    bool IsContinuation() const { return (flags & kContinuation) != 0; }
    bool IsMultiDay() const { return (flags & kMultiDay) != 0; }
    IndexKind Index() const { return static_cast<IndexKind>(flags >> kIndexShift); }

    void SetType(EntryType type)
    {
        flags = static_cast<std::uint16_t>((flags & ~kTypeMask) | static_cast<unsigned>(type));
    }
    void SetOccurrence(bool on) { SetFlag(kOccurrence, on); }
    void SetContinuation(bool on) { SetFlag(kContinuation, on); }
    void SetIndex(IndexKind index)
    {
        flags = static_cast<std::uint16_t>((flags & ((1U << kIndexShift) - 1)) | static_cast<unsigned>(index)
                                                                                     << kIndexShift);
    }

    /// Takes what the entry shown gives a box, but not its place and cells.
    void TakeContent(const TEntryBox& other);

    /// No entry: record 0, no date, no series, no time, type `emptyType`, no state.
    void Clear(EntryType emptyType = EntryType::Schedule);

    void SetFlag(std::uint16_t bit, bool on)
    {
        flags = static_cast<std::uint16_t>(on ? flags | bit : flags & ~bit);
    }
};

/// The boxes of one column of a pane, top down. The Monthly Planner and the Scheduler have several.
struct TPaneColumn {
    QRect rect;
    int number = 0;
    std::vector<TEntryBox> boxes;

    /// The box under the point, or null.
    TEntryBox* BoxAtPoint(QPoint point);
};

/// What a drag carries to the views that might take it. The frame's FindViewForEntry asks them in
/// turn; the one that accepts sets the cursor it wants, and its DropEntry receives the same record.
struct DragInfo {
    /// Cursors a target may choose.
    enum class Cursor : std::uint8_t {
        None,
        Zoom,     ///< a zoom window takes it
        Add,      ///< the drop makes a new entry
        Move,     ///< the drop moves or changes the entry
        Refuse,   ///< no view takes it
        Reorder,  ///< the drop moves the entry up or down within its own list
    };

    QPoint globalPoint;  ///< the mouse, in screen coordinates
    TEntryBox box;       ///< a copy of the box that was pressed
    Cursor cursor = Cursor::None;
    TViewWindow* target = nullptr;  ///< the view found last; null when none
};

}  // namespace qv
