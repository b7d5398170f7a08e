// The least that a Qt program with a view on a multiple-document desktop does before it is on the screen: the
// reference for how long the desk takes to start and how much memory it needs. It reports its first paint as
// the desk does, on the descriptor that QV_PAINT_REPORT_FD names, and then waits to be ended.

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

#include <memory>

namespace {

/// A sub-window's content that says when it was first drawn.
class TReportingView : public QWidget {
public:
    TReportingView()
    {
        bool isNumber = false;
        const int descriptor = qEnvironmentVariableIntValue("QV_PAINT_REPORT_FD", &isNumber);
        if (isNumber && !report_.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                      QFileDevice::AutoCloseHandle))
            report_.close();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 223, 192));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Daily Planner"));
        if (report_.isOpen())
            QTimer::singleShot(0, this, [this] {
                report_.write("painted\n");
                report_.close();
            });
    }

private:
    QFile report_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow frame;
    auto* desktop = new QMdiArea;
    frame.setCentralWidget(desktop);
    QMdiSubWindow* view = desktop->addSubWindow(new TReportingView);
    view->setWindowTitle(QStringLiteral("Daily Planner"));
    frame.resize(800, 600);
    frame.show();
    view->showMaximized();
    return QApplication::exec();
}
