/*
 * Turns the error of a failed read into a SetupOpening, clearing ErrorCode and showing a message
 * only for a refused lock.
 */
#include "users/setup/SetupLock.h"

#include "storage/Messages.h"

namespace qv {

SetupOpening RefuseOpening()
{
    const Error error = std::exchange(ErrorCode, Error::None);
    if (error != Error::LockFailed)
        return SetupOpening::Failed;
    ShowMessageRes(StringId::SetupAreaInUse, Severity::Notice, LoadString(StringId::ProgramName));
    return SetupOpening::InUse;
}

}  // namespace qv
