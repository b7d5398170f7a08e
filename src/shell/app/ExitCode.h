#pragma once

namespace qv {

/// What qvdesk ends with.
enum class ExitCode : int {
    Success = 0,  ///< also when the user left at the start, and for a second program that raised the first
    StartFailed = 1,  ///< no system file, no user, no database: the user was told why
    NoControls = 3,   ///< the control library is missing; said on standard error
    NoDisplay = 4,
};

constexpr int ToInt(ExitCode code)
{
    return static_cast<int>(code);
}

}  // namespace qv
