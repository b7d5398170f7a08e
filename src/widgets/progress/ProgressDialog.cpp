/*
 * Runs a long job on the GUI thread while its dialog stays visible and can be cancelled. The first
 * paint posts an event, the event starts the job, and the job's result closes the dialog. In
 * between, the job reports progress and pumps events itself; without that pumping neither Cancel
 * nor repainting would get through. Cancelling only sets a flag, which the job must look at.
 */
#include "widgets/progress/ProgressDialog.h"

#include "widgets/Busy.h"
#include "widgets/controls/Thermometer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

/// Posted to itself once the dialog has painted.
const QEvent::Type kStartJobEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class TJobDialog : public TProgressDialog {
public:
    TJobDialog(const QString& title, HelpContext help, QWidget* parent, std::uint32_t total, bool showCount,
               std::function<int(TProgressDialog&)> job)
        : TProgressDialog(title, help, parent, total, showCount), job_(std::move(job))
    {
    }

protected:
    int RunJob() override { return job_(*this); }

private:
    std::function<int(TProgressDialog&)> job_;
};

}  // namespace

TProgressDialog::TProgressDialog(const QString& title, HelpContext help, QWidget* parent, std::uint32_t total,
                                 bool showCount)
    : THelpDialog(title, help, parent, QDialogButtonBox::Cancel),
      thermometer_(Named(new TThermometer, "thermometer"))
{
    setObjectName(QStringLiteral("progressDialog"));
    Body()->addWidget(thermometer_);
    thermometer_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    thermometer_->Init(0, total, showCount);
    if (QPushButton* cancel = ButtonBox()->button(QDialogButtonBox::Cancel))
        cancel->setObjectName(QStringLiteral("cancel"));
}

TProgressDialog::~TProgressDialog() = default;

void TProgressDialog::SetProgress(std::uint32_t done, std::uint32_t count)
{
    thermometer_->SetProgress(done, count);
}

void TProgressDialog::SetLabel(const QString& label)
{
    thermometer_->SetLabel(label);
}

bool TProgressDialog::PumpMessages()
{
    // A timer not yet started counts as due. It restarts after the events are handled, so the time
    // they took is not counted in the interval.
    if (!sincePump_.isValid() || sincePump_.elapsed() >= pumpInterval_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        sincePump_.start();
    }
    return cancelled_;
}

std::function<bool(int, int)> TProgressDialog::ProgressCallback()
{
    // The callback holds this dialog's address and must not outlive it. Negative numbers become 0,
    // since the cast would make them huge, and the result is turned round: true means carry on.
    return [this](int done, int count) {
        SetProgress(static_cast<std::uint32_t>(std::max(done, 0)),
                    static_cast<std::uint32_t>(std::max(count, 0)));
        return !PumpMessages();
    };
}

void TProgressDialog::reject()
{
    // The base class is not called, as it would close the dialog under the running job.
    cancelled_ = true;
}

int TProgressDialog::RunJob()
{
    return Accepted;
}

void TProgressDialog::paintEvent(QPaintEvent* event)
{
    THelpDialog::paintEvent(event);
    if (startPending_) {
        // Cleared before posting, so later paints do not post again. Posting lets the paint finish
        // first; the job would otherwise run inside paintEvent.
        startPending_ = false;
        QCoreApplication::postEvent(this, new QEvent(kStartJobEvent));
    }
}

bool TProgressDialog::event(QEvent* event)
{
    if (event->type() == kStartJobEvent) {
        StartJob();
        return true;
    }
    return THelpDialog::event(event);
}

void TProgressDialog::StartJob()
{
    if (started_)
        return;
    started_ = true;
    int result = Rejected;
    {
        // The inner block ends the busy state before done() closes the dialog, so whoever acts on
        // the closing finds the job's hold on the database gone.
        const TDatabaseBusy busy;
        sincePump_.start();
        result = RunJob();
    }
    done(result);
}

int RunWithProgress(const QString& title, HelpContext help, QWidget* parent, std::uint32_t total,
                    bool showCount, std::function<int(TProgressDialog&)> job)
{
    TJobDialog dialog(title, help, parent, total, showCount, std::move(job));
    return dialog.exec();
}

}  // namespace qv
