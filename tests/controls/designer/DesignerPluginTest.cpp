/*
 * Loads the built designer plugin from disk and drives its one widget as a dialog editor would,
 * through Qt's designer interfaces and the widget's properties, without the control's own header.
 * The fixture gets the widget's description from the plugin and a form to place it on; only the
 * test of the style command also sets up an editor core. That test answers modal dialogs from a
 * timer, which has to be armed before the action that opens the dialog.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDesignerFormEditorInterface>
#include <QDesignerTaskMenuExtension>
#include <QExtensionManager>
#include <QLineEdit>
#include <QPluginLoader>
#include <QTest>
#include <QTimer>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// The editor's core, which an editor sets up with its extension manager.
class TEditorCore : public QDesignerFormEditorInterface {
public:
    using QDesignerFormEditorInterface::setExtensionManager;
};

/// The dialog editor's side: it loads the plugin from its folder and asks it for its widgets.
class DesignerPlugin : public testing::Test {
protected:
    // Each step needs the one before it, so the assertions stop at the first that fails. The
    // plugin's root object serves as a collection, from which its single widget description is
    // taken.
    void SetUp() override
    {
        loader_.setFileName(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/designer/libqvctl_designer.so"));
        ASSERT_TRUE(loader_.load()) << loader_.errorString().toStdString();
        // The cast gives null when the root object does not implement the collection interface.
        collection_ = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader_.instance());
        ASSERT_NE(collection_, nullptr);
        ASSERT_EQ(collection_->customWidgets().size(), 1);
        spin_ = collection_->customWidgets().front();
        form_ = std::make_unique<QWidget>();
        form_->setObjectName(QStringLiteral("form"));
        form_->resize(200, 100);
        form_->show();
    }

    void TearDown() override
    {
        // The form goes first and takes the placed widgets with it, while the core and its
        // extension manager still exist. The plugin's code stays loaded, as destroying a
        // QPluginLoader does not unload it.
        form_.reset();
        core_.reset();
    }

    /// A widget placed as the editor places it: made by the plugin, with the properties of its template.
    QWidget* Place()
    {
        QWidget* widget = spin_->createWidget(form_.get());
        widget->setGeometry(10, 10, 16, 24);
        widget->setProperty("wrap", false);
        widget->show();
        return widget;
    }

    /// The editor's core with its extension manager, as the plugin finds it when it is initialised.
    QExtensionManager* Core()
    {
        core_ = std::make_unique<TEditorCore>();
        // The core is the manager's parent and deletes it, so the returned pointer is good only
        // until TearDown or another call of Core.
        auto* manager = new QExtensionManager(core_.get());
        core_->setExtensionManager(manager);
        spin_->initialize(core_.get());
        return manager;
    }

    /// Runs `answer` on the modal dialog that the next action opens.
    static void WhenModal(std::function<void(QWidget*)> answer)
    {
        // A timer of 0 ms fires once an event loop runs, which is the dialog's own loop while the
        // triggering call waits in it. The answer is copied into the lambda because it runs after
        // this function has returned.
        QTimer::singleShot(0, [answer] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
    }

    QPluginLoader loader_;
    QDesignerCustomWidgetCollectionInterface* collection_ = nullptr;
    QDesignerCustomWidgetInterface* spin_ = nullptr;
    std::unique_ptr<TEditorCore> core_;
    std::unique_ptr<QWidget> form_;
};

TEST_F(DesignerPlugin, ListsTheSpinButtonAlone)
{
    EXPECT_EQ(spin_->name(), QStringLiteral("QVSpin"));
    EXPECT_FALSE(spin_->isContainer());
    EXPECT_FALSE(spin_->group().isEmpty());
    EXPECT_FALSE(spin_->icon().isNull());
    // The editor builds a new widget from this XML, so its class has to agree with name() and its
    // wrap property with what Place sets.
    const QString xml = spin_->domXml();
    EXPECT_TRUE(xml.contains(QStringLiteral("class=\"QVSpin\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<property name=\"wrap\"><bool>false</bool>")))
        << xml.toStdString();
}

TEST_F(DesignerPlugin, PlacesAWorkingSpinButtonWhoseWrapStyleTheEditorSets)
{
    QWidget* widget = Place();
    EXPECT_STREQ(widget->metaObject()->className(), "QVSpin");
    widget->setProperty("minimum", 0);
    widget->setProperty("maximum", 3);
    widget->setProperty("position", 3);

    // At 16 by 24 pixels, y = 2 lies in the upper half, which steps up, and y = 21 in the lower
    // one, which steps down.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, {8, 2});
    EXPECT_EQ(widget->property("position").toInt(), 3) << "stepped past the top without wrapping";
    // setProperty returns true only for a property that the class declares; a mere dynamic one
    // would give false.
    ASSERT_TRUE(widget->setProperty("wrap", true));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, {8, 2});
    EXPECT_EQ(widget->property("position").toInt(), 0);
    // With wrapping on, the range 0-3 is a ring: up from 3 gave 0, and down from 0 gives 3 again.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, {8, 21});
    EXPECT_EQ(widget->property("position").toInt(), 3);
}

TEST_F(DesignerPlugin, ItsStyleCommandSetsTheIdAndTheWrapStyle)
{
    QExtensionManager* manager = Core();
    EXPECT_TRUE(spin_->isInitialized());
    QWidget* widget = Place();
    // A second widget on the same form, whose name the dialog must refuse for the spin button.
    QWidget other(form_.get());
    other.setObjectName(QStringLiteral("monthSpin"));
    widget->setObjectName(QStringLiteral("spin"));

    // Finds the menu through the factory that the plugin registered with the manager in
    // initialize, so Core has to run first.
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(manager, widget);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->taskActions().size(), 1);
    EXPECT_EQ(menu->preferredEditAction(), menu->taskActions().front());

    WhenModal([](QWidget* dialog) {
        auto* id = dialog->findChild<QLineEdit*>(QStringLiteral("idValue"));
        auto* wrap = dialog->findChild<QCheckBox*>(QStringLiteral("wrapAround"));
        ASSERT_TRUE(id && wrap);
        EXPECT_EQ(id->text(), QStringLiteral("spin"));
        EXPECT_FALSE(wrap->isChecked());
        // Neither a name that code cannot use nor one of another widget is taken.
        for (const char* bad : {"9days", "monthSpin", "day spin"}) {
            id->setText(QString::fromLatin1(bad));
            QTest::keyClick(id, Qt::Key_Return);
            ASSERT_TRUE(dialog->isVisible()) << bad;
        }
        id->setText(QStringLiteral("daySpin"));
        QTest::keyClick(wrap, Qt::Key_Space);
        QTest::keyClick(id, Qt::Key_Return);
    });
    // Returns only when the dialog has closed, so the lines below see the outcome of the answer
    // given inside it.
    menu->preferredEditAction()->trigger();
    EXPECT_EQ(widget->objectName(), QStringLiteral("daySpin"));
    EXPECT_TRUE(widget->property("wrap").toBool());

    // Cancelled, it changes nothing.
    WhenModal([](QWidget* dialog) {
        auto* id = dialog->findChild<QLineEdit*>(QStringLiteral("idValue"));
        id->setText(QStringLiteral("other"));
        QTest::keyClick(id, Qt::Key_Escape);
    });
    menu->preferredEditAction()->trigger();
    EXPECT_EQ(widget->objectName(), QStringLiteral("daySpin"));
}

}  // namespace
