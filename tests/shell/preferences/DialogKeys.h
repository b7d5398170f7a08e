#pragma once

#include "support/windows/DialogCheck.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// Driving a dialog as the user would: widgets are found by their names, and changed by keys.

namespace qv {

template <class Widget = QWidget>
Widget* Find(QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

/// Chooses a page from the list with the arrow keys, as the user would.
inline void GoToPage(QWidget& dialog, int page)
{
    auto* pages = Find<QListWidget>(dialog, "pages");
    pages->setFocus();
    QTest::keyClick(pages, Qt::Key_Home);
    for (int step = 0; step < page; ++step)
        QTest::keyClick(pages, Qt::Key_Down);
    ASSERT_EQ(pages->currentRow(), page);
    // A page's widgets show once the events queued by its layout have been handled.
    QCoreApplication::processEvents();
}

/// Replaces the field's text by typing.
inline void Type(QWidget& dialog, const char* name, const char* text)
{
    auto* field = Find<QLineEdit>(dialog, name);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromLatin1(text));
}

/// Ticks or unticks a box, or chooses a radio button, with the space bar.
inline void Press(QWidget& dialog, const char* name)
{
    auto* button = Find<QAbstractButton>(dialog, name);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

inline void Choose(QWidget& dialog, const char* name, int index)
{
    auto* list = Find<QComboBox>(dialog, name);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int step = 0; step < index; ++step)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), index) << name;
}

/// Gives a button of the dialog's row the focus and presses the space bar.
inline void PressButton(QWidget& dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = Find<QDialogButtonBox>(dialog, "buttons");
    QPushButton* button = buttons->button(which);
    ASSERT_NE(button, nullptr);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

inline void PressOk(QWidget& dialog)
{
    PressButton(dialog, QDialogButtonBox::Ok);
}

inline void PressEscape(QWidget& dialog)
{
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

inline void Show(QWidget& dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

/// CheckDialog, less two reports that Qt's own rules explain, each of which is checked here instead:
/// - Tab enters a group of radio buttons at one of its buttons only, and the arrow keys move within it; so a
///   button of an exclusive group that Tab reaches at another button is no fault.
/// - While Tab rests on Cancel or Help, that button is the default, and OK is again once the focus leaves.
inline std::vector<std::string> DialogProblems(QDialog& dialog)
{
    const std::vector<std::string> reported = test::CheckDialog(&dialog);
    const auto unreachedRadio = [&](const QAbstractButton* button) -> QRadioButton* {
        for (const std::string& problem : reported) {
            const std::string prefix = "QRadioButton \"" + button->objectName().toStdString() + "\"";
            if (problem.starts_with(prefix) && problem.ends_with("cannot be reached with Tab"))
                return qobject_cast<QRadioButton*>(const_cast<QAbstractButton*>(button));
        }
        return nullptr;
    };

    std::vector<std::string> problems;
    for (const std::string& problem : reported) {
        bool explained = false;
        if (problem == "OK is not the default button") {
            auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
            if (QWidget* focus = dialog.focusWidget())
                focus->clearFocus();
            explained = buttons && buttons->button(QDialogButtonBox::Ok)->isDefault();
        } else if (problem.starts_with("QRadioButton \"") &&
                   problem.ends_with("cannot be reached with Tab")) {
            for (const QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
                const QButtonGroup* group = radio->group();
                if (!unreachedRadio(radio) || !group || !group->exclusive())
                    continue;
                if (problem.starts_with("QRadioButton \"" + radio->objectName().toStdString() + "\"")) {
                    for (const QAbstractButton* other : group->buttons())
                        explained = explained || !unreachedRadio(other);
                }
            }
        }
        if (!explained)
            problems.push_back(problem);
    }
    return problems;
}

}  // namespace qv
