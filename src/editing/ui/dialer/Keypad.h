#pragma once

#include <functional>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace qv {

/// The keypad of a dialer, laid out as on a telephone: 1 to 9, then *, 0 and #. A key types its character
/// into the number at the caret, over what is selected there, also when the number was selected while the
/// focus was elsewhere (a phone chosen from a list). A click leaves the focus where it was; Tab reaches every
/// key all the same. `typed` runs after each key, to say where the focus goes next.
QGridLayout* BuildKeypad(QWidget& parent, QLineEdit& number, std::function<void()> typed);

}  // namespace qv
