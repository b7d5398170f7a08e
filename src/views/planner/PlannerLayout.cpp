/*
 * Converts outside edges to origin and size: left 10, right 30 gives width 20.
 */
#include "views/planner/PlannerLayout.h"

namespace qv {

QRect FromEdges(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

}  // namespace qv
