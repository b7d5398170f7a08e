#pragma once

#include "entries/Entry.h"

namespace qv {

/// Offers to write what the user typed into a file, after the entry could not be saved. It asks for another
/// file until one takes the text or the user gives up. ErrorCode stays as it is.
void FailedSaveRescue(const TEntry& entry);

}  // namespace qv
