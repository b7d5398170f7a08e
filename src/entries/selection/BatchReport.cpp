/*
 * Fills the failure message with verb, count and missing right, and shows it only for a positive
 * count.
 */
#include "entries/selection/BatchReport.h"

#include "storage/Messages.h"
#include "storage/Text.h"

#include <algorithm>

namespace qv {

std::string FormatBatchFailures(std::string_view verb, int count, std::string_view right)
{
    // A count of -1 becomes 0 here, where the cast alone would give a huge number.
    return Printf(LoadString(StringId::BatchFailures), std::string(verb).c_str(),
                  static_cast<unsigned>(std::max(count, 0)), "", std::string(right).c_str());
}

void ReportBatchFailures(std::string_view verb, int count, std::string_view right)
{
    if (count > 0)
        ShowMessage(FormatBatchFailures(verb, count, right), Severity::Notice, kProgramCaption);
}

}  // namespace qv
