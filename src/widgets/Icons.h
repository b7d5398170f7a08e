#pragma once

#include <QIcon>

namespace qv {

/// The picture resources/icons/NAME.svg, sharp at any size and scale.
QIcon LoadIcon(const char* name);

}  // namespace qv
