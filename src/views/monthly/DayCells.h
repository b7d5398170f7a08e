#pragma once

#include "storage/EntryType.h"
#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"

#include <functional>
#include <span>
#include <vector>

namespace qv {

class TEntry;
class TPaneHost;
class TViewPane;

/// One entry line of a day cell, as the walk met it.
struct CellLine {
    RecordId record = 0;
    IndexKey key{};
    bool occurrence = false;  ///< an occurrence of a series or a day of a multi-day entry
    EntryType type = EntryType::Schedule;
};

/// The entries of one day of the month grid, in index order, as many as its lines hold. `more` says that
/// further entries of the same day follow.
struct DayCell {
    PackedDateTime day;
    std::vector<CellLine> lines;
    bool more = false;
};

/// Reads the cells' days from the pane's index through its view, which merges in the occurrences of series
/// and keeps only what its filter lets through; each cell starts its own walk at its day. A day is that of
/// the entry's key in the index by main date: the date finished of a finished task. The cells must lie in
/// ascending order. False when the index could not be read; the cells read until then stay.
///
/// `visit`, when given, sees each line's entry while it is read, with the number of its cell; false from it
/// ends the walk, and then the read fails.
using CellLineVisitor = std::function<bool(const TEntry& entry, std::size_t cell)>;
bool ReadDayCells(TPaneHost& view, TViewPane& pane, std::span<DayCell> cells, int linesPerCell,
                  const CellLineVisitor& visit = {});

}  // namespace qv
