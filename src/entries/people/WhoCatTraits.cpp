/*
 * Turns a mask into a list of kinds by walking the table in order.
 */
#include "entries/people/WhoCatTraits.h"

namespace qv {

std::vector<WhoCatKind> KindsIn(WhoCatKindMask kinds)
{
    std::vector<WhoCatKind> found;
    for (const WhoCatTraits& traits : kWhoCatTraits)
        if (kinds.Has(traits.kind))
            found.push_back(traits.kind);
    return found;
}

}  // namespace qv
