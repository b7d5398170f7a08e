#pragma once

#include "storage/Messages.h"

namespace qv {

/// Reports a failed step of a change to an entry as damage, and keeps ErrorCode.
inline Failure ReportFailedStep(int location, Module module = Module::EntrySave)
{
    // The engine has told the user of a full disk, and a refused lock is no damage.
    if (ErrorCode == Error::WriteFailed || ErrorCode == Error::LockFailed)
        return {};
    return ReportFailure(kDataIntegrityError, location, module);
}

}  // namespace qv
