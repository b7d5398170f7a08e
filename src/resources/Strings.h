#pragma once

#include <cstdint>

namespace qv {

/// The numbered texts. A command's status-line help has the command's own number.
enum class StringId : std::uint16_t {
#define QV_STRING(name, number, text) name = (number),
#include "resources/Strings.def"
#undef QV_STRING
};

/// Empty for a number that has no text.
const char* LoadString(StringId id);

}  // namespace qv
