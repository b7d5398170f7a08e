/*
 * Merges a day's entries with its slot rows by moving one cursor a slice at a time. A Start method
 * sets the cursor before the Next or Prev calls; the slice must not be zero, since both Start
 * methods divide by it.
 */
#include "views/daily/SlotWalk.h"

#include "storage/PackedDate.h"

namespace qv {

void TSlotWalk::StartForward(int keyMinute, bool scrollPending)
{
    cursor_ = keyMinute / slice_ * slice_ + (scrollPending ? slice_ : 0);
    if (cursor_ > kEndOfDay)
        cursor_ = 0;
}

void TSlotWalk::StartBackward(int keyMinute, bool lineUpPending)
{
    cursor_ = keyMinute / slice_ * slice_ - (lineUpPending ? slice_ : 0);
}

SlotStep TSlotWalk::Next(std::optional<int> entryMinute, bool entryFound)
{
    // At cursor 570 and slice 30, an entry at 575 moves the cursor to 600; a second at 580 is then
    // shown without moving it.
    if (entryMinute && *entryMinute < cursor_ + slice_) {
        if (*entryMinute >= cursor_)
            cursor_ += slice_;
        return {SlotStep::Kind::Entry};
    }
    const int row = cursor_;
    if (row > kEndOfDay)
        return {SlotStep::Kind::End, 0, entryFound};
    cursor_ += slice_;
    return {SlotStep::Kind::SlotRow, row, entryFound};
}

SlotStep TSlotWalk::Prev(std::optional<int> entryMinute, bool entryFound)
{
    if (entryMinute && *entryMinute >= cursor_) {
        if (*entryMinute < cursor_ + slice_)
            cursor_ -= slice_;
        return {SlotStep::Kind::Entry};
    }
    const int row = cursor_;
    if (row < 0)
        return {SlotStep::Kind::End, 0, entryFound};
    cursor_ -= slice_;
    return {SlotStep::Kind::SlotRow, row, entryFound};
}

}  // namespace qv
