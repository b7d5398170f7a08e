#pragma once

#include <functional>
#include <span>

class QLineEdit;
class QListWidget;
class QWidget;

namespace qv {

class TPagedDialog;

/// Lays out the page list of a set-up dialog: each page's picture above its caption, in a column as wide as
/// its widest caption. `pictures` holds one name of widgets/pictures/Pictures.h for each page, in list
/// order. Then every page is made once, off screen, by `makePage`, and the page area takes the size of the
/// largest, so that choosing a page moves nothing and clips nothing.
void ArrangePages(TPagedDialog& dialog, std::span<const char* const> pictures,
                  const std::function<void(int, QWidget&)>& makePage);

/// Makes a field as wide as `characters` typical characters.
void FitToCharacters(QLineEdit& field, int characters);

/// A list just tall enough for `rows` rows.
void FitToRows(QListWidget& list, int rows);

}  // namespace qv
