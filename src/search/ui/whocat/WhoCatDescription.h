#pragma once

#include "search/whocat/DescriptionReader.h"

#include <optional>

class QLabel;

namespace qv {

/// Shows the item's description in a dialog's description line, reading only when the item's block is not
/// the one read last; no item empties the line.
void ShowWhoCatDescription(QLabel& line, TDescriptionReader& reader, std::optional<WhoCatItem> item);

}  // namespace qv
