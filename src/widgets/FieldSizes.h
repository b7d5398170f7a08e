#pragma once

class QLineEdit;
class QListWidget;

namespace qv {

/// Makes a field as wide as `characters` typical characters.
void FitToCharacters(QLineEdit& field, int characters);

/// A list just tall enough for `rows` rows.
void FitToRows(QListWidget& list, int rows);

}  // namespace qv
