/*
 * Runs one template over the selected entries and then reports the failures, with start-up hanging
 * the run on a global pointer.
 */
#include "editing/ui/multiple/MultipleModifyRun.h"

#include "editing/multiple/MultipleModify.h"
#include "widgets/Busy.h"
#include "widgets/Help.h"
#include "widgets/progress/ProgressDialog.h"

#include <QApplication>

namespace qv {

bool TMultipleModifyRun::Apply(TEntry& templateEntry)
{
    int failures = 0;
    {
        // The wait cursor lives only in this inner scope, so it is gone before the failures are
        // reported.
        const TWaitCursor wait;
        const int count = gSelection.Count();
        if (count <= 1) {
            failures = ApplyMultipleModify(templateEntry, gSelection);
        } else {
            failures = RunWithProgress(
                QStringLiteral("Progress Indicator"), gHelpContext, QApplication::activeWindow(),
                static_cast<std::uint32_t>(count), true, [&templateEntry](TProgressDialog& dialog) {
                    return ApplyMultipleModify(templateEntry, gSelection, dialog.ProgressCallback());
                });
        }
    }
    ReportMultipleModifyFailures(failures);
    return true;
}

void InstallMultipleModify()
{
    // Static, because gMultipleModify keeps the pointer after this function returns.
    static TMultipleModifyRun run;
    gMultipleModify = &run;
}

}  // namespace qv
