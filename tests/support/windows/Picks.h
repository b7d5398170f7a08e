#pragma once

#include "search/ui/whocat/WhoCatListBox.h"
#include "support/windows/Fields.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Choosing in the dialogs as the user does: a name in an assignee or category list, an item of a list, one
// of a dialog's radio buttons.

namespace qv {

/// Space on the list's row of that name.
inline void ToggleName(TWhoCatListBox* list, const char* name)
{
    const std::vector<std::string>& names = list->RowNames();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    list->setFocus();
    list->SetCaretRow(static_cast<int>(at - names.begin()));
    QTest::keyClick(list, Qt::Key_Space);
}

/// Space on the row of that name in a picker's shared list, then OK.
inline void PickShared(QWidget* picker, const char* name)
{
    ToggleName(Find<TWhoCatListBox>(*picker, "sharedList"), name);
    QTest::mouseClick(OkButton(*picker), Qt::LeftButton);
}

/// Space on the radio button of that name, then OK.
inline void ChooseAndOk(QWidget* dialog, const char* button)
{
    auto* choice = Find<QRadioButton>(*dialog, button);
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Space);
    ASSERT_TRUE(choice->isChecked()) << button;
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
}

/// A click on the list's item of that text.
inline void ClickItem(QListWidget* list, const char* text)
{
    const auto found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

}  // namespace qv
