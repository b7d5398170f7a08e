#include "editing/ui/dialer/DialingDialog.h"

#include "editing/dialing/SerialLine.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

QSerialPort::Parity ParityOf(Parity parity)
{
    switch (parity) {
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    case Parity::Stick:
        return QSerialPort::MarkParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

}  // namespace

TDialingDialog::TDialingDialog(const DialSettingsData& settings, std::string dialString, QWidget* parent)
    : THelpDialog(QStringLiteral("Dialing..."), kDialingHelp, parent, QDialogButtonBox::Cancel),
      dialing_(settings, std::move(dialString)), settings_(settings), port_(new QSerialPort(this)),
      timer_(new QTimer(this)), status_(Named(new QLabel(this), "status")),
      button_(ButtonBox()->button(QDialogButtonBox::Cancel))
{
    setObjectName(QStringLiteral("dialing"));
    // Enter is the dialog's own key, not a click of the button that has the focus.
    button_->setAutoDefault(false);
    button_->setDefault(false);
    status_->setText(FromAnsi(StatusText(DialingStatus::OpeningPort)));
    // Room for the longest status, so that the dialog keeps its size as the call goes on.
    status_->setMinimumWidth(
        status_->fontMetrics().horizontalAdvance(FromAnsi(StatusText(DialingStatus::Dialled))));
    Body()->addWidget(status_);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { Carry(dialing_.TimerExpired()); });
    connect(port_, &QSerialPort::readyRead, this, &TDialingDialog::Read);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
            Carry(dialing_.ReadFailed());
    });
}

TDialingDialog::~TDialingDialog() = default;

void TDialingDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    // The port opens once "Initializing port..." is on the screen.
    if (!std::exchange(started_, true))
        QMetaObject::invokeMethod(this, &TDialingDialog::Start, Qt::QueuedConnection);
}

void TDialingDialog::Start()
{
    if (dialing_.CurrentState() != TModemDialing::State::NotStarted)
        return;  // the button ended it before the port was opened
    const bool ready = OpenPort();
    Carry(dialing_.Start(ready));
}

bool TDialingDialog::OpenPort()
{
    const std::optional<std::string> device = PortDevice(settings_.comPort);
    if (!device)
        return false;
    port_->setPortName(QString::fromStdString(*device));
    if (!port_->open(QIODevice::ReadWrite))
        return false;
    const SerialLine line = LineOf(settings_);
    const bool set = port_->setBaudRate(line.baud) && port_->setParity(ParityOf(line.parity)) &&
                     port_->setDataBits(line.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
                     port_->setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                     port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!set)
        return false;
    port_->clear();
    // A line without modem controls, such as a pseudo-terminal, dials all the same.
    port_->setRequestToSend(true);
    port_->setDataTerminalReady(true);
    return true;
}

void TDialingDialog::Read()
{
    const QByteArray bytes = port_->readAll();
    Carry(dialing_.Received(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

void TDialingDialog::Carry(const DialingActions& actions)
{
    if (actions.status) {
        const std::string text = StatusText(*actions.status);
        status_->setText(FromAnsi(text));
        if (actions.beep)
            gMessenger->Beep(text);
    }
    if (actions.buttonReadsOk)
        button_->setText(QStringLiteral("OK"));
    if (!actions.send.empty() && port_->isOpen()) {
        port_->clear();
        port_->write(actions.send.data(), static_cast<qint64>(actions.send.size()));
    }
    if (actions.timer)
        timer_->start(*actions.timer);
    if (actions.dropLines && port_->isOpen()) {
        port_->setRequestToSend(false);
        port_->setDataTerminalReady(false);
    }
    if (actions.end) {
        timer_->stop();
        port_->close();
        THelpDialog::done(*actions.end == DialingResult::Dialled ? Accepted : Rejected);
    }
}

void TDialingDialog::accept()
{
    Carry(dialing_.Pressed(DialingResult::Dialled));
}

void TDialingDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter says that the user is done with the call, whatever the button reads; the button and Esc only
    // hang up, which cancels a call that has not gone out.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        accept();
        return;
    }
    THelpDialog::keyPressEvent(event);
}

void TDialingDialog::reject()
{
    Carry(dialing_.Pressed());
}

DialingResult RunDialing(const DialSettingsData& settings, const std::string& dialString, QWidget* parent)
{
    TDialingDialog dialing(settings, dialString, parent);
    dialing.exec();
    return dialing.Result();
}

}  // namespace qv
