#pragma once

#include "entries/kinds/EntryFields.h"
#include "printing/PrintJob.h"

#include <cstdint>
#include <optional>
#include <string>

// The columns of the list reports: which fields print as a column, how wide, and which each list offers.

namespace qv {

/// The column id of a field: its field code, as a job's column list holds it.
constexpr std::uint8_t ColumnId(EntryFieldCode field)
{
    return static_cast<std::uint8_t>(field);
}

/// A printable column of a list report: its title and its width in average character widths of the bold row
/// font.
struct ReportColumn {
    std::uint8_t id = kNoColumn;  ///< the entry field code
    std::string title;
    int characters = 0;
};

/// The printable column of a field code; nothing for "Text" (which is no column but prints the entry's text
/// under its row) and every code that is not printed.
std::optional<ReportColumn> ReportColumnOf(std::uint8_t id);

/// The columns that a list offers, for the Columns dialog: place n holds n when the list offers it, else
/// kNoColumn. Only the Address List offers "Text". Kinds that are no list (form letters and the
/// word-processor merge among them) offer none.
ColumnList AvailableColumns(ReportKind kind);

}  // namespace qv
