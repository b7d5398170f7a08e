#include "printing/PrintJob.h"

#include "entries/DatabaseSession.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::string_view kReportKindNames[kReportKindCount] = {
    "Daily",         "Weekly",       "Monthly",       "Address Book",  "Phone Book", "Labels",
    "Envelopes",     "Rotary Cards", "Schedule List", "Task List",     "Notes List", "Address List",
    "Messages List", "Global List",  "Mailmerge",     "XWP MailMerge",
};

constexpr std::string_view kPageSizeNames[kPageSizeCount] = {
    "Full",
    "Medium (5.5 x 8.5)",
    "Medium (Pre-Cut)",
    "Small (3.75 x 6.75)",
    "Small (Pre-Cut)",
    "Pocket (2.75 x 5)",
};

}  // namespace

std::string_view ReportKindName(ReportKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kReportKindNames) ? kReportKindNames[index] : std::string_view();
}

std::string_view PageSizeName(PageSize size)
{
    const auto index = static_cast<std::size_t>(size);
    return index < std::size(kPageSizeNames) ? kPageSizeNames[index] : std::string_view();
}

PageSize PageSizeOf(int index)
{
    return index >= 0 && index < kPageSizeCount ? static_cast<PageSize>(index) : PageSize::Full;
}

ColumnList NoColumns()
{
    ColumnList columns;
    columns.fill(kNoColumn);
    return columns;
}

PrintJob::PrintJob(TDatabaseSession& session) : search(session), session_(&session) {}

}  // namespace qv
