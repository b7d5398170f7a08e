#pragma once

#include "entries/Entry.h"
#include "entries/kinds/FieldCode.h"

#include <optional>
#include <string>
#include <string_view>

// What a row of a pane shows of an entry, cell by cell, as text. The painters of the views measure and
// draw these; a view's own columns (a task's priority, a schedule's times) come from the view.

namespace qv {

/// No text painter looks further into an entry's text than this.
inline constexpr std::size_t kVisibleTextLength = 516;

// The longest texts of the columns that name people, categories and types.
inline constexpr std::size_t kCategoryCellLength = 16;
inline constexpr std::size_t kRecipientCellLength = 16;
inline constexpr std::size_t kOwnerCellLength = 16;
inline constexpr std::size_t kWhoCellLength = 18;
inline constexpr std::size_t kTypeCellLength = 20;

/// How a cell is to be written.
struct CellForm {
    bool autoWidth = false;  ///< the cell is as wide as its text, and the next follows it
    bool shortFrom = false;  ///< the recipients in their short form (the view has no assignee criterion)
    PackedDateTime now;      ///< for the time an entry has been on the list
};

/// The text of a cell of the common columns; nothing for a field that the base row does not paint (a
/// view's own columns and the text columns, whose lines are fitted to the cell's width).
std::optional<std::string> BaseCellText(const TEntry& entry, FieldCode field, const CellForm& form);

/// The first line of the entry's text as a row shows it: indent markers dropped, tabs made blanks, at most
/// kVisibleTextLength characters. An entry read as a list line already says "No Viewing Rights." when the
/// member may not view it.
std::string VisibleLine(std::string_view text);

/// The date of a column with the auto-width flag: "Jan 5" of "Jan 5,1994", " 5 Jan" of " 5 Jan 1994".
std::string ShortColumnDate(PackedDateTime date);

}  // namespace qv
