#include "printing/ReportPrinter.h"
#include "printing/address/AddressReportPrinter.h"
#include "printing/calendar/CalendarReportPrinter.h"
#include "printing/daily/DailyReportPrinter.h"
#include "printing/labels/EnvelopeReportPrinter.h"
#include "printing/labels/LabelReportPrinter.h"
#include "printing/list/ListReportPrinter.h"

namespace qv {
namespace {

template <class Printer>
std::unique_ptr<TReportPrinter> Make(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                     TPrintProgress* progress)
{
    return std::make_unique<Printer>(job, device, mode, progress);
}

using Maker = std::unique_ptr<TReportPrinter> (*)(PrintJob&, TPrintDevice&, PrintMode, TPrintProgress*);

/// By report kind.
constexpr Maker kMakers[kReportKindCount] = {
    Make<TDailyReportPrinter>,     // Daily
    Make<TCalendarReportPrinter>,  // Weekly
    Make<TCalendarReportPrinter>,  // Monthly
    Make<TAddressReportPrinter>,   // Address Book
    Make<TAddressReportPrinter>,   // Phone Book
    Make<TLabelReportPrinter>,     // Labels
    Make<TEnvelopeReportPrinter>,  // Envelopes
    Make<TLabelReportPrinter>,     // Rotary Cards
    Make<TListReportPrinter>,      // Schedule List
    Make<TListReportPrinter>,      // Task List
    Make<TListReportPrinter>,      // Notes List
    Make<TListReportPrinter>,      // Address List
    Make<TListReportPrinter>,      // Messages List
    Make<TListReportPrinter>,      // Global List
    Make<TListReportPrinter>,      // Mailmerge: form letters
    Make<TListReportPrinter>,      // XWP MailMerge: the data file
};

}  // namespace

std::unique_ptr<TReportPrinter> MakeReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                                  TPrintProgress* progress)
{
    const auto index = static_cast<std::size_t>(job.kind);
    if (index >= std::size(kMakers))
        return nullptr;
    return kMakers[index](job, device, mode, progress);
}

}  // namespace qv
