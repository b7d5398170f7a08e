#pragma once

#include "entries/Entry.h"
#include "printing/PrintJob.h"
#include "storage/keyindex/IndexKey.h"

#include <functional>

// What the printers of addresses share: the index that walks the entries in the job's order, the walk itself,
// and the job's date range as they apply it.

namespace qv {

class TReportPrinter;

/// Name: Person; Organization: Organization; Zip Code: Zip; Date Due: DayAndPerson.
IndexKind AddressIndexOf(SortBy sortBy);

/// Whether the job's address blocks include the title and the organization.
bool IncludesOrganizations(const PrintJob& job);

/// Walks the Address entries that the printer includes and that lie in the job's date range (a from date
/// after the to date leaves the to date alone), in the order of the job's sort, with the order's index
/// read-locked for the walk, and calls `print` for each until it returns other than kRunDone. The result is
/// then that of `print`, but kRunDone for kSheetFull (the preview's sheet is drawn); at the end of the
/// entries it is kRunDone, and kRunFailed when the index could not be locked or read.
int PrintEachAddress(TReportPrinter& printer, ReadMode mode, const std::function<int(TEntry&)>& print);

}  // namespace qv
