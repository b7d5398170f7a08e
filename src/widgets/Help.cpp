/*
 * Opens the manual at a topic, on request or by F1. A filter on the application catches the key
 * and hands the current gHelpContext to ShowHelp, which looks it up in the manual's index and
 * shows the result in the shared viewer.
 */
#include "widgets/Help.h"

#include "widgets/help/HelpViewer.h"

#include <QApplication>
#include <QKeyEvent>

namespace qv {
namespace {

/// Turns F1 anywhere, in a dialog, a menu or a view, into a request for the current topic.
class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application's filter also sees events of objects that are no widgets; these must
        // pass, or the cast below would be invalid.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            watched->isWidgetType()) {
            ShowHelp(static_cast<QWidget*>(watched), gHelpContext);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

THelpKeyFilter* gHelpKey = nullptr;

}  // namespace

void ShowHelp(QWidget*, HelpContext context)
{
    const auto topic = THelpIndex::Manual().Find(context);
    THelpViewer& viewer = THelpViewer::Instance();
    viewer.ShowTopic(topic.value_or(HelpTopic{THelpIndex::kIndexPage, {}}));
    viewer.Present();
}

bool HasHelpTopic(HelpContext context)
{
    return THelpIndex::Manual().Find(context).has_value();
}

void InstallHelpKey()
{
    if (!gHelpKey) {
        gHelpKey = new THelpKeyFilter(qApp);
        qApp->installEventFilter(gHelpKey);
    }
}

void CloseHelp()
{
    if (gHelpKey) {
        qApp->removeEventFilter(gHelpKey);
        delete gHelpKey;
        // Cleared so that a later InstallHelpKey makes a new filter.
        gHelpKey = nullptr;
    }
    delete THelpViewer::Existing();
}

}  // namespace qv
