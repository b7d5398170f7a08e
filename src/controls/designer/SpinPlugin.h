#pragma once

#include "controls/designer/QVSpin.h"

#include <QDesignerTaskMenuExtension>
#include <QExtensionFactory>
#include <QExtensionManager>
#include <QPointer>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class QAction;

namespace qv {

/// What the editor offers of the library: the spin button alone.
class TControlsDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TControlsDesignerPlugin(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};

/// The spin button in the editor's box of widgets: placed at its usual size, without wrapping.
class TSpinDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit TSpinDesignerWidget(QObject* parent = nullptr);

    QString name() const override { return QString::fromLatin1(kSpinClassName); }
    QString group() const override { return QStringLiteral("Quorvane"); }
    QString toolTip() const override { return QStringLiteral("QVSpin"); }
    QString whatsThis() const override;
    QString includeFile() const override { return QStringLiteral("controls/designer/QVSpin.h"); }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override { return new QVSpin(parent); }
    bool isInitialized() const override { return initialized_; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    bool initialized_ = false;
    QPointer<QExtensionManager> extended_;
};

/// "Spin Button Style..." on the spin button's context menu in the editor.
class TSpinTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    TSpinTaskMenu(TSpinButton* spin, QObject* parent);

    QAction* preferredEditAction() const override { return editStyle_; }
    QList<QAction*> taskActions() const override { return {editStyle_}; }

    /// Runs the style dialog on the spin button and, when it is confirmed, writes the id and the wrap style
    /// through the form, so that the editor can undo it.
    void EditStyle();

private:
    TSpinButton* spin_;
    QAction* editStyle_;
};

class TSpinTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT

public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

}  // namespace qv
