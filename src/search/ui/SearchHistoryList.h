#pragma once

class QComboBox;

namespace qv {

/// Makes the combo box a field of text to search for, with earlier texts in its list: it takes what is typed
/// as typed (the list neither completes it, which would change its case, nor takes it in), only characters
/// that can be stored, and at most `maxLength` of them.
void SetUpSearchField(QComboBox& field, int maxLength);

/// Adds the recent search texts to a search field's list, newest first, and lets the list show them all
/// without scrolling (and never fewer than two lines).
void ListSearchHistory(QComboBox& field);

}  // namespace qv
