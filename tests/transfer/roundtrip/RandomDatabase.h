#pragma once

#include "entries/DatabaseSession.h"

#include <cstdint>
#include <string>

namespace qv {

/// The names that the random entries use: two of each personal list and of each shared list, beside the
/// members' own. Made in the same order in every database, so that a test can make them in the one that it
/// imports into too.
void AddRandomNames(TDatabaseSession& session);

/// Fills the open database, at work as its first member in a network database, with entries of every type
/// made from the seed: dated and undated ones, times, ends on the same day, spans of several days, advance
/// notices, alarms, priorities, finished tasks, R-Urezu tasks with a start and an elapsed time, addresses
/// with every field and phone, notes, messages to members in a network database, series of every kind of
/// pattern with excluded occurrences, assignees and categories of every list, and texts with line breaks,
/// tabs, quotes and characters of code page 1252, up to a long one. Each entry's text starts with its own tag
/// "#n;", by which a test finds it again in another database. False when an entry could not be saved.
[[nodiscard]] bool FillRandomDatabase(std::uint32_t seed, int entries);

/// The tag at the start of an entry's text; empty when it has none.
std::string TagOf(const std::string& text);

}  // namespace qv
