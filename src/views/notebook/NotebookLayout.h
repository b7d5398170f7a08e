#pragma once

#include "entries/kinds/FieldCode.h"
#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv {

class TProfile;

/// The bits of a Notebook's flags beyond view_flag::kShowTimeOnList. One of the two orders is chosen; a new
/// view lists the notes by position.
namespace notebook_flag {
inline constexpr std::uint32_t kByFollowUp = 0x0002;
inline constexpr std::uint32_t kByPosition = view_flag::kSortedByPosition;
inline constexpr std::uint32_t kOrders = kByFollowUp | kByPosition;
}  // namespace notebook_flag

/// One column of the Notebook's pane, as its PlacePane adds it.
struct NotebookColumn {
    FieldCode field = 0;
    ColumnAlign align = ColumnAlign::Left;
    int position = 0;  ///< from the box's left edge; for a right-aligned column, from its right edge
    int width = 0;

    bool operator==(const NotebookColumn&) const = default;
};

struct NotebookColumnMetrics {
    int charWidth = 0;  ///< the larger average character width of the view's two fonts
    int border = 1;     ///< the system's border width
    bool showWho = true;
    bool showCategory = false;  ///< the user's preference to display categories
};

/// Who, the follow-up date, modification and time on the list, category: in the order they are added.
std::vector<NotebookColumn> NotebookColumns(std::uint32_t flags, const NotebookColumnMetrics& metrics);

/// What a Notebook keeps in its section of the user's settings, besides what every view keeps.
struct NotebookSettings {
    std::uint32_t flags = notebook_flag::kByPosition;  ///< the order and the time columns
    int linesPerEntry = 3;                             ///< of its pane

    bool operator==(const NotebookSettings&) const = default;
};

/// Reads the keys of the section. A missing key, a "Sort" other than 0 or 1 and a lines count outside 1-10
/// leave the value as it was. ErrorCode is clear afterwards. False when there is no such section.
bool ReadNotebookSettings(const TProfile& profile, std::string_view section, NotebookSettings& settings);

/// Writes them into the profile's current section; "Sort" only while one of the orders is chosen. False,
/// with the first failure in ErrorCode, when a write failed.
bool WriteNotebookSettings(TProfile& profile, const NotebookSettings& settings);

/// "Notebook - by Position", "Notebook - by Follow Up Date", or "Notebook" with no order.
QString NotebookTitle(std::uint32_t flags);

}  // namespace qv
