#pragma once

#include "entries/Change.h"

#include <string>

// What the Reconcile dialog shows of a pair of entries: the fields in which they differ, and each side.
namespace qv {

class TEntry;

/// The names of the changed fields, in bit order, joined by ", ". A name that would make the whole longer
/// than `maxLength` is left out, and so is every one after it. Changes that the user cannot see as a field
/// of their own (rights, order, type) name nothing.
std::string DifferencesText(ChangeFlags changes, std::size_t maxLength = 100);

/// One side of the pair, ready for its widgets.
struct ReconcileSide {
    bool mayView = true;
    std::string modified;  ///< "date: time" of the last change
    bool isAddress = false;
    // An address entry.
    std::string name;
    std::string addressLines;
    std::string phones;  ///< the numbers that are given, one a line
    // Any other entry.
    std::string summary;  ///< type, dates, times, priority and whom it concerns, on one line
    std::string text;
};

/// Describes the entry. One that may not be viewed shows "No Viewing Rights." as its summary and nothing else
/// of itself, not even when it was last changed.
ReconcileSide DescribeReconcileSide(const TEntry& entry, bool mayView);

}  // namespace qv
