#pragma once

// Start-up is measured from outside the program: when the environment variable QV_PAINT_REPORT_FD names an
// open file descriptor, the program writes the line "painted" to it as soon as the first view on the desktop
// has drawn every one of its visible panes with their entries, and then closes it. Without the variable
// nothing is watched.

namespace qv {

inline constexpr char kPaintReportVariable[] = "QV_PAINT_REPORT_FD";

/// Call it once the application object exists.
void InstallPaintReport();

}  // namespace qv
