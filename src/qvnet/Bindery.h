#pragma once

#include "platform/Accounts.h"
#include "qvnet/qvnet.h"

namespace qv {

/// Lists as many of the people as there is room for, and of the groups those that contain one of them. The
/// buffers come cleared.
void FillBindery(const Accounts& accounts, QvNetDescriptions& descriptions, QvNetGroups& groups,
                 QvNetUsers& users);

}  // namespace qv
