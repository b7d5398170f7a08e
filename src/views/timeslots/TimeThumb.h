#pragma once

#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"

#include <string>

// The scroll bar of a time-slot pane stands for the time of day rather than for a place in the key index:
// thumb position n is minute slice x n of the view's day, both ways, from 0 to the row of midnight at the end
// of the day.

namespace qv {

/// The highest thumb position: 1440 / slice.
int TimeThumbMaximum(int slice);

/// The key at which the pane opens for a thumb position: that of the slot's minute in the Schedule index,
/// which holds each minute plus one.
IndexKey TimeThumbKey(PackedDateTime day, int slice, int position);

/// The thumb position of a key of the Schedule index.
int TimeThumbPosition(const IndexKey& key, int slice);

/// What the tip beside the dragged thumb says: "8:30am".
std::string TimeThumbTip(int slice, int position);

}  // namespace qv
