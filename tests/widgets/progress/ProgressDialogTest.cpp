/*
 * Runs small jobs under RunWithProgress and checks the contract between a job and its progress
 * dialog. The job gets the dialog, reports progress and pumps messages between steps; its return
 * value becomes the result of the whole run. A cancel merely raises a flag that the job learns of
 * at its next pump or progress callback, and the dialog stays open until the job returns. The
 * checks on the dialog therefore sit inside the job, or use values recorded there.
 */
#include "widgets/progress/ProgressDialog.h"

#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "widgets/Busy.h"
#include "widgets/controls/ControlsLibrary.h"
#include "widgets/controls/Thermometer.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qv {
namespace {

class ProgressDialog : public TSandbox {
protected:
    // The second call is evaluated only when the check fails, to fetch the message.
    ProgressDialog() { EXPECT_TRUE(LoadControlsLibrary()) << LoadControlsLibrary().problem; }
};

/// Pumps until the user cancels, as a job's loop does between its steps, for at most five seconds.
bool PumpUntilCancelled(TProgressDialog& dialog)
{
    // PumpMessages returns true once the user has cancelled. qWaitFor also processes events itself
    // between tries, so the cancel can arrive even when a pump is skipped because its interval
    // hasn't passed.
    return QTest::qWaitFor([&] { return dialog.PumpMessages(); }, 5000);
}

TEST_F(ProgressDialog, StartsItsJobOnceAfterItHasPainted)
{
    // Recorded inside the job and compared after the run, when the busy state has already been
    // cleared.
    int runs = 0;
    bool visible = false;
    bool busy = false;
    const int result = RunWithProgress(QStringLiteral("Indexing"), HelpContext{90001}, nullptr, 40, true,
                                       [&](TProgressDialog& dialog) {
                                           ++runs;
                                           visible = dialog.isVisible();
                                           busy = IsDatabaseBusy();
                                           // Pumping at all 40 steps gives a queued start the
                                           // chance to fire again; a count of one run shows that
                                           // it doesn't.
                                           for (std::uint32_t done = 1; done <= 40; ++done) {
                                               dialog.SetProgress(done, 40);
                                               // Paints at once, within the call, instead of
                                               // leaving a paint event for a later pump.
                                               dialog.repaint();
                                               dialog.PumpMessages();
                                           }
                                           EXPECT_EQ(dialog.Thermometer()->GetPos(), 40U);
                                           return int{QDialog::Accepted};
                                       });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(busy) << "a timer could enter the database while the job pumps";
    // The busy state must end with the run, or the database would still count as busy afterwards.
    EXPECT_FALSE(IsDatabaseBusy());
}

TEST_F(ProgressDialog, StopsAtTheNextPumpOnCancelEscOrTheCloseBox)
{
    const std::function<void(TProgressDialog&)> ways[] = {
        [](TProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](TProgressDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
        },
        [](TProgressDialog& dialog) { dialog.close(); },
    };
    for (const auto& cancel : ways) {
        bool stayedOpen = false;
        const int result = RunWithProgress(QStringLiteral("Exporting"), HelpContext{90001}, nullptr, 10,
                                           false, [&](TProgressDialog& dialog) {
                                               // Nothing has been cancelled yet, so the first pump
                                               // must say so.
                                               EXPECT_FALSE(dialog.PumpMessages());
                                               // Queued so that the cancel arrives while the job is
                                               // waiting, as a user's would. Capturing by reference
                                               // works because the job doesn't return before the
                                               // wait is over.
                                               QTimer::singleShot(0, &dialog, [&] { cancel(dialog); });
                                               // If no cancel arrives in time, the job returns
                                               // Accepted, and the result check below fails instead
                                               // of the test hanging.
                                               if (!PumpUntilCancelled(dialog))
                                                   return int{QDialog::Accepted};
                                               stayedOpen = dialog.isVisible();
                                               return int{QDialog::Rejected};
                                           });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(stayedOpen) << "the dialog closes only when the job ends";
    }
}

TEST_F(ProgressDialog, PumpsOnlyOnceTheIntervalHasPassed)
{
    RunWithProgress(QStringLiteral("Rebuilding"), HelpContext{90001}, nullptr, 10, false,
                    [](TProgressDialog& dialog) {
                        int delivered = 0;
                        // This pump starts the interval, so the one after the timer is set comes
                        // too early to deliver anything.
                        dialog.PumpMessages();
                        // A zero timer is due as soon as events are processed, so the counter
                        // tells whether a pump really processed them.
                        QTimer::singleShot(0, &dialog, [&] { ++delivered; });
                        dialog.PumpMessages();
                        EXPECT_EQ(delivered, 0) << "pumped again at once";

                        // As if the interval had passed.
                        dialog.SetPumpInterval(0);
                        dialog.PumpMessages();
                        EXPECT_EQ(delivered, 1);
                        return int{QDialog::Accepted};
                    });
}

TEST_F(ProgressDialog, TellsTheSelectionsBatchHowFarItIsAndWhenToStop)
{
    // The run starts with a maximum of 0; the callback's own total, 10, takes its place.
    RunWithProgress(QStringLiteral("Deleting"), HelpContext{90001}, nullptr, 0, true,
                    [](TProgressDialog& dialog) {
                        const auto progress = dialog.ProgressCallback();
                        // True means carry on, the reverse of PumpMessages, where true means
                        // cancelled.
                        EXPECT_TRUE(progress(3, 10));
                        EXPECT_EQ(dialog.Thermometer()->GetPos(), 3U);
                        EXPECT_EQ(dialog.Thermometer()->GetMax(), 10U);
                        // Rejecting during the job leaves the dialog usable, and the next callback
                        // returns false to stop the batch.
                        dialog.reject();
                        EXPECT_FALSE(progress(4, 10));
                        return int{QDialog::Rejected};
                    });
}

TEST_F(ProgressDialog, PassesTheDialogCheck)
{
    RunWithProgress(QStringLiteral("Searching for Smith"), HelpContext{90001}, nullptr, 10, true,
                    [](TProgressDialog& dialog) {
                        // The check has to run inside the job, where the dialog exists; an empty
                        // list of findings passes.
                        EXPECT_THAT(test::CheckDialog(&dialog), testing::IsEmpty());
                        return int{QDialog::Accepted};
                    });
}

}  // namespace
}  // namespace qv
