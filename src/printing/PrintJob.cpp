/*
 * Turns report kinds and page sizes into names and page measures, and supplies the small starting
 * values of a print job. The name tables are indexed by enum value, so their order must follow the
 * enums in the header.
 */
#include "printing/PrintJob.h"

#include "entries/DatabaseSession.h"
#include "resources/Strings.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::string_view kReportKindNames[kReportKindCount] = {
    "Daily",         "Weekly",       "Monthly",       "Address Book",  "Phone Book", "Labels",
    "Envelopes",     "Rotary Cards", "Schedule List", "Task List",     "Notes List", "Address List",
    "Messages List", "Global List",  "Mailmerge",     "XWP MailMerge",
};

constexpr StringId kPageSizeNames[kPageSizeCount] = {
    StringId::Full,      StringId::PageMedium,      StringId::PageMediumPreCut,
    StringId::PageSmall, StringId::PageSmallPreCut, StringId::PagePocket,
};

}  // namespace

std::string_view ReportKindName(ReportKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // A value past the table gives an empty view instead of reading beyond its end.
    return index < std::size(kReportKindNames) ? kReportKindNames[index] : std::string_view();
}

std::string_view PageSizeName(PageSize size)
{
    const auto index = static_cast<std::size_t>(size);
    return index < std::size(kPageSizeNames) ? LoadString(kPageSizeNames[index]) : std::string_view();
}

PageSize PageSizeOf(int index)
{
    // Checked before the cast, since PageSize holds one byte: 257 would otherwise wrap to 1 and
    // pass as Medium.
    return index >= 0 && index < kPageSizeCount ? static_cast<PageSize>(index) : PageSize::Full;
}

PageExtent LogicalPageOf(PageSize size)
{
    switch (size) {
    case PageSize::Full:
        return {};
    case PageSize::Medium:
    case PageSize::MediumPreCut:
        // 5.5 x 8.5 inches: 5.5 * 254 = 1397 and 8.5 * 254 = 2159.
        return {1397, 2159};
    case PageSize::Small:
    case PageSize::SmallPreCut:
        return {930, 1714};
    case PageSize::Pocket:
        return {719, 1270};
    }
    return {};
}

PageExtent LogicalPageOf(PageSize size, PageExtent physical)
{
    return size == PageSize::Full ? physical : LogicalPageOf(size);
}

PrintFont Bold(PrintFont font)
{
    font.weight = 700;
    return font;
}

ColumnList NoColumns()
{
    ColumnList columns;
    // Zero would not mean empty here, as kNoColumn is 38.
    columns.fill(kNoColumn);
    return columns;
}

// Only the session's address is kept, so the session must outlive the job.
PrintJob::PrintJob(TDatabaseSession& session) : search(session), session_(&session) {}

}  // namespace qv
