#pragma once

#include <string>
#include <vector>

// Starting other programs. No shell is ever involved: the arguments reach the program exactly as given, so
// a blank or a quote in a path or an argument changes nothing about what runs.

namespace qv {

/// Starts the program with the arguments and does not wait for it; it goes on running when this program
/// ends, and leaves nothing to be reaped. A program named without a '/' is looked for on PATH. False when it
/// could not be started (not found, not executable, out of resources), with errno saying why.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace qv
