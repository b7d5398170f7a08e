#pragma once

#include <cstdint>

namespace qv {

/// The numbered texts. A command's status-line help has the command's own number.
enum class StringId : std::uint16_t {
// The meta-object compiler cannot follow the table's own includes, and needs none of its names.
#ifndef Q_MOC_RUN
#define QV_STRING(name, number, text) name = (number),
#include "resources/Strings.def"
#undef QV_STRING
#endif
};

/// Empty for a number that has no text.
const char* LoadString(StringId id);

}  // namespace qv
