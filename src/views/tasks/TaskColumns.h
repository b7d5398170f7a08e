#pragma once

#include "entries/EntryHeader.h"
#include "entries/kinds/FieldCode.h"

#include <cstddef>
#include <optional>
#include <string>

// The texts of a task's own columns: its priority and its stopwatch. Every view that shows a Task or an
// R-Urezu entry in such a column paints these; they are made once per row and then read from the pane's text
// cache.

namespace qv {

inline constexpr std::size_t kPriorityCellLength = 4;
inline constexpr std::size_t kStopwatchCellLength = 40;

/// The priority, as the priority search writes it. A cell painted in a colour of its own shows priorities
/// only: there "No" is left out.
std::string PriorityCellText(const EntryHeader& task, bool ownBackground);

/// The time on the stopwatch. A star marks a task that is not finished and whose stopwatch is stopped, so
/// that the user sees at a glance which pauses are still open.
std::string ElapsedCellText(const EntryHeader& task);

/// When the stopwatch was started: the short date, and the time when there is one.
std::string StopwatchStartCellText(const EntryHeader& task);

/// The text of one of those columns for a Task or an R-Urezu entry; nothing for other fields and other
/// entries, whose cells the common row paints.
std::optional<std::string> TaskCellText(const EntryHeader& entry, FieldCode field, bool ownBackground);

}  // namespace qv
