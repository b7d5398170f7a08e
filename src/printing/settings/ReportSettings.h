#pragma once

#include "printing/PrintJob.h"

#include <optional>
#include <string>
#include <vector>

// Each user keeps one set of print settings for each report kind in his own settings file, in the section
// "RPT:" and the kind's name, and the envelope's return address in [Return Address]. A missing section,
// key or list item is never an error: the kind's defaults stand in.

namespace qv {

class TPrinterCatalogue;

/// Fills the job from the kind's section, or with the kind's defaults when there is none. The printer
/// returns to the default unless the section names one that this workstation has. ErrorCode is clear
/// afterwards.
void ReadReportSettings(PrintJob& job, ReportKind kind, const TPrinterCatalogue& printers);

/// The word processor that the user's settings of the word-processor merge hold: its name, program and macro,
/// and its options when there are any, each cut to its longest. Nothing when one of the three is missing.
/// ErrorCode is clear afterwards.
std::optional<WordProcessor> ReadSavedWordProcessor();

/// Writes the job's settings into the kind's section. A write that fails ends the writing (the user is told);
/// what was written before it stays.
[[nodiscard]] bool WriteReportSettings(const PrintJob& job, ReportKind kind);

/// The job as a kind's defaults leave it.
void ApplyReportDefaults(PrintJob& job, ReportKind kind);

}  // namespace qv
