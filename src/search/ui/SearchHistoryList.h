#pragma once

class QComboBox;

namespace qv {

/// Adds the recent search texts to a search field's list, newest first, and lets the list show them all
/// without scrolling (and never fewer than two lines).
void ListSearchHistory(QComboBox& field);

}  // namespace qv
