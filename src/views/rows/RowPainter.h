#pragma once

#include "entries/ViewType.h"
#include "entries/kinds/FieldCode.h"
#include "storage/PackedDate.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFontMetrics;
class QPainter;

namespace qv {

class TEntry;
class TTextCache;
struct TEntryBox;
struct PaneItem;

/// What the rows of one pane are painted with.
struct RowContext {
    QFont font;
    ViewType viewType = ViewType::None;
    PackedDateTime today;
    QColor window{Qt::white};
    QColor windowText{Qt::black};
    QColor buttonFace{192, 192, 192};
    bool shortFrom = false;       ///< the view has no assignee criterion: the recipients in their short form
    std::uint32_t viewFlags = 0;  ///< the view's flags: an address block reads its order and addresses there
    /// A view's own columns (a task's priority, a schedule's times); nothing leaves the cell to the base row.
    std::function<std::optional<std::string>(const TEntry&, FieldCode)> ownCell;
};

/// A box's frame: rings of one pixel inside its rectangle, the innermost carrying the focus rectangle.
inline constexpr int kBoxFrameWidth = 3;

/// Where the lines of a box stand: the first line's top below the box's top, and the box's height.
struct RowSpacing {
    int textTop = 0;
    int boxHeight = 0;
};

/// The spacing of a box of `lines` lines of the font, with `margin` pixels above and below them. Most fonts
/// leave blank rows in their line above and below their letters, where the frame may lie; where the margin
/// and a font's blank rows together are narrower than the frame, the box grows by the difference, so that
/// no letter reaches the frame.
RowSpacing RowSpacingOf(const QFontMetrics& metrics, int lines, int margin);

/// A row is recorded once, from the entry, into the pane's text cache, and painted from the cache as often
/// as needed: the painting reads neither the database nor the formatters. A row in the cache is one string
/// for each cell but the gaps, then "Y" or "N" for the entry's changed mark, then a marker.
///
/// RecordRow also fills the box with what the entry gives it: record, date, series, time, flags, rights.
bool RecordRow(const TEntry& entry, TEntryBox& box, TTextCache& cache, const RowContext& context);

/// RecordRow and PaintRow without the Address kind's block (views/address/AddressRow.h), which they use
/// for an address in a box that shows it as a block. An address elsewhere shows its one-line summary as its
/// text.
bool RecordPlainRow(const TEntry& entry, TEntryBox& box, TTextCache& cache, const RowContext& context);
bool PaintPlainRow(QPainter& painter, const TEntryBox& box, TTextCache& cache, const RowContext& context);

/// The row of an empty box: empty strings, and no changed mark.
bool RecordEmptyRow(const TEntryBox& box, TTextCache& cache);

/// Draws the row at the cache's cursor into its box and moves the cursor behind the row's marker. False when
/// the cache holds no row there.
bool PaintRow(QPainter& painter, const TEntryBox& box, TTextCache& cache, const RowContext& context);

/// The texts of a row as the cache holds them: the cells but the gaps, then the changed mark. For tests and
/// for printing what a pane shows.
std::optional<std::vector<std::string>> ReadRowTexts(const TEntryBox& box, TTextCache& cache);

/// Whether a cell's text is centred in it both ways: the priority, and a begin time with a width of its own.
/// Every other cell's text starts at its top left.
bool IsCentred(const PaneItem& item);

/// Whether the row's text is drawn in red: in the Weekly and Monthly Planner, an unfinished task, a note or
/// an address whose date has passed.
bool IsOverdueRow(const TEntryBox& box, ViewType viewType, PackedDateTime today);

}  // namespace qv
