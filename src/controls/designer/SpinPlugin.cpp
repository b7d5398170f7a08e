#include "controls/designer/SpinPlugin.h"

#include "controls/SpinStyle.h"

#include <QAction>
#include <QApplication>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QExtensionManager>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace qv {

namespace {

/// The editor's rule for an id: a name that the generated code can use, and that no other widget of the
/// form already has.
bool AcceptsId(const QString& id, const QWidget* spin, const QDesignerFormWindowInterface* form)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(id).hasMatch())
        return false;
    const QWidget* root = form ? form->mainContainer() : spin->window();
    if (!root)
        return true;
    if (root != spin && root->objectName() == id)
        return false;
    for (const QWidget* other : root->findChildren<QWidget*>(id))
        if (other != spin)
            return false;
    return true;
}

/// A size in dialog units of a font in pixels: four units to the average width of a letter across, eight to
/// the font's height down.
QSize FromDialogUnits(int across, int down, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int average = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    return {across * average / 4, down * metrics.height() / 8};
}

}  // namespace

TControlsDesignerPlugin::TControlsDesignerPlugin(QObject* parent) : QObject(parent)
{
    widgets_.append(new TSpinDesignerWidget(this));
}

TSpinDesignerWidget::TSpinDesignerWidget(QObject* parent) : QObject(parent) {}

QString TSpinDesignerWidget::whatsThis() const
{
    return QStringLiteral(
        "A spin button: its upper half steps a value up and its lower half down, and a held "
        "press repeats. It shows no number itself; put a field beside it.");
}

QIcon TSpinDesignerWidget::icon() const
{
    // The control paints its own picture, sharp on ordinary and on high-density screens.
    TSpinButton spin;
    spin.resize(16, 22);
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap picture(spin.size() * scale);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        spin.render(&picture);
        icon.addPixmap(picture);
    }
    return icon;
}

void TSpinDesignerWidget::initialize(QDesignerFormEditorInterface* core)
{
    // Each editor core has its own extensions; one that was seen already has the style command.
    QExtensionManager* manager = core ? core->extensionManager() : nullptr;
    if (manager && manager != extended_) {
        manager->registerExtensions(new TSpinTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
        extended_ = manager;
    }
    initialized_ = true;
}

QString TSpinDesignerWidget::domXml() const
{
    // Seven by twelve dialog units of the editor's font, with the plain child style and no wrapping.
    const QSize size = FromDialogUnits(7, 12, QApplication::font());
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"QVSpin\" name=\"spin\">\n"
                          "  <property name=\"geometry\"><rect><x>0</x><y>0</y>"
                          "<width>%1</width><height>%2</height></rect></property>\n"
                          "  <property name=\"wrap\"><bool>false</bool></property>\n"
                          " </widget>\n"
                          "</ui>\n")
        .arg(size.width())
        .arg(size.height());
}

TSpinTaskMenu::TSpinTaskMenu(TSpinButton* spin, QObject* parent)
    : QObject(parent), spin_(spin), editStyle_(new QAction(QStringLiteral("Spin Button &Style..."), this))
{
    editStyle_->setObjectName(QStringLiteral("spinButtonStyle"));
    connect(editStyle_, &QAction::triggered, this, &TSpinTaskMenu::EditStyle);
}

void TSpinTaskMenu::EditStyle()
{
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(spin_);
    TSpinStyleDialog dialog(
        {spin_->objectName(), spin_->Style()},
        [this, form](const QString& id) { return AcceptsId(id, spin_, form); },
        form ? static_cast<QWidget*>(form) : spin_->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const SpinStyleRecord& record = dialog.Record();
    const bool wraps = (record.style & kSpinWrap) != 0;
    if (form && form->cursor()) {
        form->cursor()->setWidgetProperty(spin_, QStringLiteral("objectName"), record.id);
        form->cursor()->setWidgetProperty(spin_, QStringLiteral("wrap"), wraps);
    } else {
        spin_->setObjectName(record.id);
        spin_->SetStyle(record.style);
    }
}

QObject* TSpinTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    if (auto* spin = qobject_cast<TSpinButton*>(object))
        return new TSpinTaskMenu(spin, parent);
    return nullptr;
}

}  // namespace qv
