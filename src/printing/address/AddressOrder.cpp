#include "printing/address/AddressOrder.h"

#include "entries/DatabaseSession.h"
#include "printing/ReportPrinter.h"
#include "storage/keyindex/KeyIndex.h"

namespace qv {
namespace {

/// Whether an entry lies in the job's date range: always when the job prints no range, else only when its
/// main date has a year and lies between the from and to dates, both days included.
bool InJobDateRange(const PrintJob& job, const TEntry& entry)
{
    if (!job.PrintsDateRange())
        return true;
    // A range that starts after its end is the end's day alone.
    const PackedDateTime from = CompareDates(job.from, job.to) > 0 ? job.to : job.from;
    const PackedDateTime date = entry.Header().mainDate;
    return date.Year() != 0 && CompareDates(date, from) >= 0 && CompareDates(date, job.to) <= 0;
}

}  // namespace

IndexKind AddressIndexOf(SortBy sortBy)
{
    switch (sortBy) {
    case SortBy::Organization:
        return IndexKind::Organization;
    case SortBy::ZipCode:
        return IndexKind::Zip;
    case SortBy::DateDue:
        return IndexKind::DayAndPerson;
    case SortBy::Name:
        break;
    }
    return IndexKind::Person;
}

bool IncludesOrganizations(const PrintJob& job)
{
    return (job.nameAndOrganization & nameorg::kOrganization) != 0;
}

int PrintEachAddress(TReportPrinter& printer, ReadMode mode, const std::function<int(TEntry&)>& print)
{
    TDatabaseSession& session = printer.Job().Session();
    TEntry entry(session, ViewType::AddressBook);
    const TIndexLock lock(session.keyIndex, AddressIndexOf(printer.Job().sortBy), LockType::Read);
    if (!lock)
        return kRunFailed;
    for (auto record = printer.FirstEntry(entry, IndexKey{}, mode); record;
         record = printer.NextEntry(entry, mode)) {
        if (!InJobDateRange(printer.Job(), entry))
            continue;
        if (const int printed = print(entry); printed != kRunDone)
            return printed == kSheetFull ? kRunDone : printed;
    }
    return ErrorCode == Error::None ? kRunDone : kRunFailed;
}

}  // namespace qv
