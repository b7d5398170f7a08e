#include "views/PaintReport.h"

#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <set>

namespace qv {
namespace {

/// Watches the panes' paints until one view has shown all of its panes filled.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(std::unique_ptr<QFile> report) : QObject(qApp), report_(std::move(report)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* pane = qobject_cast<TViewPane*>(watched);
        // A pane whose page has not been read yet paints an empty frame and reads it afterwards.
        if (pane == nullptr || !pane->IsCacheValid())
            return false;
        filled_.insert(pane);
        QTimer::singleShot(0, this, [this, view = QPointer<TViewWindow>(ViewOf(pane))] { Check(view); });
        return false;
    }

private:
    static TViewWindow* ViewOf(QWidget* widget)
    {
        for (; widget != nullptr; widget = widget->parentWidget())
            if (auto* view = qobject_cast<TViewWindow*>(widget))
                return view;
        return nullptr;
    }

    void Check(const QPointer<TViewWindow>& view)
    {
        if (view == nullptr || report_ == nullptr)
            return;
        for (TViewPane* pane : view->findChildren<TViewPane*>())
            if (pane->isVisible() && !filled_.contains(pane))
                return;
        report_->write("painted\n");
        report_.reset();
        qApp->removeEventFilter(this);
        deleteLater();
    }

    std::unique_ptr<QFile> report_;
    std::set<const QObject*> filled_;
};

}  // namespace

void InstallPaintReport()
{
    if (!qEnvironmentVariableIsSet(kPaintReportVariable))
        return;
    bool isNumber = false;
    const int descriptor = qEnvironmentVariableIntValue(kPaintReportVariable, &isNumber);
    // The programs that this one starts are not asked.
    qunsetenv(kPaintReportVariable);
    auto report = std::make_unique<QFile>();
    if (!isNumber || descriptor < 0 ||
        !report->open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return;
    qApp->installEventFilter(new TPaintWatch(std::move(report)));
}

}  // namespace qv
