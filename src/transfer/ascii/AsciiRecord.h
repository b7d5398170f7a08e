#pragma once

#include "entries/people/WhoCatText.h"
#include "storage/FileTable.h"
#include "transfer/FieldOrders.h"

#include <cstdint>
#include <string>

// One entry as a line of a delimited text file. Mail merge writes its data file with this, in its own field
// orders and without any dialog.
namespace qv {

class TDatabaseSession;
class TEntry;
struct EntryBuffers;
struct WhoCatCriteria;

/// Which names the From, Addressee, Assignee and Category fields may show: with a search, only those that it
/// selects.
struct AsciiNameScope {
    const WhoCatCriteria* search = nullptr;
    bool ownersAssigneesAndCategories = false;  ///< the export takes All in Search
    bool addressees = false;                    ///< the search names its assignees itself
};

/// The entry's line: the fields of its type's row, each quoted and followed by a comma, with a line feed in
/// place of the last comma. A R-Urezu entry takes the Task row while its own row is empty. Empty when the row
/// holds no field that has a text. The entry is one that was read in full; its strings are ANSI.
std::string FormatAsciiRecord(const TEntry& entry, const FieldOrders& orders,
                              const AsciiNameScope& names = {});

/// Writes the entry's line at `offset` and moves the offset past it; a line that is empty writes nothing.
/// False when the write failed, after the user was asked about a full disk (Error::WriteFailed).
[[nodiscard]] bool WriteAsciiRecord(FileHandle file, std::int64_t& offset, const TEntry& entry,
                                    const FieldOrders& orders, const AsciiNameScope& names = {});

/// The names field of a line or a record: the one name of the column that the entry's names column would show
/// first, without the dots that say there are more; with a search, only a name that it selects.
std::string OneNameText(const TDatabaseSession& session, const EntryBuffers& entry, WhoCatColumn column,
                        const WhoCatCriteria* search);

}  // namespace qv
