#pragma once

namespace qv {

/// Sets a little memory aside, to be given up when an allocation first fails. If that is not enough, or when
/// memory runs out again, the user is told once, ErrorCode becomes Error::OutOfMemory and the allocation
/// fails. Call it before anything else at start-up.
void InstallMemoryReserve();

}  // namespace qv
