/*
 * Finds a text through a switch generated from the same table as the enumeration, so the two stay
 * in step. Two rows with one number would not compile.
 */
#include "resources/Strings.h"

namespace qv {

const char* LoadString(StringId id)
{
    switch (id) {
#define QV_STRING(name, number, text)                                                                        \
    case StringId::name:                                                                                     \
        return text;
#include "resources/Strings.def"
#undef QV_STRING
    }
    return "";
}

}  // namespace qv
