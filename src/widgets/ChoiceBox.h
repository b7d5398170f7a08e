#pragma once

#include <initializer_list>

class QGroupBox;
class QRadioButton;
class QString;

namespace qv {

/// The choices of one option, one under the other in a box of their own, of which one is checked at a time.
QGroupBox* MakeChoiceBox(const QString& title, std::initializer_list<QRadioButton*> choices);

}  // namespace qv
