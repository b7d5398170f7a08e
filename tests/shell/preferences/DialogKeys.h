#pragma once

#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "widgets/PagedDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Driving a dialog as the user would: widgets are found by their names (support/windows/Fields.h), and
// changed by keys.

namespace qv {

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
    Retype(Find<QLineEdit>(dialog, name), text);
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

/// Every page of the list shows its picture, no page moves the dialog's edges, and the list shows every page
/// without scrolling. Leaves the dialog on its first page.
inline void ExpectSteadyPages(QDialog& dialog)
{
    auto* pages = Find<QListWidget>(dialog, "pages");
    GoToPage(dialog, 0);
    const QSize size = dialog.size();
    for (int page = 0; page < pages->count(); ++page) {
        EXPECT_FALSE(pages->item(page)->icon().isNull()) << "page " << page;
        GoToPage(dialog, page);
        EXPECT_EQ(dialog.size(), size) << "page " << page;
        EXPECT_FALSE(pages->horizontalScrollBar()->isVisible()) << "page " << page;
        EXPECT_FALSE(pages->verticalScrollBar()->isVisible()) << "page " << page;
    }
    GoToPage(dialog, 0);
}

/// ExpectSteadyPages, and the dialog checker on every page. Leaves the dialog on its last page.
inline void ExpectEveryPageRight(TPagedDialog& dialog)
{
    ExpectSteadyPages(dialog);
    for (int page = 0; page < dialog.PageCount(); ++page) {
        GoToPage(dialog, page);
        EXPECT_THAT(test::CheckDialog(&dialog), testing::IsEmpty()) << "page " << page;
    }
}

}  // namespace qv
