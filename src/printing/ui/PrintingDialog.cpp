#include "printing/ui/PrintingDialog.h"

#include "resources/CommandId.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

namespace qv {
namespace {

constexpr HelpContext kPrintingHelp{static_cast<std::uint32_t>(CommandId::Print)};

}  // namespace

/// For the length of one pump, holds back the timers and socket notices of every object outside the window.
/// Held back, they are not lost: a timer fires at its next interval and a socket that still has data is
/// reported again.
class TPrintingDialog::THoldBack : public QObject {
public:
    explicit THoldBack(TPrintingDialog& window) : window_(window) { qApp->installEventFilter(this); }
    THoldBack(const THoldBack&) = delete;
    THoldBack& operator=(const THoldBack&) = delete;
    ~THoldBack() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        return (type == QEvent::Timer || type == QEvent::SockAct) && !IsWindowsOwn(watched);
    }

private:
    bool IsWindowsOwn(const QObject* object) const
    {
        if (object != nullptr && object == window_.windowHandle())
            return true;
        for (; object != nullptr; object = object->parent())
            if (object == &window_)
                return true;
        return false;
    }

    TPrintingDialog& window_;
};

TPrintingDialog::TPrintingDialog(QWidget* parent)
    : THelpDialog(FromAnsi(kProgramCaption), kPrintingHelp, parent, QDialogButtonBox::Cancel),
      page_(Named(new QLabel, "page"))
{
    setObjectName(QStringLiteral("printingDialog"));
    // Only this window takes input while the report prints.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    page_->setAlignment(Qt::AlignCenter);
    page_->setMinimumWidth(page_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
    Body()->addWidget(page_);
    ShowPage(1);
}

TPrintingDialog::~TPrintingDialog() = default;

void TPrintingDialog::ShowPage(int page)
{
    page_->setText(FromAnsi(Printf(LoadString(StringId::PrintingPage), page)));
    Pump();
}

bool TPrintingDialog::Cancelled()
{
    Pump();
    return cancelled_;
}

void TPrintingDialog::reject()
{
    // The report stops at its next page; the window need not wait for it.
    cancelled_ = true;
    THelpDialog::reject();
}

void TPrintingDialog::Pump()
{
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpMilliseconds)
        return;
    // The report may be half laid out with its index locks held: what the pump lets in waits.
    const TDatabaseBusy busy;
    const THoldBack holdBack(*this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sincePump_.start();
}

}  // namespace qv
