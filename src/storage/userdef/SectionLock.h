#pragma once

// The user-definition file is read and written section by section, each under a lock range of its own. To
// change a section, read it with ReadLock::Modify and write it back with AfterWrite::Release, or give up with
// Unlock. Others can read it meanwhile, but cannot start a change of their own.

namespace qv {

enum class ReadLock {
    Read,    ///< held only during the read
    Modify,  ///< stays held after a read that succeeded; asking for it again is harmless, and does not nest
};

/// What becomes of the section's modify lock. A write that fails always releases it.
enum class AfterWrite { Release, Keep };

}  // namespace qv
