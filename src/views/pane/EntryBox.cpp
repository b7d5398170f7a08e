#include "views/pane/EntryBox.h"

namespace qv {

void TEntryBox::TakeContent(const TEntryBox& other)
{
    record = other.record;
    dateTime = other.dateTime;
    repeatSlot = other.repeatSlot;
    timeOfDay = other.timeOfDay;
    // Whether a box is cut off belongs to its place, not to what it shows.
    flags = static_cast<std::uint16_t>((other.flags & ~kContinuation) | (flags & kContinuation));
    state = other.state;
    key = other.key;
}

void TEntryBox::Clear(EntryType emptyType)
{
    record = 0;
    dateTime = {};
    repeatSlot = -1;
    timeOfDay = kNoTime;
    flags &= kContinuation;
    SetType(emptyType);
    state = 0;
}

TEntryBox* TPaneColumn::BoxAtPoint(QPoint point)
{
    for (TEntryBox& box : boxes)
        if (box.rect.contains(point))
            return &box;
    return nullptr;
}

}  // namespace qv
