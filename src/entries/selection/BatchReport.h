#pragma once

#include <string>
#include <string_view>

// What a command that works through the selection says when some entries stayed as they were.

namespace qv {

/// "Unable to Finish 1 entry(s) - entry in use, or no Modify rights."
std::string FormatBatchFailures(std::string_view verb, int count, std::string_view right);

/// Shows FormatBatchFailures in one box; nothing when every entry was done.
void ReportBatchFailures(std::string_view verb, int count, std::string_view right);

}  // namespace qv
