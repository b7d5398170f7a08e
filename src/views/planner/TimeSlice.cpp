/*
 * Steps between the lengths of one ordered table; a length not in it, such as 45, is refused by
 * IsTimeSlice and comes back unchanged from both steps.
 */
#include "views/planner/TimeSlice.h"

#include <algorithm>
#include <iterator>

namespace qv {

namespace {

// Coarse to fine.
constexpr int kSlices[] = {0, 60, 30, 20, 15, 10};

int IndexOf(int minutes)
{
    const auto* found = std::ranges::find(kSlices, minutes);
    return found == std::end(kSlices) ? -1 : static_cast<int>(found - std::begin(kSlices));
}

}  // namespace

bool IsTimeSlice(int minutes)
{
    return IndexOf(minutes) >= 0;
}

int FinerSlice(int minutes)
{
    const int index = IndexOf(minutes);
    return index < 0 || index + 1 == static_cast<int>(std::size(kSlices)) ? minutes : kSlices[index + 1];
}

int CoarserSlice(int minutes)
{
    const int index = IndexOf(minutes);
    // Index 0 and the -1 of an unknown length both stop here, so the table is not read before its
    // start.
    return index <= 0 ? minutes : kSlices[index - 1];
}

}  // namespace qv
