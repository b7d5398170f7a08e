/*
 * Runs the word indexer from a dialog that is also the monitor the indexer reports to. Start calls
 * RunIndexer directly, so the run holds up the event loop, and Proceed has to pump events for a
 * press of Cancel to arrive at all. During a run reject only sets a flag, which Proceed hands back
 * to the indexer as its return value. RunSpeedupTextSearch counts the waiting entries first, and
 * that count sets the thermometer's opening range.
 */
#include "search/ui/SpeedupDialog.h"

#include "search/words/IndexerYield.h"
#include "storage/Messages.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"
#include "widgets/controls/Thermometer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

/// Where the queue could not be read.
constexpr int kCountLocation = 406;

/// The text that a suspension covers is kept up to this length, to be shown again.
constexpr qsizetype kLongestSavedText = 500;

}  // namespace

std::optional<int> TIndexDialog::CountWaiting(TDatabaseSession& session)
{
    return CountQueuedEntries(session.engine);
}

TIndexDialog::TIndexDialog(TDatabaseSession& session, int waiting, QWidget* parent)
    : THelpDialog(QStringLiteral("Text Search Speedup"), kSpeedupHelp, parent,
                  QDialogButtonBox::Cancel | QDialogButtonBox::Help),
      session_(session), thermometer_(Named(new TThermometer(this), "thermometer")),
      text_(Named(new QLabel(LoadText(StringId::IndexingExplained), this), "text")),
      start_(Named(ButtonBox()->addButton(QStringLiteral("&Start speedup"), QDialogButtonBox::ActionRole),
                   "start")),
      help_(ButtonBox()->button(QDialogButtonBox::Help))
{
    setObjectName(QStringLiteral("speedup"));
    gIndexerShouldYield = false;
    thermometer_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    // The end is one more than the count, so the range is not empty even when nothing waits: 0
    // waiting gives 1, 10 give 11. Proceed adds the same 1 to its total.
    thermometer_->Init(0, static_cast<std::uint32_t>(std::max(waiting, 0) + 1), false);
    text_->setWordWrap(true);
    text_->setMinimumWidth(thermometer_->minimumWidth());
    Body()->addWidget(thermometer_);
    Body()->addWidget(text_);

    start_->setDefault(true);
    connect(start_, &QPushButton::clicked, this, &TIndexDialog::Start);
    if (IsQueueStoreEmpty(session_.engine)) {
        for (QPushButton* button : {start_, help_}) {
            button->setEnabled(false);
            button->hide();
        }
        text_->setText(LoadText(StringId::CompletelyIndexed));
    }
}

TIndexDialog::~TIndexDialog() = default;

// During a run this is reached from the events that Proceed pumps, with RunIndexer still on the
// stack and using this object. The dialog therefore stays open, and a second Cancel after the run
// closes it.
void TIndexDialog::reject()
{
    if (running_)
        cancelled_ = true;
    else
        THelpDialog::reject();
}

void TIndexDialog::Start()
{
    if (running_)
        return;
    running_ = true;
    cancelled_ = false;
    for (QPushButton* button : {start_, help_}) {
        button->setEnabled(false);
        button->hide();
    }
    {
        const TDatabaseBusy busy;
        // An invalid timer makes the first Proceed pump at once instead of after 50 ms.
        sincePump_.invalidate();
        outcome_ = RunIndexer(session_, *this);
    }
    // The dialog stays, with only Cancel, and its thermometer shows how far the run came.
    running_ = false;
}

bool TIndexDialog::Proceed(int done, int total)
{
    thermometer_->SetProgress(static_cast<std::uint32_t>(std::max(done, 0)),
                              static_cast<std::uint32_t>(std::max(total, 0) + 1));
    if (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Restarted after the events are handled, so the time they took does not count towards the
        // next 50 ms.
        sincePump_.start();
    }
    return !cancelled_;
}

void TIndexDialog::Suspended()
{
    textBeforeSuspension_ = text_->text().left(kLongestSavedText);
    text_->setText(LoadText(StringId::IndexingSuspended));
}

void TIndexDialog::Resumed()
{
    // An empty saved text would leave the label blank, so the resumed message stands in for it.
    text_->setText(textBeforeSuspension_.isEmpty() ? LoadText(StringId::IndexingResumed)
                                                   : textBeforeSuspension_);
}

void RunSpeedupTextSearch(QWidget* parent)
{
    const auto waiting = TIndexDialog::CountWaiting(gDatabase);
    // Only a failed count ends here; a count of 0 still opens the dialog, which then says that all
    // is indexed.
    if (!waiting)
        return ReportError(kInternalError, kCountLocation, Module::Indexing);
    TIndexDialog dialog(gDatabase, *waiting, parent);
    dialog.exec();
}

}  // namespace qv
