#pragma once

#include "storage/RegionLock.h"

#include <string>

namespace qv {

/// Where a workstation notes what it holds and what it waits for, so that a deadlock can be traced.
std::string LockDumpFile();

/// Writes that file afresh. A failure is ignored.
void WriteLockDump(RegionKind awaited);

}  // namespace qv
