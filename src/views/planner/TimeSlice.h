#pragma once

namespace qv {

/// The lengths into which a planner (the Daily Planner) divides its day, in minutes; 0 leaves it undivided.
bool IsTimeSlice(int minutes);

/// One step finer (0, 60, 30, 20, 15, 10) or coarser; the ends stay.
int FinerSlice(int minutes);
int CoarserSlice(int minutes);

}  // namespace qv
