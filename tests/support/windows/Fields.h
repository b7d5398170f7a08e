#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QLatin1String>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Finding a window's widgets by their names and typing into them, as the user would.

namespace qv {

/// The widget of that objectName within the window; a failure when there is none.
template <class Widget = QWidget>
Widget* Find(const QWidget& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

/// Shows the window and waits until it is the active one, as a dialog is when it opens.
inline void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

/// Replaces the field's text by typing: all of it selected, deleted, and the new text typed.
inline void Retype(QWidget* field, const char* text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromLatin1(text));
}

/// The OK button of the dialog's row of buttons.
inline QPushButton* OkButton(const QWidget& dialog)
{
    return Find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
}

}  // namespace qv
