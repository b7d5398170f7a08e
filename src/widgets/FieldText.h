#pragma once

#include <optional>
#include <string>

class QWidget;

// The text of a dialog's line edits and editable combo boxes, in the stored code page, as the checks read
// and answer it.

namespace qv {

/// What a line edit or an editable combo box holds; empty for a widget of another kind.
std::string TypedText(const QWidget* field);

/// Writes a check's answer back into a line edit or an editable combo box. No text leaves it as it is.
void ShowText(QWidget* field, const std::optional<std::string>& text);

}  // namespace qv
