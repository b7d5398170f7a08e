#pragma once

#include "widgets/HelpDialog.h"

#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace qv {

class TDatabaseBusy;
class TThermometer;

/// The "Progress Indicator" behind which a long job runs on the one thread: a thermometer and Cancel. The
/// dialog shows itself first; once it has painted, it starts RunJob, which does the whole job, sets the
/// progress between its steps and calls PumpMessages, and stops at its next safe point once that says the
/// user cancelled. Cancel, Esc and the close box only ask: the dialog stays until the job ends, and then
/// closes with what RunJob returned.
///
/// While the job runs the database is busy (TDatabaseBusy), so a timer or a notice that the pump lets in
/// waits instead of entering the database in the middle of the job.
class TProgressDialog : public THelpDialog {
    Q_OBJECT

public:
    /// Events are handled when at least this long has passed since they were handled last.
    static constexpr int kPumpMilliseconds = 50;

    TProgressDialog(const QString& title, HelpContext help, QWidget* parent, std::uint32_t total,
                    bool showCount);
    ~TProgressDialog() override;

    TThermometer* Thermometer() const { return thermometer_; }

    /// Moves the thermometer and repaints it.
    void SetProgress(std::uint32_t done, std::uint32_t count);

    /// The word of the count: "Entry 12 of 40". The dialog keeps its own copy.
    void SetLabel(const QString& label);

    /// Handles the events that wait, unless they were handled less than the interval ago (kPumpMilliseconds
    /// unless set). True once the user has cancelled.
    bool PumpMessages();
    void SetPumpInterval(int milliseconds) { pumpInterval_ = milliseconds; }
    bool Cancelled() const { return cancelled_; }

    /// Whether the job has been started; it starts once.
    bool Started() const { return started_; }

    /// For TEntrySelection::Apply: moves the thermometer, pumps, and says false once cancelled.
    std::function<bool(int done, int count)> ProgressCallback();

    /// Cancel, Esc and the close box come here: they set the flag and close nothing.
    void reject() override;

protected:
    /// The job. Its result is what the dialog closes with: as a rule Accepted when it completed.
    virtual int RunJob();

    /// For a job that runs outside the dialog and moves it between its steps: showing it starts nothing, and
    /// the job closes it when it ends.
    void LeaveJobToCaller() { startPending_ = false; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StartJob();

    TThermometer* thermometer_;
    bool startPending_ = true;
    bool started_ = false;
    bool cancelled_ = false;
    int pumpInterval_ = kPumpMilliseconds;
    QElapsedTimer sincePump_;
};

/// Runs the job behind a progress dialog, modally, and gives what it returned; the job pumps through the
/// dialog that it is given.
int RunWithProgress(const QString& title, HelpContext help, QWidget* parent, std::uint32_t total,
                    bool showCount, std::function<int(TProgressDialog&)> job);

}  // namespace qv
